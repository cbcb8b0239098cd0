// Golden plot files of the drawing tests (tests/data/plot) and counting
// records in a written file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/FileTestSupport.h"

namespace brasko_test {

inline std::filesystem::path GoldenPlot(const std::string& name) {
  return std::filesystem::path(KELVARO_TEST_DATA) / "plot" / name;
}

// The file equals its golden copy (KELVARO_UPDATE_GOLDEN=1 writes the copy).
inline void ExpectGolden(const std::string& written, const std::string& name) {
  const char* update = std::getenv("KELVARO_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(GoldenPlot(""));
    WriteWholeFile(GoldenPlot(name).string(), written);
    return;
  }
  EXPECT_EQ(written, ReadWholeFile(GoldenPlot(name).string())) << name;
}

// How often `what` occurs in `text`.
inline int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace brasko_test
