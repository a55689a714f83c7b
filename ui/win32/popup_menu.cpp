/*
 * Builds a context menu from a table that pairs the form's menu item models with their handlers,
 * and keeps captions and enabled states in step with those models. track shows the menu, the
 * choice comes back to the owner window as a command, and the owner's call to choose turns the id
 * into a handler run through the form's dispatch.
 */
#include "ui/win32/popup_menu.h"

#include "app/zarn_vnt_form.h"
#include "ui/win32/wide_text.h"

namespace qv::win32 {

namespace {

using F = TzarnVNTForm;
using Handler = void (*)(TzarnVNTForm&, const MenuItemModel&);

// Fits a click method without arguments to the Handler signature, so that the table can hold plain
// function pointers.
template <void (TzarnVNTForm::*click)()>
void plain(TzarnVNTForm& form, const MenuItemModel&) {
    (form.*click)();
}

// The ten conversions share one handler that tells them apart by the entry clicked.
void conversion(TzarnVNTForm& form, const MenuItemModel& sender) {
    form.N8Click(sender);
}

struct Design {
    MenuItemModel TzarnVNTForm::*model;
    Handler handler; // none for a separator
};

// The order here is the order on screen and also fixes the command ids: N6 gets 1000, the
// separator N5 1001, N1 1002 and N8 1010.
const Design kItems[] = {
    {&F::N6, plain<&F::N6Click>},
    {&F::N5, nullptr},
    {&F::N1, plain<&F::N1Click>},
    {&F::N2, plain<&F::N2Click>},
    {&F::N3, plain<&F::N3Click>},
    {&F::N4, nullptr},
    {&F::UNDO1, plain<&F::UNDO1Click>},
    {&F::N7, nullptr},
    {&F::N21, plain<&F::N21Click>},
    {&F::N20, nullptr},
    {&F::N8, conversion},
    {&F::N9, conversion},
    {&F::N10, nullptr},
    {&F::N11, conversion},
    {&F::N12, conversion},
    {&F::N13, conversion},
    {&F::N14, conversion},
    {&F::N15, nullptr},
    {&F::N16, conversion},
    {&F::N17, conversion},
    {&F::N18, conversion},
    {&F::N19, conversion},
};

} // namespace

PopupMenu::PopupMenu(TzarnVNTForm& form) : form_(form), menu_(CreatePopupMenu()) {
    for (const Design& design : kItems) {
        MenuItemModel& model = form.*design.model;
        const int id = kFirstId + static_cast<int>(items_.size());
        if (!design.handler) {
            // Separators take an id and a slot in items_ as well; otherwise id minus kFirstId
            // would no longer be the index in choose.
            AppendMenuW(menu_, MF_SEPARATOR, static_cast<UINT_PTR>(id), nullptr);
            items_.push_back({&model, nullptr});
            continue;
        }
        AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(id), wide(model.Caption()));
        items_.push_back({&model, [&form, &model, handler = design.handler] { handler(form, model); }});
        // ModifyMenuW sets the item's state along with its text, so the greying has to follow it.
        auto show = [menu = menu_, id, &model] {
            ModifyMenuW(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_STRING, static_cast<UINT_PTR>(id),
                        wide(model.Caption()));
            EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (model.Enabled() ? MF_ENABLED : MF_GRAYED));
        };
        show();
        // The observer is not withdrawn when the menu is destroyed, so it checks the handle before
        // touching it.
        model.observe([menu = menu_, show] {
            if (IsMenu(menu))
                show();
        });
    }
}

PopupMenu::~PopupMenu() {
    DestroyMenu(menu_);
}

void PopupMenu::track(HWND owner, POINT screen) const {
    // Without TPM_RETURNCMD the choice is not returned here but arrives at owner as WM_COMMAND.
    TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
}

bool PopupMenu::choose(int id) const {
    const int index = id - kFirstId;
    if (index < 0 || index >= static_cast<int>(items_.size()) || !items_[static_cast<std::size_t>(index)].click)
        return false;
    // The id belongs to the menu, so the command counts as handled although a disabled item runs
    // nothing.
    if (!items_[static_cast<std::size_t>(index)].model->Enabled())
        return true;
    form_.dispatch(items_[static_cast<std::size_t>(index)].click);
    return true;
}

} // namespace qv::win32
