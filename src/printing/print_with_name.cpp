#include "print_with_name.h"

namespace worksheet {

void command6Click(Worksheet&) {}

}  // namespace worksheet
