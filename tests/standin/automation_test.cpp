// The automation model over a stand-in drawing, as the tool calls it.
#include "host/host_error.h"
#include "host/host_link.h"
#include "standin/automation/drawing_automation.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace qv::standin {
namespace {

using namespace testing;

// Holds a drawing read from DXF text together with the automation objects over it. The picker
// passed to the server captures this, so a Host has to stay where it was built: in a copied or
// moved one the picker would still read the old object's picked ids.
struct Host {
    explicit Host(const std::string& text) : drawing(readDxf(text, "C:/drawings/table.dxf")) {}

    // Connects on first use and keeps both objects, so repeated calls in a test work on the same
    // document. Changes made through it show up in the drawing member.
    host::Document& document() {
        if (!application)
            application = server.activeObject(host::kHostProgId);
        if (!active)
            active = application->ActiveDocument();
        return *active;
    }
    // Stores the answer the picker will give and then runs the selection; nullopt plays a user who
    // cancels. The set is added under a fixed name and a name can be added only once, so a second
    // pick on the same Host fails unless the first set has been deleted.
    std::unique_ptr<host::SelectionSet> pick(std::optional<std::vector<EntityId>> ids) {
        picked = std::move(ids);
        auto set = document().SelectionSets()->Add(u"ssTemp");
        // Group 0 is the entity type, so the pattern lets through TEXT itself and types whose name
        // ends in LINE. MTEXT is not matched, because TEXT has no wildcard before it.
        set->SelectOnScreen({0}, {u"TEXT,*LINE"});
        return set;
    }

    Drawing drawing;
    std::optional<std::vector<EntityId>> picked;
    DrawingAutomationServer server{drawing, [this](const Selectable&) { return picked; }};
    std::unique_ptr<host::Application> application;
    std::unique_ptr<host::Document> active;
};

// Groups 72 and 73 carry the horizontal and vertical justification. The insertion point (1, 2) and
// the alignment point (5, 6) differ, so a test can tell which of them was read.
Tags textWithJustification(int horizontal, int vertical) {
    return {{0, "TEXT"},
            {8, "0"},
            {10, "1"},
            {20, "2"},
            {40, "2"},
            {1, "x"},
            {72, std::to_string(horizontal)},
            {11, "5"},
            {21, "6"},
            {73, std::to_string(vertical)}};
}

TEST(StandinAutomation, AlignmentCodesFollowTheJustification) {
    // Each entry pairs (horizontal, vertical) with the expected code. With vertical 0 the code
    // equals the horizontal value. For vertical 1 to 3 and horizontal 0 to 2 it is 6 + 3 * (3 -
    // vertical) + horizontal, so (1, 2) gives 6 + 3 + 1 = 10. Horizontal 3 and 5 keep their own
    // code whatever the vertical value, as the last two entries show.
    const std::vector<std::pair<std::pair<int, int>, int>> cases = {
        {{0, 0}, 0},  {{1, 0}, 1},  {{2, 0}, 2},  {{3, 0}, 3}, {{4, 0}, 4},  {{5, 0}, 5},
        {{0, 3}, 6},  {{1, 3}, 7},  {{2, 3}, 8},  {{0, 2}, 9}, {{1, 2}, 10}, {{2, 2}, 11},
        {{0, 1}, 12}, {{1, 1}, 13}, {{2, 1}, 14}, {{3, 2}, 3}, {{5, 1}, 5},
    };
    Tags tags;
    for (const auto& [justification, code] : cases) {
        const Tags text = textWithJustification(justification.first, justification.second);
        tags.insert(tags.end(), text.begin(), text.end());
    }
    // All the cases go into one drawing in table order, so the index i below serves both the case
    // and its entity.
    Host host(drawingText("AC1009", "", tags));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto entity = host.document().ObjectIdToObject(host.drawing.entities()[i].id);
        EXPECT_EQ(host::asText(*entity).Alignment(), cases[i].second);
        // The host reports no alignment point for a left text, whatever its group 11 holds.
        EXPECT_EQ(host::asText(*entity).TextAlignmentPoint(), (cases[i].second == 0 ? Point{} : Point{5, 6, 0}));
    }
    // A left-aligned text stands at group 10.
    EXPECT_EQ(host::asText(*host.document().ObjectIdToObject(host.drawing.entities()[0].id)).InsertionPoint(),
              (Point{1, 2, 0}));
}

// As the real host: a write to the property that does not position the text's alignment is ignored; a text carried
// by its alignment point keeps its shape when that moves; aligned and fit texts take each point alone.
TEST(StandinAutomation, TextsMoveOnlyThroughThePropertyThatPositionsThem) {
    struct Case {
        int horizontal, vertical;
        bool insertionTaken, alignmentPointTaken, insertionCarried;
    };
    const Case cases[] = {{0, 0, true, false, false}, {1, 0, false, true, true}, {2, 0, false, true, true},
                          {3, 0, true, true, false},  {4, 0, false, true, true}, {5, 0, true, true, false},
                          {1, 2, false, true, true},  {2, 1, false, true, true}};
    const Point to{31, 42, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + "," + std::to_string(c.vertical));
        const Tags text = textWithJustification(c.horizontal, c.vertical);
        // The text goes in twice: one copy takes the write to the insertion point, the other the
        // write to the alignment point, and neither sees the other's change.
        Tags twoTexts = text;
        twoTexts.insert(twoTexts.end(), text.begin(), text.end());
        Host host(drawingText("AC1009", "", twoTexts));
        const auto firstEntity = host.document().ObjectIdToObject(host.drawing.entities()[0].id);
        host::Text& first = host::asText(*firstEntity);
        // Read back from the host instead of written as constants, because a left text reports the
        // origin and not the (5, 6) in its tags.
        const Point insertion = first.InsertionPoint(), alignmentPoint = first.TextAlignmentPoint();
        first.setInsertionPoint(to);
        EXPECT_EQ(first.InsertionPoint(), c.insertionTaken ? to : insertion);
        EXPECT_EQ(first.TextAlignmentPoint(), alignmentPoint);

        auto secondEntity = host.document().ObjectIdToObject(host.drawing.entities()[1].id);
        host::Text& second = host::asText(*secondEntity);
        second.setTextAlignmentPoint(to);
        EXPECT_EQ(second.TextAlignmentPoint(), c.alignmentPointTaken ? to : alignmentPoint);
        // The offset of the alignment point is added to the insertion point: 1 + (31 - 5) = 27 and
        // 2 + (42 - 6) = 38. For texts that are not carried the value is computed but not used.
        const Point carried{insertion[0] + (to[0] - alignmentPoint[0]), insertion[1] + (to[1] - alignmentPoint[1]), 0};
        EXPECT_EQ(second.InsertionPoint(), c.insertionCarried ? carried : insertion);
    }
}

TEST(StandinAutomation, PickKeepsTextsAndLinesOfEveryKind) {
    Host host(drawingText("AC1015", "", {{0, "LINE"}, {5, "A1"},     {0, "LWPOLYLINE"}, {5, "A2"},     {0, "POLYLINE"},
                                         {5, "A3"},   {0, "VERTEX"}, {5, "A4"},         {0, "SEQEND"}, {5, "A5"},
                                         {0, "TEXT"}, {5, "A6"},     {0, "MTEXT"},      {5, "A7"},     {0, "CIRCLE"},
                                         {5, "A8"},   {0, "INSERT"}, {5, "A9"},         {0, "XLINE"},  {5, "AA"}}));
    // Nine ids are picked and five entities remain: the MTEXT, the circle and the insert fall to
    // the filter, and A6, which is listed twice, is kept once. The order of the pick is preserved.
    const auto set = host.pick(std::vector<EntityId>{0xA1, 0xA2, 0xA3, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xA6});
    std::vector<UString> names;
    for (int i = 0; i < set->Count(); ++i)
        names.push_back(set->Item(i)->EntityName());
    EXPECT_EQ(names,
              (std::vector<UString>{u"AcDbLine", u"AcDbPolyline", u"AcDb2dPolyline", u"AcDbText", u"AcDbXline"}));
    EXPECT_TRUE(set->Item(0)->queryLine());
    EXPECT_FALSE(set->Item(0)->queryText());
    EXPECT_TRUE(set->Item(1)->queryPolyline());
    EXPECT_FALSE(set->Item(2)->queryPolyline()); // a heavy polyline has no LWPolyline interface
}

TEST(StandinAutomation, CancelledPickFailsAsTheHostDoes) {
    Host host(drawingText("AC1009", "", {{0, "LINE"}}));
    EXPECT_THROW(host.pick(std::nullopt), host::HostError);
}

TEST(StandinAutomation, ErasedEntitiesAreGoneForEveryCall) {
    // The B2 handed over at the end is the id the copy receives below.
    Host host(drawingText("AC1015", "", {{0, "TEXT"}, {5, "B1"}, {1, "a"}}, "B2"));
    int regens = 0;
    std::vector<EntityId> updated;
    host.drawing.onRegen = [&] { ++regens; };
    host.drawing.onUpdate = [&](EntityId id) { updated.push_back(id); };

    auto text = host.document().ObjectIdToObject(0xB1);
    auto copy = text->Copy();
    EXPECT_EQ(copy->ObjectID(), 0xB2);
    EXPECT_EQ(host::asText(*copy).TextString(), u"a");
    copy->Update();
    text->Delete();
    host.document().Regen(0);
    // Only the explicit Update is reported. Neither Copy nor Delete may raise onUpdate, or there
    // would be a second B2 or a B1 in the list.
    EXPECT_EQ(updated, (std::vector<EntityId>{0xB2}));
    EXPECT_EQ(regens, 1);
    EXPECT_THROW(host.document().ObjectIdToObject(0xB1), host::HostError);
    // A wrapper fetched before the delete fails just like a new lookup, and deleting a second time
    // is an error, not a silent success.
    EXPECT_THROW(host::asText(*text).TextString(), host::HostError);
    EXPECT_THROW(text->Delete(), host::HostError);
}

TEST(StandinAutomation, SelectionSetsAreNamedAndDeletable) {
    Host host(drawingText("AC1009", "", {{0, "LINE"}}));
    auto sets = host.document().SelectionSets();
    sets->Add(u"one");
    // The refused Add must not leave a set behind: with ssTemp added afterwards the count is 2,
    // not 3.
    EXPECT_THROW(sets->Add(u"one"), host::HostError);
    auto temp = host::GetTempSelectionSet(host.document());
    EXPECT_EQ(sets->Count(), 2);
    // Sets are indexed from 0 in the order they were added, so ssTemp follows "one".
    EXPECT_EQ(sets->Item(1)->Name(), u"ssTemp");
    temp->Delete();
    EXPECT_EQ(sets->Count(), 1);
    // The deleted set's wrapper is still held here, and using it is an error.
    EXPECT_THROW(temp->Count(), host::HostError);
}

TEST(StandinAutomation, DocumentIsNamedByItsFile) {
    Host host(drawingText("AC1009", "", {}));
    EXPECT_EQ(host.document().FullName(), u"C:/drawings/table.dxf");
    // An unknown program id throws instead of answering false, which would mean that the host is
    // known but not running.
    EXPECT_THROW(host.server.hasActiveObject(u"Other.Application"), host::HostError);
}

} // namespace
} // namespace qv::standin

namespace qv::standin {
namespace {

using namespace testing;

// A point the drawing cannot hold is refused by both position properties before anything changes, so the drawing
// still saves as DXF that its own reader takes back; ordinary large coordinates pass.
TEST(StandinAutomation, PointsThatADrawingCannotHoldAreRefused) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    // The last two points are finite doubles, so a test for NaN and infinity alone would let them
    // pass.
    const Point refused[] = {{kNaN, 0, 0}, {0, kInf, 0}, {0, 0, -kInf}, {1e308, 0, 0}, {0, -1e308, 0}};
    Tags tags = textWithJustification(0, 0);
    // One left and one centred text, so that each property is tried both where it positions the
    // text and where an ordinary write would be ignored. The refusal must come in both cases.
    const Tags centred = textWithJustification(1, 0);
    tags.insert(tags.end(), centred.begin(), centred.end());
    Host host(drawingText("AC1009", "", tags));
    for (const Entity& entity : host.drawing.entities()) {
        auto object = host.document().ObjectIdToObject(entity.id);
        host::Text& text = host::asText(*object);
        for (const Point& point : refused) {
            EXPECT_THROW(text.setInsertionPoint(point), host::HostError);
            EXPECT_THROW(text.setTextAlignmentPoint(point), host::HostError);
        }
    }
    // Writing and reading back proves that no refused value got into the drawing: each text still
    // has the point that positions it, (1, 2) for the left one and (5, 6) for the centred one.
    const Drawing saved = readDxf(writeDxf(host.drawing), "C:/drawings/table.dxf");
    EXPECT_EQ(textOf(saved, &saved.entities()[0]).insertion, (Point{1, 2, 0}));
    EXPECT_EQ(textOf(saved, &saved.entities()[1]).alignmentPoint, (Point{5, 6, 0}));

    auto left = host.document().ObjectIdToObject(host.drawing.entities()[0].id);
    host::asText(*left).setInsertionPoint({-1e9, 1e9, 0});
    EXPECT_EQ(host::asText(*left).InsertionPoint(), (Point{-1e9, 1e9, 0}));
}

} // namespace
} // namespace qv::standin
