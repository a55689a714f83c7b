// A text record's rarely used content, kept out of line: it reads as the string it was given, copies are their own,
// and a record moved away from can be filled again.
#include "table/drawing_records.h"

#include <gtest/gtest.h>

#include <utility>

namespace qv {
namespace {

TEST(OutOfLineText, ReadsAsGivenAndCopiesAreTheirOwn) {
    TVntText paragraph;
    EXPECT_EQ(paragraph.content.str(), u"");
    paragraph.content = UString(u"\\C1;red");
    TVntText copy = paragraph;
    copy.content = UString(u"\\C3;green");
    EXPECT_EQ(paragraph.content.str(), u"\\C1;red") << "a copy's edit leaves the original";
    EXPECT_EQ(copy.content.str(), u"\\C3;green");
    copy = paragraph;
    EXPECT_EQ(copy.content.str(), u"\\C1;red");
    paragraph.content = UString();
    EXPECT_TRUE(paragraph.content.empty());
    EXPECT_EQ(copy.content.str(), u"\\C1;red");
}

TEST(OutOfLineText, AMovedFromRecordReadsEmptyAndTakesANewContent) {
    std::vector<TVntText> texts(1);
    texts[0].content = UString(u"{\\Lfirst}");
    TVntText moved = std::move(texts[0]);
    EXPECT_EQ(moved.content.str(), u"{\\Lfirst}");
    EXPECT_TRUE(texts[0].content.empty());
    texts[0].content = UString(u"second");
    EXPECT_EQ(texts[0].content.str(), u"second");
    texts.push_back(moved);
    texts.reserve(texts.capacity() + 1); // the records move to a new block
    EXPECT_EQ(texts[0].content.str(), u"second");
    EXPECT_EQ(texts[1].content.str(), u"{\\Lfirst}");
}

} // namespace
} // namespace qv
