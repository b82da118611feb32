#include "form1.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "construction/pointer_routing.h"
#include "construction/step_workflow.h"
#include "form1_layout.h"
#include "gamen_surface.h"
#include "printing/print_with_name.h"
#include "tools/memo_pen.h"
#include "tools/straight_line_tool.h"
#include "undo_keys.h"
#include "worksheet/control_changes.h"
#include "worksheet/startup.h"
#include "worksheet_style.h"

namespace ui {

namespace {

namespace ws = worksheet;

const QColor kWindowColour(192, 255, 192);

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

void showButton(QPushButton& button, const ws::CommandButton& data, bool graphical,
                QColor systemFace) {
    button.setEnabled(data.enabled);
    button.setHidden(!data.visible);
    if (button.font().bold() != data.bold) {
        QFont f = button.font();
        f.setBold(data.bold);
        button.setFont(f);
    }
    if (graphical) {
        const QColor face =
            data.background == ws::ButtonFace::highlight
                ? QColor(ws::kHighlightYellow.r, ws::kHighlightYellow.g, ws::kHighlightYellow.b)
                : systemFace;
        if (button.property(WorksheetStyle::kFaceColour).value<QColor>() != face) {
            button.setProperty(WorksheetStyle::kFaceColour, face);
            button.update();
        }
    }
}

void showLabel(QLabel& label, const ws::Label& data) {
    const QString t = text(data.text);
    if (label.text() != t) {
        label.setText(t);
    }
    label.setHidden(!data.visible);
}

QLabel* fixedLabel(QWidget* parent, const char* name, QRect box) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(box);
    return label;
}

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent),
      style_(std::make_unique<WorksheetStyle>()),
      platform_(*this),
      worksheet_(platform_) {
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(layout::kClientSize);
    setFont(defaultUiFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColour);
    setPalette(pal);
    setAutoFillBackground(true);

    gamen_ = new GamenSurface(worksheet_.scene, this);
    gamen_->setGeometry(layout::kGamen);
    platform_.attachSurface(*gamen_);

    buildControls();
    setTabOrderOfLayout();
    connectHandlers();

    ws::form1Load(worksheet_);
    history_.emplace(worksheet_);
    addUndoKeys(
        *this, [this] { undo(); }, [this] { redo(); });
    refresh();
}

void Form1::undo() {
    if (history_->undo()) {
        refresh();
    }
}

void Form1::redo() {
    if (history_->redo()) {
        refresh();
    }
}

Form1::~Form1() {
    // The controls use style_, a member: they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void Form1::buildControls() {
    const QFont buttonFont = designFont(kGothicFace, 12);
    for (int i = 1; i <= 10; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Command%1").arg(i));
        b->setFont(buttonFont);
        b->setGeometry(layout::kCommand[i]);
        b->setStyle(style_.get());
        b->setAutoDefault(false);
        command_[i] = b;
    }
    const ws::Controls& c = worksheet_.controls;
    const ws::CommandButton* data[11] = {nullptr,     &c.Command1, &c.Command2, &c.Command3,
                                         &c.Command4, &c.Command5, &c.Command6, &c.Command7,
                                         &c.Command8, &c.Command9, &c.Command10};
    for (int i = 1; i <= 10; ++i) {
        command_[i]->setText(text(data[i]->caption));
        command_[i]->setAccessibleName(text(data[i]->caption));
    }

    // All twelve option buttons sit directly on the window and so form one exclusive group.
    for (int i = 0; i < 8; ++i) {
        auto* r = new QRadioButton(text(c.Option1[i].caption), this);
        r->setObjectName(QStringLiteral("Option1_%1").arg(i));
        r->setGeometry(layout::kOption1[i]);
        r->setStyle(style_.get());
        r->setAccessibleName(
            QStringLiteral("%1 %2").arg(i < 4 ? "細字" : "太字", text(c.Option1[i].caption)));
        option1_[i] = r;
    }
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(text(c.Option2[i].caption), this);
        r->setObjectName(QStringLiteral("Option2_%1").arg(i));
        r->setGeometry(layout::kOption2[i]);
        r->setStyle(style_.get());
        r->setAccessibleName(QStringLiteral("直線の色 %1").arg(text(c.Option2[i].caption)));
        option2_[i] = r;
    }
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(text(c.Check1[i].caption), this);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        box->setGeometry(layout::kCheck1[i]);
        box->setStyle(style_.get());
        box->setAccessibleName(QStringLiteral("直線 %1").arg(i + 1));
        check1_[i] = box;
    }

    label1_ = new QLabel(text(c.Label1.text), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setTextFormat(Qt::PlainText);
    label1_->setFont(designFont(kGothicFace, 24, true));
    QPalette titlePalette = label1_->palette();
    titlePalette.setColor(QPalette::Window, QColor(0, 128, 0));
    titlePalette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    label1_->setPalette(titlePalette);
    label1_->setAutoFillBackground(true);
    label1_->move(layout::kLabel1);
    label1_->adjustSize();

    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(text(c.Label4[i].text), this);
        l->setObjectName(QStringLiteral("Label4_%1").arg(i));
        l->setTextFormat(Qt::PlainText);
        l->move(layout::kLabel4[i]);
        l->adjustSize();
        label4_[i] = l;
    }
    for (int i = 0; i < 3; ++i) {
        label5_[i] = fixedLabel(this, "", layout::kLabel5[i]);
        label5_[i]->setObjectName(QStringLiteral("Label5_%1").arg(i));
    }
    for (int i = 0; i < 5; ++i) {
        label3_[i] = fixedLabel(this, "", layout::kLabel3[i]);
        label3_[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
    }
}

void Form1::setTabOrderOfLayout() {
    std::vector<QWidget*> order = {gamen_, command_[1], command_[2], command_[3]};
    for (QRadioButton* r : option1_)
        order.push_back(r);
    order.push_back(command_[5]);
    for (QCheckBox* b : check1_)
        order.push_back(b);
    for (QRadioButton* r : option2_)
        order.push_back(r);
    for (int i : {6, 4, 7, 8, 9, 10})
        order.push_back(command_[i]);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void Form1::connectHandlers() {
    using Handler = void (*)(ws::Worksheet&);
    const Handler handlers[11] = {
        nullptr,           ws::command1Click, ws::command2Click,  ws::command3Click,
        ws::command4Click, ws::command5Click, ws::command6Click,  ws::command7Click,
        ws::command8Click, ws::command9Click, ws::command10Click,
    };
    for (int i = 1; i <= 10; ++i) {
        const Handler h = handlers[i];
        connect(command_[i], &QPushButton::clicked, this, [this, h] { runHandler(h); });
    }
    for (int i = 0; i < 8; ++i) {
        connect(option1_[i], &QRadioButton::clicked, this, [this, i] {
            history_->pupilClicksOption(ws::option1(i));
            refresh();
        });
    }
    for (int i = 0; i < 4; ++i) {
        connect(option2_[i], &QRadioButton::clicked, this, [this, i] {
            history_->pupilClicksOption(ws::option2(i));
            refresh();
        });
    }
    for (int i = 0; i < 5; ++i) {
        connect(check1_[i], &QCheckBox::clicked, this, [this, i] {
            history_->pupilClicksCheck1(i);
            refresh();
        });
    }
    gamen_->setPointerHandler(
        [this](GamenSurface::PointerEvent kind, int buttons, int shift, float x, float y) {
            switch (kind) {
                case GamenSurface::PointerEvent::down:
                    history_->gamenMouseDown(buttons, shift, x, y);
                    refresh();
                    break;
                case GamenSurface::PointerEvent::move:
                    // A move changes only what stands on the surface.
                    history_->gamenMouseMove(buttons, shift, x, y);
                    gamen_->sceneChanged();
                    break;
                case GamenSurface::PointerEvent::up:
                    history_->gamenMouseUp(buttons, shift, x, y);
                    refresh();
                    break;
            }
        });
}

void Form1::runHandler(void (*handler)(ws::Worksheet&)) {
    history_->click(handler);
    refresh();
}

void Form1::refresh() {
    const ws::Controls& c = worksheet_.controls;
    const QString title = text(c.caption);
    if (windowTitle() != title) {
        setWindowTitle(title);
    }
    const QColor systemFace = QPalette().color(QPalette::Button);
    const ws::CommandButton* data[11] = {nullptr,     &c.Command1, &c.Command2, &c.Command3,
                                         &c.Command4, &c.Command5, &c.Command6, &c.Command7,
                                         &c.Command8, &c.Command9, &c.Command10};
    for (int i = 1; i <= 10; ++i) {
        showButton(*command_[i], *data[i], layout::kGraphical[i], systemFace);
    }

    const std::optional<ws::OptionId> selected = c.selectedOption;
    for (int i = 0; i < 8; ++i) {
        option1_[i]->setEnabled(c.Option1[i].enabled);
    }
    for (int i = 0; i < 4; ++i) {
        option2_[i]->setEnabled(c.Option2[i].enabled);
    }
    if (selected) {
        QRadioButton* r = selected->array == ws::OptionId::Array::Option1
                              ? option1_[selected->index]
                              : option2_[selected->index];
        r->setChecked(true);  // the group unchecks the other eleven
    }
    for (int i = 0; i < 5; ++i) {
        check1_[i]->setChecked(c.Check1[i].ticked);
    }

    showLabel(*label1_, c.Label1);
    for (int i = 0; i < 2; ++i)
        showLabel(*label4_[i], c.Label4[i]);
    for (int i = 0; i < 3; ++i)
        showLabel(*label5_[i], c.Label5[i]);
    for (int i = 0; i < 5; ++i)
        showLabel(*label3_[i], c.Label3[i]);

    gamen_->sceneChanged();
}

}  // namespace ui
