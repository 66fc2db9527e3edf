#pragma once
// Seeded random texts from a collision-heavy alphabet: the pieces out of
// which comments, declarations, PRE elements, anchors and tags are made, cut
// and joined so that delimiters overlap, break apart and form anew.

#include <cstdint>
#include <random>
#include <string>

namespace trelvik::testing {

class RandomHtml {
 public:
  explicit RandomHtml(std::uint32_t seed) : rng_(seed) {}

  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }

  // A text of up to `maxPieces` pieces; now and then with a tag of about
  // 14,999 characters.
  std::string text(std::uint32_t maxPieces) {
    static const char* const kPieces[] = {
        "<!--",     "-->",      "<!-",      "<!--#", "<!DOCTYPE", "<!doctype", "<PRE>",
        "<pre ",    "</PRE>",   "</pre>",   "<A",    "<a",        "A>",        "a>",
        "<BR>",     "<IMG",     "</",       "<",     ">",         "-",         "!",
        " ",        "  ",       "   ",      "\t",    "\r",        "\n",        "\r\n",
        "\xE4",     "\xF6\xFC", "\xC3\xA4", "x",     "Text",      "p>",        "<p>",
        "<!--x-->", "<PRE",     "</P",      "RE>",   ".",         ",",         "?"};
    constexpr std::uint32_t kCount = sizeof(kPieces) / sizeof(kPieces[0]);
    std::string s;
    const std::uint32_t pieces = below(maxPieces + 1);
    for (std::uint32_t i = 0; i < pieces; ++i) {
      std::uint32_t r = below(kCount + 2);
      if (r < kCount)
        s += kPieces[r];
      else if (r == kCount)
        s += '\0';
      else
        s += static_cast<char>(below(256));
    }
    if (below(40) == 0) {
      // A long tag around the limit of 14,999 characters, maybe unclosed.
      std::string tag = "<";
      tag.append(14990 + below(14), below(2) ? 'x' : ' ');
      if (below(3)) tag += '>';
      s.insert(below(static_cast<std::uint32_t>(s.size()) + 1), tag);
    }
    return s;
  }

 private:
  std::mt19937 rng_;
};

}  // namespace trelvik::testing
