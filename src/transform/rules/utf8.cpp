// Conversion to UTF-8. The text is read as code page 1252 unless it is
// valid UTF-8 (see Utf8StepFrom in operations.h for --encoding), and
// written as UTF-8. On the way, in one walk over the markup:
//
// - Comments ("<!--" to the next "-->" from the opener + 4, or to the end)
//   and the content of SCRIPT and STYLE elements (from "<script"/"<style" to
//   the next "</script"/"</style", any case, or to the end) are passed over:
//   what stands there is no declaration.
// - A META tag ("<meta", any case, then a blank, '/', '>' or the end) is
//   read attribute by attribute as HTML reads it (names without regard to
//   case, values in double or single quotes or bare; the first of equal
//   names counts). It ends with its '>'; a '<' outside quotes before that,
//   or the end of the text, means that its end is missing. Its `charset` value, and the charset in
//   the `content` value of one with http-equiv="Content-Type", is a declaration.
// - An XML declaration ("<?xml" and a blank, to the next "?>") declares its
//   `encoding` pseudo-attribute.
// - The first HEAD tag is where a missing declaration goes.
//
// Every declaration's label (blanks around it left) becomes "utf-8", or
// "UTF-8" when it has no small letter; a label that already names UTF-8
// stays as written. A label naming another encoding than code page 1252 or
// UTF-8 (by the labels browsers know), or a META tag or XML declaration
// without its end, leaves the whole page. Without any declaration,
// <meta charset="utf-8"> (in XHTML style behind an XML declaration) goes
// right behind the first HEAD tag; without one, a note says so.
//
// With decodeEntities, references to characters from U+00A1 on that show
// as a letter or sign (named ones of HTML 4, decimal and hexadecimal ones,
// each ended by ';') become the characters, outside SCRIPT and STYLE
// content and, with their options, outside comments and PRE elements.
// References to the syntax characters, the no-break space, invisible
// characters (soft hyphen, spaces, joiners, marks, direction controls) and
// code points that are no characters stay.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transform/engine/region_guard.h"
#include "transform/engine/utf8_transcode.h"
#include "transform/messages.h"
#include "transform/operations.h"
#include "transform/simd/byte_find.h"
#include "transform/simd/high_byte_forms.h"
#include "transform/simd/vector_width.h"

namespace trelvik {
namespace {

using detail::TextEdit;
constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The labels that browsers read as UTF-8 and as code page 1252.
constexpr std::array<std::string_view, 6> kUtf8Labels = {
    "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8"};
constexpr std::array<std::string_view, 17> kCp1252Labels = {
    "ansi_x3.4-1968", "ascii",           "cp1252",     "cp819",     "csisolatin1",
    "ibm819",         "iso-8859-1",      "iso-ir-100", "iso8859-1", "iso88591",
    "iso_8859-1",     "iso_8859-1:1987", "l1",         "latin1",    "us-ascii",
    "windows-1252",   "x-cp1252"};

// Named character references of HTML 4 (and &apos;), sorted by name.
struct NamedReference {
  std::string_view name;
  char32_t cp;
};
constexpr NamedReference kNamedReferences[] = {
    {"AElig", 0xC6},     {"Aacute", 0xC1},   {"Acirc", 0xC2},     {"Agrave", 0xC0},
    {"Alpha", 0x391},    {"Aring", 0xC5},    {"Atilde", 0xC3},    {"Auml", 0xC4},
    {"Beta", 0x392},     {"Ccedil", 0xC7},   {"Chi", 0x3A7},      {"Dagger", 0x2021},
    {"Delta", 0x394},    {"ETH", 0xD0},      {"Eacute", 0xC9},    {"Ecirc", 0xCA},
    {"Egrave", 0xC8},    {"Epsilon", 0x395}, {"Eta", 0x397},      {"Euml", 0xCB},
    {"Gamma", 0x393},    {"Iacute", 0xCD},   {"Icirc", 0xCE},     {"Igrave", 0xCC},
    {"Iota", 0x399},     {"Iuml", 0xCF},     {"Kappa", 0x39A},    {"Lambda", 0x39B},
    {"Mu", 0x39C},       {"Ntilde", 0xD1},   {"Nu", 0x39D},       {"OElig", 0x152},
    {"Oacute", 0xD3},    {"Ocirc", 0xD4},    {"Ograve", 0xD2},    {"Omega", 0x3A9},
    {"Omicron", 0x39F},  {"Oslash", 0xD8},   {"Otilde", 0xD5},    {"Ouml", 0xD6},
    {"Phi", 0x3A6},      {"Pi", 0x3A0},      {"Prime", 0x2033},   {"Psi", 0x3A8},
    {"Rho", 0x3A1},      {"Scaron", 0x160},  {"Sigma", 0x3A3},    {"THORN", 0xDE},
    {"Tau", 0x3A4},      {"Theta", 0x398},   {"Uacute", 0xDA},    {"Ucirc", 0xDB},
    {"Ugrave", 0xD9},    {"Upsilon", 0x3A5}, {"Uuml", 0xDC},      {"Xi", 0x39E},
    {"Yacute", 0xDD},    {"Yuml", 0x178},    {"Zeta", 0x396},     {"aacute", 0xE1},
    {"acirc", 0xE2},     {"acute", 0xB4},    {"aelig", 0xE6},     {"agrave", 0xE0},
    {"alefsym", 0x2135}, {"alpha", 0x3B1},   {"amp", 0x26},       {"and", 0x2227},
    {"ang", 0x2220},     {"apos", 0x27},     {"aring", 0xE5},     {"asymp", 0x2248},
    {"atilde", 0xE3},    {"auml", 0xE4},     {"bdquo", 0x201E},   {"beta", 0x3B2},
    {"brvbar", 0xA6},    {"bull", 0x2022},   {"cap", 0x2229},     {"ccedil", 0xE7},
    {"cedil", 0xB8},     {"cent", 0xA2},     {"chi", 0x3C7},      {"circ", 0x2C6},
    {"clubs", 0x2663},   {"cong", 0x2245},   {"copy", 0xA9},      {"crarr", 0x21B5},
    {"cup", 0x222A},     {"curren", 0xA4},   {"dArr", 0x21D3},    {"dagger", 0x2020},
    {"darr", 0x2193},    {"deg", 0xB0},      {"delta", 0x3B4},    {"diams", 0x2666},
    {"divide", 0xF7},    {"eacute", 0xE9},   {"ecirc", 0xEA},     {"egrave", 0xE8},
    {"empty", 0x2205},   {"emsp", 0x2003},   {"ensp", 0x2002},    {"epsilon", 0x3B5},
    {"equiv", 0x2261},   {"eta", 0x3B7},     {"eth", 0xF0},       {"euml", 0xEB},
    {"euro", 0x20AC},    {"exist", 0x2203},  {"fnof", 0x192},     {"forall", 0x2200},
    {"frac12", 0xBD},    {"frac14", 0xBC},   {"frac34", 0xBE},    {"frasl", 0x2044},
    {"gamma", 0x3B3},    {"ge", 0x2265},     {"gt", 0x3E},        {"hArr", 0x21D4},
    {"harr", 0x2194},    {"hearts", 0x2665}, {"hellip", 0x2026},  {"iacute", 0xED},
    {"icirc", 0xEE},     {"iexcl", 0xA1},    {"igrave", 0xEC},    {"image", 0x2111},
    {"infin", 0x221E},   {"int", 0x222B},    {"iota", 0x3B9},     {"iquest", 0xBF},
    {"isin", 0x2208},    {"iuml", 0xEF},     {"kappa", 0x3BA},    {"lArr", 0x21D0},
    {"lambda", 0x3BB},   {"lang", 0x2329},   {"laquo", 0xAB},     {"larr", 0x2190},
    {"lceil", 0x2308},   {"ldquo", 0x201C},  {"le", 0x2264},      {"lfloor", 0x230A},
    {"lowast", 0x2217},  {"loz", 0x25CA},    {"lrm", 0x200E},     {"lsaquo", 0x2039},
    {"lsquo", 0x2018},   {"lt", 0x3C},       {"macr", 0xAF},      {"mdash", 0x2014},
    {"micro", 0xB5},     {"middot", 0xB7},   {"minus", 0x2212},   {"mu", 0x3BC},
    {"nabla", 0x2207},   {"nbsp", 0xA0},     {"ndash", 0x2013},   {"ne", 0x2260},
    {"ni", 0x220B},      {"not", 0xAC},      {"notin", 0x2209},   {"nsub", 0x2284},
    {"ntilde", 0xF1},    {"nu", 0x3BD},      {"oacute", 0xF3},    {"ocirc", 0xF4},
    {"oelig", 0x153},    {"ograve", 0xF2},   {"oline", 0x203E},   {"omega", 0x3C9},
    {"omicron", 0x3BF},  {"oplus", 0x2295},  {"or", 0x2228},      {"ordf", 0xAA},
    {"ordm", 0xBA},      {"oslash", 0xF8},   {"otilde", 0xF5},    {"otimes", 0x2297},
    {"ouml", 0xF6},      {"para", 0xB6},     {"part", 0x2202},    {"permil", 0x2030},
    {"perp", 0x22A5},    {"phi", 0x3C6},     {"pi", 0x3C0},       {"piv", 0x3D6},
    {"plusmn", 0xB1},    {"pound", 0xA3},    {"prime", 0x2032},   {"prod", 0x220F},
    {"prop", 0x221D},    {"psi", 0x3C8},     {"quot", 0x22},      {"rArr", 0x21D2},
    {"radic", 0x221A},   {"rang", 0x232A},   {"raquo", 0xBB},     {"rarr", 0x2192},
    {"rceil", 0x2309},   {"rdquo", 0x201D},  {"real", 0x211C},    {"reg", 0xAE},
    {"rfloor", 0x230B},  {"rho", 0x3C1},     {"rlm", 0x200F},     {"rsaquo", 0x203A},
    {"rsquo", 0x2019},   {"sbquo", 0x201A},  {"scaron", 0x161},   {"sdot", 0x22C5},
    {"sect", 0xA7},      {"shy", 0xAD},      {"sigma", 0x3C3},    {"sigmaf", 0x3C2},
    {"sim", 0x223C},     {"spades", 0x2660}, {"sub", 0x2282},     {"sube", 0x2286},
    {"sum", 0x2211},     {"sup", 0x2283},    {"sup1", 0xB9},      {"sup2", 0xB2},
    {"sup3", 0xB3},      {"supe", 0x2287},   {"szlig", 0xDF},     {"tau", 0x3C4},
    {"there4", 0x2234},  {"theta", 0x3B8},   {"thetasym", 0x3D1}, {"thinsp", 0x2009},
    {"thorn", 0xFE},     {"tilde", 0x2DC},   {"times", 0xD7},     {"trade", 0x2122},
    {"uArr", 0x21D1},    {"uacute", 0xFA},   {"uarr", 0x2191},    {"ucirc", 0xFB},
    {"ugrave", 0xF9},    {"uml", 0xA8},      {"upsih", 0x3D2},    {"upsilon", 0x3C5},
    {"uuml", 0xFC},      {"weierp", 0x2118}, {"xi", 0x3BE},       {"yacute", 0xFD},
    {"yen", 0xA5},       {"yuml", 0xFF},     {"zeta", 0x3B6},     {"zwj", 0x200D},
    {"zwnj", 0x200C},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

bool EqualsIgnoreCase(std::string_view a, std::string_view lowered) {
  if (a.size() != lowered.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != lowered[i]) return false;
  return true;
}

bool StartsIgnoreCase(std::string_view text, std::size_t at, std::string_view lowered) {
  return text.size() - at >= lowered.size() &&
         EqualsIgnoreCase(text.substr(at, lowered.size()), lowered);
}

// A tag name ends with a blank, '/', '>' or the end of the text.
bool TagNameEndsAt(std::string_view text, std::size_t p) {
  return p >= text.size() || IsBlank(text[p]) || text[p] == '/' || text[p] == '>';
}

// A span of the input.
struct Span {
  std::size_t pos = 0;
  std::size_t length = 0;
};

// The span without the blanks at either end.
Span Trimmed(std::string_view text, Span s) {
  while (s.length > 0 && IsBlank(text[s.pos])) ++s.pos, --s.length;
  while (s.length > 0 && IsBlank(text[s.pos + s.length - 1])) --s.length;
  return s;
}

enum class Charset { Utf8, Cp1252, Foreign };

Charset Classify(std::string_view label) {
  for (std::string_view known : kUtf8Labels)
    if (EqualsIgnoreCase(label, known)) return Charset::Utf8;
  for (std::string_view known : kCp1252Labels)
    if (EqualsIgnoreCase(label, known)) return Charset::Cp1252;
  return Charset::Foreign;
}

// One attribute of a tag: its name and value as they stand in the input.
struct Attribute {
  Span name;
  Span value;
};

// The attributes of a tag from `p` (behind its name) to its '>'; the end is
// the position behind the '>', or kNone when the tag does not end.
struct Tag {
  std::vector<Attribute> attributes;
  std::size_t end = kNone;
};

Tag ReadTag(std::string_view text, std::size_t p) {
  Tag tag;
  const std::size_t n = text.size();
  auto skipBlanks = [&] {
    while (p < n && IsBlank(text[p])) ++p;
  };
  for (;;) {
    while (p < n && (IsBlank(text[p]) || text[p] == '/')) ++p;
    if (p >= n || text[p] == '<') return tag;
    if (text[p] == '>') {
      tag.end = p + 1;
      return tag;
    }
    Attribute a;
    a.name.pos = p;
    if (text[p] == '=') ++p;  // a name may begin with '='
    while (p < n && !IsBlank(text[p]) && text[p] != '/' && text[p] != '>' && text[p] != '=') {
      if (text[p] == '<') return tag;
      ++p;
    }
    a.name.length = p - a.name.pos;
    skipBlanks();
    a.value.pos = p;
    if (p < n && text[p] == '=') {
      ++p;
      skipBlanks();
      if (p >= n || text[p] == '<') return tag;
      if (text[p] == '"' || text[p] == '\'') {
        const std::size_t close = text.find(text[p], p + 1);
        if (close == kNone) return tag;
        a.value = {p + 1, close - p - 1};
        p = close + 1;
      } else {
        a.value.pos = p;
        while (p < n && !IsBlank(text[p]) && text[p] != '>') {
          if (text[p] == '<') return tag;
          ++p;
        }
        a.value.length = p - a.value.pos;
      }
    }
    tag.attributes.push_back(a);
  }
}

// The value of the first attribute called `name` (small letters).
std::optional<Span> FindAttribute(std::string_view text, const Tag& tag, std::string_view name) {
  for (const Attribute& a : tag.attributes)
    if (EqualsIgnoreCase(text.substr(a.name.pos, a.name.length), name)) return a.value;
  return std::nullopt;
}

// The charset label in a Content-Type value, as browsers find it: after
// "charset", blanks, '=' and blanks, in quotes or up to a blank or ';'.
std::optional<Span> CharsetInContent(std::string_view text, Span content) {
  const std::string_view value = text.substr(content.pos, content.length);
  std::size_t p = 0;
  for (;;) {
    std::size_t at = kNone;
    for (std::size_t i = p; i + 7 <= value.size(); ++i)
      if (StartsIgnoreCase(value, i, "charset")) {
        at = i;
        break;
      }
    if (at == kNone) return std::nullopt;
    p = at + 7;
    while (p < value.size() && IsBlank(value[p])) ++p;
    if (p >= value.size() || value[p] != '=') continue;
    ++p;
    while (p < value.size() && IsBlank(value[p])) ++p;
    if (p >= value.size()) return std::nullopt;
    if (value[p] == '"' || value[p] == '\'') {
      const std::size_t close = value.find(value[p], p + 1);
      if (close == kNone) return std::nullopt;
      return Span{content.pos + p + 1, close - p - 1};
    }
    std::size_t end = p;
    while (end < value.size() && !IsBlank(value[end]) && value[end] != ';') ++end;
    return Span{content.pos + p, end - p};
  }
}

// The label of the `encoding` pseudo-attribute in [p, end) of an XML
// declaration; pseudo-attributes are name, '=', a quoted value.
std::optional<Span> XmlEncoding(std::string_view text, std::size_t p, std::size_t end) {
  for (;;) {
    while (p < end && IsBlank(text[p])) ++p;
    const std::size_t nameStart = p;
    while (p < end && !IsBlank(text[p]) && text[p] != '=') ++p;
    if (p == nameStart) return std::nullopt;
    const std::string_view name = text.substr(nameStart, p - nameStart);
    while (p < end && IsBlank(text[p])) ++p;
    if (p >= end || text[p] != '=') return std::nullopt;
    ++p;
    while (p < end && IsBlank(text[p])) ++p;
    if (p >= end || (text[p] != '"' && text[p] != '\'')) return std::nullopt;
    const std::size_t close = text.find(text[p], p + 1);
    if (close == kNone || close >= end) return std::nullopt;
    if (name == "encoding") return Span{p + 1, close - p - 1};
    p = close + 1;
  }
}

// What the walk over the markup found.
struct Markup {
  std::vector<Span> labels;     // every declaration's label, trimmed, in order
  std::vector<Span> rawText;    // SCRIPT and STYLE content
  std::size_t headEnd = kNone;  // behind the first HEAD tag's '>'
  bool xmlDeclaration = false;  // an XML declaration came by
  bool unclosed = false;        // a META tag or XML declaration without its end
};

void AddLabel(std::string_view text, Markup& m, std::optional<Span> label) {
  if (!label) return;
  const Span trimmed = Trimmed(text, *label);
  if (trimmed.length > 0) m.labels.push_back(trimmed);
}

void ReadMeta(std::string_view text, const Tag& tag, Markup& m) {
  AddLabel(text, m, FindAttribute(text, tag, "charset"));
  const std::optional<Span> equiv = FindAttribute(text, tag, "http-equiv");
  if (!equiv) return;
  const Span kind = Trimmed(text, *equiv);
  if (!EqualsIgnoreCase(text.substr(kind.pos, kind.length), "content-type")) return;
  if (const std::optional<Span> content = FindAttribute(text, tag, "content"))
    AddLabel(text, m, CharsetInContent(text, *content));
}

// Passes over a SCRIPT or STYLE element from the '<' at `q`: its content is
// raw text up to the closing tag's "</name". Returns where the walk goes on.
std::size_t SkipRawText(std::string_view text, std::size_t q, std::string_view closer, Markup& m) {
  std::size_t at = kNone;
  for (std::size_t lt = text.find('<', q + 1); lt != kNone; lt = text.find('<', lt + 1))
    if (StartsIgnoreCase(text, lt, closer)) {
      at = lt;
      break;
    }
  const std::size_t end = at == kNone ? text.size() : at;
  m.rawText.push_back({q, end - q});
  return end;
}

// The second bytes (small letters for either case) of the tags the walk
// reads: comments, META, XML declarations, SCRIPT, STYLE and HEAD.
constexpr std::string_view kOurTagSeconds = "!m?sh";

Markup WalkMarkup(std::string_view text) {
  Markup m;
  std::size_t p = 0;
  // Most tags are none of ours: their second byte tells. The search skips
  // to a '<' with a second byte that may be one of ours; the test below
  // decides.
  for (std::size_t q; (q = detail::FindTagStart(text, p, kOurTagSeconds)) != detail::kNotFound;) {
    const char second = q + 1 < text.size() ? Lower(text[q + 1]) : '\0';
    if (second != '!' && second != 'm' && second != '?' && second != 's' && second != 'h') {
      p = q + 1;
      continue;
    }
    if (text.compare(q, 4, "<!--") == 0) {
      const std::size_t close = text.find("-->", q + 4);
      if (close == kNone) break;
      p = close + 3;
    } else if (StartsIgnoreCase(text, q, "<meta") && TagNameEndsAt(text, q + 5)) {
      const Tag tag = ReadTag(text, q + 5);
      if (tag.end == kNone) {
        m.unclosed = true;
        break;
      }
      ReadMeta(text, tag, m);
      p = tag.end;
    } else if (text.compare(q, 5, "<?xml") == 0 && q + 5 < text.size() && IsBlank(text[q + 5])) {
      const std::size_t close = text.find("?>", q + 5);
      if (close == kNone) {
        m.unclosed = true;
        break;
      }
      m.xmlDeclaration = true;
      AddLabel(text, m, XmlEncoding(text, q + 5, close));
      p = close + 2;
    } else if (StartsIgnoreCase(text, q, "<script") && TagNameEndsAt(text, q + 7)) {
      p = SkipRawText(text, q, "</script", m);
    } else if (StartsIgnoreCase(text, q, "<style") && TagNameEndsAt(text, q + 6)) {
      p = SkipRawText(text, q, "</style", m);
    } else if (m.headEnd == kNone && StartsIgnoreCase(text, q, "<head") &&
               TagNameEndsAt(text, q + 5)) {
      const Tag tag = ReadTag(text, q + 5);
      m.headEnd = tag.end;
      p = tag.end == kNone ? q + 1 : tag.end;
    } else {
      p = q + 1;
    }
  }
  return m;
}

// Whether a decoded reference may become this character: from U+00A1 on,
// visible, and a character at all.
bool Decodable(char32_t cp) {
  if (cp < 0xA1 || cp > 0x10FFFF || cp == 0xAD) return false;
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  if (cp >= 0x2000 && cp <= 0x200F) return false;
  if (cp >= 0x2028 && cp <= 0x202F) return false;
  if (cp >= 0x205F && cp <= 0x206F) return false;
  if (cp == 0x3000 || cp == 0xFEFF) return false;
  if (cp >= 0xFDD0 && cp <= 0xFDEF) return false;
  return (cp & 0xFFFE) != 0xFFFE;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f'); }
bool IsAlnum(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z'); }

// More digits than this name no character (leading zeros included).
constexpr std::size_t kMaxReferenceDigits = 8;

// The reference at the '&' at `p`: its length and character, when it is one
// to decode.
std::optional<TextEdit> ReferenceAt(std::string_view text, std::size_t p) {
  const std::size_t n = text.size();
  std::size_t i = p + 1;
  char32_t cp = 0;
  if (i < n && text[i] == '#') {
    ++i;
    const bool hex = i < n && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const std::size_t digits = i;
    while (i < n && (hex ? IsHexDigit(text[i]) : IsDigit(text[i])) &&
           i - digits <= kMaxReferenceDigits) {
      const char c = Lower(text[i]);
      cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(IsDigit(c) ? c - '0' : c - 'a' + 10);
      ++i;
    }
    if (i == digits || i - digits > kMaxReferenceDigits) return std::nullopt;
  } else {
    const std::size_t name = i;
    while (i < n && IsAlnum(text[i])) ++i;
    const std::string_view key = text.substr(name, i - name);
    const auto* end = std::end(kNamedReferences);
    const auto* it =
        std::lower_bound(std::begin(kNamedReferences), end, key,
                         [](const NamedReference& r, std::string_view k) { return r.name < k; });
    if (it == end || it->name != key) return std::nullopt;
    cp = it->cp;
  }
  if (i >= n || text[i] != ';' || !Decodable(cp)) return std::nullopt;
  TextEdit edit{p, i + 1 - p, {}};
  detail::AppendUtf8(edit.text, cp);
  return edit;
}

// The references to decode, in order, outside raw text and protected regions.
void AddReferenceEdits(std::string_view text, const Markup& m, const TransformOptions& options,
                       std::vector<TextEdit>& edits) {
  detail::ProtectedPositions guard(text, options.protectComments, options.protectPre);
  std::size_t raw = 0;
  for (std::size_t p = text.find('&'); p != kNone; p = text.find('&', p + 1)) {
    while (raw < m.rawText.size() && m.rawText[raw].pos + m.rawText[raw].length <= p) ++raw;
    if (raw < m.rawText.size() && m.rawText[raw].pos <= p) continue;
    if (guard.contains(p)) continue;
    if (std::optional<TextEdit> edit = ReferenceAt(text, p)) {
      p += edit->length - 1;
      edits.push_back(std::move(*edit));
    }
  }
}

std::string_view Utf8LabelLike(std::string_view label) {
  return std::any_of(label.begin(), label.end(), [](char c) { return c >= 'a' && c <= 'z'; })
             ? "utf-8"
             : "UTF-8";
}

// Everything of the conversion but the writing: the text's encoding, its
// declarations and references as edits, and the byte-order mark.
struct Utf8Plan {
  bool fromCp1252 = false;
  std::vector<TextEdit> edits;
  bool addBom = false;

  // Whether the conversion changes a byte of `in`.
  bool changes(std::string_view in) const {
    return addBom || !edits.empty() ||
           (fromCp1252 && detail::CountHighBytes(in, detail::BestVectorWidth()) > 0);
  }
};

StepOutcome PlanUtf8(std::string_view in, const TransformOptions& options, Progress& progress,
                     std::string_view displayPath, Utf8Plan& plan) {
  std::vector<TextEdit>& edits = plan.edits;
  // The text's own encoding.
  const bool valid = detail::IsStrictUtf8(in);
  const bool claimsUtf8 = options.encoding == TextEncoding::Utf8 || in.starts_with(kBom);
  if (!valid && claimsUtf8 && options.encoding != TextEncoding::Cp1252) {
    progress.showMessage(InvalidUtf8Message(displayPath));
    return StepOutcome::Abandoned;
  }
  const bool fromCp1252 = options.encoding == TextEncoding::Cp1252 || !valid;
  progress.pump();

  const Markup m = WalkMarkup(in);
  if (m.unclosed) {
    progress.showMessage(UnclosedCharsetTagMessage(displayPath));
    return StepOutcome::Abandoned;
  }
  bool seen[2] = {false, false};
  for (const Span& s : m.labels) {
    const std::string_view label = in.substr(s.pos, s.length);
    const Charset charset = Classify(label);
    if (charset == Charset::Foreign) {
      progress.showMessage(ForeignCharsetMessage(displayPath, label));
      return StepOutcome::Abandoned;
    }
    seen[charset == Charset::Utf8] = true;
    if (charset != Charset::Utf8)
      edits.push_back({s.pos, s.length, std::string(Utf8LabelLike(label))});
  }
  if (seen[0] && seen[1]) progress.showMessage(DisagreeingCharsetsMessage(displayPath));
  if (m.labels.empty() && options.insertMeta) {
    if (m.headEnd == kNone)
      progress.showMessage(NoHeadForCharsetMessage(displayPath));
    else
      edits.push_back(
          {m.headEnd, 0,
           m.xmlDeclaration ? "<meta charset=\"utf-8\" />" : "<meta charset=\"utf-8\">"});
  }
  progress.setGauge(30);
  if (progress.checkPoint()) return StepOutcome::Left;

  if (options.decodeEntities) {
    AddReferenceEdits(in, m, options, edits);
    // Labels and references never share a byte; an insertion goes first.
    std::stable_sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) {
      return a.pos != b.pos ? a.pos < b.pos : a.length < b.length;
    });
    progress.setGauge(60);
    if (progress.checkPoint()) return StepOutcome::Left;
  } else {
    std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) {
      return a.pos != b.pos ? a.pos < b.pos : a.length < b.length;
    });
  }

  plan.fromCp1252 = fromCp1252;
  plan.addBom = options.addBom && !(fromCp1252 ? false : in.starts_with(kBom));
  return StepOutcome::Done;
}

}  // namespace

StepOutcome Utf8StepFrom(std::string_view in, std::string& modified,
                         const TransformOptions& options, Progress& progress,
                         std::string_view displayPath, ResultTap* tap) {
  Utf8Plan plan;
  if (StepOutcome planned = PlanUtf8(in, options, progress, displayPath, plan);
      planned != StepOutcome::Done)
    return planned;
  modified = detail::TranscodeToUtf8(in, plan.fromCp1252, plan.edits,
                                     plan.addBom ? kBom : std::string_view(), tap);
  return progress.checkPoint() ? StepOutcome::Left : StepOutcome::Done;
}

StepOutcome Utf8StepTapped(std::string& text, const TransformOptions& options, Progress& progress,
                           std::string_view displayPath, ResultTap* tap, bool& changed) {
  changed = false;
  Utf8Plan plan;
  if (StepOutcome planned = PlanUtf8(text, options, progress, displayPath, plan);
      planned != StepOutcome::Done)
    return planned;
  changed = plan.changes(text);
  if (changed) {
    const std::string_view bom = plan.addBom ? kBom : std::string_view();
    if (!detail::TranscodeToUtf8InPlace(text, plan.fromCp1252, plan.edits, bom, tap))
      text = detail::TranscodeToUtf8(text, plan.fromCp1252, plan.edits, bom, tap);
  }
  return progress.checkPoint() ? StepOutcome::Left : StepOutcome::Done;
}

}  // namespace trelvik
