// The dispatcher of the byte filters: which widths this build and processor
// have, and the filter set of each.

#include "transform/simd/byte_filters.h"

#include <vector>

namespace trelvik::detail {
namespace {

bool ProcessorHasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

std::vector<VectorWidth> FindWidths() {
  std::vector<VectorWidth> widths{VectorWidth::Scalar};
  if (Sse2Filters() != nullptr) widths.push_back(VectorWidth::Sse2);
  if (Avx2Filters() != nullptr && ProcessorHasAvx2()) widths.push_back(VectorWidth::Avx2);
  return widths;
}

}  // namespace

std::span<const VectorWidth> AvailableVectorWidths() {
  static const std::vector<VectorWidth> widths = FindWidths();
  return widths;
}

namespace {

// The width asked for in the environment when this build and processor
// have it, else the widest.
VectorWidth ChooseWidth() {
  const auto widths = AvailableVectorWidths();
  if (const auto name = RequestedVectorWidthName()) {
    const auto asked = VectorWidthNamed(*name);
    for (VectorWidth width : widths)
      if (asked == width) return width;
  }
  return widths.back();
}

}  // namespace

VectorWidth BestVectorWidth() {
  static const VectorWidth best = ChooseWidth();
  return best;
}

const ByteFilters& FiltersAt(VectorWidth width) {
  switch (width) {
    case VectorWidth::Avx2:
      return *Avx2Filters();
    case VectorWidth::Sse2:
      return *Sse2Filters();
    case VectorWidth::Scalar:
      break;
  }
  return *ScalarFilters();
}

const ByteFilters& BestFilters() {
  static const ByteFilters& best = FiltersAt(BestVectorWidth());
  return best;
}

}  // namespace trelvik::detail
