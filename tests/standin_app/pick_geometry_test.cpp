// What a click, a window and a crossing take from a drawing, and which entity types the pick's filter lets
// through.
#include "standin/app/entity_outline.h"
#include "standin/app/pick_geometry.h"
#include "standin/automation/type_filter.h"
#include "standin/drawing/drawn_shapes.h"
#include "standin/drawing/window_pick.h"
#include "standin/dxf/dxf_reader.h"
#include "tests/standin/dxf_text.h"
#include "tests/standin_app/tiny_drawing.h"

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

using namespace testing;

// Parses small DXF texts and a block sample into drawings, then checks which entity handles a
// window, a crossing or a click returns. The fixed-place tests share this one drawing, which is
// parsed on the first call and handed out const, so a test that changes a drawing must read its
// own. Most tests run a table of cases in a loop and print the case's label or input when it
// fails. The paragraph and block tests also look at the lines and shapes behind a pick, so that
// what is drawn and what is picked stay in step.
const Drawing& tinyDrawing() {
    static const Drawing drawing = readDxf(tinyDrawingText(), "tiny.dxf");
    return drawing;
}

struct AreaCase {
    const char* what;
    PickKind kind;
    // Corners in the order minX, minY, maxX, maxY, in drawing units.
    Box area;
    // Compared as a whole vector, so the order of the handles counts as well as which ones are
    // there; empty means nothing is taken.
    std::vector<EntityId> expected;
};

TEST(HostPickGeometry, WindowsTakeWhatLiesInsideAndCrossingsWhatTheyTouch) {
    // The outline decides, not the extent: the circle has its rim at x = 53, so a box from 52.5 to
    // 54 touches it while one around the centre does not. Text is the exception and counts as a
    // filled box. The bulge has radius 5 around (5,-20), so its bottom is at y = -25; the box
    // around y = -15 would hit only if it bent the other way.
    const std::vector<AreaCase> cases = {
        {"window around a line", PickKind::Window, {-1, -1, 11, 1}, {0xA1}},
        {"window over half a line", PickKind::Window, {-1, -1, 5, 1}, {}},
        {"crossing over half a line", PickKind::Crossing, {-1, -1, 5, 1}, {0xA1}},
        {"crossing across a line's middle", PickKind::Crossing, {15, 4, 25, 6}, {0xA2}},
        {"crossing inside a square, touching no edge", PickKind::Crossing, {33, 3, 37, 7}, {}},
        {"crossing over a square's edge", PickKind::Crossing, {35, -1, 36, 1}, {0xA3}},
        {"window around a text", PickKind::Window, {-1, 19, 3, 23}, {0xA4}},
        {"crossing inside a text's box", PickKind::Crossing, {0.5, 20.5, 1, 21}, {0xA4}},
        {"crossing over a circle's rim", PickKind::Crossing, {52.5, 4, 54, 6}, {0xA5}},
        {"crossing inside a circle", PickKind::Crossing, {49, 4, 51, 6}, {}},
        {"crossing over the bottom of a bulge", PickKind::Crossing, {4, -26, 6, -24}, {0xA7}},
        {"crossing where the bulge is not", PickKind::Crossing, {4, -16, 6, -14}, {}},
        {"window around everything",
         PickKind::Window,
         {-100, -100, 100, 100},
         {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7}},
    };
    for (const auto& c : cases) {
        // Any kind other than Window runs as a crossing, so a Point case in this table would be
        // tested wrongly without notice.
        const auto picked =
            c.kind == PickKind::Window ? pickByWindow(tinyDrawing(), c.area) : pickByCrossing(tinyDrawing(), c.area);
        EXPECT_EQ(picked, c.expected) << c.what;
    }
}

struct PointCase {
    const char* what;
    DrawingPoint at;
    // Empty when the click should hit nothing.
    std::optional<EntityId> expected;
};

TEST(HostPickGeometry, ClickTakesTheEntityWithinTheAperture) {
    // With an aperture of 0.5, the click at (10.8,0) misses because the line ends 0.8 away, and
    // (30.2,5) hits because the square's closing edge is 0.2 away. The click at (1,21) is 1 from
    // the nearest side of the text's box, so it hits only because the inside of a text counts.
    const std::vector<PointCase> cases = {
        {"on a line", {5, 0.3}, 0xA1},
        {"beyond a line's end", {10.8, 0}, std::nullopt},
        {"inside a square", {35, 5}, std::nullopt},
        {"near the closing edge of a square", {30.2, 5}, 0xA3},
        {"inside a text", {1, 21}, 0xA4},
        {"on a circle", {47, 5}, 0xA5},
        {"at the centre of a circle", {50, 5}, std::nullopt},
        {"at the bottom of a bulge", {5, -25}, 0xA7},
        {"on the chord of a bulge", {5, -20}, std::nullopt},
        {"on a paragraph text", {60.5, 9}, 0xA6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pickAtPoint(tinyDrawing(), c.at, 0.5), c.expected) << c.what;
}

TEST(HostPickGeometry, ErasedEntitiesCannotBePicked) {
    // A separate copy, since erasing changes the drawing and the shared one must keep A1 for the
    // other tests.
    Drawing drawing = readDxf(tinyDrawingText(), "tiny.dxf");
    drawing.erase(0xA1);
    // This place and the box below both find A1 while it exists, so an empty answer comes from the
    // erasing.
    EXPECT_EQ(pickAtPoint(drawing, {5, 0}, 0.5), std::nullopt);
    EXPECT_TRUE(pickByCrossing(drawing, {-1, -1, 5, 1}).empty());
}

TEST(HostPickGeometry, DragDirectionChoosesWindowOrCrossing) {
    // Sideways movement decides: rightwards is a window, leftwards a crossing, whether the drag
    // goes up or down. A straight vertical drag has no leftward part and counts as a window. With
    // a tolerance of 4, moving by (2,-3) is still a click, while 5 to the left is already a
    // crossing.
    const std::vector<std::tuple<ScreenPoint, ScreenPoint, PickKind>> cases = {
        {{100, 100}, {102, 97}, PickKind::Point},    {{100, 100}, {100, 100}, PickKind::Point},
        {{100, 100}, {180, 40}, PickKind::Window},   {{100, 100}, {100, 160}, PickKind::Window},
        {{100, 100}, {20, 160}, PickKind::Crossing}, {{100, 100}, {95, 100}, PickKind::Crossing},
    };
    for (const auto& [from, to, kind] : cases)
        EXPECT_EQ(pickKindOfDrag(from, to, 4), kind) << to.x << ", " << to.y;
}

TEST(HostPickFilter, TextAndLinesPassTheAcquisitionFilter) {
    // The pattern must cover the whole name: LINES has a letter too many for *LINE, and MTEXT and
    // ATEXT are not TEXT. The star may stand for nothing, so LINE itself passes, and letter case
    // is ignored.
    const std::vector<std::pair<std::u16string_view, bool>> cases = {
        {u"LINE", true},   {u"LWPOLYLINE", true}, {u"POLYLINE", true}, {u"XLINE", true},
        {u"MLINE", true},  {u"SPLINE", true},     {u"TEXT", true},     {u"line", true},
        {u"MTEXT", false}, {u"INSERT", false},    {u"CIRCLE", false},  {u"ARC", false},
        {u"HATCH", false}, {u"DIMENSION", false}, {u"LINES", false},   {u"ATEXT", false},
    };
    for (const auto& [type, passes] : cases)
        EXPECT_EQ(matchesTypeFilter(type, u"TEXT,*LINE"), passes) << toUtf8(UString(type));
}

} // namespace
} // namespace qv::standin

namespace qv::standin {
namespace {

using namespace testing;

// The attachment goes into group 71: 1 hangs the text from its top left corner, 9 stands it on its
// bottom right one. \P breaks the text into three lines; the braces and the \H and \C codes must
// not show up in them.
std::string paragraphDrawing(const std::string& attachment) {
    return drawingText("AC1015", "ANSI_1252",
                       {{0, "MTEXT"},
                        {5, "B1"},
                        {8, "0"},
                        {10, "10.0"},
                        {20, "20.0"},
                        {40, "2.0"},
                        {71, attachment},
                        {1, "{\\H2;First\\PSecond line\\P\\C1;Third}"}});
}

// Every line of a paragraph text is drawn and picked, under one another from the attachment point and aligned as
// it says; lines are 5/3 of the height apart.
TEST(HostPickGeometry, AParagraphTextIsPickedAndDrawnOnEveryLine) {
    const Drawing topLeft = readDxf(paragraphDrawing("1"), "paragraph.dxf");
    // The third line stands at about y = 11.33 and is 2 high, so y = 12 falls inside it and y = 10
    // lies more than the aperture below.
    EXPECT_EQ(pickAtPoint(topLeft, {11, 12}, 0.1), std::optional<EntityId>(0xB1)) << "on the third line";
    EXPECT_EQ(pickAtPoint(topLeft, {11, 10}, 0.1), std::nullopt) << "below it";

    const MTextShape shape = topLeft.mtext(*firstOfType(topLeft, u"MTEXT"));
    const std::vector<FramedLine> lines = paragraphLines(shape);
    // Stops the test here on a wrong count, as the checks below index into the lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, u"Second line");
    EXPECT_EQ(lines[2].text, u"Third");
    EXPECT_DOUBLE_EQ(lines[0].frame.origin.y, 18);
    // The first line stands one text height below the top, at 20 - 2 = 18; each further line is 2
    // * 5/3 lower, which puts the third at about 11.33.
    EXPECT_NEAR(lines[2].frame.origin.y, 18 - 2 * 2 * 5.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(lines[2].frame.origin.x, 10);

    const Drawing bottomRight = readDxf(paragraphDrawing("9"), "paragraph.dxf");
    const std::vector<FramedLine> right = paragraphLines(bottomRight.mtext(*firstOfType(bottomRight, u"MTEXT")));
    ASSERT_EQ(right.size(), 3u);
    EXPECT_DOUBLE_EQ(right[2].frame.origin.y, 20) << "the last line stands on the attachment point";
    // Right alignment is checked as origin plus width, so the test does not depend on how wide the
    // text is reckoned to be.
    EXPECT_DOUBLE_EQ(right[1].frame.origin.x + right[1].frame.width, 10) << "each line ends at it";
}

// A block reference is picked and drawn as what its block draws where the reference puts it: the sample's title
// block, whose ruling lies in a block turned a quarter and scaled twice, with a nested block for two column lines.
TEST(HostPickGeometry, ABlockReferenceIsPickedAsWhatItDraws) {
    const Drawing drawing = readDxfFile(QV_BLOCK_RULED_TABLE);
    const EntityId insert = firstOfType(drawing, u"INSERT")->id, remark = firstOfType(drawing, u"TEXT")->id;
    // A reference is taken whole or not at all: the window over the left half cuts through it and
    // gets nothing. Its overall extent does not count for a crossing, so a box in an empty cell
    // finds nothing either.
    const std::vector<AreaCase> cases = {
        {"window around the table", PickKind::Window, {199, 99, 321, 131}, {insert, remark}},
        {"window over its left half", PickKind::Window, {199, 99, 261, 131}, {}},
        {"crossing over a nested column line", PickKind::Crossing, {239, 124, 241, 126}, {insert}},
        {"crossing inside an empty cell", PickKind::Crossing, {250, 104, 255, 106}, {}},
    };
    for (const AreaCase& c : cases) {
        const auto picked =
            c.kind == PickKind::Window ? pickByWindow(drawing, c.area) : pickByCrossing(drawing, c.area);
        EXPECT_EQ(picked, c.expected) << c.what;
    }
    EXPECT_EQ(pickAtPoint(drawing, {300, 110}, 0.1), std::optional<EntityId>(insert)) << "on a ruling line";
    EXPECT_EQ(pickAtPoint(drawing, {220, 105}, 0.1), std::nullopt) << "inside an empty cell";

    const std::vector<Shape> shapes = insertShapes(drawing, *drawing.find(insert));
    std::vector<UString> texts;
    // Shapes of other kinds give a null pointer here and are skipped, leaving the texts in the
    // order they are drawn.
    for (const Shape& shape : shapes)
        if (const auto* text = std::get_if<TextShape>(&shape))
            texts.push_back(text->value);
    EXPECT_EQ(texts, (std::vector<UString>{u"ボルト", u"SS400", u"4", u"A-001", u"名称", u"材質"}))
        << "the visible attributes and the block's captions, not its attribute definition";
}

} // namespace
} // namespace qv::standin
