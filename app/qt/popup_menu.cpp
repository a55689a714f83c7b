/*
 * Builds the grid's popup menu from a table that ties each entry's name to its model and its click
 * handler in the form. The entries are added in table order, which is the order the user sees. The
 * click functions hold a reference to the form, so the form must outlive the menu.
 */
#include "app/qt/popup_menu.h"

#include "app/qt/control_binding.h"
#include "app/zarn_vnt_form.h"

namespace qv::qt {

namespace {
struct Item {
    const char* name;
    MenuItemModel TzarnVNTForm::*model;
    void (TzarnVNTForm::*handler)();
};
} // namespace

QMenu* buildPopupMenu(TzarnVNTForm& form, QWidget* parent) {
    using F = TzarnVNTForm;
    // The editing commands (N1-N3, UNDO1, N21, N8-N19) get their handlers with the grid-editing work.
    const Item items[] = {
        {"N6", &F::N6, &F::N6Click},  {"N5", &F::N5, nullptr},     {"N1", &F::N1, nullptr},   {"N2", &F::N2, nullptr},
        {"N3", &F::N3, nullptr},      {"N4", &F::N4, nullptr},     {"UNDO1", &F::UNDO1, nullptr}, {"N7", &F::N7, nullptr},
        {"N21", &F::N21, nullptr},    {"N20", &F::N20, nullptr},   {"N8", &F::N8, nullptr},   {"N9", &F::N9, nullptr},
        {"N10", &F::N10, nullptr},    {"N11", &F::N11, nullptr},   {"N12", &F::N12, nullptr}, {"N13", &F::N13, nullptr},
        {"N14", &F::N14, nullptr},    {"N15", &F::N15, nullptr},   {"N16", &F::N16, nullptr}, {"N17", &F::N17, nullptr},
        {"N18", &F::N18, nullptr},    {"N19", &F::N19, nullptr},
    };
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const Item& item : items) {
        MenuItemModel& model = form.*item.model;
        // The caption is read once, here: a model captioned "-" becomes a separator, which gets a
        // name but is not bound to its model.
        QAction* action = model.Caption() == u"-" ? menu->addSeparator() : menu->addAction(QString());
        action->setObjectName(QString::fromLatin1(item.name));
        if (action->isSeparator())
            continue;
        std::function<void()> click;
        // The handler pointer is copied because the table is gone once this function returns.
        // Without a handler, click stays empty.
        if (item.handler)
            click = [&form, handler = item.handler] { (form.*handler)(); };
        bindMenuItem(*action, model, form, click);
    }
    return menu;
}

} // namespace qv::qt
