// Replacing a drawing's file: what happens to its mode, its links, a read-only file, a failed or killed write.
#include "standin/dxf/file_replacement.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace qv::standin {
namespace {

namespace fs = std::filesystem;

// Exercises replaceFile against a real POSIX file system. The fixture gives each test a folder of
// its own under the temporary directory, and small helpers put files of known content and mode
// there, replace them, and read back content, mode and the names left over. The listing of names
// matters as much as the content: a pending file that stays behind shows up as an extra name.
// Writes that must die or run into a system limit happen in a forked child, so the test process
// itself survives to look at the folder.
class FileReplacement : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qv-replace-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed did not reach TearDown, so a folder of the same test may still
        // exist; its files would turn up in names() and fail the comparison.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The mode is set by chmod after the write: the umask would cut bits from a mode given at
    // creation, and a 0444 file could not be filled afterwards. Returns the full path.
    std::string file(const std::string& name, const std::string& content, mode_t mode = 0644) {
        const fs::path path = dir_ / name;
        // The unnamed stream is closed at the end of this statement, so the content is in the file
        // before anything else touches it.
        std::ofstream(path, std::ios::binary) << content;
        ::chmod(path.c_str(), mode);
        return path.string();
    }
    static std::string contentOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Lists the direct entries, hidden ones included, so pending files that begin with a dot are
    // seen. A folder counts as one name and its contents are not listed.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            found.insert(entry.path().filename().string());
        return found;
    }
    // Uses lstat so that a symbolic link reports itself and not its target. The result holds the
    // file type bits too; callers mask with 07777 for the permissions or use S_ISLNK for the type.
    static mode_t modeOf(const std::string& path) {
        struct stat status {};
        ::lstat(path.c_str(), &status);
        return status.st_mode;
    }
    static void replace(const std::string& path, const std::string& content) {
        replaceFile(path, [&](const PutBytes& put) { put(content); });
    }

    fs::path dir_;
};

TEST_F(FileReplacement, KeepsTheModeOfTheFileAndGivesANewOneTheUmasks) {
    const std::string secret = file("secret.dxf", "old", 0600), shared = file("shared.dxf", "old", 0664);
    replace(secret, "new");
    replace(shared, "new");
    const std::string fresh = (dir_ / "fresh.dxf").string();
    // The umask belongs to the whole process, so it is fixed only for this one write and put back.
    // With 022 a new file gets 0666 & ~022 = 0644, whatever the user's own setting is.
    const mode_t mask = ::umask(022);
    replace(fresh, "new");
    ::umask(mask);
    EXPECT_EQ(modeOf(secret) & 07777, 0600u);
    EXPECT_EQ(modeOf(shared) & 07777, 0664u);
    EXPECT_EQ(modeOf(fresh) & 07777, 0644u);
    EXPECT_EQ(contentOf(secret), "new");
    EXPECT_EQ(names(), (std::set<std::string>{"secret.dxf", "shared.dxf", "fresh.dxf"}));
}

TEST_F(FileReplacement, WritesThroughASymbolicLinkToItsTarget) {
    fs::create_directories(dir_ / "drawings");
    const std::string real = file("drawings/real.dxf", "old");
    // This link holds a relative path, which counts from the link's own folder, while the next one
    // holds an absolute path to this link. The replacement has to follow both kinds to reach the
    // real file.
    fs::create_symlink("drawings/real.dxf", dir_ / "link.dxf");
    fs::create_symlink(dir_ / "link.dxf", dir_ / "link-of-link.dxf");
    replace((dir_ / "link-of-link.dxf").string(), "new");
    EXPECT_TRUE(S_ISLNK(modeOf((dir_ / "link.dxf").string())));
    EXPECT_TRUE(S_ISLNK(modeOf((dir_ / "link-of-link.dxf").string())));
    EXPECT_EQ(contentOf(real), "new");
    EXPECT_EQ(names(), (std::set<std::string>{"drawings", "link.dxf", "link-of-link.dxf"}));
}

TEST_F(FileReplacement, HardLinkIsSplitAndItsOtherNameKeepsTheOldContent) {
    const std::string drawing = file("drawing.dxf", "old");
    // Both names now stand for the same file, so writing in place would change the backup as well.
    // The old content under the second name shows that the new content went into another file
    // which took over the first name.
    fs::create_hard_link(drawing, dir_ / "backup.dxf");
    replace(drawing, "new");
    EXPECT_EQ(contentOf(drawing), "new");
    EXPECT_EQ(contentOf(dir_ / "backup.dxf"), "old");
}

TEST_F(FileReplacement, RefusesWhatMayNotBeReplacedAndLeavesItAlone) {
    const std::string readOnly = file("read-only.dxf", "old", 0444);
    fs::create_directories(dir_ / "folder.dxf");
    ::mkfifo((dir_ / "pipe.dxf").c_str(), 0644);
    // The folder and the pipe carry the .dxf ending, so the refusal has to come from what they
    // are. The last case has no parent folder, and its reason is the system's own text for that
    // error.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {readOnly, "the file is read-only"},
        {(dir_ / "folder.dxf").string(), "it is a folder"},
        {(dir_ / "pipe.dxf").string(), "it is not a regular file"},
        {(dir_ / "missing" / "out.dxf").string(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            replace(c.path, "new");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "replaced";
        } catch (const FileReplacementError& e) {
            EXPECT_EQ(std::string(e.what()), c.reason);
        }
    }
    EXPECT_EQ(contentOf(readOnly), "old");
    // The missing folder is not among the names: a refused replacement does not create it.
    EXPECT_EQ(names(), (std::set<std::string>{"read-only.dxf", "folder.dxf", "pipe.dxf"}));
}

TEST_F(FileReplacement, FailedWriteLeavesTheOldFileAndNoOtherAndSparesTheUsersPartFile) {
    const std::string drawing = file("out.dxf", "old");
    // The obvious name for a temporary file beside out.dxf, taken here by a file that both the
    // failed and the successful replacement must leave alone.
    file("out.dxf.part", "the user's own");
    EXPECT_THROW(replaceFile(drawing,
                             [](const PutBytes& put) {
                                 // 3 << 20 is 3145728 bytes, so the writer gives up after a large
                                 // part of the new content has been handed over, not before the
                                 // first byte.
                                 put(std::string(3 << 20, 'x'));
                                 throw std::runtime_error("the writer gave up");
                             }),
                 std::runtime_error);
    EXPECT_EQ(contentOf(drawing), "old");
    // A failed replacement must not stand in the way of the next one.
    replace(drawing, "new");
    EXPECT_EQ(contentOf(drawing), "new");
    EXPECT_EQ(contentOf(dir_ / "out.dxf.part"), "the user's own");
    EXPECT_EQ(names(), (std::set<std::string>{"out.dxf", "out.dxf.part"}));
}

// Runs body in a child process and gives its exit status; what the child prints to err reaches the test's log.
int inChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    // The child leaves through _exit, so it neither goes on with the remaining tests nor flushes
    // output buffers copied from the parent a second time.
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // This is the raw status from waitpid, to be taken apart with WIFSIGNALED, WTERMSIG, WIFEXITED
    // and WEXITSTATUS.
    return status;
}

TEST_F(FileReplacement, KilledWriteLeavesTheOldFileAndNoOther) {
    const std::string drawing = file("out.dxf", "old");
    const int status = inChild([&] {
        // SIGKILL cannot be caught, so no destructor or handler of the child gets to tidy up. That
        // the folder still lists only out.dxf means the unfinished content had no name there when
        // the process died.
        replaceFile(drawing, [](const PutBytes& put) {
            put(std::string(3 << 20, 'x'));
            ::raise(SIGKILL);
        });
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(contentOf(drawing), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"out.dxf"}));
}

TEST_F(FileReplacement, WriteFailureSaysWhy) {
    const std::string drawing = file("out.dxf", "old");
    // A file size limit fails the write as a full disk would, with a reason from the system.
    const int status = inChild([&] {
        // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, the
        // write returns EFBIG instead, which is the error expected below.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit of 4096 bytes is far below the 1 << 20 = 1048576 bytes written. It binds only
        // the child, and a lowered hard limit could not simply be raised again in the test
        // process.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            replace(drawing, std::string(1 << 20, 'x'));
        } catch (const FileReplacementError& e) {
            ::_exit(std::string(e.what()) == std::strerror(EFBIG) ? 0 : 2);
        }
        ::_exit(1);
    });
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: nothing failed, 2: another reason";
    EXPECT_EQ(contentOf(drawing), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"out.dxf"}));
}

// A write killed after its pending file got a name leaves that file behind; the next write to the folder removes
// it, but never the pending file of a write still running (it holds a lock), nor any other file.
TEST_F(FileReplacement, PendingFilesAKilledWriteLeftAreRemovedByTheNextWrite) {
    // A pending name here is a dot, the drawing's name, a dot, twelve hexadecimal digits and
    // ".part". The files below differ from that pattern, or from an abandoned write, in one point
    // each.
    const std::string target = file("drawing.dxf", "old");
    file(".drawing.dxf.0123456789ab.part", "left by a killed write");
    // Belongs to another drawing and is still expected to go: the tidying covers the folder, not
    // just the drawing being replaced.
    file(".other.dxf.ba9876543210.part", "left by a killed write of another drawing");
    file(".drawing.dxf.part", "no pending name");
    file("notes.part", "a user's file");
    const std::string running = file(".drawing.dxf.00000000beef.part", "a write still running");
    // A flock lock belongs to this one opening of the file, so another opening conflicts with it
    // even within the same process. That lets the test play the other writer without a child.
    const int lock = ::open(running.c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    replaceFile(target, [](const PutBytes& put) { put("new"); });
    ::close(lock);
    // The locked file survives because the lock was held throughout the replacement; closing the
    // descriptor afterwards releases it but removes nothing.
    EXPECT_EQ(names(), (std::set<std::string>{"drawing.dxf", ".drawing.dxf.part", "notes.part",
                                              ".drawing.dxf.00000000beef.part"}));
    EXPECT_EQ(contentOf(target), "new");
}

} // namespace
} // namespace qv::standin
