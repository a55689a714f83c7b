#include "ui/qt/grid_cell_editor.h"

#include "ui/qt/key_input.h"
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
    if (isMenuKey(*event) && onMenuKey) {
        onMenuKey();
        return;
    }
    if (isLeaveKey(*event) && onLeaveGrid) {
        onLeaveGrid(isForwardLeaveKey(*event));
        return;
    }
    // The editor's undo is the grid's: one step that a second request re-applies.
    if (event->matches(QKeySequence::Undo)) {
        input_.undoEditor();
        return;
    }
    const std::optional<QString> insert = input_.editorKeyPress(*event);
    if (!insert) {
        QLineEdit::keyPressEvent(event);
        // A key the line edit leaves alone would go on to the grid beneath it, which has had it already.
        event->accept();
        return;
    }
    if (!insert->isEmpty() && isVisible()) {
        QLineEdit::insert(*insert);
        reportText();
    }
}

// The editor covers the current cell, so the second press of a double click on that cell lands here; it is
// the grid's double click.
void GridCellEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    input_.doubleClick();
}

// Text composed by an input method goes through the grid's key-press handling like typed text.
void GridCellEditor::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent preeditOnly(event->preeditString(), event->attributes());
    preeditOnly.setCommitString(QString(), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&preeditOnly);
    typeText(commit);
}

void GridCellEditor::keyReleaseEvent(QKeyEvent* event) {
    input_.keyRelease(*event);
    QLineEdit::keyReleaseEvent(event);
    event->accept();
}

// Tab moves between cells, not out of the grid.
bool GridCellEditor::focusNextPrevChild(bool) {
    return false;
}

} // namespace qv::qt
