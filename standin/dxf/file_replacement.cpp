#include "standin/dxf/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

namespace qv::standin {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40; // as the kernel allows in one path
constexpr std::size_t kWriteChunk = 1 << 20;

[[noreturn]] void fail(int error) {
    throw FileReplacementError(std::strerror(error));
}

// An open descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes and reports the error a delayed write may only show here (NFS, quotas).
    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            fail(errno);
    }

private:
    int fd_;
};

// The file a path finally names through its symbolic links.
fs::path followLinks(fs::path path) {
    for (int hops = 0;; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return path;
            fail(errno);
        }
        if (!S_ISLNK(status.st_mode))
            return path;
        if (hops == kMaxLinkHops)
            fail(ELOOP);
        std::error_code error;
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            fail(error.value());
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
}

// The existing file's status, or none for a new file; refuses what may not be replaced.
std::optional<struct stat> replaceableStatus(const fs::path& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        fail(errno);
    }
    if (S_ISDIR(status.st_mode))
        throw FileReplacementError("it is a folder");
    if (!S_ISREG(status.st_mode))
        throw FileReplacementError("it is not a regular file");
    // The permission bits, not access(2): a read-only file stays read-only even for a user who could override it.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw FileReplacementError("the file is read-only");
    if (::access(target.c_str(), W_OK) != 0)
        fail(errno);
    return status;
}

// The name of a pending file: "." + the target's name + "." + twelve hex digits + ".part".
bool isPendingName(const std::string& name) {
    constexpr std::size_t kDigits = 12;
    const std::string_view suffix = ".part";
    if (name.size() < 2 + kDigits + 1 + suffix.size() || name[0] != '.' || !name.ends_with(suffix))
        return false;
    const std::size_t digits = name.size() - suffix.size() - kDigits;
    if (name[digits - 1] != '.')
        return false;
    for (std::size_t i = digits; i < digits + kDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// A write killed between naming its pending file and renaming it leaves that file behind. Every writer holds a
// lock on its pending file while it lives, so one that can be locked belongs to no running write.
void removeLeftPendingFiles(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!isPendingName(name))
            continue;
        const Descriptor file(::open(entry->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (file.get() >= 0 && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry->path().c_str());
    }
}

std::string uniqueName(const fs::path& target) {
    static std::mt19937_64 random{std::random_device{}()};
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "%012llx", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    return "." + target.filename().string() + "." + suffix + ".part";
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The new content on its way to the disk: an unnamed file that vanishes with the process unless it is given a
// name, or a uniquely named one that is removed on every failure.
class PendingFile {
public:
    PendingFile(const fs::path& folder, const fs::path& target) : folder_(folder), target_(target) {
        fd_.reset(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (fd_.get() >= 0) {
            holdLock();
            return;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            fail(errno);
        while (fd_.get() < 0) {
            const fs::path name = folder / uniqueName(target);
            fd_.reset(::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
            if (fd_.get() >= 0)
                name_ = name;
            else if (errno != EEXIST)
                fail(errno);
        }
        holdLock();
    }
    ~PendingFile() {
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    int fd() const { return fd_.get(); }

    // Syncs the content and renames it over the target.
    void commit() {
        if (::fsync(fd_.get()) != 0)
            fail(errno);
        if (name_.empty())
            giveName();
        fd_.close();
        if (::rename(name_.c_str(), target_.c_str()) != 0)
            fail(errno);
        name_.clear();
        // The rename itself is only durable once the folder is.
        const Descriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() >= 0)
            ::fsync(folder.get());
    }

private:
    // The lock lives on a descriptor of its own, so that it outlasts the closing of the one written through
    // until the file has its final name.
    void holdLock() {
        lock_.reset(::dup(fd_.get()));
        if (lock_.get() < 0 || ::flock(lock_.get(), LOCK_EX) != 0)
            fail(errno);
    }

    void giveName() {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        while (true) {
            const fs::path name = folder_ / uniqueName(target_);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = name;
                return;
            }
            if (errno != EEXIST)
                fail(errno);
        }
    }

    fs::path folder_;
    fs::path target_;
    fs::path name_; // empty while the file has no name
    Descriptor fd_;
    Descriptor lock_;
};

} // namespace

void replaceFile(const std::string& path, const std::function<void(const PutBytes&)>& write) {
    const fs::path target = followLinks(fs::path(path));
    const std::optional<struct stat> existing = replaceableStatus(target);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    removeLeftPendingFiles(folder);
    PendingFile pending(folder, target);
    if (existing) {
        if (::fchmod(pending.fd(), existing->st_mode & 07777) != 0)
            fail(errno);
        // Only a privileged process may give the file away; others keep their own ownership.
        if (::fchown(pending.fd(), existing->st_uid, existing->st_gid) != 0 && errno != EPERM)
            fail(errno);
    }
    std::string buffer;
    write([&](std::string_view bytes) {
        if (buffer.size() + bytes.size() > kWriteChunk) {
            writeAll(pending.fd(), buffer);
            buffer.clear();
        }
        if (bytes.size() > kWriteChunk)
            writeAll(pending.fd(), bytes);
        else
            buffer.append(bytes);
    });
    writeAll(pending.fd(), buffer);
    pending.commit();
}

} // namespace qv::standin
