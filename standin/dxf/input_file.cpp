#include "standin/dxf/input_file.h"

#include "standin/drawing/huge_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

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

// A file mapped into memory for reading, given back when the last drawing that reads from it is gone.
class Mapping {
public:
    Mapping(void* data, std::size_t size) : data_(data), size_(size) {}
    ~Mapping() { ::munmap(data_, size_); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_;
    std::size_t size_;
};

// The whole pages inside the bytes leave this program's memory. The mapping is private and never written, so its
// pages are the file's: the next read of them maps them again from the system's file cache, as they were.
void releaseMappedPages(std::string_view bytes) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t last = (begin + bytes.size()) & ~(page - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

InputFileError refusal(const std::string& path, const std::string& reason) {
    return InputFileError(path, reason);
}

// Opens a file for reading; without O_NONBLOCK, opening a named pipe would wait for a writer that may never come.
int openForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw refusal(path, std::strerror(errno));
    return fd;
}

// The size of an open regular file; anything else is refused.
std::size_t regularFileSize(const std::string& path, int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw refusal(path, std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        throw refusal(path, "it is a folder");
    if (!S_ISREG(status.st_mode))
        throw refusal(path, "it is not a regular file");
    return static_cast<std::size_t>(status.st_size);
}

std::string readOpenFile(const std::string& path, int fd, std::size_t size) {
    std::string bytes;
    bytes.reserve(size);
    adviseHugePages(bytes.data(), bytes.capacity());
    bytes.resize(size);
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() + 4096); // the file grew since fstat
        const ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw refusal(path, std::strerror(errno));
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace

std::string readInputFile(const std::string& path) {
    const OpenFile file(openForReading(path));
    return readOpenFile(path, file.get(), regularFileSize(path, file.get()));
}

SourceBytes mapInputFile(const std::string& path) {
    const OpenFile file(openForReading(path));
    const std::size_t size = regularFileSize(path, file.get());
    if (size == 0)
        return SourceBytes(std::string());
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.get(), 0);
    if (data == MAP_FAILED) {
        // No room in the address space for the file is no room to read it into either.
        if (errno == ENOMEM)
            throw std::bad_alloc();
        // Some file systems cannot map their files: those are read.
        return SourceBytes(readOpenFile(path, file.get(), size));
    }
    // The reader goes through the file once from its start: the kernel may read ahead of it.
    ::madvise(data, size, MADV_WILLNEED);
    auto mapping = std::make_shared<const Mapping>(data, size);
    const std::string_view bytes = mapping->bytes();
    return SourceBytes(std::move(mapping), bytes, releaseMappedPages);
}

} // namespace qv::standin
