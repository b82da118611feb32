#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <memory>

#include "support/qt_app.h"
#include "support/surface_pointer.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"

namespace worksheet::testing {

// The worksheet's window, opened and shown on the offscreen screen, with a pointer on its
// drawing surface.
class ShownWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApp();
        form = std::make_unique<ui::Form1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        pointer = std::make_unique<SurfacePointer>(form->gamen());
    }

    // A click of the button, check box or option button with that design name.
    void click(const char* name) {
        auto* b = form->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::unique_ptr<ui::Form1> form;
    std::unique_ptr<SurfacePointer> pointer;
};

}  // namespace worksheet::testing
