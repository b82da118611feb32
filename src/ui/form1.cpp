/*
 * Binds a worksheet session to Qt widgets. Clicks, pointer events and undo keys go into session_,
 * which changes its worksheet; refresh() then copies that state into the widgets, so the handlers
 * report only which control was clicked and the session decides how it looks. Places and fonts
 * follow a separate path: layOut() applies a scale to the layout tables, at start, on a resize and
 * around printing. A keeper, when there is one, supplies the record that the session opens with
 * and receives a picture of the ink after work has been handed over.
 */
#include "form1.h"

#include <optional>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShortcut>

#include "gamen_surface.h"
#include "print_hooks.h"
#include "return_presses_button.h"
#include "surface_keys.h"
#include "undo_keys.h"
#include "worksheet_palette.h"
#include "worksheet_style.h"

namespace ui {

namespace {

namespace ws = worksheet;

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

QColor colour(ws::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Points become whole pixels first, and the scale works on those: a design of 12 points gives
// lround(12 * 96 / 72) = 16, and fontPixels() is then asked about 16.
QFont fontOf(layout::FontDesign design, const WindowScale& scale = {}) {
    QFont font = designFont(design.face == layout::Face::gothic ? kGothicFace : kMinchoFace,
                            design.points, design.bold);
    font.setPixelSize(scale.fontPixels(font.pixelSize()));
    return font;
}

void showButton(QPushButton& button, const ws::CommandButton& data, bool flat, QColor systemFace) {
    button.setEnabled(data.enabled);
    button.setHidden(!data.visible);
    if (button.font().bold() != data.bold) {
        // Starting from the button's present font keeps the size that layOut() gave it; only the
        // weight changes.
        QFont f = button.font();
        f.setBold(data.bold);
        button.setFont(f);
    }
    if (flat) {
        const QColor face = data.background == ws::ButtonFace::highlight
                                ? colour(ws::kHighlightYellow)
                                : systemFace;
        // Before the first call the property is unset and reads as an invalid colour, which
        // differs from a real face, so it gets set. A changed dynamic property repaints nothing by
        // itself, hence the update().
        if (button.property(WorksheetStyle::kFaceColour).value<QColor>() != face) {
            button.setProperty(WorksheetStyle::kFaceColour, face);
            button.update();
        }
    }
}

// Whether the button's tool is on: the memo pen's and the straight lines' buttons; none for
// the others.
std::optional<bool> toolIsOn(ws::CommandButton ws::Controls::*button,
                             const ws::WorksheetState& st) {
    if (button == &ws::Controls::Command3) {
        return st.memoOn == 1;
    }
    if (button == &ws::Controls::Command5) {
        return st.lineToolOn == 1;
    }
    // No value means more than "off": buildControls() leaves such a button uncheckable, and
    // refresh() never sets its checked state.
    return std::nullopt;
}

void showLabel(QLabel& label, const ws::Label& data) {
    const QString t = text(data.text);
    if (label.text() != t) {
        label.setText(t);
    }
    label.setHidden(!data.visible);
}

// The work the keeper found, as it was, or the initial screen.
ws::Session openSession(ws::Platform& platform, const WorkKeeper* keeper) {
    // Runs while Form1's members are still being initialised, so it may use only the platform and
    // keeper passed in. The keeper may be null; then the session starts without a record.
    if (keeper != nullptr && keeper->foundRecord()) {
        return ws::Session(platform, keeper->keptRecord());
    }
    return ws::Session(platform);
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// keeper_ and platform_ must therefore be declared before session_, whose initialiser reads both.
Form1::Form1(std::unique_ptr<WorkKeeper> keeper, QWidget* parent)
    : QWidget(parent),
      style_(std::make_unique<WorksheetStyle>()),
      keeper_(std::move(keeper)),
      platform_(*this),
      session_(openSession(platform_, keeper_.get())) {
    setObjectName(QStringLiteral("Form1"));
    setFont(fontOf(layout::kDefaultFont));
    // The worksheet's colours are fixed, its texts' too: a dark desktop must not turn them
    // near-white on the pale green and the light faces. The spare border around a scaled
    // design is the window's green.
    setPalette(worksheetPalette());
    setAutoFillBackground(true);
    setMinimumSize(designSizeAt(WindowScale::kSmallest));

    if (keeper_) {
        // A refused record is set aside before the platform is given the keeper.
        if (session_.opened() == ws::Session::Opened::recordRefused) {
            keeper_->setAsideKeptRecord();
        }
        platform_.keepWorkWith(keeper_.get());
        // The writer tells of a failure from its own thread; the pupil is told on this one.
        connect(
            keeper_.get(), &WorkKeeper::keepingFailed, this,
            [this] {
                // Queued with this window as context, so it runs in the window's event loop and is
                // dropped if the window is destroyed first.
                session_.keepingFailed();
                refresh();
            },
            Qt::QueuedConnection);
    }
    gamen_ = new GamenSurface(session_.worksheet().scene, session_.worksheet().ink, this);
    // The kept picture goes with the kept record: it is shown only if the session really was
    // restored from that record, not after a refusal or a fresh start.
    if (keeper_ && session_.opened() == ws::Session::Opened::restored) {
        gamen_->adoptInkPicture(keeper_->keptPicture());
    }
    platform_.attachSurface(*gamen_);
    // Must exist before the first refresh(), which ends by calling keys_->refresh(). The
    // callback's flag chooses between updating all controls and updating the surface alone.
    keys_ = new SurfaceKeys(*gamen_, session_, [this](bool controlsChanged) {
        controlsChanged ? refresh() : refreshSurface();
    });

    // The controls come first: the tab order finds them by object name, and connectHandlers() and
    // layOut() go through the arrays filled here.
    buildControls();
    setTabOrderOfLayout();
    connectHandlers();
    connectPrinting(*this);
    installEventFilter(new ReturnPressesButton(this));
    connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, this,
            [this] { toggleFullScreen(*this); });
    fitToScreen(*this);
    // Gives the controls their places and fonts for the size the window has after fitToScreen(),
    // without waiting for a resize event.
    layOut(WindowScale::fitting(size()));

    addUndoKeys(
        *this, [this] { undo(); }, [this] { redo(); });
    refresh();
}

void Form1::undo() {
    if (session_.undo()) {
        refresh();
    }
}

void Form1::redo() {
    if (session_.redo()) {
        refresh();
    }
}

Form1::~Form1() {
    // The controls use style_, a member: they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Slot i of each array holds the control for row i of its layout table. layOut(), refresh() and
// the click handlers all rely on that match, and the handlers pass i on to the session.
void Form1::buildControls() {
    const ws::Controls& c = session_.worksheet().controls;
    // Places and fonts come with the scale, in layOut.
    for (std::size_t i = 0; i < commandButtons_.size(); ++i) {
        const layout::CommandButtonRow& row = layout::kCommandButtons[i];
        // row.data is a pointer to a member of Controls, so c.*row.data reads the data of this
        // row's button.
        auto* b = new QPushButton(text((c.*row.data).caption), this);
        b->setObjectName(QString::fromLatin1(row.name));
        // setStyle takes no ownership: style_ must outlive the control, which is why the
        // destructor deletes the controls itself.
        b->setStyle(style_.get());
        b->setAutoDefault(false);
        b->setAccessibleName(b->text());
        // The two tools show whether they are on as a checked button to screen readers; their
        // look stays the worksheet's (a bold caption, worksheet_style.h).
        b->setCheckable(toolIsOn(row.data, session_.worksheet().state).has_value());
        commandButtons_[i] = b;
    }
    for (std::size_t i = 0; i < optionButtons_.size(); ++i) {
        const layout::OptionButtonRow& row = layout::kOptionButtons[i];
        const ws::OptionButton& data = row.id.array == ws::OptionId::Array::Option1
                                           ? c.Option1[row.id.index]
                                           : c.Option2[row.id.index];
        // Radio buttons under one parent exclude each other in Qt, so the Option1 and Option2
        // buttons together form a single group.
        auto* r = new QRadioButton(text(data.caption), this);
        r->setObjectName(QString::fromLatin1(row.name));
        r->setStyle(style_.get());
        r->setAccessibleName(QStringLiteral("%1 %2").arg(QString::fromUtf8(row.group), r->text()));
        optionButtons_[i] = r;
    }
    for (std::size_t i = 0; i < checkBoxes_.size(); ++i) {
        const layout::CheckBoxRow& row = layout::kCheckBoxes[i];
        auto* box = new QCheckBox(text(c.Check1[row.index].caption), this);
        box->setObjectName(QString::fromLatin1(row.name));
        box->setStyle(style_.get());
        box->setAccessibleName(QString::fromUtf8(row.accessibleName));
        checkBoxes_[i] = box;
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const layout::LabelRow& row = layout::kLabels[i];
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(row.name));
        l->setTextFormat(Qt::PlainText);
        // The text is needed already here, because the constructor calls layOut(), whose
        // adjustSize() measures it, before the first refresh(). Other labels have a fixed
        // rectangle and get their text from refresh().
        if (row.sizesItself) {
            l->setText(text(row.data(c).text));
        } else {
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        labels_[i] = l;
    }
    // The title keeps its own colours.
    QLabel* title = findChild<QLabel*>(QStringLiteral("Label1"), Qt::FindDirectChildrenOnly);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::Window, colour(layout::kTitleBackground));
    titlePalette.setColor(QPalette::WindowText, colour(layout::kTitleText));
    title->setPalette(titlePalette);
    // Without this the label would leave its background unpainted and the Window colour set above
    // would not show.
    title->setAutoFillBackground(true);
}

// Also records the scale in scale_, which resizeEvent() compares with and renderDesignLayout()
// puts back. It needs every control to have been built.
void Form1::layOut(const WindowScale& scale) {
    scale_ = scale;
    style_->setScale(scale.factor());
    // Option buttons and check boxes are given no font of their own below; they inherit this one
    // from the window.
    setFont(fontOf(layout::kDefaultFont, scale));
    gamen_->setGeometry(scale.shown(layout::kGamen));
    const QFont commandFont = fontOf(layout::kCommandFont, scale);
    for (std::size_t i = 0; i < commandButtons_.size(); ++i) {
        QFont f = commandFont;
        f.setBold(commandButtons_[i]->font().bold());  // a tool that is on keeps its bold
        commandButtons_[i]->setFont(f);
        commandButtons_[i]->setGeometry(scale.shown(layout::kCommandButtons[i].place));
    }
    for (std::size_t i = 0; i < optionButtons_.size(); ++i) {
        optionButtons_[i]->setGeometry(scale.shown(layout::kOptionButtons[i].place));
    }
    for (std::size_t i = 0; i < checkBoxes_.size(); ++i) {
        checkBoxes_[i]->setGeometry(scale.shown(layout::kCheckBoxes[i].place));
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const layout::LabelRow& row = layout::kLabels[i];
        // Set before adjustSize(), which measures the text in this font.
        labels_[i]->setFont(fontOf(row.font, scale));
        if (row.sizesItself) {
            labels_[i]->move(scale.shownCorner(row.place.x, row.place.y));
            labels_[i]->adjustSize();
        } else {
            labels_[i]->setGeometry(scale.shown(row.place));
        }
    }
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const WindowScale scale = WindowScale::fitting(event->size());
    if (!(scale == scale_)) {
        layOut(scale);
    }
    // Outside the test on purpose: layOut() does not tell the surface its scale, so the first
    // resize event must do so even when the constructor has already laid out for that scale.
    gamen_->setScale(scale.factor());
}

void Form1::renderDesignLayout(QPainter& painter) {
    // Laid out at the design for the moment of drawing: the page is the page of an unscaled
    // window, whatever the window's size on the screen.
    const WindowScale shown = scale_;
    layOut(WindowScale());
    render(&painter, QPoint(), QRegion(0, 0, layout::kClientWidth, layout::kClientHeight));
    // The call above overwrote scale_, so the saved copy restores both the places on the screen
    // and the value that the next resizeEvent() compares with.
    layOut(shown);
}

// Links neighbours pairwise. A name without a widget breaks the chain on both sides: for A,
// missing, B, neither A to missing nor missing to B is linked.
void Form1::setTabOrderOfLayout() {
    QWidget* previous = nullptr;
    for (const char* name : layout::kTabOrder) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (previous != nullptr && w != nullptr) {
            QWidget::setTabOrder(previous, w);
        }
        previous = w;
    }
}

// Listens to clicked, which Qt sends for a click but not for setChecked(). So refresh() can set
// the checks without calling these handlers again.
void Form1::connectHandlers() {
    for (std::size_t i = 0; i < commandButtons_.size(); ++i) {
        connect(commandButtons_[i], &QPushButton::clicked, this, [this, i] {
            session_.clickCommand(i);
            refresh();
            // The steps that wait for the surface hand it the keys.
            if (ws::focusesSurface(layout::kCommandButtons[i].data)) {
                gamen_->setFocus(Qt::OtherFocusReason);
            }
        });
    }
    for (std::size_t i = 0; i < optionButtons_.size(); ++i) {
        connect(optionButtons_[i], &QRadioButton::clicked, this, [this, i] {
            session_.clickOption(i);
            refresh();
        });
    }
    for (std::size_t i = 0; i < checkBoxes_.size(); ++i) {
        connect(checkBoxes_[i], &QCheckBox::clicked, this, [this, i] {
            session_.clickCheck(i);
            refresh();
        });
    }
    gamen_->setPointerHandler([this](PointerEvent kind, int buttons, int shift, float x, float y) {
        pointerEvent(kind, buttons, shift, x, y);
    });
}

void Form1::pointerEvent(PointerEvent kind, int buttons, int shift, float x, float y) {
    switch (kind) {
        case PointerEvent::down:
            // The ink as it stands is what an undo of a stroke begun here brings back.
            gamen_->rememberInk();
            session_.pointerDown(buttons, shift, x, y);
            refresh();
            break;
        case PointerEvent::move:
            // A move changes only what stands on the surface.
            session_.pointerMove(buttons, shift, x, y);
            // Does less than refreshSurface(): the keys and the keeper's picture wait for a later
            // refresh, such as the one on release.
            gamen_->sceneChanged();
            break;
        case PointerEvent::up:
            session_.pointerUp(buttons, shift, x, y);
            refresh();
            break;
    }
}

void Form1::refresh() {
    const ws::Controls& c = session_.worksheet().controls;
    const QString title = text(c.caption);
    if (windowTitle() != title) {
        setWindowTitle(title);
    }
    const QColor systemFace = palette().color(QPalette::Button);
    for (std::size_t i = 0; i < commandButtons_.size(); ++i) {
        const layout::CommandButtonRow& row = layout::kCommandButtons[i];
        showButton(*commandButtons_[i], c.*row.data, row.flat, systemFace);
        if (const std::optional<bool> on = toolIsOn(row.data, session_.worksheet().state)) {
            // Qt has already toggled a checkable button when its click arrives; this brings it
            // back to what the session says. The check boxes below are treated likewise.
            commandButtons_[i]->setChecked(*on);
        }
    }

    // Only the matching button is touched. If no row has this id, the present choice stays
    // checked, since nothing here unchecks a button.
    const ws::OptionId selected = c.selectedOption;
    for (std::size_t i = 0; i < optionButtons_.size(); ++i) {
        const ws::OptionId id = layout::kOptionButtons[i].id;
        const ws::OptionButton& data =
            id.array == ws::OptionId::Array::Option1 ? c.Option1[id.index] : c.Option2[id.index];
        optionButtons_[i]->setEnabled(data.enabled);
        if (selected == id) {
            optionButtons_[i]->setChecked(true);  // the group unchecks the other eleven
        }
    }
    for (std::size_t i = 0; i < checkBoxes_.size(); ++i) {
        checkBoxes_[i]->setChecked(c.Check1[layout::kCheckBoxes[i].index].ticked);
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        showLabel(*labels_[i], layout::kLabels[i].data(c));
    }

    refreshSurface();
}

// takeWorkHandedOver() stands before the test for a keeper, so it is called on every pass, with a
// keeper or without.
void Form1::refreshSurface() {
    gamen_->sceneChanged();
    keys_->refresh();
    // The picture of the ink just kept goes beside it: the next start shows it at once.
    if (platform_.takeWorkHandedOver() && keeper_) {
        keeper_->keepPicture(gamen_->inkImage());
    }
}

}  // namespace ui
