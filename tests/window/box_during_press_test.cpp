// A box that opens at any moment of a press or a drag on the surface: the keeper's notice,
// which comes from the writer's thread, and a box that nothing of the worksheet opened. The
// box is let in through the seam of its signal at the chosen moment; the release it takes
// away is never sent. Afterwards the surface takes the next press as any other.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "support/qt_app.h"
#include "support/surface_pointer.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"
#include "ui/window_scale.h"
#include "ui/work_keeper.h"

namespace {

namespace ws = worksheet;
using worksheet::testing::SurfacePointer;

class BoxDuringPress : public ::testing::Test {
  public:
    void SetUp() override {
        worksheet::testing::qtApp();
        // Every box is answered as soon as it is up.
        QObject::connect(&answer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxTitles.push_back(box->windowTitle());
                box->accept();
            }
        });
        answer_.start(5);
    }

    // A fresh window at the design's size, keeping its work in a folder of its own.
    void openWindow() {
        pointer.reset();
        form.reset();
        boxTitles.clear();
        folder_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder_->isValid());
        form = std::make_unique<ui::Form1>(std::make_unique<ui::WorkKeeper>(folder_->path()));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->resize(ui::designSizeAt(1));
        QApplication::processEvents();
        ASSERT_EQ(form->gamen()->scale(), 1);
        pointer = std::make_unique<SurfacePointer>(form->gamen());
    }

    void click(const char* name) {
        QTest::mouseClick(form->findChild<QAbstractButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }
    // Step 1 done: P placed at (600, 300).
    void placeP() {
        click("Command4");
        pointer->click({600, 300});
        ASSERT_EQ(st().stage, ws::Stage::pPlaced);
    }
    // The keeper's thread could not write the work: its notice arrives now.
    void keepingFails() {
        emit form->workKeeper()->keepingFailed();
        QApplication::processEvents();
    }
    // A box that the worksheet knows nothing of, from a timer.
    void anotherBox() {
        QTimer::singleShot(0, form.get(), [this] {
            QMessageBox box(QMessageBox::Information, QStringLiteral("other"), QStringLiteral("x"),
                            QMessageBox::Ok, form.get());
            box.exec();
        });
        QApplication::processEvents();
    }

    const ws::WorksheetState& st() const { return form->worksheet().state; }

  private:
    QTimer answer_;
    std::unique_ptr<QTemporaryDir> folder_;  // outlives the window that keeps its work there

  public:
    std::unique_ptr<ui::Form1> form;
    std::unique_ptr<SurfacePointer> pointer;
    std::vector<QString> boxTitles;
    const std::unique_ptr<QPointingDevice> touchScreen{QTest::createTouchDevice()};
};

struct Moment {
    const char* when;
    std::function<void(BoxDuringPress&)> upToBox;
    // What the pupil does after the box: the release the box took is not among it.
    std::function<void(BoxDuringPress&)> afterBox;
    QPointF pAfterBox;
};

void noMore(BoxDuringPress&) {}

const Moment kMoments[] = {
    {"after the press that places P",
     [](BoxDuringPress& t) {
         t.click("Command4");
         t.pointer->press({600, 300});
     },
     noMore,
     {600, 300}},
    {"after the press that picks P",
     [](BoxDuringPress& t) {
         t.placeP();
         t.pointer->press({602, 301});
     },
     noMore,
     {600, 300}},
    {"after a move of the drag",
     [](BoxDuringPress& t) {
         t.placeP();
         t.pointer->press({600, 300});
         t.pointer->moveTo({650, 320});
     },
     noMore,
     {650, 320}},
    {"just before the release, which comes after the box",
     [](BoxDuringPress& t) {
         t.placeP();
         t.pointer->press({600, 300});
         t.pointer->moveTo({650, 320});
     },
     [](BoxDuringPress& t) {
         t.pointer->release({690, 340});
     },
     {650, 320}},
    {"after a finger's press on P, the finger lifted while the box is open",
     [](BoxDuringPress& t) {
         t.placeP();
         QTest::touchEvent(t.form->gamen(), t.touchScreen.get()).press(0, QPoint(600, 300));
         QTest::touchEvent(t.form->gamen(), t.touchScreen.get()).move(0, QPoint(650, 320));
     },
     noMore,
     {650, 320}},
};

void expectFreshDragMovesP(BoxDuringPress& t, QPointF p) {
    EXPECT_FALSE(t.form->session().pointerHeld()) << "the gesture ended with the box";
    EXPECT_EQ(t.st().stage, ws::Stage::pPlaced);
    EXPECT_EQ(QPointF(t.st().ptPX, t.st().ptPY), p);
    t.pointer->drag(p, {700, 350});
    EXPECT_EQ(t.st().stage, ws::Stage::pPlaced);
    EXPECT_EQ(QPointF(t.st().ptPX, t.st().ptPY), QPointF(700, 350));
    EXPECT_TRUE(t.form->session().undo()) << "the drag is an action";
}

TEST_F(BoxDuringPress, ABoxAtAnyMomentOfAPressOrADragLeavesTheSurfaceReady) {
    struct Source {
        const char* what;
        void (BoxDuringPress::*open)();
        QString title;
    };
    const Source sources[] = {
        {"the keeper's notice", &BoxDuringPress::keepingFails, QStringLiteral("作業の保存")},
        {"a box from elsewhere", &BoxDuringPress::anotherBox, QStringLiteral("other")},
    };
    for (const Source& source : sources) {
        for (const Moment& m : kMoments) {
            SCOPED_TRACE(std::string(source.what) + ", " + m.when);
            openWindow();
            m.upToBox(*this);
            (this->*source.open)();
            ASSERT_EQ(boxTitles, std::vector<QString>{source.title});
            m.afterBox(*this);
            expectFreshDragMovesP(*this, m.pAfterBox);
        }
    }
}

}  // namespace
