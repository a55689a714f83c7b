#pragma once
// Reads an ASCII DXF drawing (AC1009 to AC1032) into the stand-in host's model. Refuses binary DXF, DWG and
// anything else that is not DXF, and malformed files, with a DxfError naming the file and, where there is one,
// the line.
#include "standin/drawing/drawing.h"

#include <optional>
#include <string>

namespace qv::standin {

struct ReadOptions {
    // The encoding of the file's texts (an ICU converter name), over the code page it declares; a file of AC1021
    // or later is UTF-8 whatever this says. When not given, a file that declares no code page the reader knows is
    // examined.
    std::optional<std::string> encoding;
};

Drawing readDxf(std::string bytes, const std::string& fileName, const ReadOptions& options = {});
Drawing readDxf(SourceBytes bytes, const std::string& fileName, const ReadOptions& options = {});
// Also refuses a file that cannot be opened. The drawing maps the file's bytes: meant for a drawing read, edited
// and written within one run, while no other program rewrites its file.
Drawing readDxfFile(const std::string& path, const ReadOptions& options = {});
// The same with a copy of the file's bytes, for a drawing kept open while the user works: another program that
// rewrote the mapped file in place (an editor saving over it) would take the process down, with the user's
// unsaved edits, the next time the drawing is written.
Drawing readDxfFileCopy(const std::string& path, const ReadOptions& options = {});

} // namespace qv::standin
