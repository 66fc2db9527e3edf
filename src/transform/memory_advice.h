#pragma once
// A hint to the operating system for large working buffers: back them with
// huge pages where the system offers them on request, so that filling a
// buffer of many megabytes costs a few hundred page faults instead of
// thousands. Only advice: without it, or where it is not supported, nothing
// changes but the speed.

#include <cstddef>
#include <string>

namespace trelvik {
namespace detail {

void AdviseLargeBuffer(char* data, std::size_t size);

}  // namespace detail

// Gives `text` room for `capacity` bytes, keeping its content. A large new
// buffer gets the advice before its pages are first touched (the content is
// copied into it after the advice, not before).
void ReserveLarge(std::string& text, std::size_t capacity);

}  // namespace trelvik
