#include "ui/qt/memo_view.h"

#include "ui/qt/qt_text.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

namespace qv::qt {

MemoView::MemoView(MemoModel& model, QWidget* parent) : QPlainTextEdit(parent), model_(model) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Reached by Tab as every control of the window is; Tab then goes on, as the log takes no typing.
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setUndoRedoEnabled(false);
    synchronise();
    model_.observe([view = QPointer<MemoView>(this)] {
        if (view)
            view->scheduleSynchronise();
    });
}

// A long loop appends a line per item; the view catches up once per pass of the event loop rather than once
// per line.
void MemoView::scheduleSynchronise() {
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &MemoView::synchronise);
}

void MemoView::synchronise() {
    scheduled_ = false;
    const std::vector<UString>& lines = model_.Lines();
    const bool appended = lines.size() >= shown_.size() && std::equal(shown_.begin(), shown_.end(), lines.begin());
    if (appended) {
        for (std::size_t i = shown_.size(); i < lines.size(); ++i)
            appendPlainText(toQString(lines[i]));
        shown_.insert(shown_.end(), lines.begin() + static_cast<std::ptrdiff_t>(shown_.size()), lines.end());
    } else {
        QStringList all;
        all.reserve(static_cast<qsizetype>(lines.size()));
        for (const UString& line : lines)
            all.push_back(toQString(line));
        setPlainText(all.join(QLatin1Char('\n')));
        shown_ = lines;
    }
    showCaret();
}

void MemoView::showCaret() {
    QTextCursor caret(document()->findBlockByNumber(std::max(model_.CaretLine(), 0)));
    // Scrolled back, the caret sits at the very start; after an append, at the end of the new line.
    if (model_.CaretLine() == 0 && model_.TopLine() == 0) {
        setTextCursor(caret);
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
        return;
    }
    caret.movePosition(QTextCursor::EndOfBlock);
    setTextCursor(caret);
    ensureCursorVisible();
}

} // namespace qv::qt
