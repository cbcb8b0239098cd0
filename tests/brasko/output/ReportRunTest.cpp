// The report frame: column width, output units, the option head, and one
// 印刷 run from its files to the viewer's start and the clean-up on close.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/output/ReportRun.h"
#include "platform/core/Cp932.h"
#include "support/PlatformDoubles.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Touch(const fs::path& p, const std::string& bytes = "x") { std::ofstream(p, std::ios::binary) << bytes; }

void SetSections(Project& p, std::initializer_list<int> numbers) {
  p.SectionCount = 0;
  for (int n : numbers) p.SectionTable[p.SectionCount++].SectionNumber = n;
}

TEST(ReportWidth, GlyphCountFromTheWidthBox) {
  struct Case {
    const char* text;
    int glyphs;
  };
  const Case cases[] = {
      {"0", 4},  {"", 4},   {"abc", 4}, {"-5", 4}, {"3", 4},  {"7", 4},
      {"8", 4},  {"9", 5},  {"13", 7},  {"10x", 5}, {" 12", 6}, {"200", 100},
      {"201", 100}, {"99999999999999999999999", kMaxReportGlyphs},  // no overflow
  };
  for (const Case& c : cases) EXPECT_EQ(ReportGlyphCount(c.text), c.glyphs) << '"' << c.text << '"';
  EXPECT_EQ(ReportWidthNumber("-5"), 0);
  EXPECT_EQ(ReportWidthNumber("12ab"), 12);
  EXPECT_EQ(ReportWidthNumber("4294967297"), 999999999);
  // The widest column and the widest key columns (B.No and the 24-byte range)
  // still fit a page.
  EXPECT_LE(2 + 4 + 2 + 24 + 2 + 2 * kMaxReportGlyphs + 2, kPrintPageCells);
}

TEST(ReportWidth, TheWidthBoxIsReadStrictly) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {{"8", true, 8},     {" 12 ", true, 12},  {"\t7", true, 7},  {"0", true, 0},
                        {"", false, 0},     {"  ", false, 0},    {"ab", false, 0}, {"-5", false, 0},
                        {"5a", false, 0},   {"1 2", false, 0},   {"+3", false, 0}, {"4294967297", true, 999999999}};
  for (const Case& c : cases) {
    int32_t n = -1;
    EXPECT_EQ(ParseReportWidth(c.text, n), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(n, c.ok ? c.value : -1) << '"' << c.text << '"';
  }
}

TEST(ReportUnits, DistinctSectionsInTableOrder) {
  Project p;
  EXPECT_EQ(ReportOutputUnits(p), std::vector<int>{0});
  SetSections(p, {3, 1, 3, 2});
  EXPECT_EQ(ReportOutputUnits(p), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(ReportDeletionNumbers(p), (std::vector<int>{0, 3, 1, 3, 2}));
  SetSections(p, {0, -1});
  EXPECT_TRUE(ReportOutputUnits(p).empty());
  EXPECT_EQ(ReportDeletionNumbers(p), std::vector<int>{0});
  p.SectionCount = 1000;  // a damaged count reads only the table's slots
  EXPECT_LE(ReportOutputUnits(p).size(), static_cast<std::size_t>(kSectionSlots));
}

TEST(ReportHead, StoringSetsModifiedOnlyOnAChange) {
  Project p;
  auto& block = p.DialogSettings.MvPrintSettings;
  EXPECT_FALSE(StoreReportWord(p, block, 3, 0));
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_TRUE(StoreReportWord(p, block, kColumnWidthWord, 12));
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(ReportColumnWidth(block), 12);
  p.ModifiedFlag = 0;
  EXPECT_FALSE(StoreReportWord(p, block, kColumnWidthWord, 12));
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_FALSE(StoreReportWord(p, block, 36, 1));  // past the block: nothing
  EXPECT_EQ(ReportItemOn(block, 40), 0);
}

class PrintRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelvaro_printrun_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "start");
    fs::create_directories(dir_ / "elsewhere");
    start_ = dir_ / "start";
    oldCwd_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    fs::remove_all(dir_);
  }

  // One run writing a file per number.
  PrintRunResult Run(PrintRunFiles& files, std::initializer_list<int> numbers) {
    files.BeginRun(kelvaro::PrintTime{2025, 6, 1, 14, 3, 9}, "site01");
    kelvaro::PrintTemplate foot{"n", {"f"}};
    kelvaro::PrintDataFile data;
    if (files.WriteTemplate("foot.pfm", foot) != 0) return FinishPrintRun(files, data);
    for (int n : numbers) {
      if (files.OpenData(data, n, "title") != 0) break;
      data.Line("$0  foot.pfm");
      if (files.CloseData(data) != 0) break;
    }
    return FinishPrintRun(files, data);
  }

  fs::path dir_, start_, oldCwd_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(PrintRunTest, OneFileIsNamedInTheHandOffAndTheViewerRunsInTheFolder) {
  std::string handOff, data;
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) {
    handOff = ReadBytes(start_ / "DirPath.inf");
    data = ReadBytes(start_ / "pdata000.pdt");
  });
  PrintRunFiles files(start_);
  EXPECT_EQ(Run(files, {0}), PrintRunResult::kShown);
  ASSERT_EQ(doubles_.runner.runs().size(), 1u);
  EXPECT_EQ(doubles_.runner.runs()[0].commandLine, "ViewQuor.exe /PDTOPEN");
  EXPECT_EQ(doubles_.runner.runs()[0].workingFolder, start_.string());
  EXPECT_EQ(handOff, start_.string() + "/\r\npdata000.pdt\r\n$$$$$$$$\r\n");
  EXPECT_EQ(data, "title\r\n25  6   1   14  3   9           site01  \r\n$0  foot.pfm\r\n");
  EXPECT_EQ(ReadBytes(start_ / "foot.pfm"), "n\r\n1\r\nf\r\n");
  EXPECT_TRUE(doubles_.messages.shown().empty());
}

TEST_F(PrintRunTest, SeveralFilesLeaveOnlyTheFolderLine) {
  PrintRunFiles files(start_);
  EXPECT_EQ(Run(files, {1, 2}), PrintRunResult::kShown);
  EXPECT_EQ(ReadBytes(start_ / "DirPath.inf"), start_.string() + "/\r\n");
  EXPECT_TRUE(fs::exists(start_ / "pdata001.pdt"));
  EXPECT_TRUE(fs::exists(start_ / "pdata002.pdt"));
}

TEST_F(PrintRunTest, ARunThatWritesNothingSaysSoAndStartsNoViewer) {
  doubles_.messages.Expect(platform::MsgResult::Ok, kNothingToPrintMessage, platform::kCaptionNotice);
  PrintRunFiles files(start_);
  EXPECT_EQ(Run(files, {}), PrintRunResult::kNothingWritten);
  EXPECT_TRUE(doubles_.runner.runs().empty());
  EXPECT_FALSE(fs::exists(start_ / "DirPath.inf"));
}

TEST_F(PrintRunTest, AFolderThatCannotBeWrittenIsReportedNotShown) {
  doubles_.messages.Expect(platform::MsgResult::Ok, "foot.pfm", platform::kCaptionError);
  PrintRunFiles missing(dir_ / "no-such-folder");
  EXPECT_EQ(Run(missing, {0}), PrintRunResult::kFailed);
  EXPECT_TRUE(doubles_.runner.runs().empty());

  // A relative folder is never resolved against the current folder.
  fs::current_path(dir_);
  doubles_.messages.Expect(platform::MsgResult::Ok, "", platform::kCaptionError);
  PrintRunFiles relative("start");
  EXPECT_EQ(Run(relative, {0}), PrintRunResult::kFailed);
  EXPECT_FALSE(fs::exists(start_ / "foot.pfm"));
  EXPECT_TRUE(doubles_.runner.runs().empty());
}

TEST_F(PrintRunTest, AFailedDataFileDiscardsTheRun) {
  // pdata002.pdt cannot be created (a folder holds its name): the file of
  // section 1 written before it goes too, and the viewer is not started.
  fs::create_directories(start_ / "pdata002.pdt" / "x");
  doubles_.messages.Expect(platform::MsgResult::Ok, "pdata002.pdt", platform::kCaptionError);
  PrintRunFiles files(start_);
  EXPECT_EQ(Run(files, {1, 2, 3}), PrintRunResult::kFailed);
  EXPECT_FALSE(fs::exists(start_ / "pdata001.pdt"));
  EXPECT_FALSE(fs::exists(start_ / "pdata003.pdt"));
  EXPECT_TRUE(doubles_.runner.runs().empty());
}

TEST_F(PrintRunTest, AViewerThatCannotStartIsNotASuccess) {
  doubles_.runner.SetResult(platform::kRunNotStarted);
  PrintRunFiles files(start_);
  EXPECT_EQ(Run(files, {0}), PrintRunResult::kViewerNotStarted);
  EXPECT_TRUE(fs::exists(start_ / "pdata000.pdt"));  // kept until the dialog closes
}

TEST_F(PrintRunTest, TheRunReplacesTheFilesOfItsSectionsAndLeavesOtherNumbersAlone) {
  Project p;
  SetSections(p, {1, 2, 7, -3});
  Touch(start_ / "pdata000.pdt");  // a whole-job run before sections were registered
  Touch(start_ / "PDATA007.PDT");  // a registered section this run does not reach
  Touch(start_ / "pdata009.pdt");  // numbers this job does not register
  Touch(start_ / "pdata123.pdt");
  Touch(start_ / "pdata1234.pdt");
  Touch(start_ / "OdanVol1.PDT");  // Tindel's
  Touch(start_ / "pdataX.pdt");
  PrintRunFiles files(start_);
  files.TakeSectionNumbers(p);
  EXPECT_EQ(Run(files, {1, 2}), PrintRunResult::kShown);
  EXPECT_FALSE(fs::exists(start_ / "pdata000.pdt"));
  EXPECT_FALSE(fs::exists(start_ / "PDATA007.PDT"));
  for (const char* n : {"pdata009.pdt", "pdata123.pdt", "pdata1234.pdt", "OdanVol1.PDT", "pdataX.pdt"})
    EXPECT_TRUE(fs::exists(start_ / n)) << n;

  // A second run writing fewer files drops the one it did not rewrite, even
  // for a section no longer registered; the other numbers still stay.
  SetSections(p, {1});
  files.TakeSectionNumbers(p);
  EXPECT_EQ(Run(files, {1}), PrintRunResult::kShown);
  EXPECT_FALSE(fs::exists(start_ / "pdata002.pdt"));
  EXPECT_TRUE(fs::exists(start_ / "pdata001.pdt"));
  for (const char* n : {"pdata009.pdt", "pdata123.pdt", "pdata1234.pdt"}) EXPECT_TRUE(fs::exists(start_ / n)) << n;
  EXPECT_EQ(ReadBytes(start_ / "DirPath.inf"), start_.string() + "/\r\npdata001.pdt\r\n$$$$$$$$\r\n");

  // Without sections taken only the whole-job file is replaced.
  PrintRunFiles fresh(start_);
  Touch(start_ / "pdata000.pdt");
  EXPECT_EQ(Run(fresh, {5}), PrintRunResult::kShown);
  EXPECT_FALSE(fs::exists(start_ / "pdata000.pdt"));
  EXPECT_TRUE(fs::exists(start_ / "pdata001.pdt"));
  EXPECT_TRUE(fs::exists(start_ / "pdata009.pdt"));
}

TEST_F(PrintRunTest, ClosingDeletesByAbsolutePathWhateverTheCurrentFolder) {
  Project p;
  SetSections(p, {1, 5, -2});
  for (const char* n : {"pdata000.pdt", "pdata001.pdt", "pdata005.pdt", "pdata009.pdt"}) {
    Touch(start_ / n);
    Touch(dir_ / "elsewhere" / n);
  }
  fs::current_path(dir_ / "elsewhere");
  PrintRunFiles files(start_);
  files.DeleteOnClose(p);
  EXPECT_FALSE(fs::exists(start_ / "pdata000.pdt"));
  EXPECT_FALSE(fs::exists(start_ / "pdata001.pdt"));
  EXPECT_FALSE(fs::exists(start_ / "pdata005.pdt"));
  EXPECT_TRUE(fs::exists(start_ / "pdata009.pdt"));  // not a registered number
  for (const char* n : {"pdata000.pdt", "pdata001.pdt", "pdata005.pdt", "pdata009.pdt"})
    EXPECT_TRUE(fs::exists(dir_ / "elsewhere" / n)) << n;

  // A file this dialog wrote for a section deleted since goes too.
  EXPECT_EQ(Run(files, {9}), PrintRunResult::kShown);
  SetSections(p, {1});
  files.DeleteOnClose(p);
  EXPECT_FALSE(fs::exists(start_ / "pdata009.pdt"));
  EXPECT_TRUE(fs::exists(start_ / "foot.pfm"));
  EXPECT_TRUE(fs::exists(start_ / "DirPath.inf"));
}

// The project's value lines as the print data forms them in place are the
// lines of the value's text as FormatValue gives it, right-aligned: every
// kind and decimals count, both rules, halves and values a hair beside them,
// negative values and those that round to zero, texts as long as the field
// and longer, values beyond the short way and values that are not finite.
TEST(ProjectValueLines, InPlaceAsTheFormattedValue) {
  auto p = std::make_unique<Project>();
  std::vector<double> values = {0.0,  -0.0,  0.05,   -0.05,  0.049, -0.0049, 2.5,     -2.5,   1.005,
                                2.675, 0.125, 9.995,  99.995, 1234.5, -1234.5, 1e14,   -1e15,  1125899906842623.0,
                                1125899906842624.0,   1e300,  std::numeric_limits<double>::infinity(),
                                std::nan("")};
  std::mt19937_64 rng(46);
  std::uniform_real_distribution<double> wide(-1e5, 1e5);
  for (int k = 0; k < 3000; ++k) {
    const double v = wide(rng);
    const double r = std::round(v * 100.0) / 100.0;
    values.insert(values.end(), {v, r, r + 0.005, std::nextafter(r + 0.005, 1e300), std::nextafter(r + 0.005, -1e300)});
  }
  const int decimalsOf[kQuantityKinds] = {0, 1, 2, 3, 4, 6, 10};
  for (const int32_t rule : {kRoundingRuleA, kRoundingRuleB}) {
    for (int shift = 0; shift < kQuantityKinds; ++shift) {
      p->RoundingRule = rule;
      for (int kind = 0; kind < kQuantityKinds; ++kind) p->Calc.Decimals[kind] = decimalsOf[(kind + shift) % kQuantityKinds];
      const kelvaro::PrintValueFormatter format = ProjectValueFormatter(*p);
      const kelvaro::PrintValueFormatter appending = [&](double v, int kind, std::string& out) {
        out += FormatValue(*p, v, kind);
      };
      kelvaro::PrintDataFile data;
      data.OpenInMemory();
      std::string want;
      int k = 0;
      for (const double v : values) {
        const int kind = k % (kQuantityKinds + 2) - 1;  // -1 (whole numbers) to kQuantityKinds
        const int width = (k / 3) % 18;
        const int field = (k / 5) % 40;
        data.Value(v, width, field, kind, format);
        kelvaro::PrintDataValue(v, width, want, field, kind, appending);
        ++k;
      }
      ASSERT_TRUE(data.Close());
      ASSERT_EQ(data.MemoryText(), want) << "rule " << rule << " shift " << shift;
    }
  }
}

}  // namespace
}  // namespace brasko
