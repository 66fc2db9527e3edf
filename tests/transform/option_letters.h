#pragma once
// Options of restructuring written as letters, for the case tables:
// b blanks, g tag blanks, a anchor blanks, 7 punctuation after tags,
// 8 punctuation before tags, t tabs, c protect comments, p protect PRE,
// 2 mode 2 (indent), l line feed as the written line break (else CR LF).

#include <string_view>

#include "transform/options.h"

namespace trelvik::testing {

inline TransformOptions RestructureOptions(std::string_view letters) {
  TransformOptions o;
  o.eol = EolStyle::CrLf;
  for (char c : letters) {
    if (c == 'b') o.removeBlanks = true;
    if (c == 'g') o.tagBlanks = true;
    if (c == 'a') o.anchorBlanks = true;
    if (c == '7') o.punctAfterTag = true;
    if (c == '8') o.punctBeforeTag = true;
    if (c == 't') o.removeTabs = true;
    if (c == 'c') o.protectComments = true;
    if (c == 'p') o.protectPre = true;
    if (c == '2') o.mode = RestructureMode::Indent;
    if (c == 'l') o.eol = EolStyle::Lf;
  }
  return o;
}

}  // namespace trelvik::testing
