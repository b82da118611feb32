#include "step_workflow.h"

namespace worksheet {

void command4Click(Worksheet&) {}
void command7Click(Worksheet&) {}
void command8Click(Worksheet&) {}
void command9Click(Worksheet&) {}
void command10Click(Worksheet&) {}

}  // namespace worksheet
