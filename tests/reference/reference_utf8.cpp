/*
 * Converts a page to UTF-8 by reading its rules literally. The original is first checked as UTF-8,
 * which decides whether its bytes are kept or read as code page 1252. WalkText then scans the
 * markup once for charset labels, script and style spans, the end of the first head tag and an XML
 * declaration. Labels that name code page 1252 become replacements, and a missing label may become
 * a meta tag inserted after the head tag. Decodable character references outside protected regions
 * become UTF-8. All replacements are keyed by their start position and applied in one final copy
 * of the text.
 */
#include "reference/reference_utf8.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "reference/reference_replace_all.h"
#include "transform/messages.h"

namespace trelvik::reference {
namespace {

// Marks a position not found, as find returns it; Walk also uses it for "no head tag", and
// Tokenize for a tag that never closes.
constexpr std::size_t kNone = std::string::npos;

// Code page 1252, 0x80..0x9F; the holes are the C1 controls of their number.
const char32_t kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                  0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                  0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};

// Named references are looked up by their exact, case-sensitive name, taken from between the '&'
// and the ';'.
const std::map<std::string, char32_t> kNamed = {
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

// Lowercases ASCII only; bytes above 0x7F keep their value, so code page 1252 and UTF-8 letters
// keep their case.
std::string Lowered(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Splits the code point into 6-bit groups behind a length-marking lead byte. For example, U+00E9
// (233) is below 0x800, so the bytes are 0xC0 + 233/64 = 0xC3 and 0x80 + 233%64 = 0xA9.
std::string Utf8Of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 + (cp / 64));
    s += static_cast<char>(0x80 + (cp % 64));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 + (cp / 4096));
    s += static_cast<char>(0x80 + (cp / 64) % 64);
    s += static_cast<char>(0x80 + (cp % 64));
  } else {
    s += static_cast<char>(0xF0 + (cp / 262144));
    s += static_cast<char>(0x80 + (cp / 4096) % 64);
    s += static_cast<char>(0x80 + (cp / 64) % 64);
    s += static_cast<char>(0x80 + (cp % 64));
  }
  return s;
}

// Decodes the whole text as UTF-8, one character at a time, and encodes each
// character again: valid exactly when that gives the same bytes and no
// character is a surrogate or lies above U+10FFFF.
bool ValidUtf8(const std::string& t) {
  std::size_t i = 0;
  while (i < t.size()) {
    const unsigned char b = static_cast<unsigned char>(t[i]);
    // The lead byte gives the count of continuation bytes, and a lone continuation byte gives -1.
    // Lead bytes above 0xF7 are refused, and a sequence cut off by the end of the text fails the
    // bound check.
    int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || b > 0xF7 || i + static_cast<std::size_t>(extra) >= t.size()) return false;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(t[i + k]);
      if (c < 0x80 || c > 0xBF) return false;
      cp = cp * 64 + (c - 0x80);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // Re-encoding catches overlong forms: C0 80 decodes to 0, which Utf8Of writes as one byte, so
    // the comparison fails.
    if (Utf8Of(cp) != t.substr(i, extra + 1)) return false;  // overlong
    i += extra + 1;
  }
  return true;
}

// One attribute as the tokenizer made it: name, value, and where the value
// stands in the text (a missing value is empty).
struct Attr {
  std::string name;
  std::string value;
  // For a quoted value this is the byte after the opening quote, and for a bare value its first
  // byte, so valueAt plus an offset into value is a position in the text.
  std::size_t valueAt = 0;
};

// The tag tokenizer from behind the tag name: returns the position behind
// the '>', or kNone at the end of the text.
std::size_t Tokenize(const std::string& t, std::size_t i, std::vector<Attr>& attrs) {
  // Double and Single are inside quoted values, Bare inside an unquoted one. An attribute is
  // pushed when its name or value ends, so a name without '=' is kept with an empty value.
  enum State { BeforeName, Name, AfterName, BeforeValue, Double, Single, Bare } state = BeforeName;
  Attr a;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    // A '<' outside quotes: the tag's '>' is missing.
    if (c == '<' && state != Double && state != Single) return kNone;
    switch (state) {
      case BeforeName:
        // Blanks and '/' between attributes are skipped, so "/>" ends the tag like '>'.
        if (Blank(c) || c == '/') break;
        if (c == '>') return i + 1;
        a = Attr{std::string(1, c), "", 0};
        state = Name;
        break;
      case Name:
        if (Blank(c)) {
          state = AfterName;
        } else if (c == '/' || c == '>') {
          attrs.push_back(a);
          if (c == '>') return i + 1;
          state = BeforeName;
        } else if (c == '=') {
          state = BeforeValue;
        } else {
          a.name += c;
        }
        break;
      case AfterName:
        if (Blank(c)) break;
        if (c == '=') {
          state = BeforeValue;
          break;
        }
        attrs.push_back(a);
        if (c == '>') return i + 1;
        if (c == '/') {
          state = BeforeName;
          break;
        }
        a = Attr{std::string(1, c), "", 0};
        state = Name;
        break;
      case BeforeValue:
        if (Blank(c)) break;
        // Set as if the value were quoted; a bare value resets it to its own first byte below. An
        // '=' directly before '>' keeps the attribute with an empty value.
        a.valueAt = i + 1;
        if (c == '"') {
          state = Double;
        } else if (c == '\'') {
          state = Single;
        } else if (c == '>') {
          attrs.push_back(a);
          return i + 1;
        } else {
          a.valueAt = i;
          a.value = std::string(1, c);
          state = Bare;
        }
        break;
      case Double:
      case Single:
        // Only the matching quote closes the value; the other kind becomes part of it.
        if (c == (state == Double ? '"' : '\'')) {
          attrs.push_back(a);
          state = BeforeName;
        } else {
          a.value += c;
        }
        break;
      case Bare:
        if (Blank(c) || c == '>') {
          attrs.push_back(a);
          if (c == '>') return i + 1;
          state = BeforeName;
        } else {
          a.value += c;
        }
        break;
    }
  }
  // Text that ends inside the tag gives kNone, which the meta branch of WalkText reports as
  // unclosed and the head branch skips.
  return kNone;
}

// A label as found: where it stands in the text and how long it is, blanks
// around it left out.
struct Label {
  std::size_t at;
  std::string text;
};

// Trims blanks from both ends, moving `at` past the leading ones so it still points at the label's
// first byte: "  utf-8 " at 10 becomes "utf-8" at 12. An all-blank value records nothing.
void Found(std::vector<Label>& labels, std::size_t at, std::string value) {
  while (!value.empty() && Blank(value.front())) value.erase(0, 1), ++at;
  while (!value.empty() && Blank(value.back())) value.pop_back();
  if (!value.empty()) labels.push_back({at, value});
}

// The browsers' algorithm for a charset in a Content-Type value, step by step.
void ContentCharset(const Attr& content, std::vector<Label>& labels) {
  const std::string& s = content.value;
  // The search runs on a lowercased copy of the same length, so its positions also index the
  // original.
  const std::string low = Lowered(s);
  std::size_t position = 0;
  for (;;) {
    const std::size_t at = low.find("charset", position);
    if (at == kNone) return;
    position = at + 7;
    while (position < s.size() && Blank(s[position])) ++position;
    if (position == s.size() || s[position] != '=') continue;
    ++position;
    while (position < s.size() && Blank(s[position])) ++position;
    if (position == s.size()) return;
    if (s[position] == '"' || s[position] == '\'') {
      const std::size_t close = s.find(s[position], position + 1);
      if (close == kNone) return;
      Found(labels, content.valueAt + position + 1, s.substr(position + 1, close - position - 1));
      return;
    }
    // An unquoted label ends at a blank or ';'. For "text/html; charset=UTF-8", "charset" is at 11
    // and '=' at 18, so "UTF-8" is recorded at valueAt + 19.
    std::size_t end = position;
    while (end < s.size() && !Blank(s[end]) && s[end] != ';') ++end;
    Found(labels, content.valueAt + position, s.substr(position, end - position));
    return;
  }
}

// Holds what one pass over the markup finds: charset labels in text order, the spans of script and
// style content, the position just behind the first complete head tag, and whether an XML
// declaration was seen. It also records whether a meta tag or XML declaration ran to the end of
// the text.
struct Walk {
  std::vector<Label> labels;
  std::vector<std::pair<std::size_t, std::size_t>> raw;  // [from, to) of script/style content
  std::size_t head = kNone;
  bool xml = false;
  bool unclosed = false;
};

// A tag name must end here, so "<metadata" is not taken as "<meta".
bool NameEnds(const std::string& t, std::size_t p) {
  return p == t.size() || Blank(t[p]) || t[p] == '/' || t[p] == '>';
}

Walk WalkText(const std::string& t) {
  Walk w;
  const std::string low = Lowered(t);
  std::size_t i = 0;
  while (i < t.size()) {
    if (t[i] != '<') {
      ++i;
      continue;
    }
    // Comments are skipped whole, so tags inside them give no labels. An unclosed comment ends the
    // walk without marking it unclosed.
    if (t.substr(i, 4) == "<!--") {
      const std::size_t close = t.find("-->", i + 4);
      if (close == kNone) return w;
      i = close + 3;
    } else if (low.substr(i, 5) == "<meta" && NameEnds(t, i + 5)) {
      std::vector<Attr> attrs;
      const std::size_t end = Tokenize(t, i + 5, attrs);
      if (end == kNone) {
        w.unclosed = true;
        return w;
      }
      // Only the first attribute of each lowercased name counts, since emplace keeps an existing
      // key.
      std::map<std::string, Attr> first;
      for (const Attr& a : attrs) first.emplace(Lowered(a.name), a);
      if (first.count("charset")) Found(w.labels, first["charset"].valueAt, first["charset"].value);
      if (first.count("http-equiv") && first.count("content")) {
        std::string kind = first["http-equiv"].value;
        while (!kind.empty() && Blank(kind.front())) kind.erase(0, 1);
        while (!kind.empty() && Blank(kind.back())) kind.pop_back();
        if (Lowered(kind) == "content-type") ContentCharset(first["content"], w.labels);
      }
      i = end;
    } else if (t.substr(i, 5) == "<?xml" && i + 5 < t.size() && Blank(t[i + 5])) {
      const std::size_t close = t.find("?>", i + 5);
      if (close == kNone) {
        w.unclosed = true;
        return w;
      }
      w.xml = true;
      // Pseudo-attributes: name = "value" or 'value', until one does not parse.
      std::size_t p = i + 5;
      for (;;) {
        while (p < close && Blank(t[p])) ++p;
        std::string name;
        while (p < close && !Blank(t[p]) && t[p] != '=') name += t[p++];
        while (p < close && Blank(t[p])) ++p;
        if (name.empty() || p >= close || t[p] != '=') break;
        ++p;
        while (p < close && Blank(t[p])) ++p;
        if (p >= close || (t[p] != '"' && t[p] != '\'')) break;
        const std::size_t end = t.find(t[p], p + 1);
        if (end == kNone || end >= close) break;
        // Only the encoding pseudo-attribute gives a label, at the byte after its opening quote.
        if (name == "encoding") {
          Found(w.labels, p + 1, t.substr(p + 1, end - p - 1));
          break;
        }
        p = end + 1;
      }
      i = close + 2;
    } else if ((low.substr(i, 7) == "<script" && NameEnds(t, i + 7)) ||
               (low.substr(i, 6) == "<style" && NameEnds(t, i + 6))) {
      // The third character tells the two tags apart: 'c' in "<script", 't' in "<style".
      const std::string closer = low[i + 2] == 'c' ? "</script" : "</style";
      std::size_t end = low.find(closer, i + 1);
      if (end == kNone) end = t.size();
      // The span runs from the opening '<' to the '<' of the closing tag, or to the end of the
      // text when there is none; references inside it stay undecoded.
      w.raw.push_back({i, end});
      i = end;
    } else if (w.head == kNone && low.substr(i, 5) == "<head" && NameEnds(t, i + 5)) {
      std::vector<Attr> ignored;
      const std::size_t end = Tokenize(t, i + 5, ignored);
      if (end == kNone) {
        ++i;
      } else {
        w.head = end;
        i = end;
      }
    } else {
      ++i;
    }
  }
  return w;
}

// Labels are compared after ASCII lowercasing, and one found in neither set abandons the
// conversion.
const std::set<std::string> kUtf8Names = {
    "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8"};
const std::set<std::string> kCp1252Names = {
    "ansi_x3.4-1968", "ascii",           "cp1252",     "cp819",     "csisolatin1",
    "ibm819",         "iso-8859-1",      "iso-ir-100", "iso8859-1", "iso88591",
    "iso_8859-1",     "iso_8859-1:1987", "l1",         "latin1",    "us-ascii",
    "windows-1252",   "x-cp1252"};

// Returns false for code points up to 0xA0, 0xAD, surrogates, the listed ranges, 0xFEFF and the
// noncharacters, so references to them stay as written. For example, "&amp;" (0x26) is never
// decoded.
bool ShowsAsCharacter(char32_t cp) {
  if (cp <= 0xA0 || cp == 0xAD || cp > 0x10FFFF) return false;
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  if ((cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F)) return false;
  if ((cp >= 0x205F && cp <= 0x206F) || cp == 0x3000 || cp == 0xFEFF) return false;
  if (cp >= 0xFDD0 && cp <= 0xFDEF) return false;
  if (cp % 0x10000 == 0xFFFE || cp % 0x10000 == 0xFFFF) return false;
  return true;
}

// The reference that starts at `p`: its length and character, when it is
// one to decode.
std::optional<std::pair<std::size_t, char32_t>> Reference(const std::string& t, std::size_t p) {
  // The body runs from after the '&' to the first ';' anywhere later, so an '&' with no ';' after
  // it is left alone.
  const std::size_t semicolon = t.find(';', p);
  if (semicolon == kNone) return std::nullopt;
  const std::string body = t.substr(p + 1, semicolon - p - 1);
  unsigned long long cp = 0;
  // The numeric form is "#" followed by decimal digits, or "#x"/"#X" followed by hex digits of
  // either case, at most eight of them. Any other character refuses the whole reference.
  if (body.size() >= 2 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    for (char c : digits) {
      const char l = Lowered(std::string(1, c))[0];
      int v = -1;
      if (l >= '0' && l <= '9') v = l - '0';
      if (hex && l >= 'a' && l <= 'f') v = l - 'a' + 10;
      if (v < 0) return std::nullopt;
      cp = cp * (hex ? 16 : 10) + static_cast<unsigned>(v);
    }
  } else {
    const auto it = kNamed.find(body);
    if (it == kNamed.end()) return std::nullopt;
    cp = it->second;
  }
  if (cp > 0x10FFFF || !ShowsAsCharacter(static_cast<char32_t>(cp))) return std::nullopt;
  // The length counts from the '&' through the ';': "&eacute;" gives 8 and U+00E9.
  return std::make_pair(semicolon + 1 - p, static_cast<char32_t>(cp));
}

}  // namespace

StepOutcome Utf8Conversion(const std::string& original, std::string& modified,
                           const TransformOptions& options, Progress& progress,
                           std::string_view path) {
  const std::string& t = original;
  const bool valid = ValidUtf8(t);
  const bool bom = t.substr(0, 3) == "\xEF\xBB\xBF";
  // A forced code page 1252 wins. Otherwise valid UTF-8 is kept; invalid text is refused when
  // UTF-8 was demanded or a BOM is present, and is read as code page 1252 in all other cases.
  bool cp1252;
  if (options.encoding == TextEncoding::Cp1252) {
    cp1252 = true;
  } else if (valid) {
    cp1252 = false;
  } else if (options.encoding == TextEncoding::Utf8 || bom) {
    progress.showMessage(InvalidUtf8Message(path));
    return StepOutcome::Abandoned;
  } else {
    cp1252 = true;
  }

  const Walk w = WalkText(t);
  if (w.unclosed) {
    progress.showMessage(UnclosedCharsetTagMessage(path));
    return StepOutcome::Abandoned;
  }
  // Replacements by position: how many bytes they take and what they put.
  std::map<std::size_t, std::pair<std::size_t, std::string>> replace;
  std::string insert;
  // The set holds true for a UTF-8 name and false for a code page 1252 name, so a size of 2 means
  // both kinds were seen; that only gives a message.
  std::set<bool> kinds;
  for (const Label& l : w.labels) {
    const std::string low = Lowered(l.text);
    if (kUtf8Names.count(low)) {
      kinds.insert(true);
    } else if (kCp1252Names.count(low)) {
      kinds.insert(false);
      // The new label is lowercase when the old one has any lowercase letter: "latin1" becomes
      // "utf-8", and "ISO-8859-1" becomes "UTF-8".
      bool small = false;
      for (char c : l.text) small = small || (c >= 'a' && c <= 'z');
      replace[l.at] = {l.text.size(), small ? "utf-8" : "UTF-8"};
    } else {
      progress.showMessage(ForeignCharsetMessage(path, l.text));
      return StepOutcome::Abandoned;
    }
  }
  if (kinds.size() == 2) progress.showMessage(DisagreeingCharsetsMessage(path));
  // A meta tag is prepared only when no label at all was found, in the self-closing form after an
  // XML declaration.
  if (w.labels.empty() && options.insertMeta) {
    if (w.head == kNone)
      progress.showMessage(NoHeadForCharsetMessage(path));
    else
      insert = w.xml ? "<meta charset=\"utf-8\" />" : "<meta charset=\"utf-8\">";
  }

  if (options.decodeEntities) {
    for (std::size_t p = 0; p < t.size(); ++p) {
      if (t[p] != '&') continue;
      bool raw = false;
      // References inside script or style content, and in protected comments or PRE blocks, stay
      // as written.
      for (const auto& r : w.raw) raw = raw || (r.first <= p && p < r.second);
      if (raw) continue;
      if (options.protectComments && IsInComment(t, p)) continue;
      if (options.protectPre && IsInPreBlock(t, p)) continue;
      if (const auto ref = Reference(t, p)) {
        replace[p] = {ref->first, Utf8Of(ref->second)};
        p += ref->first - 1;
      }
    }
  }

  std::string out;
  // A BOM is written when asked for, unless UTF-8 text already starts with one; the copy below
  // keeps that one.
  if (options.addBom && (cp1252 || !bom)) out += "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < t.size();) {
    if (i == w.head && !insert.empty()) out += insert;
    const auto r = replace.find(i);
    // A replacement consumes its recorded number of original bytes and puts its text in their
    // place.
    if (r != replace.end()) {
      out += r->second.second;
      i += r->second.first;
      continue;
    }
    const unsigned char b = static_cast<unsigned char>(t[i]);
    // In code page 1252 mode each byte of 0x80 or more becomes a UTF-8 character. Bytes 0x80..0x9F
    // go through the table, and 0xA0..0xFF become the code point of the same number, so byte 0xE9
    // gives C3 A9.
    if (!cp1252 || b < 0x80)
      out += static_cast<char>(b);
    else
      out += Utf8Of(b < 0xA0 ? kCp1252High[b - 0x80] : b);
    ++i;
  }
  // A head tag that closes at the very end of the text puts the meta tag after the last byte,
  // which the loop never reaches.
  if (w.head == t.size() && !insert.empty()) out += insert;
  modified = out;
  // The output is stored before the final check point, so a Left result still leaves the converted
  // text in `modified`.
  return progress.checkPoint() ? StepOutcome::Left : StepOutcome::Done;
}

}  // namespace trelvik::reference
