#pragma once
// Replacing a file the way an editor saves: readers of the path see the old file or the whole new one, never a
// part, and a failed or killed write leaves the old file and no stray file behind.
//
// - A symbolic link is written through: its target is replaced and the link stays.
// - The file keeps its permission bits (and its owner and group where the process may set them); a new file gets
//   the ones the umask allows.
// - A read-only file, a folder or anything else that is not a regular file is refused.
// - The new content goes to an unnamed file in the target's folder (a uniquely named one where the file system
//   has no unnamed files), is synced to the disk and then renamed over the target, and the folder is synced.
// - A file with other hard links is replaced like any other: its other names keep the old content. Keeping the
//   link would mean writing into the file in place, which a full disk or a crash would leave half-written.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv::standin {

class FileReplacementError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error; // the reason, such as "No space left on device"
};

using PutBytes = std::function<void(std::string_view)>;

// Calls write with a sink for the new content, then puts it in the file's place. Throws FileReplacementError with
// the reason when the file cannot be replaced; an exception from write passes through. Either way nothing of
// the new content is left behind.
void replaceFile(const std::string& path, const std::function<void(const PutBytes&)>& write);

} // namespace qv::standin
