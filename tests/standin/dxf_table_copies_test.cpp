// The other places a table object's cells are kept in a DXF file of R2007 on: the copy among the objects
// (TABLECONTENT) and the anonymous block that draws the table. An edit reaches all of them or none.
#include "host/host_error.h"
#include "standin/automation/entity_object.h"
#include "standin/drawing/block_table.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "standin/dxf/table_block.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qv::standin {
namespace {

using namespace testing;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const TableShape& onlyTable(const Drawing& drawing) {
    const Entity* entity = firstOfType(drawing, u"ACAD_TABLE");
    EXPECT_NE(entity, nullptr);
    return *drawing.table(entity->id);
}

host::Table& tableOf(std::optional<EntityObject>& object, Drawing& drawing) {
    object.emplace(drawing, firstOfType(drawing, u"ACAD_TABLE")->id);
    return *object->queryTable();
}

// The text the block draws in each cell, row by row ("" where it draws none).
std::vector<UString> blockTexts(const Drawing& drawing) {
    const TableShape& table = onlyTable(drawing);
    std::vector<UString> texts;
    for (EntityId id : table.block.cellTexts) {
        const Entity* text = id ? drawing.blocks->entities.find(id) : nullptr;
        texts.push_back(text ? drawing.blocks->entities.mtext(*text).content : UString());
    }
    return texts;
}

struct Sample {
    const char* what;
    std::filesystem::path path;
};

std::vector<Sample> samples() {
    return {{"sample", QV_NATIVE_TABLE},
            {"corpus", std::filesystem::path(QV_CORPUS_DIR) / "ezdxf_acad_table_simple.dxf"}};
}

// Changed, emptied and (where the drawing has an empty cell) filled: after the write, a reading of the file finds
// the copy and the block tied to the table again, which they are only when they hold the table's new texts.
TEST(DxfTableCopies, AnEditReachesTheCopyAmongTheObjectsAndTheBlock) {
    struct Edit {
        int row, col;
        const char16_t* text;
    };
    struct Case {
        const char* what;
        std::filesystem::path path;
        std::vector<Edit> edits;
        std::size_t blockTextsAdded;
    };
    const Case cases[] = {
        {"sample: changed, emptied, filled",
         QV_NATIVE_TABLE,
         {{2, 0, u"六角ボルト M10"}, {2, 2, u""}, {3, 2, u"８"}},
         1},
        {"sample: a merged header through a covered cell", QV_NATIVE_TABLE, {{0, 2, u"部品表 A"}}, 0},
        {"corpus: changed and emptied",
         std::filesystem::path(QV_CORPUS_DIR) / "ezdxf_acad_table_simple.dxf",
         {{2, 1, u"五"}, {1, 0, u""}},
         0},
        // A writer that closes some data maps twice: the stray ends close nothing.
        {"corpus R2007 of another writer",
         std::filesystem::path(QV_CORPUS_DIR) / "libredwg_example_2007.dxf",
         {{2, 0, u"yy"}, {0, 0, u""}},
         0},
        {"corpus R2018 of another writer",
         std::filesystem::path(QV_CORPUS_DIR) / "libredwg_example_2018.dxf",
         {{2, 0, u"yy"}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!std::filesystem::exists(c.path))
            GTEST_SKIP() << c.path << " is not there";
        const std::string original = readFile(c.path);
        Drawing drawing = readDxf(original, c.path.string());
        ASSERT_EQ(onlyTable(drawing).copy.state, CopyState::Matched) << toUtf8(onlyTable(drawing).copy.problem);
        ASSERT_EQ(onlyTable(drawing).block.state, BlockState::Matched) << toUtf8(onlyTable(drawing).block.problem);
        std::optional<EntityObject> object;
        host::Table& table = tableOf(object, drawing);
        for (const Edit& edit : c.edits)
            table.SetText(edit.row, edit.col, edit.text);
        const std::vector<UString> expected = table.readTable().texts;
        const std::string written = writeDxf(drawing);

        Drawing again = readDxf(written, "again.dxf");
        const TableShape& shape = onlyTable(again);
        EXPECT_EQ(shape.copy.state, CopyState::Matched) << toUtf8(shape.copy.problem);
        std::optional<EntityObject> againObject;
        EXPECT_EQ(tableOf(againObject, again).readTable().texts, expected);
        ASSERT_EQ(shape.block.state, BlockState::Matched) << toUtf8(shape.block.problem);
        EXPECT_EQ(blockTexts(again), expected);
        EXPECT_EQ(again.blocks->entities.entities().size(),
                  drawing.blocks->entities.entities().size() + c.blockTextsAdded);
        EXPECT_GE(again.nextHandle(), drawing.nextHandle() + c.blockTextsAdded);

        // Undo takes every copy back: the drawing writes as it was read.
        while (drawing.undo()) {
        }
        EXPECT_EQ(writeDxf(drawing), original);
    }
}

TEST(DxfTableCopies, AnUntouchedDrawingWritesByteForByte) {
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.what);
        if (!std::filesystem::exists(sample.path))
            GTEST_SKIP() << sample.path << " is not there";
        const std::string original = readFile(sample.path);
        EXPECT_EQ(writeDxf(readDxf(original, sample.path.string())), original);
    }
}

// Only the cell's groups change, in each of the three places.
TEST(DxfTableCopies, AnEditChangesOnlyThatCellsGroupsInEachPlace) {
    const std::string original = readFile(QV_NATIVE_TABLE);
    Drawing drawing = readDxf(original, "native_table.dxf");
    std::optional<EntityObject> object;
    tableOf(object, drawing).SetText(1, 1, u"材料");
    std::string expected = original;
    std::size_t replaced = 0;
    for (std::size_t at = expected.find("\n材質\n"); at != std::string::npos;
         at = expected.find("\n材質\n", at + 1), ++replaced)
        expected.replace(at, 8, "\n材料\n");
    EXPECT_EQ(replaced, 5u) << "text and display string twice, and the block's text";
    EXPECT_EQ(writeDxf(drawing), expected);
}

// A copy that cannot be tied to the table's cells: the table takes no edit, and says why.
TEST(DxfTableCopies, ATableWhoseCopyDoesNotMatchTakesNoEdit) {
    struct Case {
        const char* what;
        std::string from, to;
        const char16_t* problem;
    };
    const std::string original = readFile(QV_NATIVE_TABLE);
    const std::size_t objects = original.find("TABLECONTENT\n  5\n");
    ASSERT_NE(objects, std::string::npos);
    const Case cases[] = {
        {"another text in the copy", "\n品名\n", "\n名前\n", u"other texts"},
        {"a copy no table leads to", "{ACAD_XDICTIONARY\n360\n", "{ACAD_REACTORS\n330\n", u"cannot be tied"},
        {"a row fewer in the copy", " 91\n4\n301\nROW\n", " 91\n3\n301\nROW\n", u"other rows or columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = original;
        const std::size_t at = text.find(c.from, c.from == "\n品名\n" ? objects : 0);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        Drawing drawing = readDxf(text, "native_table.dxf");
        std::optional<EntityObject> object;
        host::Table& table = tableOf(object, drawing);
        try {
            table.SetText(2, 1, u"S45C");
            ADD_FAILURE() << "the edit was taken";
        } catch (const host::HostError& e) {
            EXPECT_NE(e.message().find(c.problem), UString::npos) << toUtf8(e.message());
        }
        EXPECT_EQ(table.GetText(2, 1), u"SS400");
        EXPECT_EQ(writeDxf(drawing), text);
    }
}

// A block whose texts do not lie one in each cell is left as drawn, and the write says so.
TEST(DxfTableCopies, ABlockThatCannotBeTiedIsLeftAsDrawnAndSaidSo) {
    std::string text = readFile(QV_NATIVE_TABLE);
    // The caption "品名" moved into the cell of "材質": two texts in one cell.
    const std::size_t caption = text.find("\n品名\n", text.find("*T1\n 70\n"));
    ASSERT_NE(caption, std::string::npos);
    const std::size_t x = text.rfind(" 10\n", caption);
    const std::size_t end = text.find('\n', x + 4);
    text.replace(x + 4, end - x - 4, "55.0");
    Drawing drawing = readDxf(text, "native_table.dxf");
    EXPECT_EQ(onlyTable(drawing).block.state, BlockState::Unmatched);
    EXPECT_TRUE(tableWriteNotes(drawing).empty()) << "nothing to say before an edit";
    std::optional<EntityObject> object;
    tableOf(object, drawing).SetText(2, 0, u"六角ボルト M10");
    const std::string written = writeDxf(drawing);
    Drawing again = readDxf(written, "again.dxf");
    EXPECT_EQ(onlyTable(again).copy.state, CopyState::Matched);
    EXPECT_EQ(written.find("\n六角ボルト M8\n", written.find("*T1\n 70\n")) <
                  written.find("ENDSEC", written.find("*T1\n 70\n")),
              true)
        << "the block still draws the old text";
    const std::vector<UString> notes = tableWriteNotes(drawing);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(u"*T1"), UString::npos);
}

} // namespace
} // namespace qv::standin
