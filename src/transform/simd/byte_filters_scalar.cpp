// The byte filters one byte at a time.

#include "transform/simd/byte_filters_impl.h"

namespace trelvik::detail {

const ByteFilters* ScalarFilters() { return &kFiltersOf<ScalarLanes>; }

}  // namespace trelvik::detail
