#pragma once
// Large buffers that are filled right after they are allocated (a drawing file, the entities of a large drawing)
// fault in every 4 KB page one at a time; asking the kernel for huge pages for them makes reading a large drawing
// much faster. Only a hint: where the system has no huge pages nothing changes.
#include <cstddef>

namespace qv::standin {

void adviseHugePages(void* data, std::size_t bytes);

} // namespace qv::standin
