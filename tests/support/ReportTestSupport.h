// Helpers for the tests of the report writers: one 印刷 into a folder with a
// fixed stamp, the lines of a data file, and the comparison with golden
// files (KELVARO_UPDATE_GOLDEN=1 in the environment writes them instead).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/output/ReportRun.h"
#include "platform/core/Cp932.h"
#include "support/FileTestSupport.h"

namespace brasko_test {

// One run of `write(files, data)` into `folder` for project `p`, stamped
// 2025-06-01 14:03:09 for the project file "site01", begun and ended as the
// dialog begins and ends it.
template <class Write>
brasko::PrintRunResult PrintReport(const std::string& folder, const brasko::Project& p, Write write) {
  brasko::PrintRunFiles files{std::filesystem::path(folder)};
  files.TakeSectionNumbers(p);
  files.BeginRun(kelvaro::PrintTime{2025, 6, 1, 14, 3, 9}, "site01");
  kelvaro::PrintDataFile data;
  write(files, data);
  return brasko::FinishPrintRun(files, data);
}

// The lines of a CP932 file with CR LF line ends, as UTF-8.
inline std::vector<std::string> Utf8Lines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string bytes = ReadWholeFile(path);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t eol = bytes.find("\r\n", pos);
    if (eol == std::string::npos) eol = bytes.size();
    lines.push_back(platform::ToUtf8(bytes.substr(pos, eol - pos)));
    pos = eol + 2;
  }
  return lines;
}

// The lines of a data file that begin with `prefix` (a field "04  ", ...).
inline std::vector<std::string> LinesStartingWith(const std::string& path, std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& l : Utf8Lines(path))
    if (l.starts_with(prefix)) out.push_back(l);
  return out;
}

// A template instance of a data file ("$0" or "$1" line) with its field
// values, leading blanks trimmed; the "$R" count written before it, if any.
struct PlacedInstance {
  std::string name;
  std::map<int, std::string> fields;
  int keep = -1;
};
inline std::vector<PlacedInstance> PlacedInstances(const std::string& path) {
  std::vector<PlacedInstance> out;
  int keep = -1;
  for (const std::string& line : Utf8Lines(path)) {
    if (line.starts_with("$R  ")) {
      keep = std::stoi(line.substr(4));
    } else if (line.starts_with("$0  ") || line.starts_with("$1  ")) {
      out.push_back({line.substr(4), {}, keep});
      keep = -1;
    } else if (!out.empty() && line.size() >= 4 && line[0] >= '0' && line[0] <= '9') {
      std::string v = line.substr(4);
      v.erase(0, v.find_first_not_of(' '));
      out.back().fields[std::stoi(line.substr(0, 2))] = v;
    }
  }
  return out;
}

// The golden files of one report under tests/data/report/<name>.
inline std::filesystem::path GoldenFolder(const std::string& name) {
  return std::filesystem::path(KELVARO_TEST_DATA) / "report" / name;
}

// Each file of `names` in `folder` equals the golden file of that name byte
// for byte.
inline void ExpectGoldenFiles(const std::string& folder, const std::filesystem::path& golden,
                              const std::vector<std::string>& names) {
  const char* update = std::getenv("KELVARO_UPDATE_GOLDEN");
  for (const std::string& name : names) {
    const std::string written = ReadWholeFile(folder + name);
    if (update && std::string(update) == "1") {
      std::filesystem::create_directories(golden);
      WriteWholeFile((golden / name).string(), written);
      continue;
    }
    EXPECT_EQ(written, ReadWholeFile((golden / name).string())) << name;
  }
}

}  // namespace brasko_test
