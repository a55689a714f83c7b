#pragma once
// Reading a file named on the command line. A folder, a named pipe or a device named by mistake is refused at
// once: a pipe would block until some other program wrote to it, and a folder has no bytes to read.
#include "standin/drawing/source_file.h"

#include <stdexcept>
#include <string>

namespace qv::standin {

class InputFileError : public std::runtime_error {
public:
    InputFileError(const std::string& path, const std::string& reason)
        : std::runtime_error(path + ": " + reason), reason_(reason) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// The whole content of a regular file; throws InputFileError naming the file and the reason.
std::string readInputFile(const std::string& path);
// The same, mapped into memory rather than copied, for a file read once and then kept for its bytes (a drawing).
// Its bytes stay what they were as long as the file is replaced rather than rewritten in place, as every writer
// here replaces it. Throws std::bad_alloc when there is no room for it.
SourceBytes mapInputFile(const std::string& path);

} // namespace qv::standin
