/*
 * Keeps one dialog service behind a process-wide pointer, with a fallback that cancels every
 * dialog, and supplies the filter, wildcard and default-extension rules the dialogs use.
 * ParseFileFilter turns a "description|patterns" string into FileFilter entries. MatchesFileFilter
 * tries a name against each of an entry's patterns through MatchesFilePattern. That function
 * decodes both texts to code points, lowercasing ASCII, so letters compare without regard to case
 * and a two-byte character counts as one for "?".
 */
#include "platform/core/FileDialogs.h"

#include <cctype>

namespace platform {
namespace {

class CancelAllDialogs : public FileDialogService {
 public:
  std::optional<FileDialogResult> Open(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<FileDialogResult> Save(const FileDialogRequest&) override { return std::nullopt; }
};

// Used whenever current is null; current is not owned and SetFileDialogs(nullptr) returns to this
// fallback.
CancelAllDialogs fallback;
FileDialogService* current = nullptr;

// Only spaces and tabs are trimmed, from both ends.
std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

// Empty pieces are kept: "a||b" gives three pieces and an empty input gives one empty piece.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t pos = s.find(sep, start);
    out.emplace_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return out;
}

// Code points of UTF-8 text; a stray byte stands for itself.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A continuation byte, or a lead byte whose sequence would run past the end, is taken as a
    // single code point of its own value.
    std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + len > s.size()) len = 1;
    char32_t cp = c;
    if (len > 1) {
      cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Only code points below 0x80 are lowercased, so non-ASCII letters must match exactly.
    out.push_back(cp < 0x80 ? static_cast<char32_t>(std::tolower(static_cast<int>(cp))) : cp);
    i += len;
  }
  return out;
}

}  // namespace

FileDialogService& FileDialogs() { return current ? *current : fallback; }

FileDialogService* SetFileDialogs(FileDialogService* service) {
  FileDialogService* previous = current;
  current = service;
  return previous;
}

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  std::vector<FileFilter> out;
  if (filter.empty()) return out;
  std::vector<std::string> parts = Split(filter, '|');
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    FileFilter f;
    f.description = parts[i];
    if (i + 1 < parts.size()) {
      for (const std::string& p : Split(parts[i + 1], ';')) {
        std::string t = Trim(p);
        if (!t.empty()) f.patterns.push_back(t);
      }
    }
    if (f.patterns.empty()) f.patterns.push_back("*");
    // The test comes after "*" was added, so "A|*.a|" (pieces "A", "*.a", "") drops the empty last
    // piece instead of adding an empty "*" entry.
    if (f.description.empty() && i + 1 >= parts.size()) break;  // a trailing "|"
    out.push_back(std::move(f));
  }
  return out;
}

bool MatchesFilePattern(std::string_view fileName, std::string_view pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  const std::u32string name = Decode(fileName);
  const std::u32string pat = Decode(pattern);
  // Greedy match with backtracking to the last "*".
  std::size_t n = 0, p = 0, starP = std::u32string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == U'?' || pat[p] == name[n])) {
      ++n, ++p;
    } else if (p < pat.size() && pat[p] == U'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u32string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == U'*') ++p;
  return p == pat.size();
}

bool MatchesFileFilter(std::string_view fileName, const FileFilter& filter) {
  for (const std::string& p : filter.patterns)
    if (MatchesFilePattern(fileName, p)) return true;
  return false;
}

std::string WithDefaultExtension(std::string_view path, std::string_view defaultExt) {
  std::string out(path);
  if (defaultExt.empty() || out.empty()) return out;
  std::size_t slash = out.find_last_of('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = out.find_last_of('.');
  // The dot must come after the first character of the name and must not be last: ".profile" and
  // "site1." count as having no extension, and only '/' separates folders.
  bool hasExt = dot != std::string::npos && dot > nameStart && dot + 1 < out.size();
  if (hasExt) return out;
  // "site1." becomes "site1.pdw", not "site1..pdw".
  if (!out.empty() && out.back() == '.') out.pop_back();
  // defaultExt may be given with or without its leading dot.
  if (defaultExt.front() != '.') out.push_back('.');
  out.append(defaultExt);
  return out;
}

}  // namespace platform
