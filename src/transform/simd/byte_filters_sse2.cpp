// The byte filters over 16 bytes (SSE2, the baseline of x86-64).

#include "transform/simd/byte_filters_impl.h"

namespace trelvik::detail {

#if defined(__SSE2__)
const ByteFilters* Sse2Filters() { return &kFiltersOf<Sse2Lanes>; }
#else
const ByteFilters* Sse2Filters() { return nullptr; }
#endif

}  // namespace trelvik::detail
