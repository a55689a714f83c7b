#pragma once
// A drawing of the stand-in host: the entities of its ENTITIES section in file order, the names they use, named
// selection sets and the editing operations of the automation model. The file it came from stays with it so that
// a writer can give back every unchanged byte.
//
// A drawing holds its shapes apart from its entities, each kind in a store of its own, and as little of each as
// gives it back whole: a line's or text's points without z (kept aside for the few that have one), a text's height,
// rotation, style and justification as an index into the few combinations a drawing uses, and its value as the
// bytes the file gives it, copied into one block, until it is edited.
#include "standin/drawing/entity.h"
#include "standin/drawing/layouts.h"
#include "standin/drawing/source_file.h"
#include "standin/drawing/table_shape.h"
#include "standin/drawing/text_decoder.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv::standin {

struct BlockTable;

struct NamedSelection {
    UString name;
    std::vector<EntityId> members;
};

class Drawing {
public:
    // Ids of entities without a DXF handle (R12 files written without handles) lie above every handle.
    static constexpr EntityId kFirstUnhandledId = EntityId{1} << 62;
    // The blocks' members are numbered from here where the file gives them no handle: the drawing's entities count
    // up from kFirstUnhandledId, and the service handing both out knows an object by its id alone, so a member
    // numbered like an entity would stand in for it.
    static constexpr EntityId kFirstUnhandledMemberId = kFirstUnhandledId + (EntityId{1} << 61);

    // Where the ids of entities without a handle begin: kFirstUnhandledId, or for the blocks' members
    // kFirstUnhandledMemberId. Set before any entity is added.
    void numberUnhandledFrom(EntityId first) { nextUnhandledId_ = first; }

    SourceFile source;
    std::vector<NamedSelection> selectionSets;
    // The block definitions of the BLOCKS section, which references draw; none for a drawing without any.
    std::shared_ptr<const BlockTable> blocks;
    // Space s > 0 is paperSpaces[s - 1]; the reader always makes the active paper space first.
    std::vector<PaperSpace> paperSpaces;
    // The tabs beside the model, in the order the drawing gives them.
    std::vector<Layout> layouts;

    // Told when an entity should be redrawn, and when the whole view should be.
    std::function<void(EntityId)> onUpdate;
    std::function<void()> onRegen;
    // Told after every edit, so that a window can mark its drawing as unsaved.
    std::function<void()> onModified;

    NameIndex intern(std::u16string_view name);
    const UString& name(NameIndex index) const { return names_[index]; }

    // Takes an entity read from the file, of the given type and of the shape its kind names (its slot is set
    // here); its id is its handle, or a fresh id when it has none, has handle 0 or shares it with an earlier
    // entity.
    EntityId add(Entity entity, std::uint64_t handle, NameIndex type, Shape shape);
    // The same for a text whose value is the bytes of the file at value (text.value is not looked at), decoded
    // by the decoder when it is asked for.
    EntityId addText(Entity entity, std::uint64_t handle, NameIndex type, const TextShape& text, SourceSpan value);
    void setTextDecoder(std::shared_ptr<const TextDecoder> decoder) { decoder_ = std::move(decoder); }
    // Room for about this many entities, of them this many lines and texts, so that a large file is read without
    // moving them around.
    void reserve(std::size_t entities, std::size_t lines, std::size_t texts);

    // All entities in file order, then the added ones; erased ones stay, marked so.
    const std::vector<Entity>& entities() const { return entities_; }
    // A live entity, or null.
    const Entity* find(EntityId id) const;
    Entity* find(EntityId id);

    // The DXF type name of an entity, e.g. "LINE".
    NameIndex type(const Entity& entity) const;
    const UString& typeName(const Entity& entity) const { return name(type(entity)); }
    // The DXF handle of an entity that has one (hasHandle); the id for all but a few.
    std::uint64_t handle(const Entity& entity) const;

    // The shape of an entity, whole.
    Shape shape(const Entity& entity) const;
    // The same for an entity known to be of that kind.
    LineShape line(const Entity& entity) const;
    TextShape text(const Entity& entity) const;
    // Gives a text entity the properties of the shape.
    void setText(Entity& entity, const TextShape& text);
    MTextShape mtext(const Entity& entity) const { return mtexts_[entity.slot]; }
    void setMText(Entity& entity, const MTextShape& mtext);
    const InsertShape& insert(const Entity& entity) const { return inserts_[entity.slot]; }
    // The live block reference an attribute id belongs to, and the attribute's place among its attributes.
    std::optional<std::pair<EntityId, std::size_t>> attributeOwner(EntityId attribute) const;
    // Sets the value of a live reference's attribute; false when there is none of that id.
    bool setAttributeValue(EntityId attribute, const UString& value);
    // Table objects are kept as their tags with what the host reads of them beside: null for any other entity.
    void addTable(EntityId id, TableShape table);
    const TableShape* table(EntityId id) const;
    // Puts a content into a cell of a live table; false when the entity has no such cell.
    bool setTableCell(Entity& entity, int row, int col, const UString& content);

    // A new entity with the properties and owner of a live one, placed after all others; 0 when there is no such
    // entity. It takes the next handle of the drawing when the original has a handle.
    EntityId copy(EntityId original);
    // Erases a live entity; false when there is none.
    bool erase(EntityId id);
    // Records that a live entity's properties were changed.
    void markChanged(Entity& entity);

    void update(EntityId id);
    void regen();

    // The number this process gave the drawing when it was read (or made): a drawing opened again is another.
    std::uint64_t opening() const { return opening_; }

    // Undo as the host has it: the edits between a start and an end mark (marks may nest) are one step back,
    // and each edit outside marks is one of its own. A tool killed between the marks leaves its edits one step.
    void startUndoMark();
    void endUndoMark();
    bool canUndo() const { return !undoSteps_.empty(); }
    // Takes back the last step; false when there is none.
    bool undo();

    // Whether anything differs from the file.
    bool modified() const { return modified_; }
    // The handle the next copy gets; the reader sets it above every handle of the file.
    std::uint64_t nextHandle() const { return nextHandle_; }
    void setNextHandle(std::uint64_t handle) { nextHandle_ = handle; }

private:
    // A text's height, rotation, style and justification, which a drawing's texts share.
    struct TextFormat {
        double height = 0;
        double rotation = 0;
        NameIndex style = 0;
        std::int16_t horizontal = 0;
        std::int16_t vertical = 0;
    };
    struct TextFormatKey {
        std::uint64_t height, rotation, rest;
        bool operator==(const TextFormatKey&) const = default;
    };
    struct TextFormatHash {
        std::size_t operator()(const TextFormatKey& key) const;
    };
    struct StoredLine {
        double startX, startY, endX, endY;
    };
    struct StoredText {
        double insertionX, insertionY, alignmentX, alignmentY;
        std::uint64_t valueBegin; // in valueBytes_
        std::uint32_t valueSize;  // kHeldValue: the value is in heldValues_
        std::uint32_t format;
    };
    static constexpr std::uint32_t kHeldValue = 0xFFFFFFFF;

    static std::uint64_t nextOpening();
    EntityId place(Entity entity, std::uint64_t handle);
    std::uint32_t store(Shape&& shape);
    void setDepths(Entity& entity, double first, double second);
    Point withDepth(const Entity& entity, double x, double y, std::size_t point) const;
    std::uint32_t textFormat(const TextShape& text);
    UString textValue(std::uint32_t slot) const;
    std::uint32_t duplicateShape(const Entity& entity);
    EntityId freshUnhandledId();
    // Gives the attributes of a reference just placed ids no entity or other attribute has.
    void placeAttributes(Entity& reference);
    std::optional<std::size_t> position(EntityId id) const;
    bool taken(EntityId id) const;
    // Files list their entities by ascending handle as a rule: those are found by binary search in place, and
    // only the others need an index of their own.
    void index(const Entity& added);
    void setModified();

    // What an edit changed, to be put back by undo.
    struct UndoRecord {
        enum class Edit { Copied, Erased, TextSet, MTextSet, InsertSet, TableCellSet } edit;
        EntityId id = 0;
        bool wasChanged = false;
        TextShape text;     // for TextSet: the text before
        MTextShape mtext;   // for MTextSet: the paragraph text before
        InsertShape insert; // for InsertSet: the reference before
        int cellRow = 0;    // for TableCellSet: the cell and its content before
        int cellCol = 0;
        UString cellContent;
    };
    struct UndoStep {
        std::vector<UndoRecord> records;
        bool wasModified = false;
    };
    void record(UndoRecord record);

    std::vector<UString> names_;
    std::unordered_map<UString, NameIndex> nameIndex_;
    std::vector<Entity> entities_;
    std::array<NameIndex, 9> kindTypes_{};
    std::vector<StoredLine> lines_;
    std::vector<StoredText> texts_;
    std::vector<PolylineShape> polylines_;
    std::vector<CircleShape> circles_;
    std::vector<ArcShape> arcs_;
    std::vector<MTextShape> mtexts_;
    std::vector<InsertShape> inserts_;
    // The block reference of each reachable attribute.
    std::unordered_map<EntityId, EntityId> attributeOwners_;
    std::unordered_map<EntityId, TableShape> tables_;
    std::vector<TextFormat> textFormats_;
    std::unordered_map<TextFormatKey, std::uint32_t, TextFormatHash> textFormatIndex_;
    // Text values by slot: edited ones, and any the file's bytes could not give.
    std::unordered_map<std::uint32_t, UString> heldValues_;
    // The file's bytes of the text values, one after the other: reading a text does not go back to the file, whose
    // pages a drawing read from a mapped file has let go, and a value takes far less room as its bytes than
    // decoded.
    std::string valueBytes_;
    // The z of the first and second point of raised entities.
    std::unordered_map<EntityId, std::array<double, 2>> depths_;
    // Handles of the entities whose id is not their handle.
    std::unordered_map<EntityId, std::uint64_t> handles_;
    std::shared_ptr<const TextDecoder> decoder_;
    std::size_t ascending_ = 0; // entities_[0, ascending_) have strictly ascending ids
    std::unordered_map<EntityId, std::size_t> unordered_;
    EntityId nextUnhandledId_ = kFirstUnhandledId;
    std::uint64_t nextHandle_ = 1;
    bool modified_ = false;
    std::uint64_t opening_ = nextOpening();
    std::vector<UndoStep> undoSteps_;
    int undoMarkDepth_ = 0;
    bool undoing_ = false;
};

} // namespace qv::standin
