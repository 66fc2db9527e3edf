/*
 * ReserveLarge moves a string into a fresh reservation. On Linux, AdviseLargeBuffer asks for huge
 * pages over the whole 2 MiB pages inside it.
 */
#include "transform/memory_advice.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace trelvik::detail {

void AdviseLargeBuffer(char* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHugePage = 2u << 20;
  // Buffers under 4 MiB are skipped.
  if (size < 2 * kHugePage) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  // The start is rounded up and the end down to 2 MiB. A 5 MiB buffer starting at 1 MiB is advised
  // over [2, 6) MiB.
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace trelvik::detail

namespace trelvik {

void ReserveLarge(std::string& text, std::size_t capacity) {
  if (capacity <= text.capacity()) return;
  std::string room;
  room.reserve(capacity);
  detail::AdviseLargeBuffer(room.data(), room.capacity());
  room.append(text);
  text.swap(room);
}

}  // namespace trelvik
