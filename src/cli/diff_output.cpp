#include "cli/diff_output.h"

#include <algorithm>
#include <dtl/dtl.hpp>
#include <vector>

#include "batch/quoted_name.h"
#include "cli/site_messages.h"

namespace trelvik::cli {
namespace {

using Pieces = std::vector<std::string_view>;

// One step of an edit script: a piece of either text and what became of it.
struct Edit {
  std::string_view piece;
  dtl::edit_t type;
};
using Edits = std::vector<Edit>;

constexpr std::size_t kContextLines = 3;

bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

// The pieces of a text one after the other: its lines, each with its line
// break, or its words (letters, digits, non-ASCII bytes), runs of blanks and
// every other byte on its own (small enough pieces to find an entity or a
// removed blank).
class PieceReader {
 public:
  enum class Kind { Lines, Words };
  PieceReader(std::string_view text, Kind kind) : text_(text), kind_(kind) {}

  bool next(std::string_view& piece) {
    if (text_.empty()) return false;
    std::size_t length = 0;
    if (kind_ == Kind::Lines) {
      const std::size_t end = text_.find('\n');
      length = end == std::string_view::npos ? text_.size() : end + 1;
    } else {
      length = WordLength();
    }
    piece = text_.substr(0, length);
    text_.remove_prefix(length);
    return true;
  }

 private:
  std::size_t WordLength() const {
    const auto c = static_cast<unsigned char>(text_[0]);
    std::size_t j = 1;
    if (IsWordByte(c)) {
      while (j < text_.size() && IsWordByte(static_cast<unsigned char>(text_[j]))) ++j;
    } else if (c == ' ' || c == '\t') {
      while (j < text_.size() && (text_[j] == ' ' || text_[j] == '\t')) ++j;
    }
    return j;
  }

  std::string_view text_;
  Kind kind_;
};

// The edit script of two sequences of pieces as dtl computes it.
Edits WholeEditScript(const Pieces& before, const Pieces& after) {
  dtl::Diff<std::string_view, Pieces> diff(before, after, true);
  diff.compose();
  Edits edits;
  for (const auto& [piece, info] : diff.getSes().getSequence()) edits.push_back({piece, info.type});
  return edits;
}

// Reads pieces into `window` until it holds kWindowPieces; false once the
// text has no more.
bool Fill(PieceReader& reader, Pieces& window) {
  std::string_view piece;
  while (window.size() < kWindowPieces) {
    if (!reader.next(piece)) return false;
    window.push_back(piece);
  }
  return true;
}

// Hands each step of the edit script of `before` -> `after` to `visit`, in
// windows of at most kWindowPieces pieces of each text. The time and memory
// of one diff grow with the product of the sizes and the differences: a page
// of several megabytes that changes throughout (one long line after
// removing the line breaks, every line after indenting) would take minutes
// and gigabytes as one diff. Each window's script is taken up to a common
// piece past half the window on either side, and the next window starts
// there; the script is correct, though not always the shortest. Texts that
// fit in one window get dtl's script as it stands.
template <class Visit>
void VisitEditScript(PieceReader before, PieceReader after, Visit&& visit) {
  Pieces a, b;  // the pieces not yet in the script, in order
  bool aMore = true, bMore = true;
  for (;;) {
    if (aMore) aMore = Fill(before, a);
    if (bMore) bMore = Fill(after, b);
    if (a.empty() && b.empty()) return;
    const Edits window = WholeEditScript(a, b);
    // All of the window's script (and so all of its pieces) when it reaches
    // the end of both texts; else up to the first common piece past half the
    // window, or its last common piece, or all of it.
    std::size_t take = window.size(), usedA = a.size(), usedB = b.size();
    if (aMore || bMore) {
      std::size_t seenA = 0, seenB = 0;
      for (std::size_t k = 0; k < window.size(); ++k) {
        if (window[k].type != dtl::SES_ADD) ++seenA;
        if (window[k].type != dtl::SES_DELETE) ++seenB;
        if (window[k].type != dtl::SES_COMMON) continue;
        take = k + 1;
        usedA = seenA;
        usedB = seenB;
        if (seenA >= kWindowPieces / 2 || seenB >= kWindowPieces / 2) break;
      }
    }
    for (std::size_t k = 0; k < take; ++k) visit(window[k]);
    a.erase(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(usedA));
    b.erase(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(usedB));
  }
}

Edits LineEditScript(std::string_view before, std::string_view after) {
  Edits edits;
  VisitEditScript(PieceReader(before, PieceReader::Kind::Lines),
                  PieceReader(after, PieceReader::Kind::Lines),
                  [&](const Edit& edit) { edits.push_back(edit); });
  return edits;
}

std::size_t MaxLineLength(std::string_view text) {
  std::size_t longest = 0;
  PieceReader lines(text, PieceReader::Kind::Lines);
  for (std::string_view line; lines.next(line);) longest = std::max(longest, line.size());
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

void LineHunks(const Edits& ses, std::string& out) {
  std::size_t i = 0;
  // Line numbers at ses[counted], kept as the hunks move on.
  std::size_t counted = 0, oldLine = 1, newLine = 1;
  while (i < ses.size()) {
    if (ses[i].type == dtl::SES_COMMON) {
      ++i;
      continue;
    }
    // A hunk: from kContextLines before this change to kContextLines after
    // the last change that lies within 2 * kContextLines of the one before.
    const std::size_t start = i >= kContextLines ? i - kContextLines : 0;
    std::size_t lastChange = i;
    for (std::size_t k = i; k < ses.size() && k <= lastChange + 2 * kContextLines; ++k)
      if (ses[k].type != dtl::SES_COMMON) lastChange = k;
    const std::size_t end = std::min(ses.size(), lastChange + kContextLines + 1);

    for (; counted < start; ++counted) {
      if (ses[counted].type != dtl::SES_ADD) ++oldLine;
      if (ses[counted].type != dtl::SES_DELETE) ++newLine;
    }
    std::size_t oldCount = 0, newCount = 0;
    for (std::size_t k = start; k < end; ++k) {
      if (ses[k].type != dtl::SES_ADD) ++oldCount;
      if (ses[k].type != dtl::SES_DELETE) ++newCount;
    }
    out += "@@ -" + Range(oldLine, oldCount) + " +" + Range(newLine, newCount) + " @@\n";
    for (std::size_t k = start; k < end; ++k) {
      const auto type = ses[k].type;
      AppendLine(out,
                 type == dtl::SES_ADD      ? '+'
                 : type == dtl::SES_DELETE ? '-'
                                           : ' ',
                 ses[k].piece);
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
  std::vector<Place> places;
  std::size_t oldAt = 0, newAt = 0;
  VisitEditScript(PieceReader(before, PieceReader::Kind::Words),
                  PieceReader(after, PieceReader::Kind::Words), [&](const Edit& edit) {
                    if (edit.type != dtl::SES_COMMON) {
                      // Changes closer than twice the context are shown as one place.
                      if (places.empty() || oldAt > places.back().oldTo + 2 * kPlaceContext ||
                          newAt > places.back().newTo + 2 * kPlaceContext)
                        places.push_back({oldAt, oldAt, newAt, newAt});
                    }
                    if (edit.type != dtl::SES_ADD) oldAt += edit.piece.size();
                    if (edit.type != dtl::SES_DELETE) newAt += edit.piece.size();
                    if (edit.type != dtl::SES_COMMON) {
                      places.back().oldTo = oldAt;
                      places.back().newTo = newAt;
                    }
                  });
  std::size_t oldLine = 1, newLine = 1, oldCounted = 0, newCounted = 0;
  for (const Place& p : places) {
    oldLine += std::count(before.begin() + oldCounted, before.begin() + p.oldFrom, '\n');
    newLine += std::count(after.begin() + newCounted, after.begin() + p.newFrom, '\n');
    oldCounted = p.oldFrom;
    newCounted = p.newFrom;
    // Bytes counted from 1, as cmp(1) counts them.
    out += LongLinePlaceHeading(p.oldFrom + 1, oldLine, p.newFrom + 1, newLine);
    out += "\n-";
    out += Snippet(before, p.oldFrom, p.oldTo);
    out += "\n+";
    out += Snippet(after, p.newFrom, p.newTo);
    out += '\n';
  }
}

}  // namespace

bool LooksBinary(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::string UnifiedDiff(std::string_view name, std::string_view before, std::string_view after) {
  if (before == after) return {};
  // A name that could be read as more than one header line is quoted, as
  // diff quotes it; patch(1) reads it back.
  const std::string shown = QuotedName(name);
  std::string out = "--- " + shown + "\n+++ " + shown + "\n";
  if (std::max(MaxLineLength(before), MaxLineLength(after)) > kLongLine)
    LongLinePlaces(before, after, out);
  else
    LineHunks(LineEditScript(before, after), out);
  return out;
}

}  // namespace trelvik::cli
