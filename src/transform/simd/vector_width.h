#pragma once
// The widths at which the byte filters of the searches run: one byte at a
// time, 16 bytes (SSE2), 32 bytes (AVX2). Every width gives the same
// results; the searches use the widest one the processor has, and the tests
// run each available width against a plain search. The re-encoding of code
// page 1252 (cp1252_to_utf8.h) follows the same choice, with its SSE2 loop
// at the AVX2 width too.
//
// The environment variable TRELVIK_VECTOR_WIDTH (scalar, sse2 or avx2)
// narrows the width of the whole program, read once at the first search: the
// test suite runs the operations against their literal twins at each width
// this way, and a benchmark can time one width. A width that this build or
// processor does not have, or an unknown name, leaves the widest one.

#include <optional>
#include <span>
#include <string_view>

namespace trelvik::detail {

enum class VectorWidth { Scalar, Sse2, Avx2 };

inline constexpr char kVectorWidthVariable[] = "TRELVIK_VECTOR_WIDTH";

// The width that the searches use: the one TRELVIK_VECTOR_WIDTH asks for
// when available, else the widest of this build and processor (decided
// once).
VectorWidth BestVectorWidth();

// Every width this build and processor can run, narrowest first.
std::span<const VectorWidth> AvailableVectorWidths();

// The width of a name as TRELVIK_VECTOR_WIDTH takes it ("scalar", "sse2",
// "avx2", in any case); none for any other text.
std::optional<VectorWidth> VectorWidthNamed(std::string_view name);

// What TRELVIK_VECTOR_WIDTH says, as given: unset is nullopt, a set
// variable its text (possibly not a width's name).
std::optional<std::string_view> RequestedVectorWidthName();

}  // namespace trelvik::detail
