// The byte filters over 32 bytes (AVX2). The build compiles this file alone
// with AVX2 enabled; the dispatcher calls it only on processors that have it.

#include "transform/simd/byte_filters_impl.h"

namespace trelvik::detail {

#if defined(__AVX2__)
const ByteFilters* Avx2Filters() { return &kFiltersOf<Avx2Lanes>; }
#else
const ByteFilters* Avx2Filters() { return nullptr; }
#endif

}  // namespace trelvik::detail
