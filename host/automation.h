#pragma once
// The host's automation object model, reduced to the operations the tool uses. Every call may throw HostError.
// Objects returned are references held by the caller for the length of one command.
#include "base/geometry.h"
#include "base/ustring.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace qv::host {

using ObjectId = std::int64_t;
using WindowHandle = std::uintptr_t;

class Line;
class LWPolyline;
class Text;
class MText;
class BlockReference;
class Attribute;
class Table;

// What the acquisition reads of each kind of entity, fetched together. A backend that can answer in one call
// does; the others keep the defaults, which read the properties one by one.
struct LineReading {
    Point start{};
    Point end{};
};

struct PolylineReading {
    std::vector<double> coordinates; // flat x0, y0, x1, y1, ...
    bool closed = false;
};

struct TextReading {
    int alignment = 0;
    UString textString;
    Point anchor{}; // the position property the alignment calls for (host/text_position_rules.h)
};

struct MTextReading {
    int attachment = 1;
    UString textString; // the content with its codes, as the host stores it
    Point insertion{};  // the attachment point, which stays put as the content changes
};

// A cell range of a table, rows and columns counted from 0, bounds included.
struct CellRange {
    int minRow = 0;
    int maxRow = 0;
    int minCol = 0;
    int maxCol = 0;
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

struct TableReading {
    int rows = 0;
    int columns = 0;
    std::vector<UString> texts;    // GetText of each cell, row by row; a merged range's text in its top-left cell
    std::vector<CellRange> merged; // each merged range once, of two cells or more
    Point insertion{};             // the table's top-left corner
    std::vector<double> rowHeights;
    std::vector<double> columnWidths;
};

// One member of a selection set as the acquisition reads it, fetched together with its neighbours. Each kind the
// reading knows has its own record; a member of any other kind comes as its class name, for the caller to read
// through the entity itself, and a member the host failed to read as the host's message.
struct TextMember {
    ObjectId id = 0;
    TextReading reading;
};

struct OtherMember {
    UString className;
};

struct UnreadMember {
    UString message;
};

using MemberReading = std::variant<OtherMember, LineReading, PolylineReading, TextMember, UnreadMember>;

class Entity {
public:
    virtual ~Entity() = default;
    virtual UString EntityName() = 0;
    virtual ObjectId ObjectID() = 0;
    virtual std::unique_ptr<Entity> Copy() = 0;
    virtual void Delete() = 0;
    virtual void Update() = 0;

    // Views of the same object through its typed interfaces, null when the object has none (as a failed
    // QueryInterface); the view lives as long as this reference.
    virtual Line* queryLine() = 0;
    virtual LWPolyline* queryPolyline() = 0;
    virtual Text* queryText() = 0;
    // A host that offers no paragraph texts has none to give.
    virtual MText* queryMText() { return nullptr; }
    // A block reference ("AcDbBlockReference"), and an attribute of one ("AcDbAttribute"), whose value and
    // position queryText gives as a text's; a host that offers no blocks has none to give.
    virtual BlockReference* queryBlockReference() { return nullptr; }
    virtual Attribute* queryAttribute() { return nullptr; }
    // A table object ("AcDbTable"); none from a host that offers no table objects.
    virtual Table* queryTable() { return nullptr; }
};

class Line {
public:
    virtual ~Line() = default;
    virtual Point StartPoint() = 0;
    virtual Point EndPoint() = 0;
    virtual LineReading readLine();
};

class LWPolyline {
public:
    virtual ~LWPolyline() = default;
    // Flat x0, y0, x1, y1, ...
    virtual std::vector<double> Coordinates() = 0;
    virtual bool Closed() = 0;
    virtual PolylineReading readPolyline();
};

class Text {
public:
    virtual ~Text() = default;
    virtual UString TextString() = 0;
    virtual void setTextString(const UString& value) = 0;
    virtual int Alignment() = 0;
    virtual Point InsertionPoint() = 0;
    virtual void setInsertionPoint(const Point& value) = 0;
    virtual Point TextAlignmentPoint() = 0;
    virtual void setTextAlignmentPoint(const Point& value) = 0;
    // The lower-left and upper-right corners of the box the host draws the text in.
    virtual void GetBoundingBox(Point& minPoint, Point& maxPoint) = 0;
    virtual TextReading readText();
};

// A paragraph text. Its InsertionPoint is the point its AttachmentPoint (1 top-left ... 9 bottom-right) names:
// the text grows away from it as its content grows.
class MText {
public:
    virtual ~MText() = default;
    virtual UString TextString() = 0;
    virtual void setTextString(const UString& value) = 0;
    virtual Point InsertionPoint() = 0;
    virtual void setInsertionPoint(const Point& value) = 0;
    virtual int AttachmentPoint() = 0;
    virtual double Width() = 0;
    virtual double Height() = 0;
    virtual void GetBoundingBox(Point& minPoint, Point& maxPoint) = 0;
    virtual MTextReading readMText();
};

// The tag and visibility of a block reference's attribute.
class Attribute {
public:
    virtual ~Attribute() = default;
    virtual UString TagString() = 0;
    virtual bool Invisible() = 0;
};

// A block definition: its base point and the entities it holds, in block coordinates.
class Block {
public:
    virtual ~Block() = default;
    virtual UString Name() = 0;
    virtual Point Origin() = 0;
    virtual int Count() = 0;
    virtual std::unique_ptr<Entity> Item(int index) = 0;
};

// A block reference draws its block's entities moved from the block's origin to InsertionPoint, scaled and
// turned by Rotation (radians, counter-clockwise) about it. Its attributes are entities of their own, in world
// coordinates.
class BlockReference {
public:
    virtual ~BlockReference() = default;
    virtual UString Name() = 0;
    virtual Point InsertionPoint() = 0;
    virtual double XScaleFactor() = 0;
    virtual double YScaleFactor() = 0;
    virtual double ZScaleFactor() = 0;
    virtual double Rotation() = 0;
    virtual std::vector<std::unique_ptr<Entity>> GetAttributes() = 0;
    // The definition the reference draws.
    virtual std::unique_ptr<Block> Definition() = 0;
};

// A table object: rows and columns of cells, each holding a paragraph text's content (its codes included), some
// joined into merged ranges. Rows and columns count from 0.
class Table {
public:
    virtual ~Table() = default;
    virtual int Rows() = 0;
    virtual int Columns() = 0;
    virtual UString GetText(int row, int col) = 0;
    // An empty text clears the cell.
    virtual void SetText(int row, int col, const UString& text) = 0;
    // Whether the cell lies in a merged range, and that range; a cell of no range is its own.
    virtual bool IsMergedCell(int row, int col, int& minRow, int& maxRow, int& minCol, int& maxCol) = 0;
    virtual Point InsertionPoint() = 0;
    virtual double GetRowHeight(int row) = 0;
    virtual double GetColumnWidth(int col) = 0;
    virtual TableReading readTable();
};

class SelectionSet {
public:
    virtual ~SelectionSet() = default;
    virtual UString Name() = 0;
    virtual void Clear() = 0;
    virtual void Delete() = 0;
    // Returns when the user's pick ends; a cancelled pick throws.
    virtual void SelectOnScreen(const std::vector<std::int16_t>& filterTypes,
                                const std::vector<UString>& filterData) = 0;
    virtual int Count() = 0;
    virtual std::unique_ptr<Entity> Item(int index) = 0;
    // Members first, first + 1, ... read in one exchange with the host: at most count of them and at least one,
    // ending with the first member the host could not read. None when the host offers no such reading; the
    // caller then reads member by member.
    virtual std::optional<std::vector<MemberReading>> readMembers(int first, int count);
};

class SelectionSets {
public:
    virtual ~SelectionSets() = default;
    virtual int Count() = 0;
    virtual std::unique_ptr<SelectionSet> Item(int index) = 0;
    virtual std::unique_ptr<SelectionSet> Add(const UString& name) = 0;
};

// Tells one opening of a drawing from every other: another drawing, and the same file opened again or opened in
// a host started anew, whose texts may carry the same object ids.
class DocumentOpening {
public:
    virtual ~DocumentOpening() = default;
    virtual bool sameAs(const DocumentOpening& other) const = 0;
};

// An opening a host names by a token it never gives to another opening.
class OpeningToken final : public DocumentOpening {
public:
    explicit OpeningToken(UString token) : token_(std::move(token)) {}
    // The token of the opening a host process numbers serial. A part drawn at random once per process keeps the
    // openings of two processes apart, as those of a host started anew on the same drawing must be.
    static UString forSerial(std::uint64_t serial);
    const UString& token() const { return token_; }
    bool sameAs(const DocumentOpening& other) const override;

private:
    UString token_;
};

class Document {
public:
    virtual ~Document() = default;
    virtual UString FullName() = 0;
    // Which opening of its drawing this document is.
    virtual std::shared_ptr<const DocumentOpening> Opening() = 0;
    virtual std::unique_ptr<host::SelectionSets> SelectionSets() = 0;
    virtual std::unique_ptr<Entity> ObjectIdToObject(ObjectId id) = 0;
    virtual void Regen(int viewport) = 0;
    // The edits between a start and an end mark are one step of the host's undo. Every start gets its end, also
    // when the edits fail, or the host's undo would take back more than they did.
    virtual void StartUndoMark() = 0;
    virtual void EndUndoMark() = 0;
};

class Application {
public:
    virtual ~Application() = default;
    virtual std::unique_ptr<Document> ActiveDocument() = 0;
    virtual WindowHandle HWND() = 0;
};

// The typed view of an entity, or a HostError as the host gives for an object of the wrong kind.
Text& asText(Entity& entity);
MText& asMText(Entity& entity);
BlockReference& asBlockReference(Entity& entity);
Table& asTable(Entity& entity);

} // namespace qv::host
