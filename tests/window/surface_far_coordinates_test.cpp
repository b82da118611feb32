// The surface handed objects with coordinates that no worksheet gives (the record reader and
// the session keep them out): no number, infinity, far beyond what an int holds. Finding what
// to repaint and painting it converts no such value to an integer (the sanitizer build tells),
// and where a line or a stroke from so far away still crosses the surface, there it is drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "support/qt_app.h"
#include "ui/gamen_surface.h"
#include "worksheet/ink.h"
#include "worksheet/scene.h"

namespace {

namespace ws = worksheet;

TEST(SurfaceFarCoordinates, ObjectsFarBeyondAnyScreenAreDrawnWithoutFault) {
    worksheet::testing::qtApp();
    struct Far {
        float at;
        bool drawn;  // whether what crosses the surface from there is still drawn
    };
    // Beyond some 1e12 a line's parts can no longer be told apart in double precision.
    const Far kFar[] = {{NAN, false},       {INFINITY, false}, {-INFINITY, false}, {3e38f, false},
                        {-1.12e30f, false}, {1e10f, true},     {-1e10f, true}};
    for (const auto [far, drawn] : kFar) {
        SCOPED_TRACE(far);
        ws::Scene scene;
        ws::Ink ink;
        ui::GamenSurface surface(scene, ink, nullptr);
        surface.resize(ws::kSurfaceWidth, ws::kSurfaceHeight);
        surface.sceneChanged();
        scene.Line1[0] = {100, 100, far, far, ws::kBlack, true};
        scene.Line4[0] = {far, 200, 300, 200, ws::kRed, true};
        scene.Shape4 = {far, far, 9, 9, true};
        scene.Label2[0] = {"Ｐ", far, 100, true};
        scene.Label2[1] = {"Ａ", 400, far, true};
        if (std::isfinite(far)) {
            ink = ws::Ink::made(3, {}, {ws::InkStroke{ws::kBlue, 3, {{50, 500}, {far, 500}}, {}}});
        }
        for (const double scale : {1.0, 2.0}) {
            surface.setScale(scale);
            surface.resize(static_cast<int>(ws::kSurfaceWidth * scale),
                           static_cast<int>(ws::kSurfaceHeight * scale));
            surface.sceneChanged();
            const QImage shown = surface.grab().toImage();
            if (drawn) {
                // The straight line from far away to (300, 200), the ink from (50, 500) away.
                const int onLine = far > 0 ? 500 : 200;
                const int onInk = far > 0 ? 600 : 20;
                EXPECT_EQ(shown.pixelColor(QPoint(onLine, 200) * scale), QColor(Qt::red));
                EXPECT_EQ(surface.inkImage().pixelColor(onInk, 500), QColor(Qt::blue));
            }
        }
    }
}

}  // namespace
