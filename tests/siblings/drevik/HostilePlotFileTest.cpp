// Damaged and hostile plot files for the plotter stand-in. The test starts
// from a file the drawing programs' writer makes (every record kind, CP932
// texts), damages it many times over with a fixed seed, and reads and draws
// every damaged file: the parser keeps what it can read and says what it
// left out, never crashes or hangs, and the page it gives can be measured and
// drawn. KELVARO_FUZZ_ITERATIONS raises the iteration count for long runs
// under the sanitizers; KELVARO_FUZZ_SEED explores other inputs.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "siblings/drevik/PageRenderer.h"
#include "siblings/drevik/PlotFile.h"
#include "support/HostileInput.h"

namespace fs = std::filesystem;

namespace drevik {
namespace {

// A page with every record the writers write.
std::string WriterPage() {
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, platform::ToCp932("ブロック土量図 [  1枠]"));
  kelvaro::PlotCsRecord(plot, 0, 0, 420, 297);
  kelvaro::PlotLine(plot, 12.34, 67.80, 13.00, 68.25, 2.0, 1.0, 3, 2);
  kelvaro::PlotLine(plot, 0, 0, 400, 0, 1.0, 0.5, 2, 1);
  kelvaro::PlotLine(plot, 0, 10, 400, 280, 3.0, 1.0, 4, 3);
  kelvaro::PlotMark(plot, 10, 20.5, 3.0, 22);
  kelvaro::PlotMark(plot, 30, 20.5, 2.0, 12);
  kelvaro::PlotCircle(plot, 11, 5, 10, 5, 11, 5, 1);
  kelvaro::PlotCircle(plot, 60, 50, 50, 50, 50, 60, 1);
  kelvaro::PlotArrow(plot, 0, 0, 30, 40, 4.0, 2.0, 10);
  kelvaro::PlotText(plot, -40, 30, 2.5, 3, platform::ToCp932("軟岩Ⅰ, (  7) "), 12.5, 1);
  kelvaro::PlotText(plot, 100, 100, 5, 5, platform::ToCp932("盛土 ｱｲｳ 123.45"), 0, 0);
  kelvaro::PlotPL(plot, 420, 297, 3);
  kelvaro::PlotPL(plot, 0, 0, 999);
  return plot.MemoryText();
}

int LineCount(const std::string& bytes) {
  int n = 0;
  for (char c : bytes) n += c == '\n';
  return n + (bytes.empty() || bytes.back() == '\n' ? 0 : 1);
}

TEST(DrevikHostile, DamagedPlotFilesAreReadAsFarAsTheyGoAndDrawn) {
  const std::string good = WriterPage();
  {
    PlotPage page = ParsePlotText(good);
    ASSERT_TRUE(page.warnings.empty()) << page.warnings.front();
    ASSERT_EQ(page.items.size(), 13u);
  }
  const fs::path dir = fs::temp_directory_path() / ("kelvaro_drevik_hostile_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  hostile::Rng rng(hostile::Seed(0xD5E71C01));
  hostile::Watchdog watchdog;
  int kept = 0, cut = 0;
  for (int it = 0; it < hostile::Iterations(1000); ++it) {
    std::string trace;
    const std::string bytes = hostile::MutateText(good, rng, trace);
    trace = "iteration " + std::to_string(it) + ": " + trace;
    SCOPED_TRACE(trace);
    watchdog.Kick(trace);

    // From disk now and then, else from memory: the same page.
    PlotPage page;
    if (it % 8 == 0) {
      const fs::path file = dir / "pdata000.PLT";
      std::ofstream(file, std::ios::binary) << bytes;
      std::string error;
      ASSERT_TRUE(LoadPlotFile(file.string(), page, &error)) << error;
    } else {
      page = ParsePlotText(bytes, "mem");
    }

    const int lines = LineCount(bytes);
    EXPECT_LE(page.items.size(), std::size_t(std::max(lines - 1, 0)));
    for (std::size_t k = 0; k < page.items.size(); ++k) {
      const PlotItem& item = page.items[k];
      EXPECT_GE(item.line, 2);
      EXPECT_LE(item.line, lines);
      for (double v : item.v) EXPECT_TRUE(std::isfinite(v)) << "item " << k;
      if (item.kind == ItemKind::kPoint && item.a == 999) {
        EXPECT_EQ(k + 1, page.items.size()) << "the end record ends the page";
      }
    }
    if (page.ended) {
      ++kept;
      ASSERT_FALSE(page.items.empty());
      EXPECT_EQ(page.items.back().kind, ItemKind::kPoint);
      EXPECT_EQ(page.items.back().a, 999);
    } else {
      ++cut;
      EXPECT_FALSE(page.warnings.empty()) << "a file without its end record is reported";
    }
    const Extents e = PageExtents(page);
    if (!e.empty) {
      EXPECT_TRUE(std::isfinite(e.minX) && std::isfinite(e.maxX) && std::isfinite(e.minY) && std::isfinite(e.maxY));
      EXPECT_LE(e.minX, e.maxX);
      EXPECT_LE(e.minY, e.maxY);
    }
    for (const PlotItem& item : page.items) {
      if (item.kind != ItemKind::kText) continue;
      const std::vector<TextCell> cells = LayoutText(item.textCp932, 2.0);
      std::size_t bytesLaid = 0;
      for (const TextCell& c : cells) bytesLaid += std::size_t(c.width);  // a byte is 1.0 at width 2
      EXPECT_EQ(bytesLaid, item.textCp932.size());
    }

    // Drawn small (the sheet is scaled to fit), every fourth page.
    if (it % 4 == 0) {
      RenderOptions options;
      const QImage image = RenderPageImage(page, 4.0, options, 160);
      ASSERT_FALSE(image.isNull());
      EXPECT_LE(image.width(), 161);
      EXPECT_LE(image.height(), 161);
    }
    if (HasFatalFailure()) break;
  }
  fs::remove_all(dir);
  EXPECT_GT(kept, 0);
  EXPECT_GT(cut, 0);
}

}  // namespace
}  // namespace drevik
