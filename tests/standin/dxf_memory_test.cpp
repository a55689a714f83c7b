// What reading a drawing costs in memory: room for what the file holds and no more, a plain failure where there is
// no room at all, and a drawing that keeps reading its own bytes after its file was written over.
#include "standin/automation/entity_object.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin/dxf_text.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>

namespace qv::standin {
namespace {

using namespace testing;

constexpr long long kMegabyte = 1LL << 20;

// A drawing of one text, "Bolt M10", written to path; returns its bytes.
std::string writeOneTextDrawing(const std::string& path) {
    const std::string bytes =
        drawingText("AC1015", "ANSI_1252",
                    {{0, "TEXT"}, {5, "2A"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2.5"}, {1, "Bolt M10"}}, "2B");
    std::ofstream(path, std::ios::binary) << bytes;
    return bytes;
}

struct DxfMemory : ::testing::Test {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qv_dxf_memory_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }
};

// lines ruling lines and one text, then a section of something else: a comment of `filler` NUL bytes, which the
// file system keeps as a hole, so that the file is large without taking room on the disk.
void writeDrawingWithFiller(const std::string& path, int lines, long long filler) {
    Tags entities;
    for (int i = 0; i < lines; ++i)
        entities.insert(entities.end(), {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, std::to_string(i)}, {11, "10"}});
    entities.insert(entities.end(), {{0, "TEXT"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2.5"}, {1, "Bolt"}});
    std::string text = drawingText("AC1009", "", entities);
    text.resize(text.size() - dxfText({{0, "EOF"}}).size());
    text += dxfText({{0, "SECTION"}, {2, "OBJECTS"}}) + "999\n";
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.seekp(filler, std::ios::cur);
    out << "\n" << dxfText({{0, "ENDSEC"}, {0, "EOF"}});
}

// Runs read in a child whose address space may grow by at most room beyond what it holds now; the child's exit
// status says how the read went.
enum class Outcome { Read, NoMemory, Other };

template <typename Read>
Outcome underAddressLimit(long long room, const Read& read) {
    const pid_t child = ::fork();
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const auto limit = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + room);
        const rlimit rlimits{limit, limit};
        ::setrlimit(RLIMIT_AS, &rlimits);
        try {
            ::_exit(read() ? 0 : 3);
        } catch (const std::bad_alloc&) {
            ::_exit(1);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return Outcome::Other;
    return WEXITSTATUS(status) == 0 ? Outcome::Read : WEXITSTATUS(status) == 1 ? Outcome::NoMemory : Outcome::Other;
}

// The reader takes room for the entities the file turns out to hold, not for as many as its size could: a small
// drawing in a large file reads within little more than the file, and a file larger than the room there is is
// refused as a lack of memory.
TEST_F(DxfMemory, RoomForWhatTheFileHoldsAndAPlainFailureWithoutRoom) {
    struct Case {
        const char* name;
        int lines;
        long long filler;
        long long room; // beyond the file
        Outcome expected;
    } cases[] = {
        {"a few entities before a large section", 3, 192 * kMegabyte, 96 * kMegabyte, Outcome::Read},
        {"more entities than the first room", 5000, 192 * kMegabyte, 96 * kMegabyte, Outcome::Read},
        {"a file larger than the room", 3, 192 * kMegabyte, -96 * kMegabyte, Outcome::NoMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("filler.dxf");
        writeDrawingWithFiller(file, c.lines, c.filler);
        const long long size = static_cast<long long>(std::filesystem::file_size(file));
        const Outcome outcome = underAddressLimit(size + c.room, [&] {
            const Drawing drawing = readDxfFile(file);
            return drawing.entities().size() == static_cast<std::size_t>(c.lines) + 1 &&
                   firstText(drawing).value == u"Bolt";
        });
        EXPECT_EQ(outcome, c.expected);
    }
}

// A drawing reads its texts and writes its unchanged parts from the bytes of its file as they were when it was
// read: writing the file over, as saving an edit does, must not change them under it.
TEST_F(DxfMemory, DrawingKeepsItsBytesAfterItsFileIsWrittenOver) {
    const std::string file = path("table.dxf");
    const std::string original = writeOneTextDrawing(file);

    const Drawing first = readDxfFile(file);
    Drawing second = readDxfFile(file);
    EntityObject(second, first.entities().front().id).setTextString(u"Nut M10 and a much longer text than before");
    writeDxfFile(second, file);
    std::filesystem::resize_file(file, 10); // whatever else happens to the new file
    EXPECT_EQ(firstText(first).value, u"Bolt M10");
    EXPECT_EQ(writeDxf(first), original);
}

// The host program keeps a drawing open while the user works on it; an editor that saves over the same file in
// place must not take the unsaved work with it.
TEST_F(DxfMemory, ADrawingKeptOpenOutlivesItsFileRewrittenInPlace) {
    const std::string file = path("kept.dxf");
    const std::string original = writeOneTextDrawing(file);

    const Drawing kept = readDxfFileCopy(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "0\nEOF\n"; // rewritten in place, not replaced
    EXPECT_EQ(firstText(kept).value, u"Bolt M10");
    EXPECT_EQ(writeDxf(kept), original);
}

// A drawing read from a mapped file lets the pages of the entities it has read go while it reads on. Their bytes
// must come back as they were, read in place or copied: every text's value and every byte written.
TEST_F(DxfMemory, BytesLetGoWhileReadingComeBackAsTheyWere) {
    const std::string file = path("large.dxf");
    Tags entities;
    constexpr int kTexts = 60000; // some 12 MB, more than the reader reads before it lets bytes go
    for (int i = 0; i < kTexts; ++i)
        entities.insert(entities.end(), {{0, "TEXT"},
                                         {5, std::to_string(0x100 + i)},
                                         {8, "0"},
                                         {10, std::to_string(i)},
                                         {20, "1"},
                                         {40, "2.5"},
                                         {1, "text number " + std::to_string(i) + std::string(150, '.')}});
    const std::string original = drawingText("AC1015", "ANSI_1252", entities, "FFFFF");
    std::ofstream(file, std::ios::binary) << original;
    ASSERT_GT(original.size(), 10 * kMegabyte);

    for (const bool mapped : {true, false}) {
        const Drawing drawing = mapped ? readDxfFile(file) : readDxfFileCopy(file);
        ASSERT_EQ(drawing.entities().size(), static_cast<std::size_t>(kTexts));
        for (const int i : {0, kTexts / 2, kTexts - 1})
            EXPECT_EQ(toUtf8(drawing.text(drawing.entities()[static_cast<std::size_t>(i)]).value),
                      "text number " + std::to_string(i) + std::string(150, '.'))
                << (mapped ? "mapped" : "copied");
        EXPECT_TRUE(writeDxf(drawing) == original) << (mapped ? "mapped" : "copied");
    }
}

} // namespace
} // namespace qv::standin
