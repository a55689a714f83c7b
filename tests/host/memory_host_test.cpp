// The in-memory host stands in for the real one in every tool test, so it must behave like it where the tool
// can tell.
#include "host/host_error.h"
#include "host/memory/memory_automation.h"

#include <gtest/gtest.h>

#include <set>

namespace qv::host {
namespace {

using memory::MemoryDrawing;

// The drawing is declared before the document made over it: members are built in this order and
// destroyed in reverse, so the document is gone before the drawing is.
struct MemoryHostTest : ::testing::Test {
    MemoryDrawing drawing;
    std::unique_ptr<Document> document = memory::makeApplication(drawing, 0)->ActiveDocument();
};

TEST_F(MemoryHostTest, IdsStayUniqueAfterDeletesAndCopies) {
    const ObjectId a = drawing.addText(u"a", 0, {}, {});
    const ObjectId b = drawing.addLine({0, 0, 0}, {1, 0, 0});
    // Deleting b before the copy is made is the point of the test: an id taken from the number of
    // entities left would hand b's id out again. The set below still counts b, so a reused id
    // would shrink it to three.
    document->ObjectIdToObject(b)->Delete();
    const ObjectId copy = document->ObjectIdToObject(a)->Copy()->ObjectID();
    const ObjectId c = drawing.addText(u"c", 0, {}, {});
    std::set<ObjectId> ids{a, b, copy, c};
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(MemoryHostTest, DeletedObjectsCannotBeReached) {
    const ObjectId a = drawing.addText(u"a", 0, {}, {});
    auto entity = document->ObjectIdToObject(a);
    entity->Delete();
    EXPECT_THROW(document->ObjectIdToObject(a), HostError);
    // This wrapper was fetched before the delete, so a check in the lookup alone would not be
    // enough: each call has to find out whether its entity still exists.
    EXPECT_THROW(entity->Update(), HostError);
}

TEST_F(MemoryHostTest, CopyIsANewEntityWithTheSameProperties) {
    const ObjectId a = drawing.addText(u"値", 1, {1, 2, 3}, {4, 5, 6});
    // Written straight into the drawing, since addText takes no layer; the copy must carry over
    // such properties too.
    drawing.find(a)->layer = u"TABLE";
    auto copy = document->ObjectIdToObject(a)->Copy();
    Text& text = asText(*copy);
    EXPECT_NE(copy->ObjectID(), a);
    EXPECT_EQ(text.TextString(), u"値");
    EXPECT_EQ(text.Alignment(), 1);
    EXPECT_EQ(text.TextAlignmentPoint(), (Point{4, 5, 6}));
    EXPECT_EQ(drawing.find(copy->ObjectID())->layer, u"TABLE");
    text.setTextString(u"x");
    EXPECT_EQ(drawing.find(a)->text, u"値") << "the copy must not share state with its original";
}

// The real host's rules: a write to the property that does not position the text's alignment is ignored, a left
// text reports no alignment point, a text carried by its alignment point keeps its shape when that moves, and
// aligned and fit texts take each point alone.
TEST_F(MemoryHostTest, TextsMoveOnlyThroughThePropertyThatPositionsThem) {
    // The first two flags tell whether a write to that property takes effect. The third tells
    // whether the insertion point moves along when the alignment point is written.
    struct Case {
        int alignment;
        bool insertionTaken, alignmentPointTaken, insertionCarried;
    };
    const Case cases[] = {{0, true, false, false}, {1, false, true, true}, {2, false, true, true},
                          {3, true, true, false},  {4, false, true, true}, {5, true, true, false},
                          {6, false, true, true},  {14, false, true, true}};
    const Point insertion{1, 2, 0}, alignmentPoint{5, 6, 0}, to{31, 42, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        const auto firstEntity =
            document->ObjectIdToObject(drawing.addText(u"a", c.alignment, insertion, alignmentPoint));
        Text& first = asText(*firstEntity);
        // A left text is given an alignment point as well, yet must report the origin.
        const Point reported = c.alignment == 0 ? Point{} : alignmentPoint;
        EXPECT_EQ(first.TextAlignmentPoint(), reported);
        first.setInsertionPoint(to);
        EXPECT_EQ(first.InsertionPoint(), c.insertionTaken ? to : insertion);
        EXPECT_EQ(first.TextAlignmentPoint(), reported);

        // A fresh text, so that the write to the first one cannot influence this half of the case.
        const auto secondEntity =
            document->ObjectIdToObject(drawing.addText(u"b", c.alignment, insertion, alignmentPoint));
        Text& second = asText(*secondEntity);
        second.setTextAlignmentPoint(to);
        EXPECT_EQ(second.TextAlignmentPoint(), c.alignmentPointTaken ? to : reported);
        // A carried insertion point moves by the same offset as the alignment point: 1 + (31 - 5)
        // = 27 and 2 + (42 - 6) = 38.
        EXPECT_EQ(second.InsertionPoint(), c.insertionCarried ? (Point{27, 38, 0}) : insertion);
    }
}

TEST_F(MemoryHostTest, TypedViewsFollowTheEntityKind) {
    auto line = document->ObjectIdToObject(drawing.addLine({0, 0, 0}, {1, 0, 0}));
    EXPECT_NE(line->queryLine(), nullptr);
    EXPECT_EQ(line->queryText(), nullptr);
    EXPECT_THROW(asText(*line), HostError);
}

TEST_F(MemoryHostTest, InjectedFailuresHitOnlyTheirCallAndEntity) {
    const ObjectId a = drawing.addText(u"a", 0, {}, {});
    const ObjectId b = drawing.addText(u"b", 0, {}, {});
    // The failure is bound to b, so the same call on a must still go through.
    drawing.failOn("Text.setTextString", b, u"locked layer");
    asText(*document->ObjectIdToObject(a)).setTextString(u"A");
    try {
        asText(*document->ObjectIdToObject(b)).setTextString(u"B");
        FAIL() << "no failure";
    } catch (const HostError& e) {
        EXPECT_EQ(e.message(), u"locked layer");
    }
    // The failing call is logged as well, with the entity's id in brackets, and it is the last
    // entry.
    EXPECT_EQ(drawing.calls.back(), "Text.setTextString(" + std::to_string(b) + ")");
}

} // namespace
} // namespace qv::host
