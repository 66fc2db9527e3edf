#pragma once
// The widths at which the byte filters of the searches run: one byte at a
// time, 16 bytes (SSE2), 32 bytes (AVX2). Every width gives the same
// results; the searches use the widest one the processor has, and the tests
// run each available width against a plain search.

#include <span>

namespace trelvik::detail {

enum class VectorWidth { Scalar, Sse2, Avx2 };

// The widest width of this build and processor (decided once).
VectorWidth BestVectorWidth();

// Every width this build and processor can run, narrowest first.
std::span<const VectorWidth> AvailableVectorWidths();

}  // namespace trelvik::detail
