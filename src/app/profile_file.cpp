#include "app/profile_file.h"

#include <cerrno>
#include <climits>
#include <cstdint>

#include "app/own_file_write.h"

namespace trelvik::app {
namespace {

// One line of the text: [begin, end) is its content, `next` the start of the
// following line (after its line break, if any).
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Line breaks are CR LF, LF or a lone CR.
Line LineAt(std::string_view text, std::size_t begin) {
  Line line{begin, begin, begin};
  std::size_t pos = text.find_first_of("\r\n", begin);
  if (pos == std::string_view::npos) {
    line.end = line.next = text.size();
    return line;
  }
  line.end = pos;
  line.next = pos + 1;
  if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') line.next = pos + 2;
  return line;
}

// The section name of a "[Name]" line; nullopt for any other line. A header
// without its closing bracket names everything after the opening one.
std::optional<std::string_view> SectionName(std::string_view content) {
  std::string_view trimmed = Trim(content);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  trimmed.remove_prefix(1);
  std::size_t close = trimmed.find(']');
  if (close != std::string_view::npos) trimmed = trimmed.substr(0, close);
  return Trim(trimmed);
}

// A "Key=Value" line: the trimmed key; nullopt for comments (";") and lines
// without "=".
std::optional<std::string_view> KeyName(std::string_view content) {
  std::string_view trimmed = Trim(content);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trim(trimmed.substr(0, equals));
}

std::string_view ValueOf(std::string_view content) {
  std::string_view value = Trim(content.substr(content.find('=') + 1));
  // The profile functions drop one pair of quotes around a value.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// Where a key stands, or where a missing one would go.
struct KeyPlace {
  bool sectionFound = false;
  bool keyFound = false;
  Line keyLine;                // the key's line, when found
  std::size_t sectionEnd = 0;  // just after the section's last non-blank line
  bool sectionEndHasBreak = true;
};

KeyPlace FindKey(std::string_view text, std::string_view section, std::string_view key) {
  KeyPlace place;
  bool inTarget = false;
  bool targetDone = false;
  for (std::size_t pos = 0; pos < text.size();) {
    Line line = LineAt(text, pos);
    std::string_view content = text.substr(line.begin, line.end - line.begin);
    if (std::optional<std::string_view> name = SectionName(content)) {
      // Only the first section of that name is searched and extended.
      if (inTarget) targetDone = true;
      inTarget = !targetDone && !place.sectionFound && EqualsIgnoringCase(*name, section);
      if (inTarget) {
        place.sectionFound = true;
        place.sectionEnd = line.next;
        place.sectionEndHasBreak = line.next > line.end;
      }
    } else if (inTarget) {
      std::optional<std::string_view> name = KeyName(content);
      if (name && EqualsIgnoringCase(*name, key)) {
        place.keyFound = true;
        place.keyLine = line;
        return place;
      }
      if (!Trim(content).empty()) {
        place.sectionEnd = line.next;
        place.sectionEndHasBreak = line.next > line.end;
      }
    }
    pos = line.next;
  }
  return place;
}

// New lines take the text's own line break; an empty text gets the
// platform's.
std::string_view LineBreakOf(std::string_view text) {
  std::size_t pos = text.find_first_of("\r\n");
  if (pos == std::string_view::npos) {
#ifdef _WIN32
    return "\r\n";
#else
    return "\n";
#endif
  }
  if (text[pos] == '\n') return "\n";
  return (pos + 1 < text.size() && text[pos + 1] == '\n') ? "\r\n" : "\r";
}

}  // namespace

std::optional<std::string> ProfileText::value(std::string_view section,
                                              std::string_view key) const {
  KeyPlace place = FindKey(bytes_, section, key);
  if (!place.keyFound) return std::nullopt;
  std::string_view content(bytes_.data() + place.keyLine.begin,
                           place.keyLine.end - place.keyLine.begin);
  return std::string(ValueOf(content));
}

void ProfileText::set(std::string_view section, std::string_view key, std::string_view value) {
  // A line break inside the value would make lines of its own.
  value = value.substr(0, value.find_first_of("\r\n"));
  KeyPlace place = FindKey(bytes_, section, key);
  std::string lineBreak(LineBreakOf(bytes_));
  if (place.keyFound) {
    std::string_view content(bytes_.data() + place.keyLine.begin,
                             place.keyLine.end - place.keyLine.begin);
    std::string line(*KeyName(content));  // the key keeps its spelling in the file
    line += '=';
    line += value;
    bytes_.replace(place.keyLine.begin, place.keyLine.end - place.keyLine.begin, line);
    return;
  }
  std::string addition;
  if (place.sectionFound) {
    if (!place.sectionEndHasBreak) addition += lineBreak;
    addition.append(key).append("=").append(value).append(lineBreak);
    bytes_.insert(place.sectionEnd, addition);
    return;
  }
  if (!bytes_.empty() && bytes_.back() != '\n' && bytes_.back() != '\r') addition += lineBreak;
  addition.append("[").append(section).append("]").append(lineBreak);
  addition.append(key).append("=").append(value).append(lineBreak);
  bytes_ += addition;
}

int ParseProfileInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t magnitude = 0;
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude >= limit) {
      magnitude = limit;  // saturate; the remaining digits change nothing
      break;
    }
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

ProfileFile LoadProfileFile(const std::string& path) {
  ProfileFile file;
  std::string bytes;
  const OwnFileResult read = ReadOwnFile(path, bytes, kMaxProfileFileBytes);
  switch (read.status) {
    case OwnFileStatus::Done:
      file.state = ProfileFileState::Read;
      file.text = ProfileText(std::move(bytes));
      break;
    case OwnFileStatus::Missing:
      file.state = ProfileFileState::Missing;
      break;
    case OwnFileStatus::UntrustedLink:
      file.state = ProfileFileState::UntrustedLink;
      break;
    case OwnFileStatus::Failed:
      // A path through something that is no folder, or a link into a folder
      // that is not there, holds no file either.
      file.state = (read.error == ENOENT || read.error == ENOTDIR) ? ProfileFileState::Missing
                                                                   : ProfileFileState::Unreadable;
      break;
  }
  return file;
}

int ReadProfileInt(const ProfileFile& file, std::string_view section, std::string_view key,
                   int fallback) {
  if (file.state != ProfileFileState::Read) return fallback;
  std::optional<std::string> value = file.text.value(section, key);
  if (!value || value->empty()) return fallback;
  return ParseProfileInt(*value);
}

int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key,
                   int fallback) {
  return ReadProfileInt(LoadProfileFile(path), section, key, fallback);
}

OwnFileResult WriteProfileStrings(
    const std::string& path, std::string_view section,
    const std::vector<std::pair<std::string, std::string>>& keyValues) {
  if (path.empty()) return {OwnFileStatus::Failed, ENOENT};
  ProfileFile file = LoadProfileFile(path);
  if (file.state == ProfileFileState::UntrustedLink) return {OwnFileStatus::UntrustedLink, 0};
  if (file.state == ProfileFileState::Unreadable) return {OwnFileStatus::Failed, EIO};
  for (const auto& [key, value] : keyValues) file.text.set(section, key, value);
  return WriteOwnFile(path, file.text.bytes());
}

OwnFileResult WriteProfileString(const std::string& path, std::string_view section,
                                 std::string_view key, std::string_view value) {
  return WriteProfileStrings(path, section, {{std::string(key), std::string(value)}});
}

}  // namespace trelvik::app
