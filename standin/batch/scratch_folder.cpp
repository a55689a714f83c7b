/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction,
 * ignoring errors there because a destructor must not throw.
 */
#include "standin/batch/scratch_folder.h"

#include <stdlib.h>

namespace qv::standin {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-batch-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern is the real name only after this
    // call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no scratch folder can be made in " + std::filesystem::temp_directory_path().string());
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace qv::standin
