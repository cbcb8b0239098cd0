#include "common/FileLocations.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "common/AtomicFile.h"
#include "platform/core/InputFile.h"

namespace kelvaro {

std::string WithTrailingSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

namespace {

// The largest .env file read: its seven lines take less than 4 KB (a folder,
// a file name and five recent paths). A larger file is none of ours, and the
// defaults stand, as when there is none.
constexpr std::uint64_t kLargestEnvFile = std::uint64_t{64} << 10;

// Splits text into lines at LF; a CR before the LF is dropped; a last line
// without LF counts; an empty text has no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool lastLine = end == std::string::npos;
    if (lastLine) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (lastLine) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

void LoadFilePathEnv(FileLocations& loc, const std::string& startFolder, const char* envName) {
  loc.StartFolder = WithTrailingSeparator(startFolder);
  loc.DataFolder = loc.StartFolder;
  loc.LastFileName.clear();
  loc.CurrentFileName.clear();
  for (auto& r : loc.RecentFiles) r.clear();

  const std::string path = loc.StartFolder + envName;
  std::string text;
  if (!platform::ReadWholeFile(path, text, kLargestEnvFile)) return;  // no file: the defaults stand
  const std::vector<std::string> lines = SplitLines(text);

  if (lines.size() >= 1 && !lines[0].empty() && lines[0].size() <= kFolderLimit)
    loc.DataFolder = WithTrailingSeparator(lines[0]);
  if (lines.size() >= 2 && lines[1].size() <= kFileNameLimit) loc.LastFileName = lines[1];
  for (int k = 0; k < kRecentFileCount; ++k) {
    const std::size_t n = 2 + static_cast<std::size_t>(k);
    if (n < lines.size() && lines[n].size() <= kRecentPathLimit) loc.RecentFiles[k] = lines[n];
  }
}

int SaveFilePathEnv(const FileLocations& loc, const char* envName) {
  if (loc.CurrentFileName.empty() && loc.LastFileName.empty()) return 1;
  // An entry the reader would not give back as it is (a line break in it, a
  // CR at its end, longer than the reader takes) is written as an empty
  // line: forgotten, rather than read back as another name or shifting the
  // lines after it.
  auto line = [](const std::string& entry, std::size_t limit) {
    const bool readsBack = entry.size() <= limit && entry.find('\n') == std::string::npos &&
                           (entry.empty() || entry.back() != '\r');
    return (readsBack ? entry : std::string()) + "\n";
  };
  std::string text;
  text += line(loc.DataFolder, kFolderLimit);
  text += line(loc.CurrentFileName.empty() ? loc.LastFileName : loc.CurrentFileName, kFileNameLimit);
  for (const auto& r : loc.RecentFiles) text += line(r, kRecentPathLimit);
  return WriteFileAtomically(loc.StartFolder + envName, text) ? 0 : -1;
}

int AddRecentFile(FileLocations& loc, const std::string& path) {
  if (path.empty()) return 0;
  auto& r = loc.RecentFiles;
  int k = kRecentFileCount - 1;  // not found: the oldest entry drops out
  for (int i = 0; i < kRecentFileCount; ++i) {
    if (r[i] == path) {
      k = i;
      break;
    }
  }
  for (int i = k; i > 0; --i) r[i] = r[i - 1];
  r[0] = path;
  return 0;
}

std::string RecentFileCaption(int k, const std::string& path) {
  return path + " (&" + std::to_string(k + 1) + ")";
}

std::string CurrentDataFilePath(const FileLocations& loc) {
  return loc.DataFolder + loc.CurrentFileName + kDataFileExtension;
}

std::string TemplatePath(const FileLocations& loc) { return loc.StartFolder + kTemplateFileName; }

void SplitFilePath(std::string_view path, std::string& folder, std::string& nameWithoutExtension) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  folder = slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
  const std::size_t dot = name.rfind('.');
  // A leading dot (".pdw") names a hidden file, not an extension.
  nameWithoutExtension = std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::string FileExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return std::string(name.substr(dot));
}

bool HasDataFileExtension(std::string_view path) {
  const std::string ext = FileExtension(path);
  if (ext.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    char c = ext[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kDataFileExtension[i]) return false;
  }
  return true;
}

std::string OverwriteQuestion(const std::string& fileName) {
  return fileName + " は既に存在します。上書きしますか？";
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace kelvaro
