// Paragraph texts (MTEXT) in a DXF file: read whole, written back byte for byte when untouched, and an edit
// rewrites the content of that entity alone, in pieces of 250 characters (group 3) and the rest (group 1).
#include "host/mtext_content.h"
#include "standin/automation/entity_object.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

using namespace testing;

// This piece has 28 + 240 = 268 characters, more than the 250 the writer puts in one. An untouched
// drawing therefore comes back byte for byte only if the writer leaves the piece as it found it
// instead of splitting it again.
const std::string kLongStart = "{\\fArial|b0|i0|c0|p34;\\H2.5;" + std::string(240, 'a');
// Closes the brace that the first piece opens, so the content is well formed only when the two are
// joined in order.
const std::string kLongEnd = std::string(20, 'b') + "\\Pend}";

// The content tags go between the geometry and the style, the place where the writer must put an
// edited content for the whole-file comparison to hold. Only x varies, to set two paragraphs
// apart.
Tags mtextTags(const std::string& handle, const Tags& content, const std::string& x = "10.0") {
    Tags tags{{0, "MTEXT"}, {5, handle}, {330, "1F"}, {100, "AcDbEntity"}, {8, "Texts"}, {100, "AcDbMText"}, {10, x},
              {20, "20.0"}, {30, "0.0"}, {40, "2.5"}, {41, "0.0"},         {71, "1"},    {72, "5"}};
    tags.insert(tags.end(), content.begin(), content.end());
    tags.insert(tags.end(), {{7, "Standard"}, {11, "1.0"}, {21, "0.0"}, {31, "0.0"}});
    return tags;
}

std::string fixture(const std::string& handSeed = "30", const Tags& added = {}) {
    Tags entities = mtextTags("2A", {{3, kLongStart}, {1, kLongEnd}});
    const Tags second = mtextTags("2B", {{1, "\\C1;Qty\\P{\\L12}"}}, "40.0");
    entities.insert(entities.end(), second.begin(), second.end());
    entities.insert(entities.end(), added.begin(), added.end());
    // The seed lies above the handles 2A and 2B, leaving 30 as the first handle for a new entity.
    return drawingText("AC1015", "ANSI_1252", entities, handSeed);
}

EntityObject mtextObject(Drawing& drawing, const std::string& handle) {
    // Handles are hexadecimal and an entity's id is the same number: "2A" gives 42.
    return EntityObject(drawing, static_cast<EntityId>(std::stoull(handle, nullptr, 16)));
}

TEST(DxfMText, ReadsTheWholeContentAndWritesAnUntouchedDrawingByteForByte) {
    Drawing drawing = readDxf(fixture(), "captions.dxf");
    EntityObject first = mtextObject(drawing, "2A");
    ASSERT_NE(first.queryMText(), nullptr);
    EXPECT_EQ(first.queryText(), nullptr);
    EXPECT_EQ(first.EntityName(), u"AcDbMText");
    EXPECT_EQ(toUtf8(first.TextString()), kLongStart + kLongEnd);
    EXPECT_EQ(first.AttachmentPoint(), 1);
    EXPECT_EQ(first.InsertionPoint(), (Point{10, 20, 0}));
    // Decoding drops the colour and underline codes with their braces and turns \P into a line
    // feed.
    EXPECT_EQ(toUtf8(host::DecodeMText(mtextObject(drawing, "2B").TextString())), "Qty\n12");
    EXPECT_EQ(writeDxf(drawing), fixture());
}

TEST(DxfMText, AnEditRewritesTheContentOfThatEntityAloneInPieces) {
    Drawing drawing = readDxf(fixture(), "captions.dxf");
    // 28 + 500 + 4 = 532 characters, which makes pieces of 250, 250 and 32.
    const std::string content = "{\\fArial|b0|i0|c0|p34;\\H2.5;" + std::string(500, 'x') + "\\Pz}";
    mtextObject(drawing, "2A").setTextString(fromUtf8(content));
    const std::string written = writeDxf(drawing);
    Tags entities =
        mtextTags("2A", {{3, content.substr(0, 250)}, {3, content.substr(250, 250)}, {1, content.substr(500)}});
    const Tags second = mtextTags("2B", {{1, "\\C1;Qty\\P{\\L12}"}}, "40.0");
    entities.insert(entities.end(), second.begin(), second.end());
    // Comparing the whole file shows that the second paragraph, the header and the handle seed
    // stayed as they were.
    EXPECT_EQ(written, drawingText("AC1015", "ANSI_1252", entities, "30"));

    Drawing again = readDxf(written, "captions.dxf");
    EXPECT_EQ(toUtf8(mtextObject(again, "2A").TextString()), content);

    // A short content needs group 1 alone.
    mtextObject(again, "2B").setTextString(u"\\C1;Sum");
    Drawing third = readDxf(writeDxf(again), "captions.dxf");
    EXPECT_EQ(mtextObject(third, "2B").TextString(), u"\\C1;Sum");
    // The first paragraph still has its group 3 pieces, so the search is for one that begins with
    // this content.
    EXPECT_EQ(writeDxf(third).find("\n  3\n\\C1;"), std::string::npos);
}

TEST(DxfMText, ACopyMovesByItsAttachmentPointAndTakesANewHandle) {
    Drawing drawing = readDxf(fixture(), "captions.dxf");
    const auto copy = mtextObject(drawing, "2B").Copy();
    // A reference into the object that copy owns, so copy must stay alive while it is used.
    host::MText& paragraph = host::asMText(*copy);
    paragraph.setTextString(u"\\C1;New");
    paragraph.setInsertionPoint({40, 10, 0});
    const Drawing reread = readDxf(writeDxf(drawing), "captions.dxf");
    const Entity* added = nullptr;
    // The copy must have taken the handle the seed offered.
    for (const Entity& entity : reread.entities())
        if (entity.id == 0x30)
            added = &entity;
    ASSERT_NE(added, nullptr);
    const MTextShape shape = reread.mtext(*added);
    EXPECT_EQ(shape.content, u"\\C1;New");
    EXPECT_EQ(shape.insertion, (Point{40, 10, 0}));
    // The copy was given a new text and place; the attachment must come over from its source.
    EXPECT_EQ(shape.attachment, 1);

    // One undo takes back this last edit alone and restores the content the source was read with.
    mtextObject(drawing, "2B").setTextString(u"changed");
    ASSERT_TRUE(drawing.undo());
    EXPECT_EQ(mtextObject(drawing, "2B").TextString(), u"\\C1;Qty\\P{\\L12}");
}

} // namespace
} // namespace qv::standin
