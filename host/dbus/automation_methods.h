#pragma once
// Every method of the automation protocol, once: its object, its name and the signatures of its arguments and
// of its reply. The tool calls and the host serves these same descriptions, so the two ends cannot drift apart.
// A selection set is named by its name, an entity by its ObjectID, as the first argument of each call.
#include "host/dbus/automation_protocol.h"

namespace qv::host::dbus {

// How an entity reference travels: its ObjectID, the views it offers (EntityView bits) and its class name
// (EntityName), none of which changes while the entity lives, so that the tool never asks for them again.
inline constexpr char kEntityReference[] = "xis";

namespace application {
inline constexpr Method ActiveDocument{kApplication, "ActiveDocument", "", ""};
inline constexpr Method HWND{kApplication, "HWND", "", "t"};
} // namespace application

namespace document {
inline constexpr Method FullName{kDocument, "FullName", "", "s"};
// The token that tells this opening of the drawing from every other.
inline constexpr Method Opening{kDocument, "Opening", "", "s"};
inline constexpr Method SelectionSets{kDocument, "SelectionSets", "", ""};
inline constexpr Method ObjectIdToObject{kDocument, "ObjectIdToObject", "x", kEntityReference};
inline constexpr Method Regen{kDocument, "Regen", "i", ""};
inline constexpr Method StartUndoMark{kDocument, "StartUndoMark", "", ""};
inline constexpr Method EndUndoMark{kDocument, "EndUndoMark", "", ""};
} // namespace document

namespace selection_sets {
inline constexpr Method Count{kSelectionSets, "Count", "", "i"};
inline constexpr Method Item{kSelectionSets, "Item", "i", "s"};
inline constexpr Method Add{kSelectionSets, "Add", "s", "s"};
} // namespace selection_sets

namespace selection_set {
inline constexpr Method Name{kSelectionSet, "Name", "s", "s"};
inline constexpr Method Clear{kSelectionSet, "Clear", "s", ""};
inline constexpr Method Delete{kSelectionSet, "Delete", "s", ""};
// Filter types and filter data; the reply comes when the user's pick ends.
inline constexpr Method SelectOnScreen{kSelectionSet, "SelectOnScreen", "sanas", ""};
inline constexpr Method Count{kSelectionSet, "Count", "s", "i"};
inline constexpr Method Item{kSelectionSet, "Item", "si", kEntityReference};
// Members from a first index on, at most a count of them, of the kinds the caller takes (MemberKind tags), as
// the columns of host/dbus/member_columns.h. The host may answer for fewer members to keep its reply small, but
// for one at least; a member it cannot read ends the reply.
inline constexpr Method ReadMembers{kSelectionSet, "ReadMembers", "siiai", "aiaxaiadas"};
} // namespace selection_set

namespace entity {
inline constexpr Method Copy{kEntity, "Copy", "x", kEntityReference};
inline constexpr Method Delete{kEntity, "Delete", "x", ""};
inline constexpr Method Update{kEntity, "Update", "x", ""};
} // namespace entity

namespace line {
inline constexpr Method StartPoint{kLine, "StartPoint", "x", "ad"};
inline constexpr Method EndPoint{kLine, "EndPoint", "x", "ad"};
// Start and end point at once.
inline constexpr Method Read{kLine, "Read", "x", "adad"};
} // namespace line

namespace polyline {
inline constexpr Method Coordinates{kPolyline, "Coordinates", "x", "ad"};
inline constexpr Method Closed{kPolyline, "Closed", "x", "b"};
// Coordinates and Closed at once.
inline constexpr Method Read{kPolyline, "Read", "x", "adb"};
} // namespace polyline

namespace text {
inline constexpr Method TextString{kText, "TextString", "x", "s"};
inline constexpr Method SetTextString{kText, "SetTextString", "xs", ""};
inline constexpr Method Alignment{kText, "Alignment", "x", "i"};
inline constexpr Method InsertionPoint{kText, "InsertionPoint", "x", "ad"};
inline constexpr Method SetInsertionPoint{kText, "SetInsertionPoint", "xad", ""};
inline constexpr Method TextAlignmentPoint{kText, "TextAlignmentPoint", "x", "ad"};
inline constexpr Method SetTextAlignmentPoint{kText, "SetTextAlignmentPoint", "xad", ""};
// The lower-left and upper-right corners of the text's box.
inline constexpr Method GetBoundingBox{kText, "GetBoundingBox", "x", "adad"};
// Alignment, TextString and the anchor point the alignment calls for, at once.
inline constexpr Method Read{kText, "Read", "x", "isad"};
} // namespace text

namespace mtext {
inline constexpr Method TextString{kMText, "TextString", "x", "s"};
inline constexpr Method SetTextString{kMText, "SetTextString", "xs", ""};
inline constexpr Method InsertionPoint{kMText, "InsertionPoint", "x", "ad"};
inline constexpr Method SetInsertionPoint{kMText, "SetInsertionPoint", "xad", ""};
inline constexpr Method AttachmentPoint{kMText, "AttachmentPoint", "x", "i"};
inline constexpr Method Width{kMText, "Width", "x", "d"};
inline constexpr Method Height{kMText, "Height", "x", "d"};
inline constexpr Method GetBoundingBox{kMText, "GetBoundingBox", "x", "adad"};
// AttachmentPoint, TextString and InsertionPoint at once.
inline constexpr Method Read{kMText, "Read", "x", "isad"};
} // namespace mtext

namespace block_reference {
inline constexpr Method Name{kBlockReference, "Name", "x", "s"};
inline constexpr Method InsertionPoint{kBlockReference, "InsertionPoint", "x", "ad"};
inline constexpr Method XScaleFactor{kBlockReference, "XScaleFactor", "x", "d"};
inline constexpr Method YScaleFactor{kBlockReference, "YScaleFactor", "x", "d"};
inline constexpr Method ZScaleFactor{kBlockReference, "ZScaleFactor", "x", "d"};
inline constexpr Method Rotation{kBlockReference, "Rotation", "x", "d"};
// The attributes as entity references, column by column: ObjectIDs, views and class names.
inline constexpr Method GetAttributes{kBlockReference, "GetAttributes", "x", "axaias"};
} // namespace block_reference

// A block definition, named by the ObjectID of a reference that draws it: the entities inside a definition have
// no ObjectID the document gives out, so the definition is reached through its reference, as on the host.
namespace block {
inline constexpr Method Name{kBlock, "Name", "x", "s"};
inline constexpr Method Origin{kBlock, "Origin", "x", "ad"};
inline constexpr Method Count{kBlock, "Count", "x", "i"};
inline constexpr Method Item{kBlock, "Item", "xi", kEntityReference};
} // namespace block

namespace attribute {
inline constexpr Method TagString{kAttribute, "TagString", "x", "s"};
inline constexpr Method Invisible{kAttribute, "Invisible", "x", "b"};
} // namespace attribute

// Cells by row and column, from 0.
namespace table {
inline constexpr Method Rows{kTable, "Rows", "x", "i"};
inline constexpr Method Columns{kTable, "Columns", "x", "i"};
inline constexpr Method GetText{kTable, "GetText", "xii", "s"};
inline constexpr Method SetText{kTable, "SetText", "xiis", ""};
// Whether the cell is merged, and the range's first and last row and column.
inline constexpr Method IsMergedCell{kTable, "IsMergedCell", "xii", "biiii"};
inline constexpr Method InsertionPoint{kTable, "InsertionPoint", "x", "ad"};
inline constexpr Method GetRowHeight{kTable, "GetRowHeight", "xi", "d"};
inline constexpr Method GetColumnWidth{kTable, "GetColumnWidth", "xi", "d"};
// Rows, columns, every cell's text row by row, the merged ranges (first row, last row, first column, last column
// of each), the insertion point, the row heights and the column widths, at once.
inline constexpr Method Read{kTable, "Read", "x", "iiasaiadadad"};
} // namespace table

// The host's top-level windows, by their 64-bit handles.
namespace windows {
inline constexpr Method TopLevelWindows{kWindows, "TopLevelWindows", "", "at"};
inline constexpr Method WindowTitle{kWindows, "WindowTitle", "t", "s"};
inline constexpr Method ClassName{kWindows, "ClassName", "t", "s"};
inline constexpr Method IsWindow{kWindows, "IsWindow", "t", "b"};
// Window, dwData, cbData and the bytes of the record's data.
inline constexpr Method SendCopyData{kWindows, "SendCopyData", "ttuay", ""};
inline constexpr Method PostNull{kWindows, "PostNull", "t", ""};
inline constexpr Method SetForeground{kWindows, "SetForeground", "t", ""};
inline constexpr Method IsIconic{kWindows, "IsIconic", "t", "b"};
inline constexpr Method OpenIcon{kWindows, "OpenIcon", "t", ""};
} // namespace windows

} // namespace qv::host::dbus
