/*
 * Serves the host's automation interfaces from a MemoryDrawing. The classes here are light
 * handles: they hold a reference to the drawing plus an id or a name, and look the data up again
 * on each property call, so two handles to one entity see each other's edits and the drawing must
 * outlive them all. Control runs from the application to the document, then by object id or
 * selection set to an EntityRef, whose query methods offer the typed views. Property calls first
 * pass through MemoryDrawing::enter, which records them and may throw an injected failure, and
 * only then touch data. The query methods read the drawing directly, so they leave no record and
 * cannot be made to fail.
 */
#include "host/memory/memory_automation.h"

#include "base/text_extent.h"
#include "host/host_error.h"
#include "host/host_link.h"
#include "host/mtext_content.h"
#include "host/text_position_rules.h"

#include <algorithm>
#include <unordered_set>

namespace qv::host::memory {
namespace {

// Common entry of the entity handles. The call is recorded and injected failures are raised before
// the lookup, so a call on an erased entity still shows in the record, and an injected message
// wins over the erased one. The returned reference points into the drawing's own storage: writes
// through it are the edit itself, and it holds until that entity is erased.
MemoryEntity& liveEntity(MemoryDrawing& drawing, ObjectId id, const std::string& call) {
    drawing.enter(call, id);
    MemoryEntity* e = drawing.find(id);
    if (!e)
        throw HostError(u"The object was erased.");
    return *e;
}

// A paragraph text keeps its attachment point where it is whatever its content: nothing moves with an edit.
class MTextRef : public MText {
public:
    MTextRef(MemoryDrawing& drawing, ObjectId id) : drawing_(drawing), id_(id) {}

    UString TextString() override { return live("MText.TextString").text; }
    void setTextString(const UString& value) override { live("MText.setTextString").text = value; }
    Point InsertionPoint() override { return live("MText.InsertionPoint").insertion; }
    void setInsertionPoint(const Point& value) override { live("MText.setInsertionPoint").insertion = value; }
    int AttachmentPoint() override { return live("MText.AttachmentPoint").attachment; }
    double Width() override { return live("MText.Width").width; }
    double Height() override { return live("MText.Height").height; }
    // The estimate works on the decoded content, not on the stored string with its codes. It is
    // two-dimensional, so both corners take their z from the insertion point.
    void GetBoundingBox(Point& minPoint, Point& maxPoint) override {
        const MemoryEntity& e = live("MText.GetBoundingBox");
        const auto box =
            estimatedParagraphBox(DecodeMText(e.text), e.height, e.attachment, e.insertion[0], e.insertion[1]);
        minPoint = {box[0], box[1], e.insertion[2]};
        maxPoint = {box[2], box[3], e.insertion[2]};
    }

private:
    MemoryEntity& live(const std::string& call) { return liveEntity(drawing_, id_, call); }

    MemoryDrawing& drawing_;
    ObjectId id_;
};

// Holds just what an attribute has beyond a text. Its value, alignment and points are reached
// through queryText on the same entity.
class AttributeRef : public Attribute {
public:
    AttributeRef(MemoryDrawing& drawing, ObjectId id) : drawing_(drawing), id_(id) {}

    UString TagString() override { return liveEntity(drawing_, id_, "Attribute.TagString").tag; }
    bool Invisible() override { return liveEntity(drawing_, id_, "Attribute.Invisible").invisible; }

private:
    MemoryDrawing& drawing_;
    ObjectId id_;
};

// A block is held by name, not by pointer: a definition replaced under the same name is seen by
// handles made earlier.
class BlockRef : public Block {
public:
    BlockRef(MemoryDrawing& drawing, UString name) : drawing_(drawing), name_(std::move(name)) {}

    UString Name() override {
        // Called for its checks alone: even the name held here is refused once the block cannot be
        // found, as the other properties are.
        live("Block.Name");
        return name_;
    }
    Point Origin() override { return live("Block.Origin").origin; }
    // Counts the ids listed in the definition, including those of members erased since, so that
    // Count and the indexes of Item stay in step.
    int Count() override { return static_cast<int>(live("Block.Count").members.size()); }
    std::unique_ptr<Entity> Item(int index) override;

private:
    // Blocks have no object id, so their calls are recorded without one. A failure limited to one
    // entity therefore never matches them; only an unlimited one does.
    const MemoryBlock& live(const std::string& call) {
        drawing_.enter(call);
        const MemoryBlock* block = drawing_.block(name_);
        if (!block)
            throw HostError(u"The block is not defined.");
        return *block;
    }

    MemoryDrawing& drawing_;
    UString name_;
};

class BlockReferenceRef : public BlockReference {
public:
    BlockReferenceRef(MemoryDrawing& drawing, ObjectId id) : drawing_(drawing), id_(id) {}

    UString Name() override { return live("BlockReference.Name").blockName; }
    Point InsertionPoint() override { return live("BlockReference.InsertionPoint").insertion; }
    double XScaleFactor() override { return live("BlockReference.XScaleFactor").xScale; }
    double YScaleFactor() override { return live("BlockReference.YScaleFactor").yScale; }
    double ZScaleFactor() override { return live("BlockReference.ZScaleFactor").zScale; }
    double Rotation() override { return live("BlockReference.Rotation").rotation; }
    std::vector<std::unique_ptr<Entity>> GetAttributes() override;
    // Looks the definition up at once, so an undefined block fails here, under the reference's own
    // call, rather than at the first read of the block. makeBlock skips this check and leaves the
    // failure to that first read.
    std::unique_ptr<Block> Definition() override {
        const UString name = live("BlockReference.Definition").blockName;
        if (!drawing_.block(name))
            throw HostError(u"The block is not defined.");
        return std::make_unique<BlockRef>(drawing_, name);
    }

private:
    MemoryEntity& live(const std::string& call) { return liveEntity(drawing_, id_, call); }

    MemoryDrawing& drawing_;
    ObjectId id_;
};

// A table object as the host serves it; a cell outside the table is an error, as the host's own.
class TableRef : public Table {
public:
    TableRef(MemoryDrawing& drawing, ObjectId id) : drawing_(drawing), id_(id) {}

    int Rows() override { return live("Table.Rows").table.rows; }
    int Columns() override { return live("Table.Columns").table.columns; }
    UString GetText(int row, int col) override {
        MemoryTable& t = live("Table.GetText").table;
        return t.cells[cell(t, row, col)];
    }
    void SetText(int row, int col, const UString& text) override {
        MemoryTable& t = live("Table.SetText").table;
        t.cells[cell(t, row, col)] = text;
    }
    bool IsMergedCell(int row, int col, int& minRow, int& maxRow, int& minCol, int& maxCol) override {
        MemoryTable& t = live("Table.IsMergedCell").table;
        // Called only for its range check; the index is not needed. Without it a cell outside the
        // table would be reported as an unmerged one.
        cell(t, row, col);
        // Bounds are inclusive and the first range that holds the cell wins. With a range of row
        // 0, columns 0 to 2, asking for cell (0, 1) gives true with rows 0 to 0 and columns 0 to
        // 2.
        for (const CellRange& range : t.merged)
            if (row >= range.minRow && row <= range.maxRow && col >= range.minCol && col <= range.maxCol) {
                minRow = range.minRow, maxRow = range.maxRow, minCol = range.minCol, maxCol = range.maxCol;
                return true;
            }
        // An unmerged cell is reported as a range of itself, so the four outputs are set whenever
        // the call returns.
        minRow = maxRow = row;
        minCol = maxCol = col;
        return false;
    }
    Point InsertionPoint() override { return live("Table.InsertionPoint").insertion; }
    double GetRowHeight(int row) override {
        MemoryTable& t = live("Table.GetRowHeight").table;
        if (row < 0 || row >= t.rows)
            throw HostError(u"The row lies outside the table.");
        return t.rowHeights[static_cast<std::size_t>(row)];
    }
    double GetColumnWidth(int col) override {
        MemoryTable& t = live("Table.GetColumnWidth").table;
        if (col < 0 || col >= t.columns)
            throw HostError(u"The column lies outside the table.");
        return t.columnWidths[static_cast<std::size_t>(col)];
    }

private:
    // Turns a cell into its place in the row by row list: in a table of 4 columns, row 1, column 2
    // is 1 * 4 + 2 = 6. Both indexes are checked first, because a column past the end would
    // otherwise land in the next row: column 4 of row 0 would read cell (1, 0). The check is
    // against rows and columns, so cells must hold rows * columns entries.
    static std::size_t cell(const MemoryTable& t, int row, int col) {
        if (row < 0 || col < 0 || row >= t.rows || col >= t.columns)
            throw HostError(u"The cell lies outside the table.");
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(t.columns) + static_cast<std::size_t>(col);
    }
    MemoryEntity& live(const std::string& call) { return liveEntity(drawing_, id_, call); }

    MemoryDrawing& drawing_;
    ObjectId id_;
};

// One object stands for an entity of whatever class and is its own line, polyline and text view.
// The other views are members, because MText, BlockReference and Table share method names such as
// InsertionPoint with Text: a single override here would answer for all of them, under one call
// name and with the text's rules.
class EntityRef : public Entity, public Line, public LWPolyline, public Text {
public:
    EntityRef(MemoryDrawing& drawing, ObjectId id)
        : drawing_(drawing), id_(id), mtext_(drawing, id), attribute_(drawing, id), reference_(drawing, id),
          table_(drawing, id) {}

    UString EntityName() override { return live("Entity.EntityName").name; }
    ObjectId ObjectID() override { return live("Entity.ObjectID").id; }
    // The first call records the copy and checks the source; the result is a handle to the new id,
    // while this one stays on the original.
    std::unique_ptr<Entity> Copy() override {
        live("Entity.Copy");
        return std::make_unique<EntityRef>(drawing_, drawing_.copyEntity(id_));
    }
    // The handle outlives its entity: later property calls on it throw as erased, and its query
    // methods return null.
    void Delete() override {
        live("Entity.Delete");
        drawing_.erase(id_);
    }
    void Update() override { live("Entity.Update"); }

    // The views point into this object and own nothing, so they must not be used after the
    // EntityRef is gone. The class name is read afresh at each query, and an erased entity has
    // none, which gives null for each view.
    Line* queryLine() override { return kind() == u"AcDbLine" ? this : nullptr; }
    LWPolyline* queryPolyline() override { return kind() == u"AcDbPolyline" ? this : nullptr; }
    // An attribute's value and position are read and written as a text's.
    Text* queryText() override { return kind() == u"AcDbText" || kind() == u"AcDbAttribute" ? this : nullptr; }
    MText* queryMText() override { return kind() == u"AcDbMText" ? &mtext_ : nullptr; }
    Attribute* queryAttribute() override { return kind() == u"AcDbAttribute" ? &attribute_ : nullptr; }
    // Only a reference made by addInsert has a block; one made by addEntity stands for a host that offers no view
    // of its block references.
    BlockReference* queryBlockReference() override {
        const MemoryEntity* e = drawing_.find(id_);
        return e && e->name == u"AcDbBlockReference" && !e->blockName.empty() ? &reference_ : nullptr;
    }
    Table* queryTable() override { return kind() == u"AcDbTable" ? &table_ : nullptr; }

    Point StartPoint() override { return live("Line.StartPoint").start; }
    Point EndPoint() override { return live("Line.EndPoint").end; }
    std::vector<double> Coordinates() override { return live("LWPolyline.Coordinates").coordinates; }
    bool Closed() override { return live("LWPolyline.Closed").closed; }
    UString TextString() override { return live("Text.TextString").text; }
    // The host keeps the point a text is positioned by and works the other one out from the width of the new
    // text: a right-aligned text's insertion point moves left as the text grows.
    void setTextString(const UString& value) override {
        MemoryEntity& e = live("Text.setTextString");
        // Only a text placed by its alignment point alone needs its insertion point worked out
        // again; one placed by its insertion point keeps it, and one that spans both points keeps
        // both. With an across share of 1, a text whose estimated width grows from 10 to 14 has
        // its insertion x lowered by 4.
        if (alignmentPointPositions(e.alignment) && !spansBothPoints(e.alignment))
            e.insertion[0] -= anchorShares(e.alignment).across *
                              (estimatedTextWidth(value, e.height) - estimatedTextWidth(e.text, e.height));
        // Stored last, since the shift above needs the width of the old text.
        e.text = value;
    }
    int Alignment() override { return live("Text.Alignment").alignment; }
    Point InsertionPoint() override { return live("Text.InsertionPoint").insertion; }
    // The host's own rules (host/text_position_rules.h), the ignored writes included, so that a test shows what
    // a write would do on the real host.
    void setInsertionPoint(const Point& value) override {
        MemoryEntity& e = live("Text.setInsertionPoint");
        if (insertionPointPositions(e.alignment))
            e.insertion = value;
    }
    // For a text placed by its insertion point the result is the zero point, whatever alignment
    // point was stored with the entity.
    Point TextAlignmentPoint() override {
        const MemoryEntity& e = live("Text.TextAlignmentPoint");
        return alignmentPointPositions(e.alignment) ? e.alignmentPoint : Point{};
    }
    void setTextAlignmentPoint(const Point& value) override {
        MemoryEntity& e = live("Text.setTextAlignmentPoint");
        if (!alignmentPointPositions(e.alignment))
            return;
        // The host derives the insertion point of a text it places by its alignment point: it moves along.
        if (!spansBothPoints(e.alignment))
            for (std::size_t axis = 0; axis < 3; ++axis)
                e.insertion[axis] += value[axis] - e.alignmentPoint[axis];
        // Replaced only after the insertion point has moved by the difference from the old value:
        // going from x 10 to x 13 takes an insertion x of 4 to 7. Stored earlier, the difference
        // would be zero and the insertion point would stay behind.
        e.alignmentPoint = value;
    }

    // Drawn without a font: the width is estimated from the characters, as the stand-in host does.
    void GetBoundingBox(Point& minPoint, Point& maxPoint) override {
        const MemoryEntity& e = live("Text.GetBoundingBox");
        // A text between two points takes its width from them, not from its characters. The points
        // may come in either order, hence min and max for x; the height is added to the insertion
        // point's y.
        if (spansBothPoints(e.alignment)) {
            minPoint = {std::min(e.insertion[0], e.alignmentPoint[0]), e.insertion[1], e.insertion[2]};
            maxPoint = {std::max(e.insertion[0], e.alignmentPoint[0]), e.insertion[1] + e.height, e.insertion[2]};
            return;
        }
        const double width = estimatedTextWidth(e.text, e.height);
        const AnchorShares shares = anchorShares(e.alignment);
        // The box is laid out from the point that positions the text, with the shares telling how
        // much of it lies left of and below that point. An anchor at (20, 5) with shares 0.5
        // across and 0 up, width 10 and height 2.5 gives (15, 5) to (25, 7.5).
        const Point& anchor = alignmentPointPositions(e.alignment) ? e.alignmentPoint : e.insertion;
        minPoint = {anchor[0] - shares.across * width, anchor[1] - shares.up * e.height, anchor[2]};
        maxPoint = {minPoint[0] + width, minPoint[1] + e.height, anchor[2]};
    }

private:
    // Reads the class name without enter, so asking for a view neither adds to the record nor
    // throws; an erased entity yields an empty name, which matches no view.
    UString kind() const {
        const MemoryEntity* e = drawing_.find(id_);
        return e ? e->name : UString();
    }
    MemoryEntity& live(const std::string& call) { return liveEntity(drawing_, id_, call); }

    MemoryDrawing& drawing_;
    ObjectId id_;
    MTextRef mtext_;
    AttributeRef attribute_;
    BlockReferenceRef reference_;
    TableRef table_;
};

// Defined after EntityRef, which it has to construct. A member erased since the definition still
// yields a handle, and the error comes at its first property call.
std::unique_ptr<Entity> BlockRef::Item(int index) {
    const auto& members = live("Block.Item").members;
    if (index < 0 || index >= static_cast<int>(members.size()))
        throw HostError(u"Index out of range.");
    return std::make_unique<EntityRef>(drawing_, members[static_cast<std::size_t>(index)]);
}

// Attributes come in the order they were added. Erased ones are left out here, unlike in
// Block.Item, so a position in the result need not match the position in the stored list.
std::vector<std::unique_ptr<Entity>> BlockReferenceRef::GetAttributes() {
    std::vector<std::unique_ptr<Entity>> attributes;
    for (ObjectId id : live("BlockReference.GetAttributes").attributes)
        if (drawing_.find(id))
            attributes.push_back(std::make_unique<EntityRef>(drawing_, id));
    return attributes;
}

using SetEntry = std::pair<UString, std::vector<ObjectId>>;

// A selection set is held by name and searched for at each call. The sets live in a vector, where
// adding or deleting another set may move them, so a kept pointer could go stale.
class SelectionSetRef : public SelectionSet {
public:
    SelectionSetRef(MemoryDrawing& drawing, UString name) : drawing_(drawing), name_(std::move(name)) {}

    UString Name() override {
        set("SelectionSet.Name");
        return name_;
    }
    void Clear() override { set("SelectionSet.Clear").second.clear(); }
    void Delete() override {
        set("SelectionSet.Delete");
        // The check above has thrown if no set has this name, so the search finds one here;
        // erasing at the end position would be undefined.
        auto& sets = drawing_.selectionSets;
        sets.erase(std::find_if(sets.begin(), sets.end(), [this](const SetEntry& s) { return s.first == name_; }));
    }
    void SelectOnScreen(const std::vector<std::int16_t>& filterTypes, const std::vector<UString>& filterData) override {
        // Taken before the pick is looked at, so a deleted set is reported as such and not as a
        // cancelled pick.
        SetEntry& entry = set("SelectionSet.SelectOnScreen");
        const auto pick = drawing_.takeScriptedPick();
        // The scripted pick stands for what the filter let through, the tool's own or the narrower one of texts
        // and lines.
        const bool knownFilter =
            filterData == std::vector<UString>{kTablePickFilter} || filterData == std::vector<UString>{u"TEXT,*LINE"};
        if (!pick || filterTypes != std::vector<std::int16_t>{0} || !knownFilter)
            throw HostError(u"The pick was cancelled.");
        // Picks add to what the set already holds, in pick order and without duplicates; erased
        // ids are dropped. A set holding 5, given the pick 5, 7, 7, ends as 5, 7.
        std::unordered_set<ObjectId> members(entry.second.begin(), entry.second.end());
        for (ObjectId id : *pick)
            if (drawing_.find(id) && members.insert(id).second)
                entry.second.push_back(id);
    }
    int Count() override { return static_cast<int>(set("SelectionSet.Count").second.size()); }
    std::unique_ptr<Entity> Item(int index) override {
        const auto& members = set("SelectionSet.Item").second;
        if (index < 0 || index >= static_cast<int>(members.size()))
            throw HostError(u"Index out of range.");
        return std::make_unique<EntityRef>(drawing_, members[static_cast<std::size_t>(index)]);
    }

private:
    // The reference is good only until a set is added or deleted, so use it within the one call.
    SetEntry& set(const std::string& call) {
        drawing_.enter(call);
        for (SetEntry& s : drawing_.selectionSets)
            if (s.first == name_)
                return s;
        throw HostError(u"The selection set was deleted.");
    }

    MemoryDrawing& drawing_;
    UString name_;
};

class SelectionSetsRef : public SelectionSets {
public:
    explicit SelectionSetsRef(MemoryDrawing& drawing) : drawing_(drawing) {}

    int Count() override {
        drawing_.enter("SelectionSets.Count");
        return static_cast<int>(drawing_.selectionSets.size());
    }
    std::unique_ptr<SelectionSet> Item(int index) override {
        drawing_.enter("SelectionSets.Item");
        if (index < 0 || index >= static_cast<int>(drawing_.selectionSets.size()))
            throw HostError(u"Index out of range.");
        // Once found by index, the set is bound by its name: deleting an earlier set shifts the
        // indexes but leaves this handle on the same set.
        return std::make_unique<SelectionSetRef>(drawing_,
                                                 drawing_.selectionSets[static_cast<std::size_t>(index)].first);
    }
    std::unique_ptr<SelectionSet> Add(const UString& name) override {
        drawing_.enter("SelectionSets.Add");
        for (const SetEntry& s : drawing_.selectionSets)
            if (s.first == name)
                throw HostError(u"A selection set of that name exists.");
        drawing_.selectionSets.push_back({name, {}});
        return std::make_unique<SelectionSetRef>(drawing_, name);
    }

private:
    MemoryDrawing& drawing_;
};

class DocumentRef : public Document {
public:
    explicit DocumentRef(MemoryDrawing& drawing) : drawing_(drawing) {}

    UString FullName() override {
        drawing_.enter("Document.FullName");
        return drawing_.fullName();
    }
    std::shared_ptr<const DocumentOpening> Opening() override {
        drawing_.enter("Document.Opening");
        return std::make_shared<OpeningToken>(OpeningToken::forSerial(drawing_.opening()));
    }
    // The return type is qualified because inside this class the plain name means this method.
    std::unique_ptr<host::SelectionSets> SelectionSets() override {
        drawing_.enter("Document.SelectionSets");
        return std::make_unique<SelectionSetsRef>(drawing_);
    }
    std::unique_ptr<Entity> ObjectIdToObject(ObjectId id) override {
        drawing_.enter("Document.ObjectIdToObject", id);
        if (!drawing_.find(id))
            throw HostError(u"Invalid object id.");
        return std::make_unique<EntityRef>(drawing_, id);
    }
    // Only recorded, as there is no display to redraw. The viewport goes in the place of the
    // entity id, so the record reads Document.Regen(1) and a failure can be limited to one
    // viewport. The undo marks below are likewise only recorded; they group nothing.
    void Regen(int viewport) override { drawing_.enter("Document.Regen", viewport); }
    void StartUndoMark() override { drawing_.enter("Document.StartUndoMark"); }
    void EndUndoMark() override { drawing_.enter("Document.EndUndoMark"); }

private:
    MemoryDrawing& drawing_;
};

class ApplicationRef : public Application {
public:
    ApplicationRef(MemoryDrawing& drawing, WindowHandle window) : drawing_(drawing), window_(window) {}

    std::unique_ptr<Document> ActiveDocument() override {
        drawing_.enter("Application.ActiveDocument");
        return std::make_unique<DocumentRef>(drawing_);
    }
    WindowHandle HWND() override {
        drawing_.enter("Application.HWND");
        return window_;
    }

private:
    MemoryDrawing& drawing_;
    WindowHandle window_;
};

} // namespace

std::unique_ptr<Block> makeBlock(MemoryDrawing& drawing, UString name) {
    return std::make_unique<BlockRef>(drawing, std::move(name));
}

std::unique_ptr<Application> makeApplication(MemoryDrawing& drawing, WindowHandle hostWindow) {
    return std::make_unique<ApplicationRef>(drawing, hostWindow);
}

// An unregistered or different program id throws, while a registered host that is not running
// gives false, so callers can tell the two apart. It does not pass through enter.
bool MemoryAutomationServer::hasActiveObject(const UString& progId) {
    if (!progIdRegistered || progId != kHostProgId)
        throw HostError(u"Invalid class string");
    return running;
}

std::unique_ptr<Application> MemoryAutomationServer::activeObject(const UString& progId) {
    // Recorded before the checks, so failed attempts to attach are in the record too, and a
    // failure injected for attach comes ahead of both errors below.
    drawing_.enter("attach");
    if (!hasActiveObject(progId))
        throw HostError(u"Operation unavailable");
    return makeApplication(drawing_, hostWindow_);
}

} // namespace qv::host::memory
