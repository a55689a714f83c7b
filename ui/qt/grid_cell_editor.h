#pragma once
// The grid's in-place editor: a line edit over the current cell that shows the model's editor text. Keys go
// to the grid first, as the grid's key-press handling sees every character before the editor uses it.
#include "ui/qt/grid_input_router.h"

#include <QLineEdit>

#include <functional>

namespace qv::qt {

class GridCellEditor : public QLineEdit {
public:
    GridCellEditor(const StringGrid& grid, GridInputRouter& input, QWidget* parent);

    // Text typed on the grid that reaches the editor once the grid has opened it: each unit still goes through
    // the grid's key-press handling first.
    void typeText(const QString& text);
    // A composition the grid widget received while it kept the focus: shown and committed as if it were the
    // editor's own.
    void compose(QInputMethodEvent* event) { inputMethodEvent(event); }
    // Ctrl+Tab and Ctrl+Shift+Tab take the focus out of the grid as from the grid itself; forward for Ctrl+Tab.
    std::function<void(bool forward)> onLeaveGrid;
    // Shift+F10 and the menu key open the grid's menu, not the editor's own.
    std::function<void()> onMenuKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void reportText();

    const StringGrid& grid_;
    GridInputRouter& input_;
};

} // namespace qv::qt
