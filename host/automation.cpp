#include "host/automation.h"

#include "host/host_error.h"
#include "host/text_position_rules.h"

#include <random>

namespace qv::host {

LineReading Line::readLine() {
    LineReading reading;
    reading.start = StartPoint();
    reading.end = EndPoint();
    return reading;
}

PolylineReading LWPolyline::readPolyline() {
    PolylineReading reading;
    reading.coordinates = Coordinates();
    reading.closed = Closed();
    return reading;
}

TextReading Text::readText() {
    TextReading reading;
    reading.alignment = Alignment();
    reading.textString = TextString();
    reading.anchor = anchorPoint(*this, reading.alignment);
    return reading;
}

MTextReading MText::readMText() {
    MTextReading reading;
    reading.attachment = AttachmentPoint();
    reading.textString = TextString();
    reading.insertion = InsertionPoint();
    return reading;
}

TableReading Table::readTable() {
    TableReading reading;
    reading.rows = Rows();
    reading.columns = Columns();
    reading.insertion = InsertionPoint();
    for (int r = 0; r < reading.rows; ++r)
        reading.rowHeights.push_back(GetRowHeight(r));
    for (int c = 0; c < reading.columns; ++c)
        reading.columnWidths.push_back(GetColumnWidth(c));
    for (int r = 0; r < reading.rows; ++r)
        for (int c = 0; c < reading.columns; ++c) {
            CellRange range;
            const bool merged = IsMergedCell(r, c, range.minRow, range.maxRow, range.minCol, range.maxCol);
            const bool topLeft = !merged || (range.minRow == r && range.minCol == c);
            reading.texts.push_back(topLeft ? GetText(r, c) : UString());
            if (merged && topLeft && (range.maxRow > range.minRow || range.maxCol > range.minCol))
                reading.merged.push_back(range);
        }
    return reading;
}

std::optional<std::vector<MemberReading>> SelectionSet::readMembers(int, int) {
    return std::nullopt;
}

UString OpeningToken::forSerial(std::uint64_t serial) {
    static const std::uint64_t process = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    return hexUpper(static_cast<std::int64_t>(process), 16) + u"-" + decimal(static_cast<std::int64_t>(serial));
}

bool OpeningToken::sameAs(const DocumentOpening& other) const {
    const auto* token = dynamic_cast<const OpeningToken*>(&other);
    return token && token->token_ == token_;
}

Text& asText(Entity& entity) {
    Text* text = entity.queryText();
    if (!text)
        throw HostError(u"The object is not a text.");
    return *text;
}

MText& asMText(Entity& entity) {
    MText* text = entity.queryMText();
    if (!text)
        throw HostError(u"The object is not a paragraph text.");
    return *text;
}

BlockReference& asBlockReference(Entity& entity) {
    BlockReference* reference = entity.queryBlockReference();
    if (!reference)
        throw HostError(u"The object is not a block reference.");
    return *reference;
}

Table& asTable(Entity& entity) {
    Table* table = entity.queryTable();
    if (!table)
        throw HostError(u"The object is not a table.");
    return *table;
}

} // namespace qv::host
