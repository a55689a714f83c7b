#include "ui/qt/main_window.h"

#include "app/zarn_vnt_form.h"
#include "ui/qt/control_binding.h"
#include "ui/qt/fonts.h"
#include "ui/qt/popup_menu.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/up_down_buttons.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace qv::qt {

namespace {

constexpr int kStripTop = 3;
constexpr int kStripHeight = 32;

QRect strip(int left, int width) {
    return {left, kStripTop, width, kStripHeight};
}

// Windows opens these fields with the input method off; Qt can only ask for Latin input, which leaves the
// user free to switch Japanese input on, as there.
void preferLatinInput(QWidget& widget) {
    widget.setInputMethodHints(widget.inputMethodHints() | Qt::ImhPreferLatin);
}

template <class Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame* loweredPanel(QWidget* parent, const char* name) {
    auto* panel = named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

} // namespace

ZarnVNTWindow::ZarnVNTWindow(TzarnVNTForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("zarnVNTForm"));
    setFont(windowFont());
    buildTopStrip();

    const GridInputRouter::Dispatch dispatch = [&form](const std::function<void()>& handler) {
        form.dispatchInput(handler);
    };
    grid_ = named(new GridWidget(form.StringGrid1, dispatch, this), "StringGrid1");
    grid_->setFont(gridFont());
    popup_ = buildPopupMenu(form, this);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &GridWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); });
    place(grid_, {8, 41, 619, 215}, Anchor::AllSides);

    memo_ = named(new MemoView(form.Memo1, this), "Memo1");
    preferLatinInput(*memo_);
    place(memo_, {0, 259, 635, 61}, Anchor::LeftRightBottom);

    auto* progress = named(new QProgressBar(this), "ProgressBar1");
    progress->setTextVisible(false);
    bindProgressBar(*progress, form.ProgressBar1);
    place(progress, {0, 319, 635, 12}, Anchor::LeftRightBottom);

    status_ = named(new StatusPanels(form.StatusBar1, this), "StatusBar1");
    place(status_, {0, kClientSize.height() - StatusPanels::kHeight, kClientSize.width(), StatusPanels::kHeight},
          Anchor::Bottom);

    resize(kClientSize);
    // Positions the form keeps are those of the outer frame. On X11 the position of a window not made yet goes to
    // the window manager as its frame's; one made already, before the window manager has framed it, would have
    // its client area placed there and open one frame height too high. Elsewhere only a window that exists
    // places its frame at the position; before that its client area would go there.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        create();
    showWindowModel();
    form.Window.observe([window = QPointer<ZarnVNTWindow>(this)] {
        if (window)
            window->showWindowModel();
    });
}

void ZarnVNTWindow::buildTopStrip() {
    auto* acquire = named(new QPushButton(this), "Button1");
    bindButton(*acquire, form_.Button1, form_, nullptr);
    // 取得 reaches the form even while a command runs: pressed while the pick waits it gives up on the pick, and
    // any other time it refuses itself.
    connect(acquire, &QPushButton::clicked, this, [this] { form_.dispatchInput([this] { form_.Button1Click(); }); });
    place(acquire, strip(5, 65));

    auto* update = named(new QPushButton(this), "Button2");
    bindButton(*update, form_.Button2, form_, [this] { form_.Button2Click(); });
    place(update, strip(71, 99));

    place(buildFixedCountsPanel(), strip(171, 131));
    place(buildOptionsPanel(), strip(303, 278));

    auto* undo = named(new QToolButton(this), "SpeedButton1");
    undo->setFocusPolicy(Qt::NoFocus);
    bindButton(*undo, form_.SpeedButton1, form_, [this] { form_.SpeedButton1Click(); });
    place(undo, strip(587, 38));
}

QWidget* ZarnVNTWindow::buildFixedCountsPanel() {
    QFrame* panel = loweredPanel(this, "Panel2");
    struct Pair {
        EditModel& edit;
        UpDownModel& upDown;
        const char* editName;
        const char* upDownName;
        Qt::Orientation orientation;
        int left;
        const char16_t* tip;
    };
    const Pair pairs[] = {
        {form_.Edit3, form_.UpDown2, "Edit3", "UpDown2", Qt::Horizontal, 6, u"左端から固定する列の数"},
        {form_.Edit2, form_.UpDown1, "Edit2", "UpDown1", Qt::Vertical, 69, u"上端から固定する行の数"},
    };
    for (const Pair& pair : pairs) {
        auto* edit = named(new QLineEdit(panel), pair.editName);
        edit->setAlignment(Qt::AlignCenter);
        preferLatinInput(*edit);
        bindEdit(*edit, pair.edit, form_);
        edit->setGeometry(pair.left, 5, 34, 22);

        auto* arrows = named(new UpDownButtons(pair.orientation, panel), pair.upDownName);
        arrows->setGeometry(pair.left + 34, 5, pair.orientation == Qt::Horizontal ? 18 : 16, 22);
        for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(arrows)})
            control->setToolTip(QString::fromUtf16(pair.tip));
        UpDownModel& model = pair.upDown;
        auto showEnabled = [&model, target = QPointer<UpDownButtons>(arrows)] {
            if (target)
                target->setEnabled(model.Enabled());
        };
        showEnabled();
        model.observe(showEnabled);
        connect(arrows, &UpDownButtons::stepped, this,
                [this, &model](int delta) { form_.dispatch([&model, delta] { model.stepBy(delta); }); });
    }
    return panel;
}

QWidget* ZarnVNTWindow::buildOptionsPanel() {
    QFrame* panel = loweredPanel(this, "Panel1");
    struct Box {
        CheckBoxModel& model;
        const char* name;
        int left;
        int width;
    };
    const Box boxes[] = {
        {form_.CheckBox2, "CheckBox2", 6, 74},
        {form_.CheckBox3, "CheckBox3", 82, 74},
        {form_.CheckBox4, "CheckBox4", 158, 56},
    };
    for (const Box& box : boxes) {
        auto* check = named(new QCheckBox(panel), box.name);
        bindCheckBox(*check, box.model, form_);
        check->setGeometry(box.left, 8, box.width, 17);
    }
    auto* label = named(new QLabel(panel), "Label1");
    label->setFont(toleranceLabelFont());
    bindLabel(*label, form_.Label1);
    label->setGeometry(214, 8, 28, 17);

    auto* tolerance = named(new QLineEdit(panel), "Edit1");
    tolerance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    preferLatinInput(*tolerance);
    bindEdit(*tolerance, form_.Edit1, form_);
    tolerance->setGeometry(242, 5, 32, 22);
    return panel;
}

void ZarnVNTWindow::place(QWidget* widget, QRect design, Anchor anchor) {
    widget->setGeometry(design);
    placed_.push_back({widget, design, anchor});
}

void ZarnVNTWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int dw = width() - kClientSize.width();
    const int dh = height() - kClientSize.height();
    for (const Placed& p : placed_) {
        QRect r = p.design;
        switch (p.anchor) {
        case Anchor::TopLeft:
            break;
        case Anchor::AllSides:
            r.setSize(r.size() + QSize(dw, dh));
            break;
        case Anchor::LeftRightBottom:
            r.translate(0, dh);
            r.setWidth(r.width() + dw);
            break;
        case Anchor::Bottom:
            r = QRect(0, height() - r.height(), width(), r.height());
            break;
        }
        p.widget->setGeometry(r);
    }
}

void ZarnVNTWindow::showWindowModel() {
    showingModel_ = true;
    setWindowTitle(toQString(form_.Window.Caption()));
    if (pos() != QPoint(form_.Window.Left(), form_.Window.Top()))
        move(form_.Window.Left(), form_.Window.Top());
    showingModel_ = false;
}

void ZarnVNTWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A minimised window may be parked far off the screen; the position worth keeping is the one it comes
    // back to.
    if (showingModel_ || isMinimized())
        return;
    // Only the position goes back to the form: the outer size it keeps is the Windows design size, which the
    // centring at start uses whatever frame this desktop draws.
    const QPoint at = frameGeometry().topLeft();
    WindowModel& model = form_.Window;
    if (at != QPoint(model.Left(), model.Top()))
        form_.dispatchInput([&model, at] { model.setBounds(at.x(), at.y(), model.Width(), model.Height()); });
}

void ZarnVNTWindow::closeEvent(QCloseEvent* event) {
    // As in the form's own close query, closing is allowed unless the handler says otherwise, and a handler
    // that fails does not keep the window open.
    bool canClose = true;
    form_.dispatchInput([this, &canClose] { form_.FormCloseQuery(canClose); });
    event->setAccepted(canClose);
}

} // namespace qv::qt
