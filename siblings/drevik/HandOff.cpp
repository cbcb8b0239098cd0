/*
 * Turns the input (a folder, a DirPath2.inf file or a single plot file) into a list of plot files,
 * then loads each of them into a page. Names are matched through a map keyed by ASCII-lower-cased
 * names, so the case on disk does not matter. Problems with the hand-off file go to list.warnings,
 * while files that fail to load are reported to the caller.
 */
#include "siblings/drevik/HandOff.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/InputFile.h"
#include "siblings/common/HandOffFile.h"

namespace fs = std::filesystem;

namespace drevik {
namespace {

using siblings::IsDirectory;
using siblings::LowerAscii;

// Lower-cased name -> the name as it is on disk, for the regular files of a
// folder.
std::map<std::string, std::string> FilesByLowerName(const fs::path& folder) {
  std::map<std::string, std::string> names;
  std::error_code ec;
  // An error while listing ends the loop without a report, so a folder that cannot be read yields
  // an empty map.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    std::string name = it->path().filename().string();
    // When two names lower-case to the same key, emplace keeps the first one listed.
    names.emplace(LowerAscii(name), name);
  }
  return names;
}

}  // namespace

std::vector<std::string> NumberedPlotFiles(const std::string& folder) {
  std::vector<std::string> files;
  auto names = FilesByLowerName(folder);
  // Numbering starts at 000 and stops at the first gap: with pdata000, pdata001 and pdata003, only
  // the first two are taken.
  for (int n = 0;; ++n) {
    std::string wanted = LowerAscii(platform::Format("pdata%03d.plt", n));
    auto it = names.find(wanted);
    if (it == names.end()) break;
    files.push_back((fs::path(folder) / it->second).string());
  }
  return files;
}

bool ReadDirPath2(const std::string& infPath, PlotFileList& list, std::string* error) {
  std::string bytes;
  if (!platform::ReadWholeFile(infPath, bytes, siblings::kLargestHandOffFile)) {
    if (error) *error = "DirPath2.inf を開けません: " + infPath;
    return false;
  }
  const std::vector<std::string> lines = siblings::SplitLines(bytes);
  const fs::path folder = siblings::HandOffFolder(infPath, "DirPath2.inf", lines, list.warnings);
  // The second line, when present and non-empty, names the single plot file to show.
  std::string name = lines.size() > 1 ? lines[1] : std::string();
  if (!name.empty()) {
    auto names = FilesByLowerName(folder);
    std::string utf8;
    // When the CP932 conversion fails, the bytes are used unconverted.
    if (!platform::Cp932ToUtf8(name, utf8)) utf8 = name;
    auto it = names.find(LowerAscii(utf8));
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
  // Any non-empty line after the second gives a single warning, however many such lines there are.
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
    // A DirPath2.inf in the folder takes precedence over any plot files beside it.
    if (inf != names.end()) return ReadDirPath2((p / inf->second).string(), list, error);
    list.files = NumberedPlotFiles(input);
    if (list.files.empty()) {
      // As a fallback, every name ending in .plt is taken in the map's sorted order; the length
      // check excludes a bare ".plt".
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
  if (!siblings::CheckInputFile(input, error)) return false;
  // A file named dirpath2.inf, in any case, is read as the hand-off file rather than as a plot.
  if (LowerAscii(p.filename().string()) == "dirpath2.inf") return ReadDirPath2(input, list, error);
  list.files.push_back(input);
  return true;
}

std::vector<PlotPage> LoadPlotFiles(const PlotFileList& list, std::vector<std::string>& warnings,
                                    std::vector<std::string>* notShown) {
  std::vector<PlotPage> pages;
  for (const std::string& file : list.files) {
    PlotPage page;
    std::string why;
    // A failed file appears in both warnings and notShown, so pages can be fewer than list.files
    // and their indices need not match.
    if (!LoadPlotFile(file, page, &why)) {
      if (notShown) notShown->push_back(why);
      warnings.push_back(std::move(why));
      continue;
    }
    for (const std::string& w : page.warnings) warnings.push_back(file + ": " + w);
    pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace drevik
