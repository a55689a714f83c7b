#pragma once
// A drawing held in memory: entities with unique 64-bit ids, named selection sets, a scripted on-screen pick,
// a record of every automation call made on it and failures injected into any chosen call.
#include "host/automation.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv::host::memory {

// A table object's cells: their contents row by row, a merged range's in its top-left cell.
struct MemoryTable {
    int rows = 0;
    int columns = 0;
    std::vector<UString> cells;
    std::vector<CellRange> merged;
    std::vector<double> rowHeights;
    std::vector<double> columnWidths;
};

struct MemoryEntity {
    ObjectId id = 0;
    UString name; // "AcDbLine", "AcDbPolyline", "AcDbText", "AcDbMText", or any other class name
    Point start{}, end{};
    std::vector<double> coordinates;
    bool closed = false;
    UString text;
    int alignment = 0;
    Point insertion{}, alignmentPoint{};
    double height = 2.5;
    int attachment = 1; // a paragraph text's
    double width = 0;   // a paragraph text's wrapping width; 0 for none
    UString layer = u"0";
    UString style = u"Standard";
    // A block reference's: insertion is its insertion point.
    UString blockName;
    double xScale = 1, yScale = 1, zScale = 1;
    double rotation = 0; // radians
    std::vector<ObjectId> attributes;
    // An attribute's (text, alignment and the two points as a text's).
    UString tag;
    bool invisible = false;
    MemoryTable table; // an "AcDbTable"'s
};

// A block definition: its entities are no part of the drawing's own space, and are drawn only by references.
struct MemoryBlock {
    Point origin{};
    std::vector<ObjectId> members;
};

class MemoryDrawing {
public:
    explicit MemoryDrawing(UString fullName = u"C:\\drawings\\table.dwg");

    ObjectId addLine(Point start, Point end);
    ObjectId addPolyline(std::vector<double> coordinates, bool closed);
    ObjectId addText(UString text, int alignment, Point insertion, Point alignmentPoint);
    // A paragraph text with its content as the host stores it, codes and all.
    ObjectId addMText(UString content, int attachment, Point insertion);
    // A table object with its top-left corner at insertion.
    ObjectId addTable(MemoryTable table, Point insertion);
    ObjectId addEntity(UString className);
    // A reference to a block defined with defineBlock (or to none: a reference to an undefined block fails when
    // its definition is asked for).
    ObjectId addInsert(UString block, Point insertion, double xScale = 1, double yScale = 1, double rotation = 0);
    // An attribute of the reference insert, after those it has.
    ObjectId addAttribute(ObjectId insert, UString tag, UString value, int alignment, Point insertion,
                          Point alignmentPoint, bool invisible = false);
    // Moves the entities members (made by the add functions) out of the drawing's space into a block definition.
    void defineBlock(const UString& name, Point origin, std::vector<ObjectId> members);
    const MemoryBlock* block(const UString& name) const;
    // A copy with a new id, placed after all others.
    ObjectId copyEntity(ObjectId source);
    void erase(ObjectId id);

    const MemoryEntity* find(ObjectId id) const;
    MemoryEntity* find(ObjectId id);
    // Live entities in drawing order.
    std::vector<ObjectId> ids() const;
    std::size_t size() const { return entities_.size(); }

    const UString& fullName() const { return fullName_; }
    // The number this process gave the drawing's opening.
    std::uint64_t opening() const { return opening_; }
    // The drawing closed and opened again, under this name: its entities and ids stay, its opening is new.
    void reopen(UString fullName);
    // Save As: the same opening under another name.
    void saveAs(UString fullName) { fullName_ = std::move(fullName); }

    // The next SelectOnScreen picks these (in this order), or fails like a cancelled pick.
    void scriptPick(std::vector<ObjectId> ids);
    void scriptCancelledPick();

    // Named selection sets in creation order.
    std::vector<std::pair<UString, std::vector<ObjectId>>> selectionSets;

    // Calls are recorded as "Object.Operation" with the entity id in parentheses where there is one,
    // e.g. "Text.setTextString(12)".
    std::vector<std::string> calls;
    // Benchmarks turn the record off: it would cost more than the work measured.
    bool recordCalls = true;
    // The named call fails with a HostError carrying message; limited to one entity when entity is given.
    void failOn(std::string call, std::optional<ObjectId> entity = std::nullopt, UString message = u"Automation error");
    void clearFailures() { failures_.clear(); }

    // Records the call and throws when a failure was injected for it.
    void enter(const std::string& call, std::optional<ObjectId> entity = std::nullopt);

    // What the pick will do, consumed by SelectOnScreen.
    std::optional<std::vector<ObjectId>> takeScriptedPick();

private:
    struct Failure {
        std::string call;
        std::optional<ObjectId> entity;
        UString message;
    };
    ObjectId add(MemoryEntity entity, bool inSpace = true);

    UString fullName_;
    std::uint64_t opening_ = 0;
    ObjectId nextId_ = 0x1F0;
    std::unordered_map<ObjectId, MemoryEntity> entities_;
    std::vector<ObjectId> order_; // creation order; erased ids are skipped when read
    std::unordered_map<UString, MemoryBlock> blocks_;
    std::optional<std::vector<ObjectId>> pick_;
    std::vector<Failure> failures_;
};

} // namespace qv::host::memory
