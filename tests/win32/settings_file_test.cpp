// The settings file beside the executable: its name, and a write that replaces it only when complete.
#include "ui/win32/settings_file.h"
#include "ui/win32/wide_text.h"

#include <gtest/gtest.h>

#include "ui/win32/windows_api.h"

namespace qv::win32 {
namespace {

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
        DeleteFileW(path_.c_str());
        DeleteFileW((path_ + L".new").c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    std::wstring folder_;
    std::wstring path_;
};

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
        EXPECT_EQ(message.rfind(toUtf8(SettingsNotSaved::kMessage) + "\n" + toUtf8(fromWide(path_)) + "\n", 0), 0u)
            << message;
        EXPECT_GT(message.size(), toUtf8(SettingsNotSaved::kMessage).size() + path_.size() + 3) << message;
    }
    RemoveDirectoryW((path_ + L".new").c_str());
    EXPECT_EQ(openSettingsFile(path_)->readString(u"AcadVNT", u"edt1", u""), u"0.5");
}

} // namespace
} // namespace qv::win32
