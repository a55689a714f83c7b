/*
 * Builds the context menu from a table whose rows pair a menu item model of the form with the
 * function a click runs. Rows become actions in table order. A click leads back into the form,
 * through a click method of the row's own or the shared conversion handler.
 */
#include "ui/qt/popup_menu.h"

#include "app/zarn_vnt_form.h"
#include "ui/qt/control_binding.h"

namespace qv::qt {

namespace {

using Handler = void (*)(TzarnVNTForm&, const MenuItemModel&);

struct Item {
    const char* name;
    MenuItemModel TzarnVNTForm::*model;
    // Null makes the row a separator.
    Handler handler;
};

// Fits a click method without parameters to the Handler signature; the model is dropped.
template <void (TzarnVNTForm::*click)()>
void plain(TzarnVNTForm& form, const MenuItemModel&) {
    (form.*click)();
}

// The ten conversions share one handler that tells them apart by the entry clicked.
void conversion(TzarnVNTForm& form, const MenuItemModel& sender) {
    form.N8Click(sender);
}

} // namespace

QMenu* buildPopupMenu(TzarnVNTForm& form, QWidget* parent) {
    using F = TzarnVNTForm;
    const Item items[] = {
        {"N6", &F::N6, plain<&F::N6Click>},
        {"N5", &F::N5, nullptr},
        {"N1", &F::N1, plain<&F::N1Click>},
        {"N2", &F::N2, plain<&F::N2Click>},
        {"N3", &F::N3, plain<&F::N3Click>},
        {"N4", &F::N4, nullptr},
        {"UNDO1", &F::UNDO1, plain<&F::UNDO1Click>},
        {"N7", &F::N7, nullptr},
        {"N21", &F::N21, plain<&F::N21Click>},
        {"N20", &F::N20, nullptr},
        {"N8", &F::N8, conversion},
        {"N9", &F::N9, conversion},
        {"N10", &F::N10, nullptr},
        {"N11", &F::N11, conversion},
        {"N12", &F::N12, conversion},
        {"N13", &F::N13, conversion},
        {"N14", &F::N14, conversion},
        {"N15", &F::N15, nullptr},
        {"N16", &F::N16, conversion},
        {"N17", &F::N17, conversion},
        {"N18", &F::N18, conversion},
        {"N19", &F::N19, conversion},
    };
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const Item& item : items) {
        MenuItemModel& model = form.*item.model;
        QAction* action = item.handler ? menu->addAction(QString()) : menu->addSeparator();
        action->setObjectName(QString::fromLatin1(item.name));
        // The handler is copied because items ends with this function; form and model are captured
        // by reference, so the form must outlive any click. Separators stay unbound.
        if (item.handler)
            bindMenuItem(*action, model, form, [&form, &model, handler = item.handler] { handler(form, model); });
    }
    return menu;
}

} // namespace qv::qt
