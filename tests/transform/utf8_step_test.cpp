// The conversion to UTF-8 on hand-written pages: the bytes, the declarations
// in each form, the inserted declaration, the references, and the pages that
// are left with a message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_host.h"
#include "transform/operations.h"

namespace trelvik {
namespace {

using testing::RecordingHost;

// Keeps only the message ids, since these tests check which notes appear and not their wording.
struct Conversion {
  StepOutcome outcome;
  std::string text;
  std::vector<MessageId> messages;
};

// Default options mean insertMeta is on, so a page without a declaration gets one added.
Conversion Convert(const std::string& page, TransformOptions options = {}) {
  RecordingHost host;
  Progress progress(host);
  Conversion r;
  r.outcome = Utf8StepFrom(page, r.text, options, progress, "seite.htm");
  for (const Message& m : host.messages) r.messages.push_back(m.id);
  return r;
}

TEST(Utf8Step, EveryCp1252ByteBecomesItsCharacter) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\xE4\xF6\xFC\xDF", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},
      {"\x80", "\xE2\x82\xAC"},  // euro sign
      {"\x96\x97", "\xE2\x80\x93\xE2\x80\x94"},
      {"\x9F", "\xC5\xB8"},                                                  // Y with diaeresis
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // the holes
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {"plain ASCII", "plain ASCII"},
  };
  for (const Case& c : cases) {
    TransformOptions o;
    // With insertion off, the output is exactly the converted bytes of the input.
    o.insertMeta = false;
    const Conversion r = Convert(c.in, o);
    EXPECT_EQ(r.outcome, StepOutcome::Done);
    EXPECT_EQ(r.text, c.out) << c.in;
  }
}

TEST(Utf8Step, ValidUtf8KeepsItsBytesAndAByteOrderMarkIsAddedOnlyOnRequest) {
  TransformOptions o;
  o.insertMeta = false;
  const std::string page =
      "Stra\xC3\x9F"
      "e \xE2\x82\xAC";
  EXPECT_EQ(Convert(page, o).text, page);
  // An existing byte-order mark is kept even when none is asked for.
  EXPECT_EQ(Convert("\xEF\xBB\xBFx\xC3\xA4", o).text, "\xEF\xBB\xBFx\xC3\xA4");
  o.addBom = true;
  EXPECT_EQ(Convert(page, o).text, "\xEF\xBB\xBF" + page);
  EXPECT_EQ(Convert("\xEF\xBB\xBFx", o).text, "\xEF\xBB\xBFx");  // not twice
  // Asking for a BOM also applies to a code page 1252 page: E4 becomes C3 A4 behind the mark.
  EXPECT_EQ(Convert("\xE4", o).text, "\xEF\xBB\xBF\xC3\xA4");
}

TEST(Utf8Step, TheEncodingAskedForDecidesHowTheBytesAreRead) {
  TransformOptions o;
  o.insertMeta = false;
  // Valid UTF-8 taken as code page 1252 when that is asked for.
  o.encoding = TextEncoding::Cp1252;
  // C3 and A4 are read as two code page 1252 characters, U+00C3 and U+00A4, and each becomes two
  // UTF-8 bytes.
  EXPECT_EQ(Convert("\xC3\xA4", o).text, "\xC3\x83\xC2\xA4");
  // Invalid UTF-8 where UTF-8 is asked for, or promised by a byte-order mark.
  o.encoding = TextEncoding::Utf8;
  Conversion r = Convert("\xE4", o);
  EXPECT_EQ(r.outcome, StepOutcome::Abandoned);
  EXPECT_EQ(r.messages, std::vector<MessageId>{MessageId::InvalidUtf8});
  o.encoding = TextEncoding::Auto;
  // Under Auto, a leading byte-order mark commits the page to UTF-8, so the lone E4 abandons it
  // instead of falling back to code page 1252.
  r = Convert("\xEF\xBB\xBF\xE4", o);
  EXPECT_EQ(r.outcome, StepOutcome::Abandoned);
  EXPECT_EQ(r.messages, std::vector<MessageId>{MessageId::InvalidUtf8});
  // Overlong forms and surrogates are no UTF-8: the page is code page 1252.
  EXPECT_EQ(Convert("\xC0\xAF", o).text, "\xC3\x80\xC2\xAF");
  // ED, A0 and 80 become U+00ED, U+00A0 and the euro sign, giving 2 + 2 + 3 bytes.
  EXPECT_EQ(Convert("\xED\xA0\x80", o).text, "\xC3\xAD\xC2\xA0\xE2\x82\xAC");
}

TEST(Utf8Step, DeclarationsChangeToUtf8KeepingTheirStyle) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<meta charset=iso-8859-1>", "<meta charset=utf-8>"},
      {"<META CHARSET=\"ISO-8859-1\">", "<META CHARSET=\"UTF-8\">"},
      {"<meta charset = ' Windows-1252 ' />", "<meta charset = ' utf-8 ' />"},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"},
      {"<META CONTENT=\"text/html;CHARSET=ISO-8859-1\" HTTP-EQUIV=\"CONTENT-TYPE\">",
       "<META CONTENT=\"text/html;CHARSET=UTF-8\" HTTP-EQUIV=\"CONTENT-TYPE\">"},
      {"<meta content='text/html; charset=\"latin1\"' http-equiv=content-type>",
       "<meta content='text/html; charset=\"utf-8\"' http-equiv=content-type>"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
      {"<?xml version='1.0' encoding='cp1252' standalone='yes'?>",
       "<?xml version='1.0' encoding='utf-8' standalone='yes'?>"},
      // Already UTF-8: left as written.
      {"<meta charset=UTF8>", "<meta charset=UTF8>"},
      // Other pages' refresh, and a content without a charset, declare nothing.
      {"<head><meta http-equiv=refresh content=\"0; charset=x\"></head>",
       "<head><meta charset=\"utf-8\"><meta http-equiv=refresh content=\"0; charset=x\"></head>"},
  };
  for (const Case& c : cases) {
    const Conversion r = Convert(c.in);
    EXPECT_EQ(r.outcome, StepOutcome::Done) << c.in;
    EXPECT_EQ(r.text, c.out) << c.in;
    // Every case here converts without a note, even the one where a declaration has to be
    // inserted.
    EXPECT_TRUE(r.messages.empty()) << c.in;
  }
}

TEST(Utf8Step, DeclarationsInCommentsScriptsAndStylesAreNotDeclarations) {
  const std::string page =
      "<head><!-- <meta charset=iso-8859-1> --><script>w('<meta charset=x>')</script>"
      "<style>/* <meta charset=y> */</style></head>";
  const Conversion r = Convert(page);
  // substr(6) drops the six characters of "<head>", so the declaration is expected directly after
  // the head's start tag, with the hidden declarations left untouched.
  EXPECT_EQ(r.text, "<head><meta charset=\"utf-8\">" + page.substr(6));
  EXPECT_TRUE(r.messages.empty());
}

TEST(Utf8Step, AMissingDeclarationGoesIntoHeadOrANoteSaysWhyNot) {
  // The declaration follows the start tag with its attributes kept, before the line break.
  EXPECT_EQ(Convert("<HTML><HEAD lang=\"de\">\n<TITLE>x</TITLE>").text,
            "<HTML><HEAD lang=\"de\"><meta charset=\"utf-8\">\n<TITLE>x</TITLE>");
  // On this page with an XML declaration the inserted tag takes the self-closed form and comes
  // after the empty head element.
  EXPECT_EQ(Convert("<?xml version=\"1.0\"?><html><head/>").text,
            "<?xml version=\"1.0\"?><html><head/><meta charset=\"utf-8\" />");
  // <header> is no head.
  Conversion r = Convert("<header>\xE4</header>");
  EXPECT_EQ(r.text, "<header>\xC3\xA4</header>");
  EXPECT_EQ(r.messages, std::vector<MessageId>{MessageId::NoHeadForCharset});
  EXPECT_EQ(r.outcome, StepOutcome::Done);
  TransformOptions o;
  o.insertMeta = false;
  // With insertion off, a page without a declaration gets neither a tag nor a note.
  r = Convert("<head></head>", o);
  EXPECT_EQ(r.text, "<head></head>");
  EXPECT_TRUE(r.messages.empty());
}

TEST(Utf8Step, BadDeclarationsLeaveThePageOrGetANote) {
  // A declared charset that is neither code page 1252-like nor UTF-8 stops the conversion, so the
  // raw E4 is never reinterpreted.
  Conversion r = Convert("<meta charset=Shift_JIS>\xE4");
  EXPECT_EQ(r.outcome, StepOutcome::Abandoned);
  EXPECT_EQ(r.messages, std::vector<MessageId>{MessageId::ForeignCharset});
  r = Convert("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
  EXPECT_EQ(r.messages, std::vector<MessageId>{MessageId::ForeignCharset});
  // The declaration's tag never closes before the next line's tag, and the page is abandoned.
  r = Convert("<head><meta charset=\"iso-8859-1\"\n</head>");
  EXPECT_EQ(r.outcome, StepOutcome::Abandoned);
  EXPECT_EQ(r.messages, std::vector<MessageId>{MessageId::UnclosedCharsetTag});
  r = Convert(
      "<meta charset=utf-8><meta http-equiv=Content-Type content=\"text/html; "
      "charset=ISO-8859-1\">");
  // Disagreeing declarations still finish: the one already in UTF-8 stays, and the other is
  // rewritten in its own upper case.
  EXPECT_EQ(r.outcome, StepOutcome::Done);
  EXPECT_EQ(r.text,
            "<meta charset=utf-8><meta http-equiv=Content-Type content=\"text/html; "
            "charset=UTF-8\">");
  EXPECT_EQ(r.messages, std::vector<MessageId>{MessageId::DisagreeingCharsets});
}

TEST(Utf8Step, ReferencesAreDecodedOnRequestExceptSyntaxSpacesAndInvisibles) {
  TransformOptions o;
  o.insertMeta = false;
  o.decodeEntities = true;
  // Decoded: named, decimal and hex references up to a supplementary character, and &Auml; to C3
  // 84. Kept as written: markup characters, both spellings of the no-break space, soft hyphen,
  // zero width space, BOM, a surrogate, a value past U+10FFFF, U+FFFF, a name without its
  // semicolon, an unknown name, and a nine-digit decimal form.
  const std::string in =
      "&auml;&#228;&#xE4;&#XE4;&euro;&hearts;&#x1F600; &lt;&gt;&amp;&quot;&apos;&nbsp;&#160;"
      "&#60;&shy;&#8203;&#xFEFF;&#xD800;&#1114112;&#xFFFF;&auml &Auml;&bogus;&#000000228;";
  const std::string out =
      "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xE2\x82\xAC\xE2\x99\xA5\xF0\x9F\x98\x80 "
      "&lt;&gt;&amp;&quot;&apos;&nbsp;&#160;"
      "&#60;&shy;&#8203;&#xFEFF;&#xD800;&#1114112;&#xFFFF;&auml \xC3\x84&bogus;&#000000228;";
  EXPECT_EQ(Convert(in, o).text, out);
  // Without the option nothing is decoded.
  o.decodeEntities = false;
  EXPECT_EQ(Convert(in, o).text, in);
}

TEST(Utf8Step, ProtectedRegionsAndScriptsKeepTheirReferences) {
  TransformOptions o;
  o.insertMeta = false;
  o.decodeEntities = true;
  // Script text keeps its references under every option, whereas comments and PRE keep theirs only
  // when protected.
  const std::string in = "&auml;<!-- &auml; --><pre>&auml;</pre><script>'&auml;'</script>";
  EXPECT_EQ(Convert(in, o).text,
            "\xC3\xA4<!-- \xC3\xA4 --><pre>\xC3\xA4</pre><script>'&auml;'</script>");
  o.protectComments = true;
  o.protectPre = true;
  EXPECT_EQ(Convert(in, o).text,
            "\xC3\xA4<!-- &auml; --><pre>&auml;</pre><script>'&auml;'</script>");
}

TEST(Utf8Step, AnAlreadyConvertedPageStaysAsItIs) {
  TransformOptions o;
  o.decodeEntities = true;
  // latin1 is rewritten to utf-8 and no second declaration is inserted. The raw E4 and the
  // reference both end as C3 A4, so feeding the result back in must change nothing.
  const Conversion first = Convert("<html><head><meta charset=latin1></head>\xE4&auml;</html>", o);
  const Conversion second = Convert(first.text, o);
  EXPECT_EQ(second.text, first.text);
  EXPECT_EQ(first.text, "<html><head><meta charset=utf-8></head>\xC3\xA4\xC3\xA4</html>");
}

}  // namespace
}  // namespace trelvik
