// The executable as a user starts it from a folder of its own: its window appears with its caption and
// controls, and closing it leaves the settings file beside it.
#include "ui/win32/main_window.h"
#include "ui/win32/wide_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace qv::win32 {
namespace {

struct Found {
    DWORD process;
    HWND window;
};

BOOL CALLBACK findMainWindow(HWND window, LPARAM data) {
    auto& found = *reinterpret_cast<Found*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64]{};
    GetClassNameW(window, className, 64);
    if (owner != found.process || std::wstring_view(className) != MainWindow::kClassName || !IsWindowVisible(window))
        return TRUE;
    found.window = window;
    return FALSE;
}

// GetWindowText does not read an edit control of another process; the message does.
UString textOf(HWND window) {
    wchar_t text[256]{};
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return fromWide(text);
}

TEST(ProgramStart, TheExecutableOpensItsWindowAndKeepsItsSettingsBesideItself) {
    wchar_t temp[MAX_PATH]{};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"qv_start_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring exe = folder + L"\\Qorvex_Vantoro.exe";
    ASSERT_TRUE(CopyFileW(QV_PROGRAM_EXE, exe.c_str(), FALSE)) << "no program at " << toUtf8(fromWide(QV_PROGRAM_EXE));

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + exe + L"\"";
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                               &startup, &process));
    Found found{process.dwProcessId, nullptr};
    for (int attempt = 0; attempt < 300 && !found.window; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&found));
    }
    ASSERT_TRUE(found.window) << "the program showed no main window";
    EXPECT_EQ(textOf(found.window), u"Qorvex_Vantoro  2023.2.10");
    EXPECT_EQ(textOf(GetDlgItem(found.window, kButton1)), u"取得");
    EXPECT_EQ(textOf(GetDlgItem(found.window, kEdit1)), u"0.1");

    PostMessageW(found.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    const std::wstring ini = folder + L"\\Qorvex_Vantoro.ini";
    std::ifstream file(std::filesystem::path(ini), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    file.close();
    EXPECT_NE(content.str().find("[AcadVNT]\r\n"), std::string::npos) << content.str();
    EXPECT_NE(content.str().find("edt1=0.1\r\n"), std::string::npos) << content.str();
    DeleteFileW(ini.c_str());
    DeleteFileW(exe.c_str());
    RemoveDirectoryW(folder.c_str());
}

// A user tells two builds apart by the version the file's properties show: the project's and the release's.
TEST(ProgramStart, TheExecutableCarriesItsReleaseInItsVersionResource) {
    const DWORD size = GetFileVersionInfoSizeW(QV_PROGRAM_EXE, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(QV_PROGRAM_EXE, 0, size, info.data()));
    for (const wchar_t* name :
         {L"\\StringFileInfo\\041104B0\\ProductVersion", L"\\StringFileInfo\\041104B0\\FileVersion"}) {
        wchar_t* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), name, reinterpret_cast<void**>(&value), &length));
        const std::wstring text(value);
        // The commit follows the version: these tests are built from a git checkout.
        EXPECT_EQ(text.rfind(L"2023.2.10+", 0), 0u);
        EXPECT_GT(text.size(), std::wstring_view(L"2023.2.10+").size());
    }
}

} // namespace
} // namespace qv::win32
