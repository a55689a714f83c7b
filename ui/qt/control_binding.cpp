#include "ui/qt/control_binding.h"

#include "app/zarn_vnt_form.h"
#include "ui/qt/qt_text.h"

#include <QPointer>

namespace qv::qt {

namespace {

// Runs show now and after every change of the model, for as long as the widget lives.
template <class Widget, class Show>
void mirror(Widget& widget, ControlModel& model, Show show) {
    show(widget);
    model.observe([target = QPointer<Widget>(&widget), show] {
        if (target)
            show(*target);
    });
}

} // namespace

void bindButton(QAbstractButton& button, CaptionedControl& model, TzarnVNTForm& form, std::function<void()> click) {
    mirror(button, model, [&model](QAbstractButton& b) {
        b.setText(toQString(model.Caption()));
        b.setEnabled(model.Enabled());
    });
    if (click)
        QObject::connect(&button, &QAbstractButton::clicked, &button, [&form, click] { form.dispatch(click); });
}

void bindCheckBox(QCheckBox& box, CheckBoxModel& model, TzarnVNTForm& form) {
    mirror(box, model, [&model](QCheckBox& b) {
        b.setText(toQString(model.Caption()));
        b.setEnabled(model.Enabled());
        b.setChecked(model.Checked());
    });
    QObject::connect(&box, &QCheckBox::clicked, &box, [&form, &model](bool checked) {
        form.dispatchInput([&model, checked] { model.setChecked(checked); });
    });
}

void bindLabel(QLabel& label, LabelModel& model) {
    mirror(label, model, [&model](QLabel& l) {
        l.setText(toQString(model.Caption()));
        l.setEnabled(model.Enabled());
    });
}

void bindEdit(QLineEdit& edit, EditModel& model, TzarnVNTForm& form) {
    mirror(edit, model, [&model](QLineEdit& e) {
        const QString text = toQString(model.Text());
        // Rewriting an equal text would put the caret at the end while the user types.
        if (e.text() != text)
            e.setText(text);
        e.setEnabled(model.Enabled());
    });
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [&form, &model](const QString& text) {
        form.dispatchInput([&model, text] { model.setText(fromQString(text)); });
    });
}

void bindMenuItem(QAction& action, MenuItemModel& model, TzarnVNTForm& form, std::function<void()> click) {
    mirror(action, model, [&model](QAction& a) {
        a.setText(toQString(model.Caption()));
        a.setEnabled(model.Enabled());
    });
    if (click)
        QObject::connect(&action, &QAction::triggered, &action, [&form, click] { form.dispatch(click); });
}

void bindProgressBar(QProgressBar& bar, ProgressBarModel& model) {
    mirror(bar, model, [&model](QProgressBar& b) {
        // A range of 0..0 makes Qt animate a busy bar; an empty loop should show an empty bar.
        b.setRange(0, std::max(model.Max(), 1));
        b.setValue(std::clamp(model.Position(), 0, std::max(model.Max(), 1)));
        b.setEnabled(model.Enabled());
    });
}

} // namespace qv::qt
