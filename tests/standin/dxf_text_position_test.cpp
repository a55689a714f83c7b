// The insertion point of a text placed by its alignment point: the one the file stores where it is a possible one
// (a CAD program's own, exact point), an estimate from the alignment point only for the placeholders some writers
// leave.
#include "standin/automation/entity_object.h"
#include "standin/batch/batch_run.h"
#include "standin/drawing/bounds.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/entity_rewriter.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace qv::standin {
namespace {

using namespace testing;

// A right-aligned "Middle" of height 50 can reach (1.6 × 6 + 2) × 50 = 580 from its alignment point.
Tags rightAligned(std::optional<Point> insertion, const Point& alignment) {
    Tags tags{{0, "TEXT"}, {5, "2A"}, {8, "0"}};
    if (insertion)
        tags.insert(tags.end(), {{10, formatNumber((*insertion)[0])}, {20, formatNumber((*insertion)[1])}});
    tags.insert(
        tags.end(),
        {{40, "50"}, {1, "Middle"}, {72, "2"}, {11, formatNumber(alignment[0])}, {21, formatNumber(alignment[1])}});
    return tags;
}

TEST(DxfTextPosition, StoredInsertionPointServesWhenTheTextCanReachIt) {
    struct Case {
        const char* name;
        std::optional<Point> stored;
        Point alignment;
        bool kept;
    };
    const Case cases[] = {
        {"the host's own point, wider than the estimate", Point{150, 25, 0}, {390, 25, 0}, true},
        {"a point as far as the text can reach", Point{390 - 580, 25, 0}, {390, 25, 0}, true},
        {"a point beyond the text's reach", Point{390 - 580.5, 25, 0}, {390, 25, 0}, false},
        {"the origin far from the text", Point{0, 0, 0}, {5000, 25, 0}, false},
        {"the origin within the text's reach: a writer's default all the same", Point{0, 0, 0}, {60, 25, 0}, false},
        {"the alignment point itself", Point{390, 25, 0}, {390, 25, 0}, false},
        {"no insertion point stored", std::nullopt, {390, 25, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing drawing = readDxf(drawingText("AC1009", "", rightAligned(c.stored, c.alignment)), "justified.dxf");
        const TextShape& text = firstText(drawing);
        const Point expected = c.kept ? *c.stored : baselineStart(text);
        EXPECT_EQ(text.insertion, expected);
        EXPECT_EQ(text.alignmentPoint, c.alignment);
        // The automation model, which the host program serves and the batch program reads, sees the same point.
        EXPECT_EQ(EntityObject(drawing, firstOfType(drawing, u"TEXT")->id).InsertionPoint(), expected);
    }
}

TEST(DxfTextPosition, LeftAlignedTextStaysAtItsInsertionPoint) {
    const Tags left{{0, "TEXT"}, {8, "0"}, {10, "7"}, {20, "8"}, {40, "50"}, {1, "Left"}, {11, "0"}, {21, "0"}};
    const Drawing drawing = readDxf(drawingText("AC1009", "", left), "left.dxf");
    EXPECT_EQ(firstText(drawing).insertion, (Point{7, 8, 0}));
}

// Two columns, x 0-200 and 200-400. A right-aligned text is found by its insertion point, where the text begins:
// its alignment point, where it ends, often lies on the ruling line the text runs up to.
TEST(DxfTextPosition, BatchPlacesAJustifiedTextInTheColumnWhereItBegins) {
    struct Case {
        const char* name;
        Point stored, alignment;
        const char* tsv;
    };
    const Case cases[] = {
        {"begins in the first column, ends in the second", {150, 25, 0}, {390, 25, 0}, "Middle\t\n"},
        {"ends on the line between the columns", {150, 25, 0}, {200, 25, 0}, "Middle\t\n"},
        {"ends on the table's right edge", {250, 25, 0}, {400, 25, 0}, "\tMiddle\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tags tags{{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"},   {11, "400"}, {21, "0"},
                  {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "100"}, {11, "400"}, {21, "100"}};
        for (const char* x : {"0", "200", "400"})
            tags.insert(tags.end(), {{0, "LINE"}, {8, "0"}, {10, x}, {20, "0"}, {11, x}, {21, "100"}});
        const Tags text = rightAligned(c.stored, c.alignment);
        tags.insert(tags.end(), text.begin(), text.end());
        const auto path = std::filesystem::temp_directory_path() / "qv-justified-text.dxf";
        std::ofstream(path, std::ios::binary) << drawingText("AC1009", "", tags);

        std::ostringstream out, err;
        EXPECT_EQ(runBatch({"extract", path.string()}, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), c.tsv);
        std::filesystem::remove(path);
    }
}

} // namespace
} // namespace qv::standin
