// The settings file beside the executable: its name, and a write that replaces it only when complete.
#include "ui/win32/settings_file.h"
#include "ui/win32/wide_text.h"

#include <gtest/gtest.h>

#include "ui/win32/windows_api.h"

namespace qv::win32 {
namespace {

// Only the last extension of the last path part gives way. The dot in the folder Tools.v2 does not
// count, so the name without an extension has .ini appended, and Qorvex_Vantoro.x.exe keeps its
// .x.
TEST(SettingsFile, LiesBesideTheExecutableWithItsNameAndTheIniExtension) {
    const struct {
        const wchar_t* executable;
        const wchar_t* settings;
    } cases[] = {
        {L"C:\\Tools\\Qorvex_Vantoro.exe", L"C:\\Tools\\Qorvex_Vantoro.ini"},
        {L"C:\\Tools.v2\\Qorvex_Vantoro", L"C:\\Tools.v2\\Qorvex_Vantoro.ini"},
        {L"C:\\表\\Qorvex_Vantoro.x.exe", L"C:\\表\\Qorvex_Vantoro.x.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsPathFor(c.executable), c.settings);
}

// Each test gets one path in a temp folder named after the process id, so test processes running
// side by side do not share a file. SetUp makes the folder but not the file: a test starts with no
// settings on disk.
class SettingsFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH]{};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"qv_settings_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        path_ = folder_ + L"\\Qorvex_Vantoro.ini";
    }
    void TearDown() override {
        // RemoveDirectoryW takes only an empty folder, so both files go first. Deleting one that a
        // test never made just fails, and the result is ignored.
        DeleteFileW(path_.c_str());
        DeleteFileW((path_ + L".new").c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    // The bytes go out unconverted. CREATE_ALWAYS cuts the file to nothing first, so a shorter
    // text leaves no tail of the previous case.
    void writeFile(const std::string& bytes) {
        HANDLE file =
            CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    std::string readFile() {
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // One read of at most 4096 bytes, then cut to what arrived; the test texts must stay below
        // that size.
        std::string bytes(4096, '\0');
        DWORD got = 0;
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
        CloseHandle(file);
        bytes.resize(got);
        return bytes;
    }
    std::wstring folder_;
    std::wstring path_;
};

// The inner block ends the first object before the second opens the path, so the second can know
// the values only from the disk. The first read finds no file and gives the default.
TEST_F(SettingsFileOnDisk, WrittenValuesComeBackAtTheNextStart) {
    {
        const auto first = openSettingsFile(path_);
        EXPECT_EQ(first->readString(u"AcadVNT", u"edt1", u"0.1"), u"0.1");
        first->writeInteger(u"AcadVNT", u"Left", -20);
        first->write(u"AcadVNT", u"edt1", u"abc");
        first->flush();
    }
    const auto second = openSettingsFile(path_);
    EXPECT_EQ(second->readInteger(u"AcadVNT", u"Left", 0), -20);
    EXPECT_EQ(second->readString(u"AcadVNT", u"edt1", u"0.1"), u"abc");
    // No attributes means no such path: the scratch file must not outlive a successful flush.
    EXPECT_EQ(GetFileAttributesW((path_ + L".new").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SettingsFileOnDisk, AWriteThatCannotHappenFailsAndKeepsTheOldFile) {
    {
        const auto file = openSettingsFile(path_);
        file->write(u"AcadVNT", u"edt1", u"0.5");
        file->flush();
    }
    // A folder in the way of the scratch file: the new content can never be complete.
    ASSERT_TRUE(CreateDirectoryW((path_ + L".new").c_str(), nullptr));
    const auto file = openSettingsFile(path_);
    file->write(u"AcadVNT", u"edt1", u"0.9");
    try {
        file->flush();
        FAIL() << "the flush must fail";
    } catch (const SettingsNotSaved& error) {
        // The tool's words, the file, and the system's reason on a line of its own.
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(message.rfind(toUtf8(SettingsNotSaved::kMessage) + "\n" + toUtf8(fromWide(path_)) + "\n", 0), 0u)
            << message;
        // With an ASCII path the prefix is both texts plus two line feeds, so exceeding their
        // sizes plus 3 requires at least two bytes of reason.
        EXPECT_GT(message.size(), toUtf8(SettingsNotSaved::kMessage).size() + path_.size() + 3) << message;
    }
    // TearDown deletes files only, so this folder has to go here or the test folder could not be
    // removed.
    RemoveDirectoryW((path_ + L".new").c_str());
    // A new object reads the disk again: 0.5 from the first flush must still stand, not the 0.9
    // that failed.
    EXPECT_EQ(openSettingsFile(path_)->readString(u"AcadVNT", u"edt1", u""), u"0.5");
}

// A file edited by hand comes back in the encoding the editor saved it in, comments and unknown keys kept.
TEST_F(SettingsFileOnDisk, EachEncodingNotepadSavesIsReadAndWrittenBackInKind) {
    // The two texts differ only in the value of edt1. The Japanese comment and values give each
    // encoding different bytes: 値 is E5 80 A4 in UTF-8, 92 6C in Shift-JIS and 24 50 in
    // little-endian UTF-16.
    const std::wstring before = L"; 設定ファイル\r\n[AcadVNT]\r\nedt1=値\r\nfoo=バー\r\n";
    const std::wstring after = L"; 設定ファイル\r\n[AcadVNT]\r\nedt1=0.5\r\nfoo=バー\r\n";
    const auto inCodePage = [](UINT codePage, const std::wstring& text) {
        // The first call, without a buffer, only measures. The length is passed explicitly, so no
        // terminating null is counted or written.
        const int size =
            WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                            nullptr);
        return bytes;
    };
    // wchar_t is two bytes on Windows, lowest first, so the memory of the string is already the
    // file's content once the mark FF FE stands before it.
    const auto utf16 = [](const std::wstring& text) {
        return std::string("\xFF\xFE") + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    };
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"UTF-8", inCodePage(CP_UTF8, before), inCodePage(CP_UTF8, after)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + inCodePage(CP_UTF8, before),
         "\xEF\xBB\xBF" + inCodePage(CP_UTF8, after)},
        {"UTF-16 with its mark", utf16(before), utf16(after)},
        {"Shift-JIS", inCodePage(932, before), inCodePage(932, after)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.before);
        const auto file = openSettingsFile(path_);
        EXPECT_EQ(file->readString(u"AcadVNT", u"edt1", u""), u"値");
        EXPECT_EQ(file->readString(u"AcadVNT", u"foo", u""), u"バー");
        file->write(u"AcadVNT", u"edt1", u"0.5");
        file->flush();
        // Comparing whole files as bytes also covers the mark, the line ends and the untouched
        // lines.
        EXPECT_EQ(readFile(), c.after);
    }
}

} // namespace
} // namespace qv::win32
