// Files the reader refuses, each with the file's name, the line where it can tell, and a reason; and damage it
// reads through without trusting what the file claims.
#include "standin/dxf/dxf_error.h"
#include "standin/dxf/dxf_reader.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

using namespace testing;

// Builds small DXF files as strings and hands them to readDxf, which must either throw a DxfError
// or return a Drawing with the expected contents. The shared constants are a header, an opened
// ENTITIES section, and its end with EOF; the tests put their own tags between the last two. The
// expected line numbers rest on the length of these constants, since a tag takes two lines, its
// group code and its value. Where a refusal is expected, the test catches the DxfError and
// compares its line, reason or whole message.
const std::string kHeader = dxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"}});
const std::string kEntities = dxfText({{0, "SECTION"}, {2, "ENTITIES"}});
const std::string kEnd = dxfText({{0, "ENDSEC"}, {0, "EOF"}});

std::string withLine(const std::string& coordinate) {
    return kHeader + kEntities + dxfText({{0, "LINE"}, {8, "0"}, {10, coordinate}, {20, "0"}, {11, "1"}, {21, "1"}}) +
           kEnd;
}

TEST(DxfRefusal, EachFaultIsNamedWithFileAndLine) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t line; // 0: the whole file
        const char* reason;
    };
    const Case cases[] = {
        {"empty file", "", 0, "empty"},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1A\0", 22) + "rest", 0, "binary DXF"},
        {"DWG", std::string("AC1032\0\0\0\0\x01", 11), 0, "DWG"},
        {"other binary", std::string("\x89PNG\r\n\x1A\n\0\0", 10), 0, "binary file"},
        {"UTF-16 with its byte order mark", std::string("\xFF\xFE\x30\0\n\0", 6), 0, "UTF-16"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0\x30\0\n", 6), 0, "UTF-16"},
        {"lines ended by CR alone", "  0\rSECTION\r  2\rENTITIES\r  0\rENDSEC\r  0\rEOF\r", 0, "carriage return alone"},
        {"text that is no DXF", "Hello, world\nsecond line\n", 0, "not a DXF file"},
        {"DXF tags without a SECTION", dxfText({{0, "LINE"}, {8, "0"}}), 0, "does not begin with a SECTION"},
        {"group code that is no number", kHeader + kEntities + "  0\nLINE\nabc\n0\n" + kEnd, 17, "not a number"},
        {"group code out of range", kHeader + kEntities + "  0\nLINE\n5000\n0\n" + kEnd, 17, "out of range"},
        {"group code of twenty digits", kHeader + kEntities + "  0\nLINE\n99999999999999999999\n0\n" + kEnd, 17,
         "group code 99999999999999999999 is out of range (group codes go from 0 to 1071)"},
        {"coordinate that is no number", withLine("1.5.2"), 20, "\"1.5.2\" is not a number (group 10 of LINE)"},
        {"coordinate that is empty", withLine(""), 20, "is not a number"},
        {"coordinate that is infinite", withLine("inf"), 20, "\"inf\" is not a number"},
        {"coordinate that is NaN", withLine("nan"), 20, "\"nan\" is not a number"},
        {"integer beyond every integer", kHeader + kEntities + dxfText({{0, "TEXT"}, {72, "5e+119"}}) + kEnd, 18,
         "\"5e+119\" is out of range (group 72 of TEXT)"},
        {"file cut after a group code", kHeader + kEntities + "  0\nLINE\n  8\n", 17, "truncated"},
        {"file cut inside the entities", kHeader + kEntities + dxfText({{0, "LINE"}, {8, "0"}}), 19,
         "ends inside the ENTITIES section"},
        {"section inside a section", kHeader + kEntities + dxfText({{0, "SECTION"}, {2, "BLOCKS"}}) + kEnd, 16,
         "ENDSEC is missing"},
        {"tag before the first entity", kHeader + kEntities + dxfText({{8, "0"}}) + kEnd, 15, "outside any entity"},
        {"section without its name", dxfText({{0, "SECTION"}, {9, "$ACADVER"}}) + kEnd, 3, "without its name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readDxf(c.bytes, "table.dxf");
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would return from
            // the test.
            ADD_FAILURE() << "read without complaint";
        } catch (const DxfError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
            const std::string place = c.line ? "table.dxf:" + std::to_string(c.line) + ": " : "table.dxf: ";
            EXPECT_EQ(std::string(e.what()).rfind(place, 0), 0u) << e.what();
        }
    }
}

// An edit that shortens the header moves a text's NUL byte to the file's first bytes; the drawing stays readable.
TEST(DxfRefusal, ANulByteInATextIsReadAsTheTextItIs) {
    const std::string bytes = drawingText(
        "AC1009", "ANSI_1252", {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, std::string("a\0b", 3)}});
    // Checks the premise of the test, that the NUL lies among the first 4096 bytes. Had it been
    // lost on the way, find would give npos and this would fail too.
    ASSERT_LT(bytes.find('\0'), 4096u);
    const Drawing drawing = readDxf(bytes, "nul.dxf");
    EXPECT_EQ(firstText(drawing).value, UString(u"a\0b", 3));
}

TEST(DxfRefusal, MissingFileIsNamed) {
    try {
        readDxfFile("/nonexistent/drawing.dxf");
        FAIL();
    } catch (const DxfError& e) {
        // The whole message is compared, with no line number after the path. Its last part has the
        // wording Linux gives for a missing file.
        EXPECT_STREQ(e.what(), "/nonexistent/drawing.dxf: the file cannot be opened: No such file or directory");
    }
}

TEST(DxfRefusal, CountsAreCheckedButNotTrusted) {
    const auto polyline = [](const std::string& count) {
        return kHeader + kEntities +
               dxfText({{0, "LWPOLYLINE"},
                        {90, count},
                        {70, "1"},
                        {10, "1"},
                        {20, "2"},
                        {42, "0.5"},
                        {10, "3"},
                        {20, "4"}}) +
               kEnd;
    };
    // A count more than the file could hold is damage, found before anything is reserved for it.
    for (const char* huge : {"9223372036854775807", "1000", "-1"}) {
        SCOPED_TRACE(huge);
        try {
            readDxf(polyline(huge), "counts.dxf");
            ADD_FAILURE() << "read without complaint";
        } catch (const DxfError& e) {
            EXPECT_EQ(e.line(), 18u) << e.what();
            EXPECT_NE(e.reason().find("vertex count"), std::string::npos) << e.what();
        }
    }
    // A plausible count that disagrees with the vertices: the vertices are what the polyline has.
    const Drawing drawing = readDxf(polyline("3"), "counts.dxf");
    const auto& shape = std::get<PolylineShape>(drawing.shape(*firstOfType(drawing, u"LWPOLYLINE")));
    EXPECT_EQ(shape.coordinates, (std::vector<double>{1, 2, 3, 4}));
    // The second vertex has no group 42, so its bulge is 0.
    EXPECT_EQ(shape.bulges, (std::vector<double>{0.5, 0}));
    EXPECT_TRUE(shape.closed);
}

TEST(DxfRefusal, WritersQuirksAreRead) {
    // Blank-padded numbers, CR LF line ends, a missing EOF, stray tags between sections, a BOM.
    const std::string bytes = "\xEF\xBB\xBF" + dxfText({{0, "SECTION"},
                                                        {2, "ENTITIES"},
                                                        {0, "LINE"},
                                                        {8, "0"},
                                                        {10, " 1.5 "},
                                                        {20, "+2"},
                                                        {11, "3"},
                                                        {21, "4 "},
                                                        {0, "ENDSEC"},
                                                        {9, "$EXTMIN"},
                                                        {10, "0"},
                                                        {0, "SECTION"},
                                                        {2, "ENTITIES"},
                                                        {0, "TEXT"},
                                                        {1, "x"},
                                                        {0, "ENDSEC"}},
                                                       "\r\n");
    const Drawing drawing = readDxf(bytes, "quirks.dxf");
    // The LINE comes from the first ENTITIES section and the TEXT from the second, so both must
    // have been read and the stray tags between them passed over.
    const auto& line = drawing.line(*firstOfType(drawing, u"LINE"));
    EXPECT_EQ(line.start, (Point{1.5, 2, 0}));
    EXPECT_EQ(line.end, (Point{3, 4, 0}));
    EXPECT_EQ(firstText(drawing).value, u"x");
    EXPECT_EQ(drawing.source.lineEnd, "\r\n");
}

} // namespace
} // namespace qv::standin
