// Drawings with layouts: the tabs in the drawing's order, each layout's entities in its own space wherever the file
// keeps them (ENTITIES for the active layout, a *Paper_SpaceN block for the others), edits and copies written
// back where they belong, and a pick by window that takes only the entities of the space it picks in.
#include "standin/drawing/bounds.h"
#include "standin/drawing/window_pick.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace qv::standin {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = QV_CORPUS_DIR;

Drawing layoutSample() {
    return readDxfFile(QV_LAYOUT_TITLE_BLOCK);
}

std::vector<std::pair<UString, SpaceIndex>> tabsOf(const Drawing& drawing) {
    std::vector<std::pair<UString, SpaceIndex>> tabs;
    for (const Layout& layout : drawing.layouts)
        tabs.emplace_back(layout.name, layout.space);
    return tabs;
}

std::map<SpaceIndex, int> entitiesBySpace(const Drawing& drawing) {
    std::map<SpaceIndex, int> count;
    for (const Entity& entity : drawing.entities())
        if (entity.live())
            ++count[static_cast<SpaceIndex>(entity.space)];
    return count;
}

// The live texts of a space by their value.
std::map<UString, EntityId> textsIn(const Drawing& drawing, SpaceIndex space) {
    std::map<UString, EntityId> texts;
    for (const Entity& entity : drawing.entities())
        if (liveInSpace(entity, space) && entity.kind == ShapeKind::Text)
            texts.emplace(drawing.text(entity).value, entity.id);
    return texts;
}

constexpr SpaceIndex kBlockSpace = 2; // *Paper_Space0, the space of "Blatt 1"

TEST(DxfLayouts, TabsFollowTheTabOrderAndEachLayoutHoldsTheEntitiesOfItsBlock) {
    const Drawing drawing = layoutSample();
    using Tabs = std::vector<std::pair<UString, SpaceIndex>>;
    EXPECT_EQ(tabsOf(drawing), (Tabs{{u"Blatt 1", kBlockSpace}, {u"Blatt 2", kActivePaperSpace}}));
    ASSERT_EQ(drawing.paperSpaces.size(), 2u);
    EXPECT_EQ(drawing.paperSpaces[1].blockName, u"*Paper_Space0");
    // The part and its note; the DIN block's 44 lines and 11 texts; the TGL block's 14 fields and 14 texts.
    EXPECT_EQ(entitiesBySpace(drawing), (std::map<SpaceIndex, int>{{kModelSpace, 2}, {1, 55}, {kBlockSpace, 28}}));
    for (const Entity& entity : drawing.entities())
        EXPECT_EQ(entity.inBlock, entity.space == kBlockSpace) << entity.id;
    EXPECT_TRUE(textsIn(drawing, kBlockSpace).contains(u"Zapfenwelle"));
    EXPECT_TRUE(textsIn(drawing, kActivePaperSpace).contains(u"DIN-7200-001"));
    EXPECT_TRUE(textsIn(drawing, kModelSpace).contains(u"Welle im Modell"));
}

TEST(DxfLayouts, AWindowTakesOnlyTheEntitiesOfTheSpaceItPicksIn) {
    const Drawing drawing = layoutSample();
    // Over the whole title block area, which the model's part shares.
    const Box window{-1, -1, 200, 50};
    const struct {
        SpaceIndex space;
        std::size_t count;
        const char16_t* oneOfThem;
    } cases[] = {{kModelSpace, 2, u"Welle im Modell"}, {kActivePaperSpace, 55, u"Welle"}, {kBlockSpace, 28, u"Bl. 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        const std::vector<EntityId> picked = pickByWindow(drawing, window, c.space);
        EXPECT_EQ(picked.size(), c.count);
        for (EntityId id : picked)
            EXPECT_EQ(drawing.find(id)->space, c.space);
        const EntityId wanted = textsIn(drawing, c.space).at(c.oneOfThem);
        EXPECT_NE(std::find(picked.begin(), picked.end(), wanted), picked.end());
    }
}

// An edit, an erase and a copy in each paper space change the file only there: the copy lands in the block or
// section its reference lies in, and everything else keeps its bytes.
TEST(DxfLayouts, EditsErasesAndCopiesInALayoutAreWrittenWhereItsEntitiesLie) {
    for (const SpaceIndex space : {kActivePaperSpace, kBlockSpace}) {
        SCOPED_TRACE(space);
        Drawing drawing = layoutSample();
        const std::string original(drawing.source.bytes.view());
        EXPECT_EQ(writeDxf(drawing), original) << "an untouched drawing changed";

        auto texts = textsIn(drawing, space);
        std::vector<UString> values;
        for (const auto& [value, id] : texts)
            values.push_back(value);
        // Three texts of the layout: the first is edited, the second erased, the third copied.
        Entity& edited = *drawing.find(texts.at(values[0]));
        TextShape text = drawing.text(edited);
        text.value = u"Geändert";
        drawing.setText(edited, text);
        drawing.markChanged(edited);
        ASSERT_TRUE(drawing.erase(texts.at(values[1])));
        const EntityId copy = drawing.copy(texts.at(values[2]));
        ASSERT_NE(copy, 0);
        Entity& made = *drawing.find(copy);
        TextShape copied = drawing.text(made);
        copied.value = u"Neu";
        copied.insertion[1] += 100;
        drawing.setText(made, copied);

        const Drawing reread = readDxf(writeDxf(drawing), "written.dxf");
        EXPECT_EQ(tabsOf(reread), tabsOf(drawing));
        auto after = textsIn(reread, space);
        EXPECT_TRUE(after.contains(u"Geändert"));
        EXPECT_FALSE(after.contains(values[0]));
        EXPECT_FALSE(after.contains(values[1]));
        ASSERT_TRUE(after.contains(u"Neu"));
        EXPECT_EQ(reread.find(after.at(u"Neu"))->inBlock, space == kBlockSpace);
        EXPECT_EQ(after.size(), texts.size());
        auto counts = entitiesBySpace(drawing);
        EXPECT_EQ(entitiesBySpace(reread), counts) << "an entity moved to another space";
    }
}

// Drawings of other CAD programs: the layouts they give, whether their entities lie in ENTITIES or in blocks.
TEST(DxfLayouts, CorpusDrawingsGiveTheirLayoutsInTabOrder) {
    if (!fs::is_directory(kCorpus))
        GTEST_SKIP() << "the drawing corpus is not beside the project (" << kCorpus << ")";
    using Tabs = std::vector<UString>;
    const struct {
        const char* file;
        Tabs tabs;
    } cases[] = {
        {"ezdxf_acad_table_simple.dxf", {u"Layout1", u"Layout2"}},
        {"libredwg_example_2018.dxf", {u"Layout1", u"Layout2"}},
        {"qcad_dl3dl_DIN7200.dxf", {u"Layout1", u"Layout2"}},
        {"libredwg_example_r12.dxf", {u"Layout1"}},
        {"jwcad_q034rt_mixed_text.dxf", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Drawing drawing = readDxfFile((kCorpus / c.file).string());
        Tabs names;
        for (const Layout& layout : drawing.layouts)
            names.push_back(layout.name);
        EXPECT_EQ(names, c.tabs);
    }
}

} // namespace
} // namespace qv::standin
