#include "transform/engine/utf8_transcode.h"

#include <algorithm>
#include <cstring>

#include "transform/engine/utf8_sequence.h"
#include "transform/memory_advice.h"
#include "transform/simd/ascii_run.h"
#include "transform/simd/cp1252_to_utf8.h"
#include "transform/simd/vector_width.h"

namespace trelvik::detail {
namespace {

// The input is re-encoded a stretch of this many bytes at a time (the
// stretches lie at multiples of it): the string is grown by the stretch's
// longest result (its bytes are set to zero by the growth), written, and cut
// to what was written, so the zeroed bytes are still in the cache when they
// are overwritten.
constexpr std::size_t kStretch = 32 * 1024;

// The bytes above 0x7F of each stretch, counted in one pass: their sum is
// what the whole result may grow by, each one what its stretch may.
class HighByteCounts {
 public:
  HighByteCounts(std::string_view in, VectorWidth width) : in_(in), width_(width) {
    perStretch_.reserve(in.size() / kStretch + 1);
    for (std::size_t p = 0; p < in.size(); p += kStretch) {
      perStretch_.push_back(CountHighBytes(in.substr(p, kStretch), width));
      total_ += perStretch_.back();
    }
  }

  std::size_t total() const { return total_; }

  // The count of [from, to), which lies within one stretch: looked up for
  // a whole stretch, counted for a part of one (beside an edit).
  std::size_t within(std::size_t from, std::size_t to) const {
    if (from % kStretch == 0 && (to - from == kStretch || to == in_.size()))
      return perStretch_[from / kStretch];
    return CountHighBytes(in_.substr(from, to - from), width_);
  }

 private:
  std::string_view in_;
  VectorWidth width_;
  std::vector<std::size_t> perStretch_;
  std::size_t total_ = 0;
};

// Appends [from, to) of the input: re-encoded from code page 1252 (each
// byte above 0x7F becomes its UTF-8 form, `counts` made of the input), or
// copied.
void Encode(std::string_view in, std::size_t from, std::size_t to, bool fromCp1252,
            const HighByteCounts& counts, VectorWidth width, std::string& out, TapFeed& feed) {
  if (!fromCp1252) {
    // Copied in pieces, so that a tap gets the front while the rest follows.
    constexpr std::size_t kCopyPiece = std::size_t{1} << 20;
    for (std::size_t p = from; p < to; p += kCopyPiece) {
      out.append(in.substr(p, std::min(kCopyPiece, to - p)));
      feed.grew(out);
    }
    return;
  }
  for (std::size_t p = from, next; p < to; p = next) {
    next = std::min(to, (p / kStretch + 1) * kStretch);
    const std::size_t at = out.size();
    out.resize(at + (next - p) + 2 * counts.within(p, next) + kCp1252EncodeSlack);
    const char* end = EncodeCp1252AsUtf8(in.substr(p, next - p), out.data() + at, width);
    out.resize(static_cast<std::size_t>(end - out.data()));
    feed.grew(out);
  }
}

}  // namespace

bool IsStrictUtf8(std::string_view bytes) {
  for (std::size_t p = AsciiRunEnd(bytes, 0); p < bytes.size();) {
    char32_t cp;
    const std::size_t len = Utf8SequenceAt(bytes, p, cp);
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
  if (byte >= 0x80 && byte < 0xA0) return kCp1252HighControls[byte - 0x80];
  return byte;
}

std::string TranscodeToUtf8(std::string_view in, bool fromCp1252,
                            const std::vector<TextEdit>& edits, std::string_view prefix,
                            ResultTap* tap) {
  TapFeed feed(tap);
  const VectorWidth width = BestVectorWidth();
  // Bytes that are copied are not counted.
  const HighByteCounts counts(fromCp1252 ? in : std::string_view(), width);
  // Room for the longest result (and the encoding's slack behind it); only
  // the bytes written touch memory.
  std::size_t room = prefix.size() + in.size() + 2 * counts.total() + kCp1252EncodeSlack;
  for (const TextEdit& edit : edits) room += edit.text.size();
  std::string out;
  ReserveLarge(out, room);
  out.append(prefix);
  std::size_t from = 0;
  for (const TextEdit& edit : edits) {
    Encode(in, from, edit.pos, fromCp1252, counts, width, out, feed);
    out.append(edit.text);
    from = edit.pos + edit.length;
  }
  Encode(in, from, in.size(), fromCp1252, counts, width, out, feed);
  return out;
}

// The encoder writes at most this many bytes beyond the end of what it has
// written (its block stores and the slack of a form).
constexpr std::size_t kEncoderReach = 128;

bool TranscodeToUtf8InPlace(std::string& text, bool fromCp1252, const std::vector<TextEdit>& edits,
                            std::string_view prefix, ResultTap* tap) {
  const VectorWidth width = BestVectorWidth();
  const std::size_t size = text.size();
  // What the result may have grown by at any place: the prefix, the edits
  // that lengthen, two bytes for each byte above 0x7F. The text moves
  // that far and the encoder's reach more to the end of its buffer, and the
  // result grows from the front: it never reaches a byte still to be read.
  std::size_t growth = prefix.size() + (fromCp1252 ? 2 * CountHighBytes(text, width) : 0);
  for (const TextEdit& edit : edits)
    if (edit.text.size() > edit.length) growth += edit.text.size() - edit.length;
  const std::size_t shift = growth + kEncoderReach;
  if (size + shift > text.capacity()) return false;
  TapFeed feed(tap);
  text.resize(size + shift);
  char* const base = text.data();
  std::memmove(base + shift, base, size);
  const std::string_view in(base + shift, size);
  std::size_t built = 0;
  auto put = [&](std::string_view bytes) {
    if (bytes.empty()) return;  // (an empty view may have no address)
    std::memcpy(base + built, bytes.data(), bytes.size());
    built += bytes.size();
  };
  auto encode = [&](std::size_t from, std::size_t to) {
    for (std::size_t p = from, next; p < to; p = next) {
      next = std::min(to, (p / kStretch + 1) * kStretch);
      const std::string_view stretch = in.substr(p, next - p);
      if (fromCp1252) {
        built = static_cast<std::size_t>(EncodeCp1252AsUtf8(stretch, base + built, width) - base);
      } else {
        std::memmove(base + built, stretch.data(), stretch.size());
        built += stretch.size();
      }
      feed.grew(std::string_view(base, built));
    }
  };
  put(prefix);
  std::size_t from = 0;
  for (const TextEdit& edit : edits) {
    encode(from, edit.pos);
    put(edit.text);
    from = edit.pos + edit.length;
  }
  encode(from, size);
  text.resize(built);
  return true;
}

}  // namespace trelvik::detail
