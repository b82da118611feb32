#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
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

// What the modal boxes showed, and how they were answered: the input box gets `answer` typed
// and OK (after `nameDelay`, counted from when it opened); the box that offers the PDF gets
// "PDFで保存…" when `savePdf`, else "閉じる"; a file dialog gets the next of `pdfPaths`, or is
// cancelled when none is left; a question (replace the file?) gets Yes; any other box OK.
struct ModalAnswerer {
    explicit ModalAnswerer(QString answer) : answer_(std::move(answer)) {
        clock_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerOpenBox(); });
        timer_.start();
    }

    struct Seen {
        QString kind;  // "input", "message" or "file"
        QString title;
        QString text;  // a file dialog's: the path it proposed
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString defaultText;  // an input box's text, a message box's default button
        QStringList buttons;
        qint64 openedAtMs = 0;    // since the answerer was made
        qint64 answeredAtMs = 0;  // the moment it was answered, on the same clock
    };
    std::vector<Seen> seen;
    std::chrono::milliseconds nameDelay{0};
    bool savePdf = false;
    std::deque<QString> pdfPaths;
    std::function<void()> beforeName;  // runs just before the name is entered

    std::string describe() const {
        std::string out = "boxes shown:";
        for (const Seen& s : seen) {
            out += "\n  " + s.kind.toStdString() + " \"" + s.title.toStdString() +
                   "\": " + s.text.toStdString() + " at " + std::to_string(s.openedAtMs) + " ms";
        }
        return out;
    }

    // Processes events until `count` boxes have been seen, for at most `limit`.
    bool waitForBoxes(std::size_t count, std::chrono::milliseconds limit) {
        return QTest::qWaitFor([&] { return seen.size() >= count; }, int(limit.count()));
    }

    qint64 elapsedMs() const { return clock_.elapsed(); }

  private:
    void answerOpenBox() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            current_ = nullptr;
            return;
        }
        if (modal != current_) {
            current_ = modal;
            openedAt_ = clock_.elapsed();
        }
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            if (clock_.elapsed() - openedAt_ < nameDelay.count()) {
                return;
            }
            if (beforeName) {
                beforeName();
            }
            seen.push_back({"input",
                            input->windowTitle(),
                            input->labelText(),
                            QMessageBox::NoIcon,
                            input->textValue(),
                            {},
                            openedAt_,
                            clock_.elapsed()});
            input->setTextValue(answer_);
            input->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Seen s{"message", box->windowTitle(), box->text(),     box->icon(), {},
                   {},        openedAt_,          clock_.elapsed()};
            QAbstractButton* offer = nullptr;
            QAbstractButton* close = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                s.buttons << b->text();
                offer = b->text() == QStringLiteral("PDFで保存…") ? b : offer;
                close = b->text() == QStringLiteral("閉じる") ? b : close;
            }
            if (box->defaultButton() != nullptr) {
                s.defaultText = box->defaultButton()->text();
            }
            seen.push_back(s);
            if (offer != nullptr && close != nullptr) {
                (savePdf ? offer : close)->click();
            } else if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                yes->click();
            } else {
                box->accept();
            }
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // The dialog settles its selection as its folder loads; a choice made before
            // that may be undone.
            if (clock_.elapsed() - openedAt_ < 150) {
                return;
            }
            const QStringList proposed = files->selectedFiles();
            seen.push_back({"file",
                            files->windowTitle(),
                            proposed.isEmpty() ? QString() : proposed.first(),
                            QMessageBox::NoIcon,
                            {},
                            {},
                            openedAt_,
                            clock_.elapsed()});
            if (pdfPaths.empty()) {
                files->reject();
                return;
            }
            // Typed as the pupil would: the folder first, then the name in the name field.
            const QFileInfo choice(pdfPaths.front());
            pdfPaths.pop_front();
            files->setDirectory(choice.absolutePath());
            if (auto* field = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                field->setText(choice.fileName());
            } else {
                files->selectFile(choice.absoluteFilePath());
            }
            // The dialog's own checks run, and may ask before replacing a file: from a turn
            // of its own, so that this timer is free to answer that question.
            QTimer::singleShot(0, files, [files] { static_cast<QDialog*>(files)->accept(); });
        }
    }

    QString answer_;
    QTimer timer_;
    QElapsedTimer clock_;
    QPointer<QWidget> current_;  // a box made where the last one stood is a new one
    qint64 openedAt_ = 0;
};

// The box of everything on the page that is not paper white: the window's image.
inline QRect printedArea(const QImage& page) {
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            if (qRed(c) < 245 || qGreen(c) < 245 || qBlue(c) < 245) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The largest difference of one colour channel between two colours.
inline int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// How often the window's event loop turns: a timer that should fire every few milliseconds
// keeps the longest gap between two of its turns.
class EventLoopProbe {
  public:
    EventLoopProbe() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longestGapMs_ = std::max(longestGapMs_, now - last_);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    qint64 longestGapMs() const { return longestGapMs_; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longestGapMs_ = 0;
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
