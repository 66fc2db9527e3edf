#include "transform/engine/utf8_transcode.h"

#include <array>

#include "transform/memory_advice.h"
#include "transform/simd/ascii_run.h"

namespace trelvik::detail {
namespace {

// 0x80..0x9F of code page 1252; the undefined bytes stand for themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// The UTF-8 form of each byte from 0x80 on: its length and its bytes.
struct Encoded {
  unsigned char length;
  char bytes[3];
};

constexpr std::array<Encoded, 128> MakeHighTable() {
  std::array<Encoded, 128> table{};
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    const char32_t cp = b < 0xA0 ? kHighControls[b - 0x80] : b;
    Encoded& e = table[b - 0x80];
    if (cp < 0x800) {
      e.length = 2;
      e.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
      e.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      e.length = 3;
      e.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
      e.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      e.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return table;
}

constexpr std::array<Encoded, 128> kHighTable = MakeHighTable();

// Appends the re-encoded stretch: ASCII runs whole, each other byte as its
// table entry.
void Encode(std::string_view in, bool fromCp1252, std::string& out) {
  if (!fromCp1252) {
    out.append(in);
    return;
  }
  std::size_t p = 0;
  while (p < in.size()) {
    const std::size_t run = AsciiRunEnd(in, p);
    out.append(in.data() + p, run - p);
    if (run == in.size()) break;
    const Encoded& e = kHighTable[static_cast<unsigned char>(in[run]) - 0x80];
    out.append(e.bytes, e.length);
    p = run + 1;
  }
}

// The number of bytes of 0x80 or more: each becomes at most three bytes.
std::size_t HighBytes(std::string_view in) {
  std::size_t count = 0;
  for (std::size_t p = AsciiRunEnd(in, 0); p < in.size(); p = AsciiRunEnd(in, p + 1)) ++count;
  return count;
}

// The length of a valid UTF-8 sequence at `pos`, or 0.
std::size_t SequenceLength(std::string_view s, std::size_t pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  std::size_t len;
  char32_t cp, min;
  if (b0 >= 0xC2 && b0 <= 0xDF)
    len = 2, cp = b0 & 0x1F, min = 0x80;
  else if (b0 >= 0xE0 && b0 <= 0xEF)
    len = 3, cp = b0 & 0x0F, min = 0x800;
  else if (b0 >= 0xF0 && b0 <= 0xF4)
    len = 4, cp = b0 & 0x07, min = 0x10000;
  else
    return 0;
  if (s.size() - pos < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

bool IsStrictUtf8(std::string_view bytes) {
  for (std::size_t p = AsciiRunEnd(bytes, 0); p < bytes.size();) {
    const std::size_t len = SequenceLength(bytes, p);
    if (len == 0) return false;
    p = AsciiRunEnd(bytes, p + len);
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char32_t Cp1252CodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

std::string TranscodeToUtf8(std::string_view in, bool fromCp1252,
                            const std::vector<TextEdit>& edits, std::string_view prefix) {
  // Room for the longest result; only the bytes written touch memory.
  std::size_t room = prefix.size() + in.size() + (fromCp1252 ? 2 * HighBytes(in) : 0);
  for (const TextEdit& edit : edits) room += edit.text.size();
  std::string out;
  ReserveLarge(out, room);
  out.append(prefix);
  std::size_t from = 0;
  for (const TextEdit& edit : edits) {
    Encode(in.substr(from, edit.pos - from), fromCp1252, out);
    out.append(edit.text);
    from = edit.pos + edit.length;
  }
  Encode(in.substr(from), fromCp1252, out);
  return out;
}

}  // namespace trelvik::detail
