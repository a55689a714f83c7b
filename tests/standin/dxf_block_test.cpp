// Block references in a DXF file: an INSERT with its attributes up to SEQEND, and the block definitions of the
// BLOCKS section. An untouched drawing is written byte for byte; an attribute's edit rewrites its value group
// alone; the definitions are read only and written as the file has them.
#include "host/host_error.h"
#include "standin/automation/block_objects.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace qv::standin {
namespace {

using namespace testing;

// A block "ROW" (base 5,0) of a line, a caption, an attribute definition and a reference to the block "TICK"
// (a line), inserted once at (100, 50), turned 90 degrees and scaled twice, with a visible and an invisible
// attribute.
Tags fixtureTags() {
    return {
        {0, "SECTION"},  {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "60"},     {0, "ENDSEC"},
        {0, "SECTION"},  {2, "BLOCKS"}, {0, "BLOCK"},    {5, "20"},     {8, "0"},         {2, "TICK"},   {70, "0"},
        {10, "0.0"},     {20, "0.0"},   {30, "0.0"},     {0, "LINE"},   {5, "21"},        {8, "0"},      {10, "0.0"},
        {20, "0.0"},     {11, "0.0"},   {21, "1.0"},     {0, "ENDBLK"}, {5, "22"},        {8, "0"},      {0, "BLOCK"},
        {5, "23"},       {8, "0"},      {2, "ROW"},      {70, "2"},     {10, "5.0"},      {20, "0.0"},   {30, "0.0"},
        {0, "LINE"},     {5, "24"},     {8, "0"},        {10, "5.0"},   {20, "0.0"},      {11, "45.0"},  {21, "0.0"},
        {0, "TEXT"},     {5, "25"},     {8, "0"},        {10, "6.0"},   {20, "1.0"},      {40, "2.0"},   {1, "Caption"},
        {0, "ATTDEF"},   {5, "26"},     {8, "0"},        {10, "20.0"},  {20, "1.0"},      {40, "2.0"},   {1, ""},
        {3, "Value?"},   {2, "VALUE"},  {70, "0"},       {0, "INSERT"}, {5, "27"},        {8, "0"},      {2, "TICK"},
        {10, "25.0"},    {20, "0.0"},   {0, "ENDBLK"},   {5, "28"},     {8, "0"},         {0, "ENDSEC"}, {0, "SECTION"},
        {2, "ENTITIES"}, {0, "INSERT"}, {5, "40"},       {8, "0"},      {66, "1"},        {2, "ROW"},    {10, "100.0"},
        {20, "50.0"},    {30, "0.0"},   {41, "2.0"},     {42, "2.0"},   {43, "2.0"},      {50, "90.0"},  {0, "ATTRIB"},
        {5, "41"},       {330, "40"},   {8, "0"},        {10, "98.0"},  {20, "80.0"},     {30, "0.0"},   {40, "2.0"},
        {1, "Ｍ１０"},   {2, "VALUE"},  {70, "0"},       {0, "ATTRIB"}, {5, "42"},        {330, "40"},   {8, "0"},
        {10, "98.0"},    {20, "70.0"},  {40, "2.0"},     {1, "secret"}, {2, "NOTE"},      {70, "1"},     {0, "SEQEND"},
        {5, "43"},       {330, "40"},   {8, "0"},        {0, "ENDSEC"}, {0, "EOF"},
    };
}

std::string fixture() {
    return dxfText(fixtureTags());
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

struct DxfBlock : ::testing::Test {
    Drawing drawing = readDxf(fixture(), "blocks.dxf");
    EntityObject reference{drawing, 0x40};
};

TEST_F(DxfBlock, ReadsTheReferenceItsAttributesAndTheDefinitions) {
    ASSERT_NE(reference.queryBlockReference(), nullptr);
    host::BlockReference& view = *reference.queryBlockReference();
    EXPECT_EQ(reference.EntityName(), u"AcDbBlockReference");
    EXPECT_EQ(view.Name(), u"ROW");
    EXPECT_EQ(view.InsertionPoint(), (Point{100, 50, 0}));
    EXPECT_EQ(view.XScaleFactor(), 2);
    EXPECT_NEAR(view.Rotation(), 1.5707963, 1e-6);
    const auto attributes = view.GetAttributes();
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0]->ObjectID(), 0x41);
    EXPECT_EQ(attributes[0]->EntityName(), u"AcDbAttribute");
    EXPECT_EQ(host::asText(*attributes[0]).TextString(), u"Ｍ１０");
    EXPECT_EQ(host::asText(*attributes[0]).InsertionPoint(), (Point{98, 80, 0}));
    EXPECT_EQ(attributes[0]->queryAttribute()->TagString(), u"VALUE");
    EXPECT_FALSE(attributes[0]->queryAttribute()->Invisible());
    EXPECT_TRUE(attributes[1]->queryAttribute()->Invisible());

    const auto block = view.Definition();
    EXPECT_EQ(block->Origin(), (Point{5, 0, 0}));
    ASSERT_EQ(block->Count(), 4);
    const std::vector<UString> kinds = {u"AcDbLine", u"AcDbText", u"AcDbAttributeDefinition", u"AcDbBlockReference"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(block->Item(i)->EntityName(), kinds[static_cast<std::size_t>(i)]);
    EXPECT_EQ(host::asText(*block->Item(1)).TextString(), u"Caption");
    const auto nested = block->Item(3);
    EXPECT_EQ(host::asBlockReference(*nested).Definition()->Count(), 1);
    EXPECT_EQ(writeDxf(drawing), fixture());
}

TEST_F(DxfBlock, AnAttributeEditRewritesItsValueAloneAndIsUndone) {
    AttributeObject value(drawing, 0x41);
    value.setTextString(u"Ｍ１２");
    EXPECT_TRUE(drawing.modified());
    const std::vector<std::string> before = lines(fixture()), after = lines(writeDxf(drawing));
    ASSERT_EQ(before.size(), after.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            differing.push_back(i);
    ASSERT_EQ(differing.size(), 1u);
    EXPECT_EQ(after[differing[0]], "Ｍ１２");
    EXPECT_EQ(before[differing[0]], "Ｍ１０");

    value.setTextString(u"");
    Drawing again = readDxf(writeDxf(drawing), "blocks.dxf");
    EXPECT_EQ(AttributeObject(again, 0x41).TextString(), u"") << "emptied, still there";
    EXPECT_EQ(AttributeObject(again, 0x42).TextString(), u"secret");

    ASSERT_TRUE(drawing.undo());
    ASSERT_TRUE(drawing.undo());
    EXPECT_EQ(writeDxf(drawing), fixture());
}

TEST_F(DxfBlock, TheDefinitionsAndAttributesRefuseWhatCouldNotBeSaved) {
    const auto block = reference.queryBlockReference()->Definition();
    const auto caption = block->Item(1);
    const auto refused = [](const std::function<void()>& call) { EXPECT_THROW(call(), host::HostError); };
    refused([&] { host::asText(*caption).setTextString(u"x"); });
    refused([&] { caption->Delete(); });
    refused([&] { caption->Copy(); });
    AttributeObject value(drawing, 0x41);
    refused([&] { value.Delete(); });
    refused([&] { value.setInsertionPoint({0, 0, 0}); });
    EXPECT_FALSE(drawing.modified());
    EXPECT_EQ(writeDxf(drawing), fixture());
}

// An R12 file may carry no handles at all; the reader then numbers the drawing's entities and the blocks' members
// itself. The service that hands them out over the bus knows them by their ids alone, so a member numbered like
// one of the drawing's entities would stand in for it, and an edit of that entity would reach the member.
TEST(DxfBlockWithoutHandles, TheMembersOfBlocksAndTheDrawingsEntitiesHaveIdsOfTheirOwn) {
    Tags tags;
    for (const auto& tag : fixtureTags())
        if (tag.first != 5 && tag.first != 330 && tag.second != "$HANDSEED")
            tags.push_back(tag.second == "AC1015" ? std::pair<int, std::string>{1, "AC1009"} : tag);
    Drawing drawing = readDxf(dxfText(tags), "no_handles.dxf");
    std::set<EntityId> ids;
    for (const Entity& entity : drawing.entities())
        ids.insert(entity.id);
    ASSERT_EQ(ids.size(), 1u) << "the insert";
    EntityObject insert(drawing, *ids.begin());
    const std::vector<std::unique_ptr<host::Entity>> attributes = insert.queryBlockReference()->GetAttributes();
    ASSERT_EQ(attributes.size(), 2u);
    for (const auto& attribute : attributes)
        EXPECT_TRUE(ids.insert(attribute->ObjectID()).second) << "an attribute";
    ASSERT_NE(drawing.blocks, nullptr);
    for (const Entity& member : drawing.blocks->entities.entities())
        EXPECT_FALSE(ids.count(member.id)) << "a block's member numbered like an entity of the drawing";
}

} // namespace
} // namespace qv::standin
