#pragma once
// A file the reader refuses: its name, the line where the fault lies (0 when it concerns the whole file) and why.
#include <stdexcept>
#include <string>

namespace qv::standin {

class DxfError : public std::runtime_error {
public:
    DxfError(const std::string& file, std::size_t line, const std::string& reason)
        : std::runtime_error(file + (line ? ":" + std::to_string(line) : std::string()) + ": " + reason), line_(line),
          reason_(reason) {}

    std::size_t line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    std::size_t line_;
    std::string reason_;
};

} // namespace qv::standin
