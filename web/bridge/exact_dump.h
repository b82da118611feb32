#pragma once

#include <string>

#include "worksheet/worksheet.h"

namespace web {

// Every value of a worksheet's state, scene, controls and ink as text, numbers in hexadecimal
// floating point so that two runs compare bit for bit. The desktop program's core and the
// page's core print the same text after the same events.
std::string exactDump(const worksheet::Worksheet& ws);

}  // namespace web
