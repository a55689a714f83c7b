#pragma once
// InputListForm on screen: a frameless, sizable, always-on-top popup holding the candidate list, shown modally
// where its window model says.
#include "app/input_list_form.h"

#include <QDialog>
#include <QListWidget>

namespace qv {
class TzarnVNTForm;
}

namespace qv::qt {

class InputListWindow : public QDialog {
public:
    InputListWindow(TInputListForm& form, TzarnVNTForm& owner, QWidget* parent);

    // Shows the popup until its handlers set a result; the close box or an Escape the list passes on cancel.
    ModalResult showModal();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showItems();

    TInputListForm& form_;
    TzarnVNTForm& owner_;
    QListWidget* list_;
};

} // namespace qv::qt
