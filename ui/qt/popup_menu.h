#pragma once
// PopupMenu1, the context menu of the main grid, over the form's menu item models.
#include <QMenu>

namespace qv {
class TzarnVNTForm;
}

namespace qv::qt {

// Every item and separator is a QAction named after its model (N6, N5, N1, ..., UNDO1, ...).
QMenu* buildPopupMenu(TzarnVNTForm& form, QWidget* parent);

} // namespace qv::qt
