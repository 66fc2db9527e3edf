#pragma once
// Splits a fuzz input into a few option bits and the text they act on.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace trelvik::fuzz {

struct FuzzInput {
  std::uint32_t bits = 0;  // option combination, taken from the first bytes
  std::string text;        // the rest of the input
};

inline FuzzInput SplitInput(const std::uint8_t* data, std::size_t size, std::size_t optionBytes) {
  FuzzInput in;
  std::size_t n = size < optionBytes ? size : optionBytes;
  for (std::size_t i = 0; i < n; ++i) in.bits |= static_cast<std::uint32_t>(data[i]) << (8 * i);
  in.text.assign(reinterpret_cast<const char*>(data) + n, size - n);
  return in;
}

// Stops the fuzzer with a report when the fast and the literal results differ.
[[noreturn]] inline void ReportMismatch(const char* what) {
  std::fprintf(stderr, "mismatch: %s\n", what);
  std::abort();
}

}  // namespace trelvik::fuzz
