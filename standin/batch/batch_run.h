#pragma once
// The tool's pipeline without a window: the main window's form over the stand-in host, picking by window.
#include <ostream>
#include <string>
#include <vector>

namespace qv::standin {

// Exit codes: 0 done; 1 the drawing or the table could not be processed, or a cell of an update failed;
// 2 the command line is wrong.
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace qv::standin
