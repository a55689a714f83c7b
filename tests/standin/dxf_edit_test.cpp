// Writing a changed drawing: only the tags of changed, erased and added entities and $HANDSEED differ from the
// file, byte for byte.
#include "standin/automation/entity_object.h"
#include "standin/batch/batch_run.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qv::standin {
namespace {

using namespace testing;

// The fixture's handles run from 2A here over 2B for the text to 2F on the polyline's SEQEND, so
// 30 is the first free one.
const Tags kLine{{0, "LINE"}, {5, "2A"},   {330, "1F"}, {100, "AcDbEntity"}, {8, "Rules"}, {100, "AcDbLine"},
                 {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "100.0"},       {21, "0.0"},  {31, "0.0"}};
// The type and the handle are left out, so that textTags can put the same body behind different
// heads. Group 72 = 1 makes the alignment point (15, 3) the text's place.
const Tags kTextBody{{100, "AcDbEntity"}, {8, "Texts"}, {100, "AcDbText"}, {10, "12.0"},     {20, "3.0"},
                     {30, "0.0"},         {40, "2.5"},  {1, "Bolt"},       {7, "Narrow"},    {72, "1"},
                     {11, "15.0"},        {21, "3.0"},  {31, "0.0"},       {100, "AcDbText"}};
// The 330 between the first pair of 102 tags names a reactor, the last 330 the owner. A copy has
// to keep the second and drop the first, along with the dictionary group.
const Tags kOwnedBy{
    {102, "{ACAD_REACTORS"}, {330, "99"}, {102, "}"}, {102, "{ACAD_XDICTIONARY"}, {360, "9A"}, {102, "}"}, {330, "1F"}};
// Four handles in one entity: 2C for the polyline, 2D and 2E for the vertices and 2F for the
// SEQEND. The vertices and the SEQEND point back to 2C by group 330, which a copy must redirect to
// itself.
const Tags kPolyline{{0, "POLYLINE"},     {5, "2C"},           {330, "1F"},
                     {100, "AcDbEntity"}, {8, "Rules"},        {100, "AcDb2dPolyline"},
                     {66, "1"},           {70, "0"},           {0, "VERTEX"},
                     {5, "2D"},           {330, "2C"},         {100, "AcDbEntity"},
                     {8, "Rules"},        {10, "1"},           {20, "2"},
                     {0, "VERTEX"},       {5, "2E"},           {330, "2C"},
                     {100, "AcDbEntity"}, {8, "Rules"},        {10, "3"},
                     {20, "4"},           {0, "SEQEND"},       {5, "2F"},
                     {330, "2C"},         {100, "AcDbEntity"}, {8, "Rules"}};

Tags concat(std::initializer_list<Tags> parts) {
    Tags all;
    for (const Tags& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// With ownership this is the text as the file holds it; without, only the owner 1F is left, which
// is the form a copy is written in.
Tags textTags(const std::string& handle, bool withOwnership) {
    return concat({{{0, "TEXT"}, {5, handle}}, withOwnership ? kOwnedBy : Tags{{330, "1F"}}, kTextBody});
}

// The added tags stand behind the polyline, where the writer puts new entities, so the expected
// file after a copy is this fixture with a higher seed.
std::string fixture(const std::string& handSeed, const Tags& added = {}) {
    return drawingText("AC1015", "ANSI_1252", concat({kLine, textTags("2B", true), kPolyline, added}), handSeed);
}

// Takes the first entity of the type and assumes there is one. The object works on the drawing
// passed in, which must outlive it.
EntityObject object(Drawing& drawing, std::u16string_view type) {
    return EntityObject(drawing, firstOfType(drawing, type)->id);
}

TEST(DxfEdit, ChangedTextRewritesItsValueLineAlone) {
    Drawing drawing = readDxf(fixture("30"), "parts.dxf");
    object(drawing, u"TEXT").setTextString(u"Nut");
    std::string expected = fixture("30");
    // The line breaks on both sides make the match a whole line; 6 is the length of "\nBolt\n".
    // Any other difference in the output fails the comparison.
    expected.replace(expected.find("\nBolt\n"), 6, "\nNut\n");
    EXPECT_EQ(writeDxf(drawing), expected);
}

TEST(DxfEdit, ErasedEntityLeavesNoTrace) {
    Drawing drawing = readDxf(fixture("30"), "parts.dxf");
    object(drawing, u"LINE").Delete();
    // The vertices and the SEQEND must go with their polyline: the expected file holds the text
    // alone. The seed stays 30, since erasing frees no handle.
    object(drawing, u"POLYLINE").Delete();
    EXPECT_EQ(writeDxf(drawing), drawingText("AC1015", "ANSI_1252", textTags("2B", true), "30"));
}

TEST(DxfEdit, CopyTakesTheHandleSeedAndLeavesTheOriginalsReactorsBehind) {
    Drawing drawing = readDxf(fixture("30"), "parts.dxf");
    const auto copy = object(drawing, u"TEXT").Copy();
    EXPECT_EQ(copy->ObjectID(), 0x30);
    // The copy takes handle 30 and the seed moves on to 31. The original keeps its reactor and
    // dictionary groups, while the copy comes last with the owner alone.
    EXPECT_EQ(writeDxf(drawing), fixture("31", textTags("30", false)));
}

TEST(DxfEdit, CopiedPolylineGivesItsVerticesNewHandlesAndItself) {
    Drawing drawing = readDxf(fixture("30"), "parts.dxf");
    object(drawing, u"POLYLINE").Copy();
    Tags copied = kPolyline;
    // 2C to 2F become 30 to 33 in file order, which leaves the seed at 34. A 330 is rewritten only
    // where it names the old polyline; the polyline's own owner, 1F, stays.
    for (auto& [code, value] : copied) {
        if (code == 5)
            value = value == "2C" ? "30" : value == "2D" ? "31" : value == "2E" ? "32" : "33";
        else if (code == 330 && value == "2C")
            value = "30";
    }
    EXPECT_EQ(writeDxf(drawing), fixture("34", copied));
}

TEST(DxfEdit, HandSeedBelowUsedHandlesIsNotTrusted) {
    Drawing drawing = readDxf(fixture("10"), "parts.dxf");
    EXPECT_EQ(object(drawing, u"TEXT").Copy()->ObjectID(), 0x30); // above the largest handle, 2F
}

TEST(DxfEdit, MovedTextsKeepTheirShape) {
    Drawing drawing = readDxf(fixture("30"), "parts.dxf");
    EntityObject text = object(drawing, u"TEXT");
    const Point before = text.InsertionPoint();
    // The alignment point goes from (15, 3) to (25, 13), a shift of 10 in both directions. The
    // insertion point must follow by the same amount, or the two points would no longer describe
    // the same text.
    text.setTextAlignmentPoint({25, 13, 0});
    const Point after = text.InsertionPoint();
    EXPECT_DOUBLE_EQ(after[0] - before[0], 10);
    EXPECT_DOUBLE_EQ(after[1] - before[1], 10);

    const Drawing reread = readDxf(writeDxf(drawing), "moved.dxf");
    EXPECT_EQ(firstText(reread).alignmentPoint, (Point{25, 13, 0}));
    // The old x of the alignment point must be gone: a new group 11 written beside the old one
    // would leave two.
    EXPECT_EQ(writeDxf(reread).find("\n 11\n15.0\n"), std::string::npos);
}

TEST(DxfEdit, LeftAlignedTextMovesByItsInsertionPoint) {
    // With no group 72 the text is left-aligned, and group 10 is its place. The expected tags show
    // that changed numbers are written in short form, "4" and not "4.0", while the height keeps
    // its "2.5".
    const Tags left{{0, "TEXT"}, {8, "0"}, {10, "1.0"}, {20, "2.0"}, {40, "2.5"}, {1, "x"}};
    Drawing drawing = readDxf(drawingText("AC1009", "", left), "left.dxf");
    object(drawing, u"TEXT").setInsertionPoint({4, 5, 6});
    // R12 writers may leave out z; the moved text gets it because it is not 0.
    EXPECT_EQ(
        writeDxf(drawing),
        drawingText("AC1009", "", {{0, "TEXT"}, {8, "0"}, {10, "4"}, {20, "5"}, {30, "6"}, {40, "2.5"}, {1, "x"}}));
}

TEST(DxfEdit, DrawingsWithoutHandlesGetCopiesWithoutHandles) {
    const Tags text{{0, "TEXT"}, {8, "0"}, {10, "1.0"}, {20, "2.0"}, {40, "2.5"}, {1, "x"}};
    Drawing drawing = readDxf(drawingText("AC1009", "", concat({text, text})), "nohandles.dxf");
    const EntityId first = drawing.entities()[0].id, second = drawing.entities()[1].id;
    EXPECT_NE(first, second);
    // Ids for entities without a handle start at this bound, and equal tags still get different
    // ids.
    EXPECT_GE(first, Drawing::kFirstUnhandledId);
    const auto copy = EntityObject(drawing, second).Copy();
    EXPECT_NE(copy->ObjectID(), first);
    EXPECT_NE(copy->ObjectID(), second);
    // The id of the copy stays out of the file: the output holds the same text three times, with
    // no group 5.
    EXPECT_EQ(writeDxf(drawing), drawingText("AC1009", "", concat({text, text, text})));
}

TEST(DxfEdit, CopyErasedBeforeWritingLeavesTheDrawingAsItWas) {
    Drawing drawing = readDxf(fixture("30"), "parts.dxf");
    object(drawing, u"TEXT").Copy()->Delete();
    // The copy itself leaves no tags, but the handle it took is not given back, so the seed is 31
    // and not 30.
    EXPECT_EQ(writeDxf(drawing), fixture("31"));
}

TEST(DxfEdit, TextLackingItsTagsGetsThemWhenItChanges) {
    // The text has neither a value nor any point, so there are no tags to overwrite and the writer
    // has to insert them. Group 72 = 1 makes the alignment point count when it is read again.
    Drawing drawing = readDxf(drawingText("AC1009", "", {{0, "TEXT"}, {5, "2A"}, {72, "1"}}), "bare.dxf");
    EntityObject text = object(drawing, u"TEXT");
    text.setTextString(u"new");
    text.setTextAlignmentPoint({7, 8, 0});
    const Drawing reread = readDxf(writeDxf(drawing), "again.dxf");
    EXPECT_EQ(firstText(reread).value, u"new");
    EXPECT_EQ(firstText(reread).alignmentPoint, (Point{7, 8, 0}));
}

TEST(DxfEdit, CopyKeepsTheHandleOfATextWhoseHandleSitsInAnApplicationGroup) {
    const Tags body{{8, "Texts"}, {10, "12.0"}, {20, "3.0"}, {40, "2.5"}, {1, "Bolt"}};
    // A copy drops its original's application groups. In the first case no closing tag follows, so
    // skipping to the end of the group would swallow the handle and the whole body; in the second
    // the handle would go with the group.
    const std::vector<std::pair<const char*, Tags>> cases = {
        {"group left open", {{0, "TEXT"}, {102, "{ACAD_REACTORS"}, {330, "99"}, {5, "2B"}}},
        {"group closed after the handle", {{0, "TEXT"}, {102, "{ACAD_REACTORS"}, {5, "2B"}, {102, "}"}}},
    };
    for (const auto& [name, head] : cases) {
        SCOPED_TRACE(name);
        Drawing drawing = readDxf(drawingText("AC1015", "ANSI_1252", concat({head, body}), "30"), "damaged.dxf");
        const auto copy = object(drawing, u"TEXT").Copy();
        const Drawing reread = readDxf(writeDxf(drawing), "copied.dxf");
        // A copy written without its handle would not be found under the id it was given.
        const Entity* copied = reread.find(copy->ObjectID());
        ASSERT_TRUE(copied);
        EXPECT_EQ(textOf(reread, copied).value, u"Bolt");
        EXPECT_EQ(reread.name(copied->layer), u"Texts");
        // The original must still be there under its own handle as well.
        EXPECT_TRUE(reread.find(0x2B));
    }
}

TEST(DxfEdit, TextWithHandleZeroGetsAnIdThatNamesAnObject) {
    const Tags text{{0, "TEXT"}, {5, "0"}, {8, "0"}, {10, "2"}, {20, "2"}, {40, "3"}, {1, "x"}};
    Drawing drawing = readDxf(drawingText("AC1009", "", text), "zero.dxf");
    const EntityId id = firstOfType(drawing, u"TEXT")->id;
    EXPECT_NE(id, 0);
    // 0 means "no object", so a lookup of it must find nothing even though the file uses it as a
    // handle.
    EXPECT_FALSE(drawing.find(0));
    EXPECT_EQ(EntityObject(drawing, id).TextString(), u"x");
    // The largest handle in the file is 0 and there is no seed, so the first new handle is 1.
    EXPECT_EQ(EntityObject(drawing, id).Copy()->ObjectID(), 1);
}

// The tool takes a cell whose object id is 0 for an empty one and writes its text as a new entity.
TEST(DxfEdit, UnchangedTsvAppliedToATextWithHandleZeroAddsNothing) {
    // Four lines enclose one cell of 10 by 10, with the text at (2, 2) inside it. The table is
    // therefore a single cell, and the TSV line "x" repeats what it already shows.
    Tags tags;
    for (const auto& [x1, y1, x2, y2] : {std::array<const char*, 4>{"0", "0", "10", "0"},
                                         {"0", "10", "10", "10"},
                                         {"0", "0", "0", "10"},
                                         {"10", "0", "10", "10"}})
        tags.insert(tags.end(), {{0, "LINE"}, {8, "0"}, {10, x1}, {20, y1}, {11, x2}, {21, y2}});
    tags.insert(tags.end(), {{0, "TEXT"}, {5, "0"}, {8, "0"}, {10, "2"}, {20, "2"}, {40, "3"}, {1, "x"}});
    const auto dir = std::filesystem::temp_directory_path() / "qv-handle-zero";
    std::filesystem::create_directories(dir);
    const std::string drawing = (dir / "zero.dxf").string(), tsv = (dir / "same.tsv").string(),
                      out = (dir / "out.dxf").string();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before runBatch opens it; the same holds for the TSV.
    std::ofstream(drawing, std::ios::binary) << drawingText("AC1009", "", tags);
    std::ofstream(tsv, std::ios::binary) << "x\n";

    std::ostringstream log, err;
    EXPECT_EQ(runBatch({"apply", drawing, tsv, "-o", out}, log, err), 0) << err.str();
    std::ifstream written(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    // If the cell counted as empty, a second "x" would be added and the bytes would differ.
    EXPECT_EQ(bytes, drawingText("AC1009", "", tags));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace qv::standin
