#include "cli/diff_output.h"

#include <algorithm>
#include <dtl/dtl.hpp>
#include <vector>

#include "cli/site_messages.h"

namespace trelvik::cli {
namespace {

using Pieces = std::vector<std::string_view>;
using Ses = std::vector<std::pair<std::string_view, dtl::elemInfo>>;

constexpr std::size_t kContextLines = 3;

// The lines of a text, each with its line break.
Pieces SplitLines(std::string_view text) {
  Pieces lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

// Words (letters, digits, non-ASCII bytes), runs of blanks, and every other
// byte on its own: small enough pieces to find an entity or a removed blank.
Pieces SplitWords(std::string_view text) {
  Pieces words;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t j = i + 1;
    if (IsWordByte(c)) {
      while (j < text.size() && IsWordByte(static_cast<unsigned char>(text[j]))) ++j;
    } else if (c == ' ' || c == '\t') {
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    }
    words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

Ses EditScript(const Pieces& before, const Pieces& after) {
  dtl::Diff<std::string_view, Pieces> diff(before, after, true);
  if (before.size() + after.size() > 100000) diff.onHuge();
  diff.compose();
  return diff.getSes().getSequence();
}

std::size_t MaxLineLength(std::string_view text) {
  std::size_t longest = 0;
  for (std::string_view line : SplitLines(text)) longest = std::max(longest, line.size());
  return longest;
}

// "-start,count" as diff -u writes it: an empty range names the line before.
std::string Range(std::size_t firstLine, std::size_t count) {
  if (count == 0) return std::to_string(firstLine - 1) + ",0";
  if (count == 1) return std::to_string(firstLine);
  return std::to_string(firstLine) + "," + std::to_string(count);
}

void AppendLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  out += line;
  if (!line.ends_with('\n')) out += "\n\\ No newline at end of file\n";
}

void LineHunks(const Ses& ses, std::string& out) {
  std::size_t i = 0;
  // Line numbers at ses[counted], kept as the hunks move on.
  std::size_t counted = 0, oldLine = 1, newLine = 1;
  while (i < ses.size()) {
    if (ses[i].second.type == dtl::SES_COMMON) {
      ++i;
      continue;
    }
    // A hunk: from kContextLines before this change to kContextLines after
    // the last change that lies within 2 * kContextLines of the one before.
    const std::size_t start = i >= kContextLines ? i - kContextLines : 0;
    std::size_t lastChange = i;
    for (std::size_t k = i; k < ses.size() && k <= lastChange + 2 * kContextLines; ++k)
      if (ses[k].second.type != dtl::SES_COMMON) lastChange = k;
    const std::size_t end = std::min(ses.size(), lastChange + kContextLines + 1);

    for (; counted < start; ++counted) {
      if (ses[counted].second.type != dtl::SES_ADD) ++oldLine;
      if (ses[counted].second.type != dtl::SES_DELETE) ++newLine;
    }
    std::size_t oldCount = 0, newCount = 0;
    for (std::size_t k = start; k < end; ++k) {
      if (ses[k].second.type != dtl::SES_ADD) ++oldCount;
      if (ses[k].second.type != dtl::SES_DELETE) ++newCount;
    }
    out += "@@ -" + Range(oldLine, oldCount) + " +" + Range(newLine, newCount) + " @@\n";
    for (std::size_t k = start; k < end; ++k) {
      const auto type = ses[k].second.type;
      AppendLine(out,
                 type == dtl::SES_ADD      ? '+'
                 : type == dtl::SES_DELETE ? '-'
                                           : ' ',
                 ses[k].first);
    }
    i = end;
  }
}

// A piece of a long line, on one line of its own: line breaks and CRs
// become \n and \r.
std::string Snippet(std::string_view text, std::size_t from, std::size_t to) {
  from = from > kPlaceContext ? from - kPlaceContext : 0;
  to = std::min(text.size(), to + kPlaceContext);
  std::string shown;
  for (char c : text.substr(from, to - from)) {
    if (c == '\n')
      shown += "\\n";
    else if (c == '\r')
      shown += "\\r";
    else
      shown += c;
  }
  return shown;
}

struct Place {
  std::size_t oldFrom, oldTo, newFrom, newTo;
};

void LongLinePlaces(std::string_view before, std::string_view after, std::string& out) {
  const Ses ses = EditScript(SplitWords(before), SplitWords(after));
  std::vector<Place> places;
  std::size_t oldAt = 0, newAt = 0;
  for (const auto& [piece, info] : ses) {
    if (info.type != dtl::SES_COMMON) {
      // Changes closer than twice the context are shown as one place.
      if (places.empty() || oldAt > places.back().oldTo + 2 * kPlaceContext ||
          newAt > places.back().newTo + 2 * kPlaceContext)
        places.push_back({oldAt, oldAt, newAt, newAt});
    }
    if (info.type != dtl::SES_ADD) oldAt += piece.size();
    if (info.type != dtl::SES_DELETE) newAt += piece.size();
    if (info.type != dtl::SES_COMMON) places.back().oldTo = oldAt, places.back().newTo = newAt;
  }
  std::size_t oldLine = 1, newLine = 1, oldCounted = 0, newCounted = 0;
  for (const Place& p : places) {
    oldLine += std::count(before.begin() + oldCounted, before.begin() + p.oldFrom, '\n');
    newLine += std::count(after.begin() + newCounted, after.begin() + p.newFrom, '\n');
    oldCounted = p.oldFrom;
    newCounted = p.newFrom;
    // Bytes counted from 1, as cmp(1) counts them.
    out += LongLinePlaceHeading(p.oldFrom + 1, oldLine, p.newFrom + 1, newLine) + "\n";
    out += "-" + Snippet(before, p.oldFrom, p.oldTo) + "\n";
    out += "+" + Snippet(after, p.newFrom, p.newTo) + "\n";
  }
}

}  // namespace

bool LooksBinary(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::string UnifiedDiff(std::string_view name, std::string_view before, std::string_view after) {
  if (before == after) return {};
  std::string out = "--- " + std::string(name) + "\n+++ " + std::string(name) + "\n";
  if (std::max(MaxLineLength(before), MaxLineLength(after)) > kLongLine)
    LongLinePlaces(before, after, out);
  else
    LineHunks(EditScript(SplitLines(before), SplitLines(after)), out);
  return out;
}

}  // namespace trelvik::cli
