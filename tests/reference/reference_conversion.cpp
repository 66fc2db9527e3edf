/*
 * Rebuilds HTML text one byte at a time, reading each byte through ReferenceReader and then
 * copying it, adding it to a tag buffer, or dropping it. Flags and two sliding windows record
 * whether the scan is inside a tag, a comment or a PRE block, so protected comments and PRE
 * contents pass through untouched. Outside them, CR is dropped, LF becomes a blank, and repeated
 * blanks and blanks after an anchor opener can be removed. In indent mode every finished tag
 * starts a new line, indented two blanks per open level. Restructure runs this pass and then the
 * optional spacing-rule function.
 */
#include "reference/reference_conversion.h"

#include <cctype>

#include "reference/reference_reader.h"
#include "transform/byte_source.h"
#include "transform/messages.h"

namespace trelvik::reference {
namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Tags that never close, so they do not raise the indent level. Matching is by uppercased prefix,
// so "<IMG src=x>" matches. "<FRAME " needs its blank, so "<FRAMESET>" still counts as a level.
bool NoLevel(const std::string& tag) {
  std::string u = Upper(tag);
  if (u == "<BR>" || u == "<ISINDEX>" || u == "<WBR>") return true;
  for (const char* p : {"<!", "<HR", "<INPUT", "<AREA", "<BASE", "<IMG", "<LINK", "<META", "<PARAM",
                        "<PLAINTEXT", "<BGSOUND", "<FRAME ", "<OBJECT"})
    if (StartsWith(u, p)) return true;
  return false;
}

}  // namespace

PassEnd ConversionPass(std::string_view file, const TransformOptions& o, std::string& out,
                       Progress& progress) {
  MemorySource source(file);
  ReferenceReader reader;
  const long long length = static_cast<long long>(file.size());
  // Resets the reader's block state before the first real read.
  reader.ReadChar(nullptr, nullptr);

  std::string tagText;
  bool inTag = false, inComment = false, inPre = false, lastWasBlank = false,
       afterAnchorOpen = false;
  // The windows hold the last three and last six characters read. They start filled with 'x', so
  // they cannot match "-->" or "</PRE>" too early.
  std::string commentWindow = "xxx", preWindow = "xxxxxx";
  long long count = 0;
  long long indentLevel = 0;
  const std::string lineBreak(o.lineBreak());
  char buf[2];

  // A tag of 14999 characters or more abandons the whole pass.
  auto tagLimit = [&] { return tagText.size() >= 14999; };
  auto write = [&](const std::string& s) {
    for (char ch : s)
      if (ch != 0) out += ch;
  };

  for (;;) {
    if (reader.ReadChar(&source, buf) == -1) return PassEnd::Done;
    if (progress.abortRequested()) return PassEnd::Left;
    const char c = buf[0];
    // A zero byte gives an empty cs, so it adds nothing to the tag buffer or the output.
    const std::string cs = c == 0 ? std::string() : std::string(1, c);
    // 1
    ++count;
    progress.pump();
    if (length > 0)
      progress.setGauge(
          6 + static_cast<int>(static_cast<double>(count) / static_cast<double>(length) * 70.0));
    else
      progress.setGauge(6);
    // 2
    if (inTag && tagText == "<!-" && c == '-') {
      // The buffered "<!-" goes out unchanged and comment mode starts. The current '-' is handled
      // by the later steps.
      write(tagText);
      inComment = true;
      commentWindow = "xxx";
      inTag = false;
    }
    // 3
    if (!inComment && inTag && o.protectPre && Upper(tagText) == "<PRE" && (c == '>' || c == ' ')) {
      // "<PRE" followed by '>' or a blank starts PRE mode. That '>' or blank is written by the PRE
      // branch below and enters the window.
      write(tagText);
      inPre = true;
      preWindow = "xxxxxx";
      inTag = false;
    }
    // 4
    commentWindow = commentWindow.substr(1) + c;
    // 5
    if (!o.protectComments && inComment && commentWindow == "-->") inComment = false;
    if (o.protectComments && inComment) {
      if (commentWindow == "-->") inComment = false;
      write(cs);
      continue;
    }
    // 6
    if (inPre) {
      preWindow = preWindow.substr(1) + c;
      // The window is compared in uppercase, so "</pre>" also ends the block, and the closing tag
      // is copied as read.
      if (Upper(preWindow) == "</PRE>") inPre = false;
      write(cs);
      continue;
    }
    // 7a
    if (o.removeTabs && c == '\t') continue;
    // 7b
    if (o.removeBlanks) {
      if (c != ' ' && afterAnchorOpen && !inTag) afterAnchorOpen = false;
      if (c == ' ' && afterAnchorOpen && !inTag) continue;
      // CR and LF leave lastWasBlank unchanged. So, with removeBlanks, a blank just before a line
      // break makes that LF be dropped below.
      if (c == ' ' && lastWasBlank) continue;
      if (c == ' ')
        lastWasBlank = true;
      else if (c != '\r' && c != '\n')
        lastWasBlank = false;
    }
    // 7c
    if (c == '\r') continue;
    // 7d
    if (c == '\n') {
      // With removeBlanks off, lastWasBlank stays false, so every LF becomes a blank.
      if (lastWasBlank) continue;
      if (inTag) {
        tagText += ' ';
        if (tagLimit()) return PassEnd::Abandoned;
      } else {
        write(" ");
      }
      continue;
    }
    // 7e
    if (c == '<') {
      // A '<' starts a new tag buffer, even while an earlier '<' is still waiting for its '>'.
      tagText.clear();
      inTag = true;
    }
    if (!inTag) {
      write(cs);
    } else if (c != '>') {
      tagText += cs;
      if (!cs.empty() && tagLimit()) return PassEnd::Abandoned;
    } else {
      tagText += '>';
      if (tagLimit()) return PassEnd::Abandoned;
      // 7f
      if (tagText[1] == '/')
        afterAnchorOpen = false;
      else if (tagText[1] == 'A' || tagText[1] == 'a')
        afterAnchorOpen = true;
      if (o.mode == RestructureMode::Indent) {
        // A closing tag lowers the level before indenting, so it lines up with its opener. For
        // example, "<P><B>x</B>" gives "<P>", a break, "  <B>x", a break, then "  </B>".
        if (tagText[1] == '/') {
          // Unmatched closers can push the level below zero. The loop then adds no indent.
          indentLevel = indentLevel - 1;
          write(lineBreak);
          for (long long i = 0; i < indentLevel; ++i) write("  ");
        } else {
          if (!out.empty()) write(lineBreak);
          for (long long i = 0; i < indentLevel; ++i) write("  ");
          if (!NoLevel(tagText)) indentLevel = indentLevel + 1;
        }
      }
      write(tagText);
      inTag = false;
    }
  }
}

StepOutcome Restructure(std::string_view file, const TransformOptions& options, std::string& out,
                        Progress& progress, std::string_view path, SpacingRules rules) {
  out.clear();
  PassEnd end = ConversionPass(file, options, out, progress);
  // Only a completed pass reaches the spacing rules. Abandoned also shows the message naming path.
  if (end == PassEnd::Abandoned) {
    progress.showMessage(TagTooLongMessage(path));
    return StepOutcome::Abandoned;
  }
  if (end == PassEnd::Left) return StepOutcome::Left;
  if (rules != nullptr) return rules(out, options, progress);
  return progress.checkPoint() ? StepOutcome::Left : StepOutcome::Done;
}

}  // namespace trelvik::reference
