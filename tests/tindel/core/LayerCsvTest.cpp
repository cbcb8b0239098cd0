// The per-layer cross-section CSV: the parsers, a write-and-read round
// trip, reading into existing and new sections, and hostile files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SectionFixtures.h"
#include "platform/core/Cp932.h"
#include "support/FileTestSupport.h"
#include "tindel/core/LayerCsv.h"

namespace tindel {
namespace {

// Writes in binary mode so CR LF pairs and embedded NUL bytes reach the reader unchanged. The
// stream is closed at the end of the scope, before the read that follows.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Each case gives a line, the field count ParseCsvPointLine returns and the numbers it keeps, with
// field 0 (the name) included. The scanner is lenient: a minus inside a field makes it negative
// (",1-2.5" gives -12.5), the first point starts decimals and a later one is passed over (",1.5.5"
// gives 1.55), an empty field reads as 0, and a NUL inside a field is skipped.
TEST(LayerCsv, PointLineParser) {
  struct Case {
    std::string line;
    int count;
    std::vector<double> numbers;
  };
  const Case cases[] = {
      {"\"No.1,a\",-12.500,0.000,101.250,0.000,0.000,0.000", 7, {0, -12.5, 0, 101.25, 0, 0, 0}},
      {"No.5,1.0,0.0,99.0", 4, {0.5, 1.0, 0.0, 99.0}},  // the name's point starts decimals
      {",1-2.5,,7\r\n", 4, {0, -12.5, 0, 7}},
      {std::string(",3.2\0,4", 7), 3, {0, 3.2, 4}},
      {",9999.9", 2, {0, 9999.9}},
      {",1.5.5", 2, {0, 1.55}},  // one point: a second one is passed over
      // Decimals beyond what a double holds add nothing, and never turn back
      // into whole digits.
      {",2." + std::string(400, '0') + "7,3", 3, {0, 2.0, 3}},
      {",-0.25", 2, {0, -0.25}},
      {"", 1, {0}},
  };
  for (const Case& c : cases) {
    std::vector<double> got;
    EXPECT_EQ(ParseCsvPointLine(c.line, got), c.count) << c.line;
    ASSERT_EQ(got.size(), c.numbers.size()) << c.line;
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.numbers[k], 1e-12) << c.line << " " << k;
  }
  // 5000 commas make 5001 fields, and the count says so. Only kMaxCsvFields numbers are stored, so
  // a long line cannot grow the vector without limit.
  std::vector<double> got;
  EXPECT_EQ(ParseCsvPointLine(std::string(5000, ','), got), 5001);  // the fields kept are bounded
  EXPECT_EQ(got.size(), static_cast<std::size_t>(kMaxCsvFields));
}

// GetQuotedSectionName returns the byte length of the name it stores. A quoted name keeps its
// commas, an unquoted one ends at the first comma, and an empty first field gives "". A leading
// field that reads as a number is not the name: " +1.5,x2,3" yields "x2". A quote left open ends
// at the CR LF.
TEST(LayerCsv, SectionNameParser) {
  const std::pair<const char*, const char*> cases[] = {{"\"No.1,a\",1,2,3", "No.1,a"},
                                                       {"No.5,1.0,0.0,99.0", "No.5"},
                                                       {",-12.5,0.0,101.2", ""},
                                                       {" +1.5,x2,3", "x2"},
                                                       {"\"A\r\n", "A"}};
  for (auto [line, want] : cases) {
    std::string name;
    EXPECT_EQ(GetQuotedSectionName(line, name), std::string(want).size()) << line;
    EXPECT_EQ(name, want) << line;
  }
}

// A section with a plan line of three points, the middle one invalid.
void Fill(SectionDocument& doc) {
  // Sorting by chainage puts "断面Ｂ" (20.0) in slot 0 and "A" (40.0) in slot 1. The tests below rely
  // on this order.
  testing::AddSection(doc, "A", 40.0, {0, 1}, 3);
  testing::AddSection(doc, "断面Ｂ", 20.0, {0}, 4);
  doc.SortSectionsByChainage(0);
}

// Only the valid plan-line points come back, each within 5e-4 of what was written. Each read
// section gets chainage 0.0, whatever it had in the source document.
TEST(LayerCsv, RoundTripLeavesInvalidPointsOut) {
  SectionDocument doc;
  Fill(doc);
  brasko_test::TempFolder dir;
  std::string error;
  ASSERT_TRUE(WriteLayerCsv(doc, dir / "plan.csv", kPlanLine, &error)) << error;

  SectionDocument back;
  // The return value counts the sections read, here 2. They come back in the order they were
  // written.
  ASSERT_EQ(ReadLayerCsv(back, dir / "plan.csv", kPlanLine, &error), 2) << error;
  EXPECT_EQ(testing::Names(back), (std::vector<std::string>{"断面Ｂ", "A"}));
  for (int slot = 0; slot < 2; ++slot) {
    const CrossSection* was = doc.Section(slot);
    const CrossSection* now = back.Section(slot);
    ASSERT_TRUE(now);
    std::vector<SectionPoint> valid;
    for (const SectionPoint& p : was->Lines[0].Points())
      if (p.Valid()) valid.push_back(p);
    ASSERT_EQ(now->Lines[0].Count(), static_cast<int>(valid.size()));
    for (std::size_t k = 0; k < valid.size(); ++k) {
      const SectionPoint& p = now->Lines[0][static_cast<int>(k)];
      EXPECT_TRUE(p.Valid());
      EXPECT_NEAR(p.L, valid[k].L, 5e-4);
      EXPECT_NEAR(p.H, valid[k].H, 5e-4);
      EXPECT_NEAR(p.Phi, valid[k].Phi, 5e-4);
      EXPECT_NEAR(p.Road, valid[k].Road, 5e-4);
      EXPECT_FALSE(p.L == 0.0 && p.H == 0.0);
    }
    EXPECT_DOUBLE_EQ(now->Chainage, 0.0);
  }
}

// The first line is a header and is skipped. A quoted name line opens a section, and its own
// fields hold the first point. Continuation lines have an empty name field, and 9999.9 closes the
// section. "A" already exists, so only its ground line is replaced. "New" matches no section, so
// it is added, and it ends up in slot 0 ahead of the existing two.
TEST(LayerCsv, ReadingReplacesOneLineAndAddsNewSections) {
  SectionDocument doc;
  Fill(doc);
  const CrossSection before = *doc.Section(1);  // "A" at 40.0
  brasko_test::TempFolder dir;
  WriteFile(dir / "g.csv",
            "head line\r\n\"A\",-5.0,0,7.5\r\n,5.0,10.0,8.5,1.0,30.0,0.2\r\n,9999.9\r\n"
            "\"New\",1,0,2\r\n,9999.9\r\n");
  std::string error;
  ASSERT_EQ(ReadLayerCsv(doc, dir / "g.csv", kGroundLine, &error), 2) << error;
  EXPECT_EQ(testing::Names(doc), (std::vector<std::string>{"New", "断面Ｂ", "A"}));
  const CrossSection& a = *doc.Section(2);
  EXPECT_DOUBLE_EQ(a.Chainage, 40.0);
  // The plan line of "A" is compared against the copy taken before the read, to show that reading
  // one layer leaves the other lines alone.
  EXPECT_EQ(a.Lines[0], before.Lines[0]);
  ASSERT_EQ(a.Lines[1].Count(), 2);
  // A four-field line leaves dH, phi and road thickness at 0.0, whatever
  // the old line held there.
  EXPECT_DOUBLE_EQ(a.Lines[1][0].H, 7.5);
  EXPECT_DOUBLE_EQ(a.Lines[1][0].Phi, 0.0);
  EXPECT_DOUBLE_EQ(a.Lines[1][0].Road, 0.0);
  EXPECT_DOUBLE_EQ(a.Lines[1][1].Road, 0.2);
  // A read that changes the document sets DocumentModified, so the edit can be saved.
  EXPECT_EQ(doc.DocumentModified, 1);
}

// A file that breaks a limit is refused whole. The read returns 0, the error holds the quoted part
// of the message, both sections stay as they were, and DocumentModified stays 0. The 2000-byte
// line is the only case that reads, giving one ground point.
TEST(LayerCsv, HostileFilesChangeNothing) {
  std::string manyPoints = "\"A\",0,0,1\r\n";
  for (int k = 1; k <= 1000; ++k) manyPoints += "," + std::to_string(k) + ",1,1\r\n";
  std::string manySections;
  // 499 new names plus the two sections Fill creates make 501, one past the limit the message
  // names.
  for (int k = 0; k < 499; ++k) manySections += "\"N" + std::to_string(k) + "\",0,0,1\r\n";
  const std::string longName = "\"" + std::string(300, 'x') + "\",0,0,1\r\n";
  const std::string longLine = "\"A\",1,2,3" + std::string(2000, ' ') + ",4\r\n,9999.9\r\n";
  // Values the section file refuses: the table could be saved, not opened again.
  const std::string hugeHeight = "\"A\",1,0,1000000001\r\n,9999.9\r\n";
  // A minus one followed by 400 zeros overflows a double, so L reads as infinite.
  const std::string infiniteL = "\"A\",-1" + std::string(400, '0') + ",0,1\r\n,9999.9\r\n";
  const std::string hugeRoad = "\"A\",1,0,1,0,0,1000000001\r\n,9999.9\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // part of it; null: read without complaint
  };
  const Case cases[] = {{"1001 points", manyPoints, "1000点"},
                        {"501st section", manySections, "500"},
                        {"300-byte name", longName, "255バイト"},
                        {"height over 1e9", hugeHeight, "大きすぎる値"},
                        {"L beyond a double", infiniteL, "大きすぎる値"},
                        {"road thickness over 1e9", hugeRoad, "大きすぎる値"},
                        {"2000-byte line", longLine, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionDocument doc;
    Fill(doc);
    const CrossSection a = *doc.Section(1);
    brasko_test::TempFolder dir;
    WriteFile(dir / "h.csv", c.bytes);
    std::string error;
    const int n = ReadLayerCsv(doc, dir / "h.csv", kGroundLine, &error);
    if (c.message) {
      EXPECT_EQ(n, 0);
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
      EXPECT_EQ(doc.SectionList.CrossSectionCount, 2);
      EXPECT_EQ(*doc.Section(1), a);
      EXPECT_EQ(doc.DocumentModified, 0);
    } else {
      EXPECT_EQ(n, 1);
      EXPECT_EQ(doc.Section(1)->Lines[1].Count(), 1);
    }
  }
  SectionDocument doc;
  std::string error;
  // A missing file returns -1, distinct from the 0 of a refused one. The name containing a double
  // quote cannot be written inside quotes, so WriteLayerCsv fails and the error names it.
  EXPECT_EQ(ReadLayerCsv(doc, "/nonexistent/x.csv", 0, &error), -1);
  Fill(doc);
  doc.Section(0)->Name = "bad\"name";
  EXPECT_FALSE(WriteLayerCsv(doc, "/tmp/never-written.csv", 0, &error));
  EXPECT_NE(error.find("bad\"name"), std::string::npos);
}

}  // namespace
}  // namespace tindel
