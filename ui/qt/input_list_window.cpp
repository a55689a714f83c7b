/*
 * Couples a form model to a popup list in both directions. What the user does in the list goes to
 * the form's handlers through the owner's dispatch; the form's notifications come back to refill
 * the list or to end the modal loop. The result the caller gets is read from the form, not from
 * the dialog's return code.
 */
#include "ui/qt/input_list_window.h"

#include "app/zarn_vnt_form.h"
#include "ui/qt/key_input.h"
#include "ui/qt/qt_text.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace qv::qt {

InputListWindow::InputListWindow(TInputListForm& form, TzarnVNTForm& owner, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      form_(form), owner_(owner), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("InputListForm"));
    setWindowTitle(toQString(form.Window.Caption()));
    setBackgroundRole(QPalette::Button);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(15);
    list_->setFont(font);
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setSortingEnabled(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(TInputListForm::kFrame, TInputListForm::kFrame, TInputListForm::kFrame,
                               TInputListForm::kFrame);
    layout->setSpacing(0);
    layout->addWidget(list_);
    // A frameless window has no border to drag, so the grip is what lets the user size it.
    layout->addWidget(new QSizeGrip(this), 0, Qt::AlignRight | Qt::AlignBottom);

    // When showItems selects the model's row, this signal returns with the index the model already
    // holds; the comparison keeps that from being dispatched again.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (form_.ListBox1.ItemIndex() != row)
            owner_.dispatch([this, row] { form_.ListBox1.setItemIndex(row); });
    });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this] { owner_.dispatch([this] { form_.ListBox1DblClick(); }); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (isVisible() && state != Qt::ApplicationActive)
            owner_.dispatch([this] { form_.ApplicationDeactivated(); });
    });

    // The observers hold a QPointer, which turns null when the window is destroyed, so a later
    // notification does nothing.
    form.ListBox1.observe([window = QPointer<InputListWindow>(this)] {
        if (window)
            window->showItems();
    });
    form.observe([window = QPointer<InputListWindow>(this)] {
        // A notification that leaves the result at None, or comes while the popup is hidden, must
        // not end the dialog.
        if (window && window->isVisible() && window->form_.modalResult() != ModalResult::None)
            window->done(static_cast<int>(window->form_.modalResult()));
    });
}

void InputListWindow::showItems() {
    const ListBoxModel& model = form_.ListBox1;
    // Another column's list may have as many items as this one: the texts decide, not their number.
    QStringList items;
    for (const UString& item : model.Items())
        items.push_back(toQString(item));
    QStringList shown;
    for (int row = 0; row < list_->count(); ++row)
        shown.push_back(list_->item(row)->text());
    // Equal texts leave the list as it is, so a change of the index alone does not rebuild it.
    if (shown != items) {
        list_->clear();
        list_->addItems(items);
    }
    list_->setCurrentRow(model.ItemIndex());
}

ModalResult InputListWindow::showModal() {
    const WindowModel& window = form_.Window;
    showItems();
    setGeometry(window.Left(), window.Top(), window.Width(), window.Height());
    list_->setFocus();
    exec();
    // A dialog that ends without a result on the form counts as cancelled.
    return form_.modalResult() == ModalResult::None ? ModalResult::Cancel : form_.modalResult();
}

void InputListWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    WindowModel& window = form_.Window;
    // The popup draws its own frame inside its bounds, so its size is the outer size the model keeps.
    const QSize outer = size();
    // The model's size follows the window only once it is visible and differs; the position is
    // passed back unchanged.
    if (isVisible() && (outer.width() != window.Width() || outer.height() != window.Height()))
        window.setBounds(window.Left(), window.Top(), outer.width(), outer.height());
}

// A result a handler has already set is kept; Cancel is recorded only where there is none.
void InputListWindow::reject() {
    if (form_.modalResult() == ModalResult::None)
        form_.setModalResult(ModalResult::Cancel);
    QDialog::reject();
}

bool InputListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        std::uint16_t code = virtualKeyOf(*key);
        const ShiftState shift = shiftStateOf(key->modifiers());
        owner_.dispatch([this, &code, shift] { form_.ListBox1KeyDown(code, shift); });
        // The form's handler sees the key before the list does. Once it has set a result the key
        // is consumed; otherwise the list handles it as usual, for instance to move the row.
        if (form_.modalResult() != ModalResult::None)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qv::qt
