// The names of the vector widths and the width asked for in the environment.

#include "transform/simd/vector_width.h"

#include <cstdlib>

namespace trelvik::detail {
namespace {

// Folds only ASCII 'A'..'Z' to lower case by adding 32, so "SSE2" matches "sse2" but every other
// byte must match exactly; a length mismatch returns false before any byte is compared.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

// Tries the three names in turn; any other text, such as "avx512" or "sse 2", yields nullopt.
std::optional<VectorWidth> VectorWidthNamed(std::string_view name) {
  if (SameIgnoringCase(name, "scalar")) return VectorWidth::Scalar;
  if (SameIgnoringCase(name, "sse2")) return VectorWidth::Sse2;
  if (SameIgnoringCase(name, "avx2")) return VectorWidth::Avx2;
  return std::nullopt;
}

std::optional<std::string_view> RequestedVectorWidthName() {
  // The view points into the environment's own storage rather than a copy; a variable that is set
  // but not a width's name still comes back as text.
  const char* value = std::getenv(kVectorWidthVariable);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

}  // namespace trelvik::detail
