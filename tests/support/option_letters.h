#pragma once
// Option sets written as letters, the one way tests spell options: in case
// tables as a string ("bg2"), in sweeps over combinations as bits that each
// stand for one letter. An option that no letter names is off (also the
// keeping of "<!--#" comments); text is code page 1252 with CR LF line
// breaks unless 'u' or 'l' says otherwise.
//   b blanks              g tag blanks          a anchor blanks
//   7 punctuation after tags                    8 punctuation before tags
//   t tabs                c protect comments    p protect PRE
//   s keep "<!--#" comments                     d remove the DOCTYPE declaration
//   2 mode 2 (indent)     3 mode 3 (spaces only)
//   l line feed as the written line break       u UTF-8 text

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "transform/options.h"

namespace trelvik::testing {

// The letters that switch one option on.
struct OptionLetter {
  char letter;
  bool TransformOptions::*option;
};
inline constexpr OptionLetter kOptionLetters[] = {
    {'b', &TransformOptions::removeBlanks},    {'g', &TransformOptions::tagBlanks},
    {'a', &TransformOptions::anchorBlanks},    {'7', &TransformOptions::punctAfterTag},
    {'8', &TransformOptions::punctBeforeTag},  {'t', &TransformOptions::removeTabs},
    {'c', &TransformOptions::protectComments}, {'p', &TransformOptions::protectPre},
    {'s', &TransformOptions::keepSsi},         {'d', &TransformOptions::removeDoctype},
};

inline TransformOptions OptionLetters(std::string_view letters) {
  TransformOptions o;
  o.keepSsi = false;
  o.encoding = TextEncoding::Cp1252;
  o.eol = EolStyle::CrLf;
  for (char c : letters) {
    if (c == '2') {
      o.mode = RestructureMode::Indent;
    } else if (c == '3') {
      o.mode = RestructureMode::SpacesOnly;
    } else if (c == 'l') {
      o.eol = EolStyle::Lf;
    } else if (c == 'u') {
      o.encoding = TextEncoding::Utf8;
    } else {
      const auto* row = std::find_if(std::begin(kOptionLetters), std::end(kOptionLetters),
                                     [c](const OptionLetter& r) { return r.letter == c; });
      if (row == std::end(kOptionLetters)) std::abort();  // a typing error in a test table
      o.*row->option = true;
    }
  }
  return o;
}

// For sweeps: bit i of `bits` turns on the option of letter i of
// `letterPerBit`; bits beyond the last letter are ignored. `always` names
// options that are on in every combination.
inline TransformOptions OptionBits(unsigned bits, std::string_view letterPerBit,
                                   std::string_view always = "") {
  std::string_view::size_type n = always.size();
  char letters[64];
  if (n + letterPerBit.size() > sizeof letters) std::abort();
  always.copy(letters, n);
  for (std::string_view::size_type i = 0; i < letterPerBit.size() && i < 32; ++i)
    if (bits >> i & 1u) letters[n++] = letterPerBit[i];
  return OptionLetters(std::string_view(letters, n));
}

}  // namespace trelvik::testing
