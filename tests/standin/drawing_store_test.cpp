// A drawing keeps its shapes compactly apart from its entities: every shape must come back as the file has it,
// and a copy must be a shape of its own.
#include "standin/automation/entity_object.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::standin {
namespace {

using namespace testing;

// A line and a justified text with z, a text that repeats the handle before it, an entity without a shape and
// both kinds of polyline.
const Tags kRaisedLine{{0, "LINE"}, {5, "2A"}, {8, "0"},  {10, "1"},   {20, "2"},
                       {30, "5"},   {11, "3"}, {21, "4"}, {31, "-0.0"}};
// Group 72 = 1 makes this text justified, so its place is the alignment point in groups 11, 21 and
// 31, here (6, 2, 7.5). Groups 10 and 20 hold a second, different point, and group 30 gives that
// one the same height of 7.5.
const Tags kRaisedText{{0, "TEXT"}, {5, "2B"},   {8, "0"},  {10, "1"}, {20, "2"}, {30, "7.5"},
                       {40, "2.5"}, {1, "Bolt"}, {72, "1"}, {11, "6"}, {21, "2"}, {31, "7.5"}};
// Without groups 30 and 72 this text must read as z = 0 and horizontal = 0, next to a raised and
// justified neighbour of the same height, 2.5.
const Tags kRepeatedHandle{{0, "TEXT"}, {5, "2B"}, {8, "0"}, {10, "0"}, {20, "9"}, {40, "2.5"}, {1, "Nut"}};
// VERTEX and SEQEND belong to the POLYLINE before them and are no entities of their own, so these
// tags add three entities, not five.
const Tags kOthers{{0, "INSERT"}, {5, "2C"},     {8, "0"},      {2, "Frame"}, {0, "LWPOLYLINE"}, {5, "2D"},
                   {8, "0"},      {90, "1"},     {10, "0"},     {20, "0"},    {0, "POLYLINE"},   {5, "2E"},
                   {8, "0"},      {66, "1"},     {0, "VERTEX"}, {5, "2F"},    {8, "0"},          {10, "1"},
                   {20, "2"},     {0, "SEQEND"}, {5, "30"},     {8, "0"}};

// The handle seed 31 lies just above the largest handle in the tags, 30 on the SEQEND. Tests below
// address entities by position, so the order of the parts matters.
Drawing fixture() {
    Tags tags;
    for (const Tags* part : {&kRaisedLine, &kRaisedText, &kRepeatedHandle, &kOthers})
        tags.insert(tags.end(), part->begin(), part->end());
    return readDxf(drawingText("AC1015", "ANSI_1252", tags, "31"), "store.dxf");
}

TEST(DrawingStore, EntitiesKeepTheirTypesHandlesAndRaisedPoints) {
    const Drawing drawing = fixture();
    const auto& entities = drawing.entities();
    ASSERT_EQ(entities.size(), 6u);
    const std::u16string_view types[] = {u"LINE", u"TEXT", u"TEXT", u"INSERT", u"LWPOLYLINE", u"POLYLINE"};
    for (std::size_t i = 0; i < entities.size(); ++i)
        EXPECT_EQ(drawing.typeName(entities[i]), types[i]) << i;

    // The second text repeats the handle of the first: it takes a fresh id and keeps its handle.
    EXPECT_NE(entities[2].id, 0x2B);
    EXPECT_EQ(drawing.handle(entities[2]), 0x2Bu);
    EXPECT_EQ(drawing.handle(entities[1]), 0x2Bu);

    // Group 31 of the line is "-0.0". A comparison with 0 would pass for either sign, so only the
    // sign bit shows that the stored number came back unchanged.
    const LineShape line = drawing.line(entities[0]);
    EXPECT_EQ(line.start, (Point{1, 2, 5}));
    EXPECT_TRUE(std::signbit(line.end[2]));
    const TextShape raised = drawing.text(entities[1]);
    EXPECT_EQ(raised.alignmentPoint, (Point{6, 2, 7.5}));
    EXPECT_EQ(raised.insertion[2], 7.5);
    const TextShape flat = drawing.text(entities[2]);
    EXPECT_EQ(flat.value, u"Nut");
    EXPECT_EQ(flat.insertion, (Point{0, 9, 0}));
    EXPECT_EQ(flat.height, raised.height);
    EXPECT_EQ(flat.horizontal, 0);
    EXPECT_EQ(raised.horizontal, 1);
}

TEST(DrawingStore, ACopyIsATextOfItsOwn) {
    Drawing drawing = fixture();
    // The first text with handle 2B keeps 0x2B as its id, so this id still finds it in the reread
    // drawing below.
    const EntityId original = drawing.entities()[1].id;
    EntityObject source(drawing, original);
    // The edit comes before Copy(), so the copy has to start from the changed value "Washer" and
    // not from the "Bolt" the file holds.
    source.setTextString(u"Washer");
    const auto copy = source.Copy();
    host::Text& copied = host::asText(*copy);
    EXPECT_EQ(copied.TextString(), u"Washer");
    EXPECT_EQ(copied.TextAlignmentPoint(), (Point{6, 2, 7.5}));
    copied.setTextString(u"Pin");
    copied.setTextAlignmentPoint({20, 30, 0});

    // If the copy shared its value or its points with the source, the two edits above would show
    // up here.
    EXPECT_EQ(source.TextString(), u"Washer");
    EXPECT_EQ(source.TextAlignmentPoint(), (Point{6, 2, 7.5}));
    const Drawing reread = readDxf(writeDxf(drawing), "copied.dxf");
    EXPECT_EQ(textOf(reread, reread.find(original)).value, u"Washer");
    EXPECT_EQ(textOf(reread, reread.find(original)).alignmentPoint, (Point{6, 2, 7.5}));
    // The copy is written with its id as its handle, so the same id finds it after reading.
    const TextShape written = textOf(reread, reread.find(copy->ObjectID()));
    EXPECT_EQ(written.value, u"Pin");
    EXPECT_EQ(written.alignmentPoint, (Point{20, 30, 0}));
}

TEST(DrawingStore, AnEditedTextKeepsItsValueWhenMoved) {
    Drawing drawing = fixture();
    // The third entity is the text with the repeated handle: its id is a fresh one that differs
    // from its handle.
    EntityObject text(drawing, drawing.entities()[2].id);
    text.setTextString(u"表");
    text.setInsertionPoint({4, 5, 6});
    EXPECT_EQ(text.TextString(), u"表");
    EXPECT_EQ(text.InsertionPoint(), (Point{4, 5, 6}));
    // Value and point are changed in turns, and z goes from 0 to 6 and back, so a move that
    // dropped an earlier edit or kept the old height would show in the file.
    text.setInsertionPoint({4, 5, 0});
    text.setTextString(u"Nut");
    const Drawing reread = readDxf(writeDxf(drawing), "moved.dxf");
    // Taken by position, because handle 2B finds the text before it.
    const TextShape written = textOf(reread, &reread.entities()[2]);
    EXPECT_EQ(written.value, u"Nut");
    EXPECT_EQ(written.insertion, (Point{4, 5, 0}));
}

} // namespace
} // namespace qv::standin
