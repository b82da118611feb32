#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "../worksheet/history.h"
#include "../worksheet/platform.h"
#include "../worksheet/worksheet.h"
#include "gesture.h"
#include "surface_keyboard.h"

namespace worksheet {

// The one way into a worksheet for whoever shows it: the desktop window, the page, the picture
// program, the benchmarks and the tests. It owns the worksheet and its history, binds the
// handlers of the controls and of the surface, opens the worksheet (as it was kept, or through
// the load event), and hands the platform the pupil's work to keep after every change.
class Session {
  public:
    // With nothing kept, the load event makes the initial screen.
    explicit Session(Platform& platform);
    // `kept` is the record that an earlier run left (even an empty one: a file of no bytes is
    // a record cut short). When it holds sound work the worksheet opens as it was; otherwise
    // the load event makes the initial screen, and the shell sets the record aside (opened()).
    Session(Platform& platform, std::span<const std::uint8_t> kept);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const Worksheet& worksheet() const { return ws_; }
    const History& history() const { return *history_; }
    // Whether a pointer button is held on the surface: a gesture is under way.
    bool pointerHeld() const { return gesture_->held(); }
    // For the unit tests of one handler, which call it on the worksheet directly, past the
    // history and the keeping. Nothing else writes the worksheet but through the calls below.
    Worksheet& worksheetForTests() { return ws_; }

    enum class Opened { fresh, restored, recordRefused };
    Opened opened() const { return opened_; }

    // The pupil's clicks of the controls, by their rows in the layout's tables
    // (layout/form1_layout.h). A row outside its table does nothing.
    void clickCommand(std::size_t row);
    void clickOption(std::size_t row);
    void clickCheck(std::size_t row);
    // Ctrl+S: the page as a PDF file under the pupil's name.
    void savePdfWithName();

    // The surface's pointer events, in surface pixels; buttons and shift as in
    // session/pointer_routing.h.
    void pointerDown(int button, int shift, float x, float y);
    void pointerMove(int buttons, int shift, float x, float y);
    void pointerUp(int button, int shift, float x, float y);

    // The surface will see no release of the buttons held: a box took the input, whichever
    // opened it. The gesture ends as a release at the last place the pointer was seen; false
    // when none was under way.
    bool pointerLost();

    // The surface's keys (session/surface_keyboard.h): whether the key did anything. The
    // cursor and the chosen point are the keyboard's, never part of the kept work.
    bool surfaceKey(SurfaceKey key, bool shift);
    // The surface lost the keyboard focus: a straight line the keys hold is dropped.
    void surfaceFocusLost();
    // What the shells draw for the keyboard while the surface has the focus.
    SurfaceKeyboard::Marks keyboardMarks() const { return keyboard_.marks(ws_); }
    // The surface in words for a screen reader, the keyboard's part included: the whole figure,
    // as the surface's description.
    std::string describeSurface() const;

    // The words a screen reader speaks now, after the last call: what that call changed, the
    // changed fact first (a point and its new place, the cursor, a line, a tool), or for a key
    // that changed nothing where the keys are at. `revision` grows by one each time there are
    // new words, so that the same words twice are spoken twice; a call that changed nothing to
    // tell (a pointer move in the middle of a drag, a click of a disabled button) leaves both.
    // A drag of the pointer is told once, at its release.
    struct Announcement {
        std::string words;
        std::uint64_t revision = 0;
    };
    const Announcement& announcement() const { return announcement_; }
    // The surface took the keyboard focus. The first time, the words are one sentence that
    // says what the surface is (a screen reader reads the description itself on the focus).
    void surfaceFocused();

    // Ctrl+Z and Ctrl+Y: whether anything was undone or redone.
    bool undo();
    bool redo();

    // How the page on its way ended, on the window's thread.
    void pageSendFinished(PrintOutcome outcome);

    // The platform could not keep the work: the pupil is told, the first time only.
    void keepingFailed();
    // The work kept by a newer version of the program was left for it, and this worksheet
    // keeps its own elsewhere: the pupil is told.
    void keptWorkOfNewerVersionLeft();
    // After "終了": nothing is kept any more.
    bool ended() const { return ended_; }

  private:
    // The platform as the worksheet's handlers see it: a box that opens ends the gesture under
    // way first, and the end of the program ends the kept work.
    class HandlersPlatform : public Platform {
      public:
        explicit HandlersPlatform(Session& session) : session_(session) {}
        void showErrorMessage(std::string_view text, std::string_view title) override;
        std::string inputBox(std::string_view prompt, std::string_view title) override;
        void startPrintJob() override { outside().startPrintJob(); }
        void dropPrintJob() override { outside().dropPrintJob(); }
        void makePage(const PageRequest& page) override { outside().makePage(page); }
        void sendPage(const PageRequest& page) override { outside().sendPage(page); }
        bool askSaveOrClose(std::string_view text, std::string_view title,
                            std::string_view saveButton, std::string_view closeButton) override;
        std::string choosePdfPath(std::string_view proposedFileName,
                                  std::string_view title) override;
        PdfWrite writePdf(const std::string& path) override { return outside().writePdf(path); }
        void endProgram() override;
        void keepWork(std::vector<std::uint8_t> record) override {
            outside().keepWork(std::move(record));
        }
        void forgetWork() override { outside().forgetWork(); }

      private:
        Platform& outside() { return session_.platform_; }
        Session& session_;
    };

    // When a box takes the input while a button is held on the surface, the gesture ends there
    // as a release at the last place the pointer was seen; the pupil's own release, later, finds
    // nothing to end.
    void endGestureBeforeBox();
    // Hands the platform the work when it changed since it was last handed over.
    // The keyboard follows every call here too (stepClicked: see SurfaceKeyboard::follow).
    void keepIfChanged(bool stepClicked = false);
    // The words for what changed since the last words (Announcement). `lead` comes first; a
    // key with nothing else to tell says where the keys are at.
    enum class Told { change, key };
    void announce(Told told, std::string lead = {});

    Platform& platform_;
    HandlersPlatform handlersPlatform_{*this};
    Worksheet ws_;
    std::optional<History> history_;  // made once the worksheet is open
    std::optional<Gesture> gesture_;  // the pupil's input, into history_
    Opened opened_ = Opened::fresh;
    std::uint64_t keptRevision_ = 0;
    bool ended_ = false;
    bool toldKeepingFailed_ = false;
    SurfaceKeyboard keyboard_{ws_};
    SurfaceFacts toldFacts_;  // as they stood at the last words
    Announcement announcement_;
    bool introduced_ = false;
};

}  // namespace worksheet
