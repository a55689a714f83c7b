#pragma once
// A private folder in the system's temporary folder for files a library insists on writing by name, removed with
// everything in it when it goes out of scope.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace qv::standin {

class ScratchFolder {
public:
    ScratchFolder(); // throws std::runtime_error when no folder can be made
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace qv::standin
