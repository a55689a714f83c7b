#pragma once
// The grid's context menu PopupMenu1: its items mirror the form's menu item models, and a chosen item runs
// its handler.
#include "app/controls.h"

#include "ui/win32/windows_api.h"

#include <functional>
#include <vector>

namespace qv {
class TzarnVNTForm;
}

namespace qv::win32 {

class PopupMenu {
public:
    // Command ids of the items start here.
    static constexpr int kFirstId = 1000;

    explicit PopupMenu(TzarnVNTForm& form);
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    ~PopupMenu();

    HMENU handle() const { return menu_; }
    // Shows the menu at a screen point; the chosen item's command goes to owner.
    void track(HWND owner, POINT screen) const;
    // Runs the handler of a chosen item; false when the id is not one of the menu's.
    bool choose(int id) const;

private:
    struct Item {
        const MenuItemModel* model;
        std::function<void()> click;
    };
    TzarnVNTForm& form_;
    HMENU menu_;
    std::vector<Item> items_;
};

} // namespace qv::win32
