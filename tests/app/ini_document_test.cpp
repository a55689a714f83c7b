/*
 * Checks how ini text is parsed, looked up, edited and stored. Reads and writes work on the
 * document in memory, text gives the whole file back, and flush hands it to the callback given at
 * construction. Tests that do not store anything use a helper whose callback ignores the text. The
 * exact strings expected here fix the file format, line ends included.
 */
#include "app/ini_document.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

IniDocument document(std::string_view text) {
    return IniDocument(text, [](const std::string&) {});
}

struct ReadCase {
    const char* file;
    const char16_t* section;
    const char16_t* key;
    // nullopt stands for a key that was not found, an empty string for one found with no value.
    std::optional<UString> expected;
};

// Names match without regard to case, and blanks around names and values are dropped. A matching
// pair of quotes is removed with the blanks inside kept, while a lone quote stays. The value
// starts after the first equals sign, and of two lines with the same key the first wins.
TEST(IniDocument, ReadsTheWayWindowsProfilesRead) {
    const ReadCase cases[] = {
        {"[AcadVNT]\nLeft=12\n", u"AcadVNT", u"Left", u"12"},
        {"[AcadVNT]\r\nLeft=12\r\n", u"AcadVNT", u"Left", u"12"},
        {"\xEF\xBB\xBF[AcadVNT]\nLeft=12\n", u"AcadVNT", u"Left", u"12"},
        {"[acadvnt]\nLEFT=12", u"AcadVNT", u"Left", u"12"},
        {"  [ AcadVNT ]  \n  Left  =  12  \n", u"AcadVNT", u"Left", u"12"},
        {"[AcadVNT]\nedt1=\"  0.5 \"\n", u"AcadVNT", u"edt1", u"  0.5 "},
        {"[AcadVNT]\nedt1='x'\n", u"AcadVNT", u"edt1", u"x"},
        {"[AcadVNT]\nedt1=\"x\n", u"AcadVNT", u"edt1", u"\"x"},
        {"[AcadVNT]\nedt1=\n", u"AcadVNT", u"edt1", u""},
        {"[AcadVNT]\nedt1=a=b\n", u"AcadVNT", u"edt1", u"a=b"},
        {"[AcadVNT]\nedt1=\xE8\xA8\xB1\xE5\xAE\xB9\n", u"AcadVNT", u"edt1", u"許容"},
        {"[AcadVNT]\n;Left=1\nLeft=2\n", u"AcadVNT", u"Left", u"2"},
        {"[AcadVNT]\nLeft=1\nLeft=2\n", u"AcadVNT", u"Left", u"1"},
        {"Left=1\n[AcadVNT]\n", u"AcadVNT", u"Left", std::nullopt},
        {"[Other]\nLeft=1\n[AcadVNT]\nTop=2\n", u"AcadVNT", u"Left", std::nullopt},
        {"[AcadVNT]\nLeft=1\n[Other]\nLeft=2\n", u"Other", u"Left", u"2"},
        {"[AcadVNT]\nLeft 1\n", u"AcadVNT", u"Left 1", std::nullopt},
        {"", u"AcadVNT", u"Left", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        IniDocument ini = document(c.file);
        EXPECT_EQ(ini.read(c.section, c.key), c.expected) << c.file;
    }
}

TEST(IniDocument, NewFileGetsOneSectionWithTheKeysInWritingOrder) {
    IniDocument ini = document("");
    ini.writeInteger(u"AcadVNT", u"Left", -5);
    ini.writeBool(u"AcadVNT", u"chk2", true);
    ini.write(u"AcadVNT", u"edt1", u"abc");
    EXPECT_EQ(ini.text(), "[AcadVNT]\r\nLeft=-5\r\nchk2=1\r\nedt1=abc\r\n");
}

TEST(IniDocument, WritingKeepsEveryOtherLine) {
    IniDocument ini = document("; settings\n"
                               "[Other]\n"
                               "Left=7\n"
                               "\n"
                               "[acadvnt]\n"
                               "left = 1\n"
                               "; note\n"
                               "Top=2\n"
                               "\n"
                               "[Tail]\n"
                               "x=y\n");
    // The key is found in spite of its case and its line is written anew as Left=30; the section
    // header keeps its spelling.
    ini.write(u"AcadVNT", u"Left", u"30");
    // A new key goes after the section's last line that is not blank, here Top=2.
    ini.write(u"AcadVNT", u"chk4", u"0");
    // A new section goes to the end of the file behind a blank line.
    ini.write(u"Third", u"k", u"v");
    EXPECT_EQ(ini.text(), "; settings\r\n"
                          "[Other]\r\n"
                          "Left=7\r\n"
                          "\r\n"
                          "[acadvnt]\r\n"
                          "Left=30\r\n"
                          "; note\r\n"
                          "Top=2\r\n"
                          "chk4=0\r\n"
                          "\r\n"
                          "[Tail]\r\n"
                          "x=y\r\n"
                          "\r\n"
                          "[Third]\r\n"
                          "k=v\r\n");
}

TEST(IniDocument, StoredTextReadsBackTheSameValues) {
    std::string stored;
    IniDocument first("", [&](const std::string& text) { stored = text; });
    // Each write replaces the value before it. The empty string has to come back as an empty
    // value, not as a missing key.
    for (const UString& value : {UString(u"abc"), UString(u"0,25"), UString(u"許容"), UString()}) {
        first.write(u"AcadVNT", u"edt1", value);
        first.flush();
        EXPECT_EQ(document(stored).read(u"AcadVNT", u"edt1"), value);
    }
}

TEST(IniDocument, IntegersThatDoNotParseGiveTheDefault) {
    // A leading plus and blanks around the number are accepted, and 2 counts as true. 0x1 is not
    // read as hexadecimal, which would have given true.
    IniDocument ini = document("[AcadVNT]\nLeft=abc\nTop= +40 \nchk2=2\nchk3=0x1\n");
    EXPECT_EQ(ini.readInteger(u"AcadVNT", u"Left", 9), 9);
    EXPECT_EQ(ini.readInteger(u"AcadVNT", u"Top", 9), 40);
    EXPECT_TRUE(ini.readBool(u"AcadVNT", u"chk2", false));
    EXPECT_FALSE(ini.readBool(u"AcadVNT", u"chk3", false));
}

TEST(IniDocument, FlushPassesOnTheStoresFailure) {
    IniDocument ini("", [](const std::string&) { throw std::runtime_error("disk full"); });
    // Only flush calls the store, so this write does not throw, and its value is still in the
    // document after the store has failed.
    ini.write(u"AcadVNT", u"Left", u"1");
    EXPECT_THROW(ini.flush(), std::runtime_error);
    EXPECT_EQ(ini.read(u"AcadVNT", u"Left"), UString(u"1"));
}

} // namespace
} // namespace qv
