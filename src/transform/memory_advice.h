#pragma once
// A hint to the operating system for large working buffers: back them with
// huge pages where the system offers them on request, so that filling a
// buffer of many megabytes costs a few hundred page faults instead of
// thousands. Only advice: without it, or where it is not supported, nothing
// changes but the speed.

#include <cstddef>

namespace trelvik::detail {

void AdviseLargeBuffer(char* data, std::size_t size);

}  // namespace trelvik::detail
