#include "standin/dxf/input_file.h"

#include "standin/drawing/huge_pages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv::standin {

namespace {

class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::string readInputFile(const std::string& path) {
    const auto refuse = [&path](const std::string& reason) { return InputFileError(path, reason); };
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        throw refuse(std::strerror(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        throw refuse(std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        throw refuse("it is a folder");
    if (!S_ISREG(status.st_mode))
        throw refuse("it is not a regular file");

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    adviseHugePages(bytes.data(), bytes.capacity());
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() + 4096); // the file grew since fstat
        const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw refuse(std::strerror(errno));
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace qv::standin
