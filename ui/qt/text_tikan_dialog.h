#pragma once
// nTextTikanForm on screen: the small replace dialog, a tool window of fixed size opened centred over the main
// window.
#include "app/text_tikan_form.h"

#include <QDialog>

namespace qv {
class TzarnVNTForm;
}

namespace qv::qt {

class TextTikanDialog : public QDialog {
public:
    static constexpr QSize kClientSize{203, 128};

    TextTikanDialog(TnTextTikanForm& form, TzarnVNTForm& owner, QWidget* parent);

    ModalResult showModal();

protected:
    void reject() override;

private:
    TnTextTikanForm& form_;
};

} // namespace qv::qt
