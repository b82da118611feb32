#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/surface_pointer.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"

namespace worksheet::testing {

// Under CI a test that cannot run is a failure, not a silent skip.
inline bool underCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

#define SKIP_OR_FAIL(reason)                                    \
    do {                                                        \
        if (::worksheet::testing::underCi()) {                  \
            FAIL() << "cannot run under CI=true: " << (reason); \
        }                                                       \
        GTEST_SKIP() << (reason);                               \
    } while (false)

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command line and collects what it writes on stdout.
inline CommandResult runCommand(const std::string& commandLine) {
    CommandResult result;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// What the modal boxes showed while a button ran, and how they were answered: the input box
// gets `answer` typed and OK; a message box is closed with OK.
struct ModalAnswerer {
    explicit ModalAnswerer(QString answer) : answer_(std::move(answer)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerOpenBox(); });
        timer_.start();
    }

    struct Seen {
        QString kind;  // "input" or "message"
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString defaultText;
    };
    std::vector<Seen> seen;

    std::string describe() const {
        std::string out = "boxes shown:";
        for (const Seen& s : seen) {
            out += "\n  " + s.kind.toStdString() + " \"" + s.title.toStdString() +
                   "\": " + s.text.toStdString();
        }
        return out;
    }

  private:
    void answerOpenBox() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            seen.push_back({"input", input->windowTitle(), input->labelText(), QMessageBox::NoIcon,
                            input->textValue()});
            input->setTextValue(answer_);
            input->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.push_back({"message", box->windowTitle(), box->text(), box->icon(), {}});
            box->accept();
        }
    }

    QString answer_;
    QTimer timer_;
};

// A stroke of the memo pen through the given surface points, as the pupil drags it.
inline void dragStroke(ui::Form1& form, const std::vector<QPointF>& points) {
    worksheet::testing::SurfacePointer(form.gamen()).stroke(points, 1e9);  // one move a point
}

inline void rightClick(ui::Form1& form, QPointF at) {
    worksheet::testing::SurfacePointer pointer(form.gamen());
    pointer.press(at, Qt::RightButton);
    pointer.release(at, Qt::RightButton);
}

inline std::vector<QPointF> horizontalStroke(QPointF from, double length) {
    std::vector<QPointF> points;
    for (double dx = 0; dx <= length; dx += 10) {
        points.emplace_back(from.x() + dx, from.y());
    }
    return points;
}

inline void clickButton(ui::Form1& form, const char* name) {
    QAbstractButton* button = form.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The memo pen on, thick red.
inline void takeThickRedPen(ui::Form1& form) {
    clickButton(form, "Command3");
    clickButton(form, "Option1_4");
}

}  // namespace worksheet::testing
