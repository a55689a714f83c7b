#pragma once
// The settings file Qorvex_Vantoro.ini beside the executable.
#include "app/ini_document.h"

#include <memory>
#include <string>

namespace qv::win32 {

// The executable's path with its extension replaced by ".ini".
std::wstring settingsPathFor(const std::wstring& executablePath);
std::wstring executablePath();
// Reads the file when it exists, in UTF-8 (with or without a byte order mark), UTF-16 with its mark or Shift-JIS;
// writing keeps that encoding, and every comment and unknown key, and replaces the file whole only once the new
// content is complete.
std::unique_ptr<IniDocument> openSettingsFile(const std::wstring& path);

} // namespace qv::win32
