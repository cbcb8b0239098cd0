#include "siblings/drevik/HandOff.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace fs = std::filesystem;

namespace drevik {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Lower-cased name -> the name as it is on disk, for the regular files of a
// folder.
std::map<std::string, std::string> FilesByLowerName(const fs::path& folder) {
  std::map<std::string, std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    std::string name = it->path().filename().string();
    names.emplace(Lower(name), name);
  }
  return names;
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t eol = bytes.find('\n', pos);
    std::string line = bytes.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    pos = eol == std::string::npos ? bytes.size() : eol + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<std::string> NumberedPlotFiles(const std::string& folder) {
  std::vector<std::string> files;
  auto names = FilesByLowerName(folder);
  for (int n = 0;; ++n) {
    std::string wanted = Lower(platform::Format("pdata%03d.plt", n));
    auto it = names.find(wanted);
    if (it == names.end()) break;
    files.push_back((fs::path(folder) / it->second).string());
  }
  return files;
}

bool ReadDirPath2(const std::string& infPath, PlotFileList& list, std::string* error) {
  std::ifstream in(infPath, std::ios::binary);
  if (!in) {
    if (error) *error = "DirPath2.inf を開けません: " + infPath;
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines = SplitLines(bytes);
  // The folder line is CP932: decode it before looking at separators, since a
  // trail byte may be 0x5C. A name that is not CP932 is taken as it stands.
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
  fs::path folder;
  for (const fs::path& c : candidates) {
    if (IsDirectory(c)) {
      folder = c;
      break;
    }
  }
  if (folder.empty()) {
    folder = fs::path(infPath).parent_path();
    if (folder.empty()) folder = ".";
    list.warnings.push_back("DirPath2.inf のフォルダ \"" +
                            (lines.empty() ? std::string() : platform::ToUtf8(lines[0])) +
                            "\" がないため、DirPath2.inf のあるフォルダを使います");
  }
  std::string name = lines.size() > 1 ? lines[1] : std::string();
  if (!name.empty()) {
    auto names = FilesByLowerName(folder);
    std::string utf8;
    if (!platform::Cp932ToUtf8(name, utf8)) utf8 = name;
    auto it = names.find(Lower(utf8));
    if (it == names.end()) {
      if (error) *error = "作図ファイル " + utf8 + " が " + folder.string() + " にありません";
      return false;
    }
    list.files.push_back((folder / it->second).string());
  } else {
    list.files = NumberedPlotFiles(folder.string());
    if (list.files.empty()) {
      if (error) *error = "作図ファイル pdata000.PLT が " + folder.string() + " にありません";
      return false;
    }
  }
  for (std::size_t k = 2; k < lines.size(); ++k) {
    if (!lines[k].empty()) {
      list.warnings.push_back("DirPath2.inf の3行目以降は読みません");
      break;
    }
  }
  return true;
}

bool ResolveInput(const std::string& input, PlotFileList& list, std::string* error) {
  fs::path p(input);
  if (IsDirectory(p)) {
    auto names = FilesByLowerName(p);
    auto inf = names.find("dirpath2.inf");
    if (inf != names.end()) return ReadDirPath2((p / inf->second).string(), list, error);
    list.files = NumberedPlotFiles(input);
    if (list.files.empty()) {
      for (const auto& [lower, name] : names) {
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".plt") == 0)
          list.files.push_back((p / name).string());
      }
    }
    if (list.files.empty()) {
      if (error) *error = "作図ファイルがありません: " + input;
      return false;
    }
    return true;
  }
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) {
    if (error) *error = "ファイルがありません: " + input;
    return false;
  }
  if (Lower(p.filename().string()) == "dirpath2.inf") return ReadDirPath2(input, list, error);
  list.files.push_back(input);
  return true;
}

}  // namespace drevik
