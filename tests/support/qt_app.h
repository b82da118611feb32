#pragma once

#include <QApplication>

#include "ui/application.h"

namespace worksheet::testing {

// The one QApplication of a window test program, made on first use so that a test may set
// environment variables (the print server, for one) before Qt reads them.
inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "worksheet-window-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The suite's screen, when it names one, or the offscreen platform's own.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        auto* a = new QApplication(argc, argv);
        ui::prepareApplication(*a);
        return a;
    }();
    return *app;
}

}  // namespace worksheet::testing
