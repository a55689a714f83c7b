#include "ui/qt/grid_cell_editor.h"

#include "ui/qt/qt_text.h"

namespace qv::qt {

GridCellEditor::GridCellEditor(const StringGrid& grid, GridInputRouter& input, QWidget* parent)
    : QLineEdit(parent), grid_(grid), input_(input) {
    setFrame(false);
    hide();
    connect(this, &QLineEdit::textEdited, this, &GridCellEditor::reportText);
}

void GridCellEditor::reportText() {
    // A refused change is taken back at once: the grid still holds what the editor showed before.
    if (!input_.editorTextChanged(text()))
        setText(toQString(grid_.EditorText()));
}

void GridCellEditor::typeText(const QString& text) {
    for (const QChar unit : text) {
        if (const char16_t left = input_.type(unit.unicode()))
            QLineEdit::insert(QString(QChar(left)));
    }
    reportText();
}

void GridCellEditor::keyPressEvent(QKeyEvent* event) {
    // The editor's undo is the grid's: one step that a second request re-applies.
    if (event->matches(QKeySequence::Undo)) {
        input_.undoEditor();
        return;
    }
    const std::optional<QString> insert = input_.editorKeyPress(*event);
    if (!insert) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!insert->isEmpty() && isVisible()) {
        QLineEdit::insert(*insert);
        reportText();
    }
}

void GridCellEditor::keyReleaseEvent(QKeyEvent* event) {
    input_.keyRelease(*event);
    QLineEdit::keyReleaseEvent(event);
}

// Tab moves between cells, not out of the grid.
bool GridCellEditor::focusNextPrevChild(bool) {
    return false;
}

} // namespace qv::qt
