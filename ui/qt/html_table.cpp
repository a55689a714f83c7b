/*
 * Parses the HTML into a temporary QTextDocument and copies its first table out as rows of
 * strings. Each grid position is read through a cursor selection, whose separators become plain
 * characters. The table belongs to the document, so only copied text outlives the call.
 */
#include "ui/qt/html_table.h"

#include "ui/qt/qt_text.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace qv::qt {

namespace {

// Depth first: a table is returned before its own children are searched, so an outer table wins
// over one nested in it.
QTextTable* firstTable(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            return table;
        if (QTextTable* inner = firstTable(child))
            return inner;
    }
    return nullptr;
}

UString cellText(const QTextTableCell& cell) {
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    // A <br> reads as a line separator and a new paragraph as a paragraph separator; in a cell both are the line
    // break the user typed.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return fromQString(text);
}

} // namespace

std::optional<std::vector<std::vector<UString>>> htmlTableCells(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    QTextTable* table = firstTable(document.rootFrame());
    if (!table)
        return std::nullopt;
    std::vector<std::vector<UString>> rows(static_cast<std::size_t>(table->rows()));
    for (int r = 0; r < table->rows(); ++r) {
        std::vector<UString>& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt gives the spanning cell for each position it covers. With a cell at (0,0) two
            // columns wide, (0,1) reports column 0 and gets an empty string, which keeps the rows
            // equally long.
            row.push_back(cell.row() == r && cell.column() == c ? cellText(cell) : UString());
        }
    }
    return rows;
}

} // namespace qv::qt
