#pragma once
// The name of a vector width in test names: "scalar", "SSE2", "AVX2".

#include <string>

#include "transform/simd/vector_width.h"

namespace trelvik::testing {

inline std::string VectorWidthName(detail::VectorWidth width) {
  switch (width) {
    case detail::VectorWidth::Scalar:
      return "scalar";
    case detail::VectorWidth::Sse2:
      return "SSE2";
    case detail::VectorWidth::Avx2:
      return "AVX2";
  }
  return "unknown";
}

}  // namespace trelvik::testing
