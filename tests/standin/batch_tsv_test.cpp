// Edited TSV files as spreadsheets save them: their encodings, byte order marks and quoting.
#include "standin/batch/tsv.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/dxf/text_codec.h"
#include "tests/standin/batch_fixture.h"
#include "tests/standin/dxf_text.h"

namespace qv::standin {
namespace {

using namespace testing;

// The TSV comes by value, so the caller's table is unchanged. The name must occur in it: otherwise
// find gives npos and replace throws.
std::string withRenamedWasher(std::string tsv) {
    tsv.replace(tsv.find("平ワッシャー"), std::string("平ワッシャー").size(), "平座金");
    return tsv;
}

// Field by field, so that the TABs and line ends stay plain bytes.
std::string shiftJis(const std::string& tsv) {
    const TextCodec codec("windows-31j");
    std::string out, piece;
    // Splitting at single bytes is fine in UTF-8, where the bytes of a longer character never
    // equal a TAB or a line feed.
    for (char c : tsv) {
        if (c != '\t' && c != '\n') {
            piece += c;
            continue;
        }
        // A piece goes out when the TAB or line end after it is met, so the input has to end in a
        // line end, as formatted tables do.
        out += codec.encode(fromUtf8(piece)) + c;
        piece.clear();
    }
    return out;
}

// The mark comes first and tells the byte order. 平 is U+5E73, so it is written as 73 5E in
// little-endian order and as 5E 73 in big-endian order.
std::string utf16(const std::string& tsv, bool littleEndian) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : fromUtf8(tsv)) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        out += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

TEST_F(Batch, EditedTsvIsReadInTheEncodingsSpreadsheetsSave) {
    // Each case holds the same edited table in other bytes, so the reports and the written
    // drawings must all agree. With the general name UTF-16, the byte order still comes from the
    // mark.
    const std::string edited = withRenamedWasher(kPartsTsv);
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
    } cases[] = {
        {"UTF-8", edited, {}},
        {"UTF-8 with its byte order mark", "\xEF\xBB\xBF" + edited, {}},
        {"UTF-16LE with its byte order mark", utf16(edited, true), {}},
        {"UTF-16BE with its byte order mark", utf16(edited, false), {}},
        {"Shift-JIS", shiftJis(edited), {}},
        {"Shift-JIS named", shiftJis(edited), {"--tsv-encoding", "Shift_JIS"}},
        {"UTF-16 named", utf16(edited, false), {"--tsv-encoding", "UTF-16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = path("out.dxf");
        std::vector<std::string> options = kPartsWindow;
        options.insert(options.end(), c.options.begin(), c.options.end());
        const BatchResult apply = batch({"apply", kSample, file("edited.tsv", c.bytes), "-o", out}, options);
        EXPECT_EQ(apply.code, 0) << apply.err;
        // One changed cell and no more: a mark left in the first cell, or a character decoded
        // differently, would show up as a further change.
        EXPECT_EQ(apply.out,
                  "[更新] 編集 = 1, 追加 = 0, 削除 = 0\nchanged Row= 4, Col= 2: \"平ワッシャー\" → \"平座金\"\n");
        // Extraction prints UTF-8 whatever encoding the edited table came in, so the result is
        // compared with the table before it was encoded.
        EXPECT_EQ(batch({"extract", out}, kPartsWindow).out, edited);
    }
}

TEST_F(Batch, TsvThatIsNotTextInItsEncodingIsRefusedWithWhereItBreaks) {
    // This is an offset in bytes from the start of the file, counted from 0, as the messages count
    // it. Lines count from 1.
    const std::size_t washer = kPartsTsv.find("平ワッシャー");
    // 平 is kept and the bad bytes follow it. It takes three bytes in UTF-8, so the text breaks at
    // washer + 3; with "caf" before the bad byte, it breaks three bytes later, at washer + 6.
    const auto replaced = [&](const std::string& bytes) {
        std::string tsv = kPartsTsv;
        tsv.replace(washer, std::string("平ワッシャー").size(), "平" + bytes);
        return tsv;
    };
    const std::string at = ": line 4, byte offset " + std::to_string(washer + 3) + ": ";
    std::string unmappedShiftJis = shiftJis(kPartsTsv);
    // The Shift-JIS copy is shorter than the UTF-8 one, so its offset has to be found anew: 平 is
    // 0x95 0xBD there, and the two bytes go in right after it.
    const std::size_t unmapped = unmappedShiftJis.find("\x95\xBD") + 2; // after 平
    unmappedShiftJis.insert(unmapped, "\x85\x40");
    // In the case without a mark, "1" becomes 31 00, so the first NUL is at offset 1. In the one
    // cut short, washer + 4 keeps 平 and a lone 0xE3, the first byte of ワ. A named encoding is not
    // second-guessed: Shift-JIS bytes called UTF-8 fail at their first byte.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {"overlong NUL", replaced("\xC0\x80"), {}, at + "0xC0 is neither UTF-8 nor Shift-JIS text"},
        {"overlong three bytes", replaced("\xE0\x80\x80"), {}, at + "0xE0 is neither UTF-8 nor Shift-JIS"},
        {"a surrogate", replaced("\xED\xA0\x80"), {}, at + "0xED is neither UTF-8 nor Shift-JIS"},
        {"Windows-1252",
         replaced("caf\xE9"),
         {},
         ": line 4, byte offset " + std::to_string(washer + 6) + ": 0xE9 is neither UTF-8 nor Shift-JIS"},
        {"UTF-16 without its byte order mark",
         utf16("1\t2\n", true).substr(2),
         {},
         ": line 1, byte offset 1: 0x00 looks like UTF-16 without its byte order mark"},
        {"a NUL without a byte order mark",
         replaced(std::string(1, '\0')),
         {},
         at + "0x00 looks like UTF-16 without its byte order mark"},
        {"UTF-8 cut short", kPartsTsv.substr(0, washer + 4), {}, at + "0xE3 is neither"},
        {"Shift-JIS without a character",
         unmappedShiftJis,
         {},
         ": line 4, byte offset " + std::to_string(unmapped) + ": 0x85 0x40 is not Shift-JIS text"},
        {"Shift-JIS named UTF-8", shiftJis(kPartsTsv), {"--tsv-encoding", "UTF-8"}, ": line 1, byte offset 0: 0x94"},
        {"UTF-16 named without its mark",
         utf16(kPartsTsv, true).substr(2),
         {"--tsv-encoding", "utf-16"},
         ": UTF-16 text without a byte order mark"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = path("out.dxf");
        const std::string tsv = file("edited.tsv", c.bytes);
        std::vector<std::string> options = kPartsWindow;
        options.insert(options.end(), c.options.begin(), c.options.end());
        const BatchResult apply = batch({"apply", kSample, tsv, "-o", out}, options);
        EXPECT_EQ(apply.code, 1);
        // Just the start of the stream is compared, so a case may give the first part of its
        // message.
        EXPECT_EQ(apply.err.rfind("error: " + tsv + c.message, 0), 0u) << apply.err;
        EXPECT_EQ(apply.out, "");
        // The table is decoded before the drawing is written, so a refused one leaves no output
        // file.
        EXPECT_FALSE(fs::exists(out));
    }
}

// Two rows of one column ruled by lines; the texts' handles and values are the test's.
std::string oneColumnDrawing(const std::string& firstHandle, const std::string& firstText,
                             const std::string& secondText) {
    const auto line = [](const std::string& handle, const char* x1, const char* y1, const char* x2, const char* y2) {
        return Tags{{0, "LINE"}, {5, handle}, {8, "0"}, {10, x1}, {20, y1}, {11, x2}, {21, y2}};
    };
    const auto text = [](const std::string& handle, const char* y, const std::string& value) {
        return Tags{{0, "TEXT"}, {5, handle}, {8, "0"}, {10, "2"}, {20, y}, {40, "3"}, {1, value}};
    };
    // Three horizontal lines at y = 0, 10 and 20 and two vertical ones at x = 0 and 20 make two
    // cells. The first text, at y = 12, lies in the upper cell and the second, at y = 2, in the
    // lower.
    Tags tags;
    for (const Tags& part :
         {line("A1", "0", "0", "20", "0"), line("A2", "0", "10", "20", "10"), line("A3", "0", "20", "20", "20"),
          line("A4", "0", "0", "0", "20"), line("A5", "20", "0", "20", "20"), text(firstHandle, "12", firstText),
          text("B2", "2", secondText)})
        tags.insert(tags.end(), part.begin(), part.end());
    return drawingText("AC1015", "", tags, "C0");
}

TEST_F(Batch, UnchangedTsvAppliedBackChangesNothing) {
    // These values are easily lost on the way through a TSV. U+FEFF is EF BB BF in UTF-8, the same
    // bytes as the mark that is dropped at the start of a file, and a NUL byte in an edited table
    // is refused above. The literal is split before "1" because the hex escape would otherwise
    // take that digit in.
    const struct {
        const char* name;
        std::string drawing;
    } cases[] = {
        {"a text beginning with U+FEFF", oneColumnDrawing("B1",
                                                          "\xEF\xBB\xBF"
                                                          "1",
                                                          "2")},
        {"texts that all begin with U+FEFF", oneColumnDrawing("B1", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF")},
        {"a text with handle 0", oneColumnDrawing("0", "1", "2")},
        {"a text holding a NUL", oneColumnDrawing("B1", "1", "a^@b")},
        {"texts made of NULs", oneColumnDrawing("B1", "^@^@^@", "^@^@^@^@^@^@^@^@")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string drawing = file("table.dxf", c.drawing), out = path("out.dxf");
        const BatchResult extract = batch({"extract", drawing});
        // Without an extracted table the rest of the case means nothing, so this ends the test
        // instead of going on.
        ASSERT_EQ(extract.code, 0) << extract.err;
        const BatchResult apply = batch({"apply", drawing, file("same.tsv", extract.out), "-o", out});
        EXPECT_EQ(apply.code, 0) << apply.err;
        EXPECT_EQ(apply.out, "[更新] 編集 = 0, 追加 = 0, 削除 = 0\n");
        // The drawing is written even when nothing was edited, and then it must equal the input
        // byte for byte.
        EXPECT_EQ(bytesOf(out), c.drawing);
    }
}

TEST_F(Batch, TsvEncodingIsAnApplyOptionWithAKnownName) {
    // The name is checked with the command line, hence code 2, though a.tsv is not there to be
    // read.
    const BatchResult unknown = batch({"apply", kSample, "a.tsv", "-o", "b.dxf", "--tsv-encoding", "klingon"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("error: unknown TSV encoding \"klingon\""), std::string::npos) << unknown.err;
    const BatchResult extract = batch({"extract", kSample, "--tsv-encoding", "UTF-8"});
    EXPECT_EQ(extract.code, 2);
    EXPECT_NE(extract.err.find("--tsv-encoding belongs to apply"), std::string::npos) << extract.err;
}

TEST(Tsv, FieldsThatWouldBreakTheLayoutAreQuoted) {
    // A TAB, LF or CR anywhere, or a quote at the start, makes a field quoted, and quotes inside
    // it are doubled. A quote further in, as in in"side, is plain text.
    const TsvRows rows{{u"plain", u"tab\there", u"line\nfeed", u"cr\r", u"\"quoted\"", u"in\"side", u""},
                       {u"", u"second"}};
    const std::string text = formatTsv(rows);
    EXPECT_EQ(text, "plain\t\"tab\there\"\t\"line\nfeed\"\t\"cr\r\"\t\"\"\"quoted\"\"\"\tin\"side\t\n\tsecond\n");
    EXPECT_EQ(parseTsv(fromUtf8(text)), rows);
}

TEST(Tsv, ReadsWhatSpreadsheetsWrite) {
    // The mark is dropped and CR LF counts as one line end. The literal is split because "a" is a
    // hex digit and would join the escape before it.
    EXPECT_EQ(parseTsv(decodeTsvText("\xEF\xBB\xBF"
                                     "a\tb\r\n\tc\r\n",
                                     "t.tsv", std::nullopt)),
              (TsvRows{{u"a", u"b"}, {u"", u"c"}}));
    // An empty line is a row with one empty cell and is not skipped, while the last line end does
    // not begin another row.
    EXPECT_EQ(parseTsv(u"a\n\n"), (TsvRows{{u"a"}, {u""}}));
    // An open quote takes in the TAB and the line end and never closes, and text after a closing
    // quote has no meaning. Both throw instead of guessing where the cell ends.
    EXPECT_THROW(parseTsv(u"\"open\tfield\n"), TsvError);
    EXPECT_THROW(parseTsv(u"\"closed\"tail\n"), TsvError);
}

} // namespace
} // namespace qv::standin
