#pragma once
// Reading the picked entities into segments and texts.
#include "host/automation.h"
#include "table/block_reading.h"
#include "table/drawing_records.h"

#include <functional>
#include <optional>

namespace qv {

// How many of each kind a pick held: those read, and those of kinds the table is not read from, by class name in
// the order first met.
struct PickedKinds {
    int lines = 0;
    int polylines = 0;
    int texts = 0;
    int mtexts = 0;
    BlockCounts blocks; // block references, their attributes and what their definitions hold
    int tables = 0;     // table objects, of which the first picked is read
    std::vector<std::pair<UString, int>> unread;
};

struct PickedTable {
    host::ObjectId id = 0;
    host::TableReading reading;
};

struct PickedEntities {
    SegmentList lines;
    std::vector<TVntText> texts;
    PickedKinds kinds;
    // The first table object picked; a pick holding one is read as that table alone.
    std::optional<PickedTable> table;
};

// What the log says of the kinds picked beyond the counts of lines and texts: the kinds read when a paragraph
// text or a block reference was among them (with the attributes and block contents read), and the kinds passed
// over when there were any; nothing for a pick of lines, polylines and single-line texts alone.
std::vector<UString> PickedKindsReport(const PickedKinds& kinds);

// What the log says of a pick that held a table object: the table read, the other table objects passed over and
// the lines and texts the table's grid leaves out.
std::vector<UString> PickedTableReport(const PickedEntities& picked);

struct ReadCallbacks {
    // Before entity k (0-based) of count is read.
    std::function<void(int k, int count)> beforeItem;
    // A log line ("len=" for each polyline).
    std::function<void(const UString&)> log;
};

// Reads the first count members of the set in order: polylines become their segments (closed ones back to the
// first vertex), lines their segment, texts a record anchored by the property their alignment calls for,
// paragraph texts a record anchored by their attachment point showing their characters, block references their
// visible attributes and the contents of their definitions (table/block_reading.h), the first table object its
// cells (further ones are counted); other classes are counted and passed over. Members come many at once where
// the host offers it (SelectionSet::readMembers), else one by one, with the same result. Throws HostError from the
// host as it comes.
PickedEntities ReadSelection(host::SelectionSet& set, int count, const ReadCallbacks& callbacks);

} // namespace qv
