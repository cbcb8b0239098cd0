/*
 * Helpers for the hand-off readers: splitting bytes into lines, ASCII lower-casing, checking an
 * input path, and resolving the folder named on the hand-off file's first line. The folder is
 * resolved by trying the decoded, slash-converted and raw forms of that line, then falling back to
 * the file's own folder.
 */
#include "siblings/common/HandOffFile.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "platform/core/Cp932.h"

namespace fs = std::filesystem;

namespace siblings {

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  // NextLine advances pos. Empty bytes give no lines, and "a\n" gives just "a" with no trailing
  // empty line.
  for (std::string_view line; NextLine(bytes, pos, line);) lines.emplace_back(line);
  return lines;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  // With the error_code overload, a path that cannot be examined counts as no directory instead of
  // throwing.
  return fs::is_directory(p, ec);
}

bool CheckInputFile(const std::string& input, std::string* error) {
  std::error_code ec;
  if (fs::is_regular_file(input, ec)) return true;
  // Something that is there but is no file (a named pipe, a device) is one
  // that cannot be opened, not one that is missing.
  const bool there = fs::exists(input, ec);
  if (error) *error = (there ? "ファイルを開けません: " : "ファイルがありません: ") + input;
  return false;
}

fs::path HandOffFolder(const std::string& infPath, std::string_view infName, const std::vector<std::string>& lines,
                       std::vector<std::string>& warnings) {
  // Tried in order, first directory wins: e.g. "..\out" decoded, then "../out", then the undecoded
  // bytes.
  std::vector<fs::path> candidates;
  if (!lines.empty() && !lines[0].empty()) {
    std::string utf8;
    if (platform::Cp932ToUtf8(lines[0], utf8)) {
      candidates.emplace_back(utf8);
      std::string slashed = utf8;
      std::replace(slashed.begin(), slashed.end(), '\\', '/');
      candidates.emplace_back(slashed);
    }
    candidates.emplace_back(lines[0]);
  }
  for (const fs::path& c : candidates) {
    if (IsDirectory(c)) return c;
  }
  fs::path folder = fs::path(infPath).parent_path();
  // A bare name such as "DirPath.inf" has an empty parent, so the current folder is used.
  if (folder.empty()) folder = ".";
  const std::string name(infName);
  warnings.push_back(name + " のフォルダ \"" + (lines.empty() ? std::string() : platform::ToUtf8(lines[0])) +
                     "\" がないため、" + name + " のあるフォルダを使います");
  return folder;
}

}  // namespace siblings
