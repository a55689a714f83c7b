#pragma once
// The settings file beside the executable: its reading and writing on disk. What the text means is the
// business of IniDocument.
#include "app/ini_document.h"

#include <QString>

#include <memory>

namespace qv::qt {

// The executable's path with its extension replaced by ".ini"; a name without extension gets ".ini" added.
QString settingsPathFor(const QString& executablePath);

// The document of the file at path; a missing or unreadable file gives an empty one. Flushing writes the
// whole file anew and throws std::runtime_error naming the path when that fails.
std::unique_ptr<IniDocument> openSettingsFile(const QString& path);

} // namespace qv::qt
