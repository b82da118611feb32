#pragma once

#include "print_server.h"

namespace ui {

// The system's print server, through libcups: the server and the default printer that the
// user's CUPS settings name (CUPS_SERVER, lpoptions), read afresh for every request. Each wait
// of libcups asks the bound again after a tenth of a second at most.
class CupsPrintServer : public PrintServer {
  public:
    Printer findDefaultPrinter(const WaitBound& bound) override;
    Connected connect(const WaitBound& bound) override;
};

}  // namespace ui
