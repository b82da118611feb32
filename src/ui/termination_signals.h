#pragma once

namespace ui {

// Makes SIGTERM, SIGHUP and SIGINT end the event loop as "終了" does, so that the program's
// end runs as after any other quit: a logout that ends the session's processes with SIGTERM
// still leaves the page on its way printed or kept. Call once, with the application made.
void quitOnTerminationSignals();

}  // namespace ui
