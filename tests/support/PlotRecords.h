// Reading back the records of a plot file in tests (every record of one
// command with its numeric fields, hundredths as written), and golden
// plot files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileTestSupport.h"

namespace brasko_test {

struct PlotRecord {
  std::vector<double> f;  // the fields as written (hundredths stay hundredths)
  std::string text;       // VJ: the text after the seventh comma
};

// The records of `command` ("AP", "AH", "DL", "VJ", ...) in file order.
inline std::vector<PlotRecord> PlotRecordsOf(const std::string& file, const std::string& command) {
  std::vector<PlotRecord> out;
  std::istringstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, command.size(), command) != 0) continue;
    PlotRecord r;
    std::string rest = line.substr(command.size());
    const std::size_t fields = command == "VJ" ? 6 : std::string::npos;
    std::size_t pos = 0;
    for (std::size_t k = 0; k < fields; ++k) {
      const std::size_t comma = rest.find(',', pos);
      r.f.push_back(std::stod(rest.substr(pos, comma - pos)));
      if (comma == std::string::npos) {
        pos = rest.size();
        break;
      }
      pos = comma + 1;
    }
    if (command == "VJ") r.text = rest.substr(pos);
    out.push_back(r);
  }
  return out;
}

// The file equals its golden copy in tests/data/plot (KELVARO_UPDATE_GOLDEN=1
// writes the copy instead).
inline void ExpectPlotGolden(const std::string& written, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(KELVARO_TEST_DATA) / "plot";
  const char* update = std::getenv("KELVARO_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(dir);
    WriteWholeFile((dir / name).string(), written);
    return;
  }
  EXPECT_EQ(written, ReadWholeFile((dir / name).string())) << name;
}

}  // namespace brasko_test
