#include "form1.h"

#include <QFont>

namespace ui {

void installFontSubstitutes() {}

Form1::Form1(QWidget* parent) : QWidget(parent) { setFixedSize(1351, 700); }

}  // namespace ui
