// The conversion to UTF-8 against its literal twin on seeded random pages
// built from the pieces of charset declarations, comments, PRE elements,
// scripts, heads and character references, on realistic pages, and on every
// byte value, under every combination of its options and encodings: same
// text, same messages, same outcome.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "reference/reference_utf8.h"
#include "support/prefix_tap.h"
#include "support/recording_host.h"
#include "transform/operations.h"

namespace trelvik {
namespace {

using testing::RecordingHost;

// A set TRELVIK_DIFF_SEED replaces the fixed seed so that a failing random run can be repeated.
// Its value is read in base 10, and text that is not a number gives seed 0.
std::uint32_t Seed(std::uint32_t fixed) {
  const char* env = std::getenv("TRELVIK_DIFF_SEED");
  return env ? static_cast<std::uint32_t>(std::strtoul(env, nullptr, 10)) : fixed;
}

// Shows a page in a failure message. Printable ASCII stays as it is and every other byte becomes a
// hex escape; for example 0xE4 has high nibble 14 and low nibble 4, so it is shown as \xE4.
std::string Show(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 32 && c < 127)
      out += static_cast<char>(c);
    else
      out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
  }
  // Long pages are cut to 400 shown characters so that a failing combination stays readable.
  return out.size() > 400 ? out.substr(0, 400) + "..." : out;
}

// Options from the bits of `combo`: BOM, no meta, decoding, protected
// comments, protected PRE, and the encoding asked for (two bits).
TransformOptions Options(unsigned combo) {
  TransformOptions o;
  // Bit 1 clears insertMeta, so combo 0 is the default-like case with the declaration inserted and
  // every other option off.
  o.addBom = combo & 1;
  o.insertMeta = !(combo & 2);
  o.decodeEntities = combo & 4;
  o.protectComments = combo & 8;
  o.protectPre = combo & 16;
  // combo stays below 96, so combo >> 5 is 0, 1 or 2 and the modulo never wraps. For example,
  // combo 37 is 32 + 4 + 1: BOM, meta inserted, references decoded, and code page 1252.
  const unsigned enc = (combo >> 5) % 3;
  o.encoding = enc == 0 ? TextEncoding::Auto : enc == 1 ? TextEncoding::Cp1252 : TextEncoding::Utf8;
  return o;
}
// Five independent option bits times three encodings gives 32 * 3 = 96, so looping to kCombos
// visits each combination once.
constexpr unsigned kCombos = 96;

// One run's visible effect: the outcome, the converted text, and the messages in the order the
// host got them.
struct Result {
  StepOutcome outcome;
  std::string text;
  std::vector<Message> messages;
};

// The fast step hands over the front of its result after every stretch,
// edit and copied piece; what it hands over must be the front of what it
// returns.
Result Fast(const std::string& page, const TransformOptions& options) {
  RecordingHost host;
  Progress progress(host);
  testing::PrefixTap tap;
  Result r;
  r.outcome = Utf8StepFrom(page, r.text, options, progress, "s.htm", &tap);
  r.messages = host.messages;
  // Text is compared only for a finished conversion; whatever is left after Abandoned is dropped
  // so it cannot cause a mismatch.
  if (r.outcome != StepOutcome::Done) r.text.clear();
  // The prefix check applies only to Done, because otherwise the text has just been cleared.
  EXPECT_TRUE(r.outcome != StepOutcome::Done || tap.keptTo(r.text)) << Show(page);
  return r;
}

// In the page's own buffer, with room behind it; `changed` must say whether
// the result differs from the page.
Result InOwnBuffer(const std::string& page, const TransformOptions& options) {
  RecordingHost host;
  Progress progress(host);
  testing::PrefixTap tap;
  Result r;
  // Three bytes per page byte covers the longest code page 1252 character in UTF-8 (0x80 becomes
  // E2 82 AC). The extra slack gives the in-place step room to grow without the test forcing it to
  // reallocate.
  r.text.reserve(page.size() * 3 + 256);
  r.text = page;
  bool changed = false;
  r.outcome = Utf8StepTapped(r.text, options, progress, "s.htm", &tap, changed);
  r.messages = host.messages;
  if (r.outcome != StepOutcome::Done) {
    // A step that gives up must either leave the buffer exactly as the page was or report through
    // changed that it touched it.
    EXPECT_TRUE(r.text == page || changed) << Show(page);
    r.text.clear();
  } else {
    // On success, changed must be true exactly when the bytes differ, so a step that only rewrites
    // a declaration with the same bytes reports false.
    EXPECT_EQ(changed, r.text != page) << Show(page);
    EXPECT_TRUE(tap.keptTo(r.text)) << Show(page);
  }
  return r;
}

Result Literal(const std::string& page, const TransformOptions& options) {
  RecordingHost host;
  Progress progress(host);
  Result r;
  r.outcome = reference::Utf8Conversion(page, r.text, options, progress, "s.htm");
  r.messages = host.messages;
  if (r.outcome != StepOutcome::Done) r.text.clear();
  return r;
}

// Compares both on one page under every option combination; counts failures.
void Compare(const std::string& page, int& failures) {
  // failures is shared across every page of a test, so the first five mismatches stop all further
  // combinations and pages.
  for (unsigned combo = 0; combo < kCombos && failures < 5; ++combo) {
    const TransformOptions options = Options(combo);
    // The literal conversion runs once per combination, and both fast variants are measured
    // against that one result.
    const Result literal = Literal(page, options);
    for (const Result& fast : {Fast(page, options), InOwnBuffer(page, options)}) {
      // Counts are compared first so that the loop below can index both message lists with the
      // same i.
      bool same = fast.outcome == literal.outcome && fast.text == literal.text &&
                  fast.messages.size() == literal.messages.size();
      // Messages must match in order, by id and by text; the same set in a different order counts
      // as a failure.
      for (std::size_t i = 0; same && i < fast.messages.size(); ++i)
        same = fast.messages[i].id == literal.messages[i].id &&
               fast.messages[i].text == literal.messages[i].text;
      if (!same) {
        ++failures;
        ADD_FAILURE() << "combo " << combo << "\npage:    " << Show(page)
                      << "\nfast:    " << Show(fast.text) << " (" << fast.messages.size()
                      << " messages)\nliteral: " << Show(literal.text) << " ("
                      << literal.messages.size() << " messages)";
      }
    }
  }
}

// Pieces that make and break declarations, regions and references.
const char* const kPieces[] = {"<meta",
                               "<META ",
                               "<Meta\t",
                               " charset=",
                               "CHARSET = ",
                               "charset",
                               "=",
                               "\"",
                               "'",
                               ">",
                               "/>",
                               "/",
                               " ",
                               "\n",
                               "\t",
                               "iso-8859-1",
                               "UTF-8",
                               "utf8",
                               "windows-1252",
                               "Latin1",
                               "shift_jis",
                               "utf-16",
                               " http-equiv=\"Content-Type\"",
                               " HTTP-EQUIV=content-type",
                               " http-equiv='refresh'",
                               " content=\"text/html; charset=ISO-8859-1\"",
                               " content='text/html;charset=\"utf-8\"'",
                               " content=\"text/html\"",
                               "<?xml",
                               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                               " encoding='latin1'",
                               "?>",
                               "<!--",
                               "-->",
                               "<!-",
                               "<PRE>",
                               "<pre ",
                               "</PRE>",
                               "<head>",
                               "<HEAD lang=de>",
                               "<head",
                               "</head>",
                               "<header>",
                               "<script>",
                               "</script>",
                               "<style>",
                               "</STYLE>",
                               "<scripts>",
                               "&auml;",
                               "&#228;",
                               "&#xE4;",
                               "&#XFC;",
                               "&euro;",
                               "&lt;",
                               "&amp;",
                               "&nbsp;",
                               "&#160;",
                               "&#173;",
                               "&shy;",
                               "&#8203;",
                               "&#x1F600;",
                               "&#xD800;",
                               "&#1114112;",
                               "&#00000228;",
                               "&#000000228;",
                               "&Auml",
                               "&bogus;",
                               "&",
                               ";",
                               "#",
                               "x",
                               "\xE4",
                               "\xDF",
                               "\x80",
                               "\x81",
                               "\x9D",
                               "\xC3\xA4",
                               "\xE2\x82\xAC",
                               "\xEF\xBB\xBF",
                               "\xF0\x9F\x98\x80",
                               "\xED\xA0\x80",
                               "\xC0\xAF",
                               "Text",
                               "<p>"};

// Builds a page of 0 to maxPieces pieces. Each piece is drawn uniformly from the kCount listed
// pieces plus one extra slot, and that slot yields a single random byte. Tags, attribute values
// and references are therefore often split or left unfinished.
std::string RandomPage(std::mt19937& rng, unsigned maxPieces) {
  constexpr unsigned kCount = sizeof(kPieces) / sizeof(kPieces[0]);
  std::string s;
  const unsigned pieces = rng() % (maxPieces + 1);
  for (unsigned i = 0; i < pieces; ++i) {
    // r == kCount is the extra slot, so a raw byte appears with probability 1 / (kCount + 1) per
    // piece.
    const unsigned r = rng() % (kCount + 1);
    s += r < kCount ? std::string(kPieces[r]) : std::string(1, static_cast<char>(rng() % 256));
  }
  return s;
}

TEST(Utf8Differential, RandomPagesMatchTheLiteralConversion) {
  // The fixed default keeps the pages the same from run to run unless the environment asks for
  // another seed.
  std::mt19937 rng(Seed(20260422));
  int failures = 0;
  // 1500 pages of at most 40 pieces each, every page under all 96 combinations, stopping early
  // after five mismatches.
  for (int n = 0; n < 1500 && failures < 5; ++n) Compare(RandomPage(rng, 40), failures);
}

TEST(Utf8Differential, RealisticPagesMatchTheLiteralConversion) {
  // The first body mixes raw code page 1252, references inside PRE, a comment and a script, and
  // declarations hidden in the comment and the script. The second body is already valid UTF-8. The
  // third is empty.
  const std::string bodies[] = {
      "<p>Gr\xF6\xDF"
      "e &auml;rger &euro; 5 &lt;b&gt;</p><pre>&auml; \x80</pre>"
      "<!-- &uuml; <meta charset=shift_jis> --><script>var s='&auml;<meta charset=x>';</script>",
      "<p>Stra\xC3\x9F"
      "e &#228; &#x20AC;</p>",
      ""};
  // The heads cover no declaration, an uppercase http-equiv form with CRLF, attributes in reverse
  // order, two disagreeing declarations, an unsupported charset, a quoted > before the charset,
  // and no head at all.
  const std::string heads[] = {
      "<head><title>T</title></head>",
      "<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">\r\n"
      "</HEAD>",
      "<head><meta content='text/html; charset=windows-1252' http-equiv=content-type></head>",
      "<head><meta charset=\"utf-8\"><meta http-equiv=\"Content-Type\" content=\"text/html; "
      "charset=ISO-8859-1\"></head>",
      "<head><meta charset=EUC-JP></head>",
      "<head><meta name=x content=\"a>b\" charset='Latin1'/></head>",
      "",
  };
  const std::string tops[] = {"", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n",
                              "<?xml version='1.0'?>\n", "\xEF\xBB\xBF", "<!DOCTYPE html>\n"};
  int failures = 0;
  // 5 tops times 7 heads times 3 bodies gives 105 pages, each compared under every combination.
  for (const std::string& top : tops)
    for (const std::string& head : heads)
      for (const std::string& body : bodies)
        Compare(top + "<html>" + head + "<body>" + body + "</body></html>\n", failures);
}

TEST(Utf8Differential, EveryByteValueMatchesTheLiteralConversion) {
  int failures = 0;
  std::string all;
  // Each byte value, including NUL and the code page 1252 holes, is tried alone inside a head,
  // where the declaration is inserted.
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
    Compare(std::string("<head>") + static_cast<char>(b) + "</head>", failures);
  }
  // All 256 bytes in order, first as a bare page and then inside a body. The run from 0x80 up
  // makes the page invalid UTF-8, so every non-ASCII byte is read as code page 1252.
  Compare(all, failures);
  Compare("<html><head></head><body>" + all + "</body></html>", failures);
}

}  // namespace
}  // namespace trelvik
