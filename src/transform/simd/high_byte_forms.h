#pragma once
// Text written with each byte from 0x80 on replaced by a form of its own
// (its UTF-8 form, an entity, or the byte itself), a block of the input at a
// time: ASCII bytes are copied sixteen or eight at a time, and each byte
// above 0x7F costs only its own few steps. Pages are mostly ASCII with such
// a byte every few dozen bytes (German text), so the copy of the ASCII bytes
// between them is what costs. Runs at the vector width asked for; every
// width gives the same bytes.

#include <array>
#include <cstddef>
#include <string_view>

#include "transform/simd/vector_width.h"

namespace trelvik::detail {

// The form of one byte: up to seven bytes, then its length (1 to 7). The
// eight are stored at once; what lies behind the form is overwritten by
// what follows.
struct HighByteForm {
  char bytes[7];
  unsigned char length;
};
static_assert(sizeof(HighByteForm) == 8);

// The forms of the bytes 0x80 .. 0xFF, in that order.
using HighByteForms = std::array<HighByteForm, 128>;

// A form that is the byte itself.
constexpr HighByteForm SameByte(unsigned char byte) {
  return HighByteForm{{static_cast<char>(byte)}, 1};
}

// A form of the given bytes (one to seven).
constexpr HighByteForm FormOf(std::string_view bytes) {
  HighByteForm form{};
  for (std::size_t i = 0; i < bytes.size() && i < 7; ++i) form.bytes[i] = bytes[i];
  form.length = static_cast<unsigned char>(bytes.size());
  return form;
}

// The most that one byte's form adds to the text's length.
constexpr std::size_t MaxFormGrowth(const HighByteForms& forms) {
  std::size_t most = 0;
  for (const HighByteForm& f : forms) most = f.length - 1u > most ? f.length - 1u : most;
  return most;
}

// The bytes that the encoding may write behind the end of its result: each
// byte above 0x7F is written as one store of eight bytes, whatever its
// form's length. (A block of ASCII bytes is stored whole before it is looked
// at, but only where the input has that many bytes left, and each input byte
// makes at least one output byte.)
inline constexpr std::size_t kHighByteFormSlack = 8;

// The number of bytes of 0x80 or more.
std::size_t CountHighBytes(std::string_view in, VectorWidth width);

// How often each byte from 0x80 on occurs in `in` (index: byte - 0x80).
std::array<std::size_t, 128> CountEachHighByte(std::string_view in, VectorWidth width);

// How much longer `in` becomes when every byte from 0x80 on becomes its form.
std::size_t FormGrowth(std::string_view in, const HighByteForms& forms, VectorWidth width);

// Writes `in` at `out` with every byte from 0x80 on replaced by its form,
// and returns the end of what it wrote. `out` must have room for in.size()
// + FormGrowth(in) + kHighByteFormSlack bytes; the bytes behind the returned
// end are left undefined.
char* EncodeHighBytes(std::string_view in, char* out, const HighByteForms& forms,
                      VectorWidth width);

}  // namespace trelvik::detail
