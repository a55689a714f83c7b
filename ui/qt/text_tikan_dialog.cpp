/*
 * Puts the replace form's models on screen as a modal dialog and hands the user's choice back as a
 * ModalResult. The constructor builds the widgets and binds each to its model, with input going
 * through the owner form. The button handlers run on the form, whose modal result then ends the
 * dialog through an observer. That result, not the return value of exec, is what the caller gets.
 */
#include "ui/qt/text_tikan_dialog.h"

#include "app/zarn_vnt_form.h"
#include "ui/qt/control_binding.h"
#include "ui/qt/fonts.h"
#include "ui/qt/qt_text.h"

#include <QPointer>
#include <QPushButton>

namespace qv::qt {

TextTikanDialog::TextTikanDialog(TnTextTikanForm& form, TzarnVNTForm& owner, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), form_(form) {
    setObjectName(QStringLiteral("nTextTikanForm"));
    setWindowTitle(toQString(form.Window.Caption()));
    setFont(windowFont());
    setFixedSize(kClientSize);

    QFont editFont = windowFont();
    editFont.setPixelSize(12);
    editFont.setBold(true);

    auto* edit1 = new QLineEdit(this);
    auto* edit2 = new QLineEdit(this);
    auto* run = new QPushButton(this);
    auto* cancel = new QPushButton(this);
    auto* ignoreCase = new QCheckBox(this);
    auto* label1 = new QLabel(this);
    auto* label2 = new QLabel(this);
    const struct {
        QWidget* widget;
        const char* name;
        QRect bounds;
    } controls[] = {
        {ignoreCase, "CheckBox1", {74, 8, 137, 17}}, {label1, "Label1", {8, 34, 60, 13}},
        {edit1, "Edit1", {74, 31, 121, 22}},         {label2, "Label2", {8, 61, 60, 13}},
        {edit2, "Edit2", {74, 58, 121, 22}},         {run, "Button1", {23, 95, 75, 25}},
        {cancel, "Button2", {104, 95, 75, 25}},
    };
    // The object names matter beyond styling: showModal finds the first field by the name Edit1.
    for (const auto& c : controls) {
        c.widget->setObjectName(QString::fromLatin1(c.name));
        c.widget->setGeometry(c.bounds);
    }
    for (QLineEdit* edit : {edit1, edit2})
        edit->setFont(editFont);
    // Enter in either field runs the replace, as the dialog's default button.
    cancel->setAutoDefault(false);
    run->setDefault(true);
    bindCheckBox(*ignoreCase, form.CheckBox1, owner);
    bindLabel(*label1, form.Label1);
    bindLabel(*label2, form.Label2);
    bindEdit(*edit1, form.Edit1, owner);
    bindEdit(*edit2, form.Edit2, owner);
    bindButton(*run, form.Button1, owner, [&form] { form.Button1Click(); });
    bindButton(*cancel, form.Button2, owner, [&form] { form.Button2Click(); });
    setTabOrder(edit1, edit2);
    setTabOrder(edit2, run);
    setTabOrder(run, cancel);
    setTabOrder(cancel, ignoreCase);

    // The form may outlive the dialog, hence the QPointer. A result set while the dialog is
    // hidden, or a reset to None, closes nothing.
    form.observe([dialog = QPointer<TextTikanDialog>(this)] {
        if (dialog && dialog->isVisible() && dialog->form_.modalResult() != ModalResult::None)
            dialog->done(static_cast<int>(dialog->form_.modalResult()));
    });
}

// Centres on the owner's frame: over one of 800 by 600 at (100, 100), whose centre is (499, 399),
// the 203 by 128 dialog goes to (398, 335).
ModalResult TextTikanDialog::showModal() {
    if (const QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    findChild<QLineEdit*>(QStringLiteral("Edit1"))->setFocus();
    exec();
    // A dialog that ended without the form deciding counts as cancelled.
    return form_.modalResult() == ModalResult::None ? ModalResult::Cancel : form_.modalResult();
}

// The close box ends the dialog as cancelled.
void TextTikanDialog::reject() {
    // A result the form has already set is kept; only an undecided form becomes Cancel.
    if (form_.modalResult() == ModalResult::None)
        form_.setModalResult(ModalResult::Cancel);
    QDialog::reject();
}

} // namespace qv::qt
