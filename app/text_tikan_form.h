#pragma once
// The replace dialog: a search text and a replacement text, kept between uses.
#include "app/modal_form.h"

namespace qv {

class TnTextTikanForm : public ModalFormModel {
public:
    TnTextTikanForm();

    // Client area 203 x 128 in a tool window with a small caption.
    WindowModel Window{u"文字列置換", 209, 151};
    CheckBoxModel CheckBox1{u"大文字/小文字を無視"};
    LabelModel Label1{u"検索文字列"};
    EditModel Edit1;
    LabelModel Label2{u"置換文字列"};
    EditModel Edit2;
    ButtonModel Button1{u"実行"};
    ButtonModel Button2{u"取り消し"};

    void FormCreate();
    void Button1Click();
    void Button2Click();
};

} // namespace qv
