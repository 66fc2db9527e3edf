#include "app/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>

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
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    file.state = (errno == ENOENT || errno == ENOTDIR) ? ProfileFileState::Missing
                                                       : ProfileFileState::Unreadable;
    return file;
  }
  if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > kMaxProfileFileBytes) {
    file.state = ProfileFileState::Unreadable;
    return file;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    file.state = ProfileFileState::Unreadable;
    return file;
  }
  std::string bytes;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxProfileFileBytes) {  // grew while we read it
      file.state = ProfileFileState::Unreadable;
      return file;
    }
  }
  if (in.bad()) {
    file.state = ProfileFileState::Unreadable;
    return file;
  }
  file.state = ProfileFileState::Read;
  file.text = ProfileText(std::move(bytes));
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

namespace {

// The file that is really rewritten: the target of a symbolic link (of a
// chain of them), else the path itself.
std::string ResolveTarget(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  return error ? path : target.string();
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Writes `bytes` to a new file beside `target` and renames it over `target`,
// so that readers see either the old or the new file, never a part.
bool ReplaceFileAtomically(const std::string& target, const std::string& bytes) {
  std::filesystem::path targetPath(target);
  std::filesystem::path directory = targetPath.parent_path();
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    std::filesystem::path name = "." + targetPath.filename().string() + "." +
                                 std::to_string(::getpid()) + "." +
                                 std::to_string(counter.fetch_add(1)) + ".tmp";
    temporary = (directory / name).string();
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  struct stat info {};
  bool ok = true;
  if (::stat(target.c_str(), &info) == 0) ok = ::fchmod(fd, info.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

bool WriteProfileStrings(const std::string& path, std::string_view section,
                         const std::vector<std::pair<std::string, std::string>>& keyValues) {
  if (path.empty()) return false;
  std::string target = ResolveTarget(path);
  ProfileFile file = LoadProfileFile(target);
  if (file.state == ProfileFileState::Unreadable) return false;
  for (const auto& [key, value] : keyValues) file.text.set(section, key, value);
  return ReplaceFileAtomically(target, file.text.bytes());
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
  return WriteProfileStrings(path, section, {{std::string(key), std::string(value)}});
}

}  // namespace trelvik::app
