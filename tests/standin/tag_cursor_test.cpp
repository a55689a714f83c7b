// The tag cursor finds lines a block at a time and parses common numbers by a short path: both must give exactly
// what a line-by-line reading and the general number parse give.
#include "standin/dxf/dxf_error.h"
#include "standin/dxf/tag_cursor.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace qv::standin {
namespace {

// Feeds TagCursor and parseDouble with text built so that every expected result is known
// beforehand. The cursor hands out one tag, a code line and a value line, with each call of next
// until the text ends, and throws DxfError on a faulty code line. The number tests take
// std::from_chars as the reference and compare to the last bit, sign included.
TEST(TagCursor, LinesOfEveryLengthAcrossBlockEdgesComeOutWhole) {
    for (const std::string lineEnd : {"\n", "\r\n"}) {
        std::string text;
        std::vector<std::string> values;
        // The code equals the value's length, so tag n must have code n and n equal letters.
        // Growing lengths shift the line ends step by step against any block edges.
        for (std::size_t length = 0; length < 200; ++length) {
            values.push_back(std::string(length, static_cast<char>('a' + length % 26)));
            text += std::to_string(length % 1000) + lineEnd + values.back() + lineEnd;
        }
        text.resize(text.size() - lineEnd.size()); // the last value line without its line end
        const std::string file = "lines.dxf";
        TagCursor cursor(text, file);
        Tag tag;
        std::size_t count = 0;
        while (cursor.next(tag)) {
            // Stops before values[count] would be read past its end if the cursor gave too many
            // tags.
            ASSERT_LT(count, values.size());
            EXPECT_EQ(tag.code, static_cast<int>(count));
            EXPECT_EQ(tag.value, values[count]);
            EXPECT_EQ(tag.line, 2 * count + 1);
            EXPECT_EQ(text.substr(tag.valueBegin, tag.value.size()), values[count]);
            ++count;
        }
        EXPECT_EQ(count, values.size());
    }
}

TEST(TagCursor, BlankLinesAfterTheLastTagEndTheTextAndBlankCodesBeforeATagAreFaults) {
    const std::string file = "blank.dxf";
    const std::string trailing = "  0\nEOF\n\n  \r\n\t\n";
    TagCursor cursor(trailing, file);
    Tag tag;
    EXPECT_TRUE(cursor.next(tag));
    EXPECT_FALSE(cursor.next(tag));

    // The blank line stands where a code is due and more content follows it, so it cannot pass as
    // the end of the text.
    const std::string inside = "  0\nLINE\n\n  8\n0\n";
    TagCursor faulty(inside, file);
    EXPECT_TRUE(faulty.next(tag));
    EXPECT_THROW(faulty.next(tag), DxfError);
}

TEST(TagCursor, NumbersParseToTheCorrectlyRoundedValue) {
    // 9007199254740993 is 2^53 + 1, which no double can hold; it must round to 9007199254740992 as
    // the reference does.
    for (const char* text :
         {"0", "-0", "0.1", "0.3", "2.675", "-12.5", "100", "123456789012345", "0.000000000000001", "1234567890.12345",
          "9007199254740993", "1234567890123456789", "1e-7", "6.02E23", ".5", "5.", "17.320508075688775"}) {
        SCOPED_TRACE(text);
        const std::string_view view(text);
        double expected = 0;
        std::from_chars(view.data(), view.data() + view.size(), expected);
        // Starts at 1, a value none of the texts has, so a result left unwritten is noticed.
        double parsed = 1;
        ASSERT_TRUE(parseDouble(view, parsed));
        EXPECT_EQ(parsed, expected);
        // -0 and 0 compare equal, so only the sign bit tells them apart.
        EXPECT_EQ(std::signbit(parsed), std::signbit(expected));
    }
    double ignored = 0;
    for (const char* text : {"", "-", ".", "1.2.3", "12a", "--1", "1 2"})
        EXPECT_FALSE(parseDouble(text, ignored)) << text;
}

} // namespace
} // namespace qv::standin
