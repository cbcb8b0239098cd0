// The template and print-data line writers: exact bytes of every cell kind,
// caption centring and cutting, field numbers, value alignment, file names,
// the date line, the hand-off file, and the column walk's group separators.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <utility>

#include "common/PrintFormat.h"
#include "common/PrintRun.h"
#include "platform/core/Cp932.h"

namespace fs = std::filesystem;

namespace kelvaro {
namespace {

std::string C(std::string_view utf8) { return platform::ToCp932(utf8); }

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PrintRuleCells, GlyphsByWriterAndFlag) {
  using Writer = int (*)(int, int, std::string&);
  struct Case {
    Writer writer;
    const char* start;
    const char* continued;
    const char* fill;
  };
  const Case cases[] = {
      {TemplateTopRule, "┳", "┯", "━"},       {TemplateThinRule, "╂", "┼", "─"},
      {TemplateThickRule, "╋", "┿", "━"},     {TemplateBottomRule, "┻", "┷", "━"},
      {TemplateSubRuleBottom, "┸", "┴", "─"}, {TemplateSubRuleTop, "┰", "┬", "─"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    EXPECT_EQ(c.writer(0, 4, out), 0);
    const std::string fill = C(c.fill);
    EXPECT_EQ(out, "x" + C(c.start) + fill + fill + fill + fill) << c.start;
    out.clear();
    c.writer(1, 2, out);
    EXPECT_EQ(out, C(c.continued) + fill + fill) << c.continued;
    out.clear();
    c.writer(7, 0, out);  // any flag but 0 continues the group
    EXPECT_EQ(out, C(c.continued));
  }
}

TEST(PrintCaption, CentredWithTheOddBlankOnTheLeft) {
  struct Case {
    int width;
    std::string caption;
    std::string content;
  };
  const Case cases[] = {
      {10, "abcdefg", "  abcdefg "},         // 7 in 10: 2 left, 1 right
      {10, C("Ｘｃ"), "   " + C("Ｘｃ") + "   "},  // 4 in 10: 3 and 3
      {8, C("計 画 高"), C("計 画 高")},      // exactly the width: no blanks
      {9, C("計 画 高"), " " + C("計 画 高")},  // one byte short: one blank on the left
      {6, "abcdefghij", "abcdef"},            // longer: cut to the width
      {0, "abc", ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(TemplateCaption(0, c.width, out, c.caption), 0);
    EXPECT_EQ(out, C("┃") + c.content) << platform::ToUtf8(c.caption) << " in " << c.width;
  }
  std::string light;
  TemplateCaption(1, 4, light, "ab");
  EXPECT_EQ(light, C("│") + " ab ");
}

TEST(PrintCaption, NeverCutInsideATwoByteCharacter) {
  // "A踏込沈下量" is 11 bytes; cut at 8 the last whole character ends at 7:
  // the cell is filled up with a blank, so the line keeps its width and the
  // separator after it is not swallowed by a dangling lead byte.
  std::string out;
  TemplateCaption(0, 8, out, C("A踏込沈下量"));
  EXPECT_EQ(out, C("┃") + C("A踏込沈") + " ");
  EXPECT_EQ(out.size(), 2u + 8u);
  // A whole caption made of two-byte characters cut at an even width.
  out.clear();
  TemplateCaption(0, 4, out, C("軟岩Ⅰ"));
  EXPECT_EQ(out, C("┃") + C("軟岩"));
}

TEST(PrintCaption, TrailBytesOfTableAndHaulPassThrough) {
  // 表 is 95 5C and 運 is 89 5E: their trail bytes are '\' and '^'.
  const std::string name = C("運搬表");
  ASSERT_EQ(name, std::string("\x89\x5E\x94\xC0\x95\x5C"));
  std::string out;
  TemplateCaption(0, 10, out, name);
  EXPECT_EQ(out, C("┃") + "  " + name + "  ");
  EXPECT_EQ(TemplateText(name), name);
  EXPECT_EQ(TemplateTitleLine(C("表")), "$Y" + C("表") + "$Z");
}

TEST(PrintCaption, UserTextCannotFormMarkersOrLines) {
  // '$' becomes the full-width ＄ (81 90); control bytes become blanks; a lead
  // byte without its trail byte becomes a blank.
  EXPECT_EQ(TemplateText("A$01^^$Z"), "A" + C("＄") + "01^^" + C("＄") + "Z");
  EXPECT_EQ(TemplateText("a\r\nb\tc"), "a  b c");
  EXPECT_EQ(TemplateText(std::string("x\x81")), "x ");
  EXPECT_EQ(TemplateText(std::string("\x81$9")), " " + C("＄") + "9");
  EXPECT_EQ(TemplateJobLine("J$03^^", C("備考") + "\r\n$Z"),
            "$D" + C("［") + "J" + C("＄") + "03^^" + C("］") + C("　") + C("備考") + "  " + C("＄") + "Z$Z");
  // A '$' widens the caption by one byte, and the cell still keeps its width.
  std::string out;
  TemplateCaption(0, 5, out, "ab$cd");
  EXPECT_EQ(out, C("┃") + "ab" + C("＄") + "c");
}

TEST(PrintCaption, JobLineIsWholeOnAThreadThatHasConvertedNothingYet) {
  // Each thread converts its frame glyphs on first use; the job line asks for
  // several new ones at once, and the first ones must still be there at the end.
  std::string line;
  std::thread([&line] { line = TemplateJobLine("J", "R"); }).join();
  EXPECT_EQ(line, "$D" + C("［") + "J" + C("］") + C("　") + "R$Z");
}

TEST(PrintField, NumberAndCarets) {
  std::string out;
  TemplateField(0, 10, out, 5);
  EXPECT_EQ(out, C("┃") + "$05^^^^^^^");
  out.clear();
  TemplateField(1, 4, out, 30);
  EXPECT_EQ(out, C("│") + "$30^");
  out.clear();
  TemplateField(0, 3, out, 1);
  EXPECT_EQ(out, C("┃") + "$01");
  out.clear();
  TemplateField(0, 2, out, 0);
  EXPECT_EQ(out, C("┃") + "$00");
  out.clear();
  TemplatePad(5, out);
  TemplatePad(-1, out);
  EXPECT_EQ(out, "^^^^^");
  EXPECT_EQ(PrintFieldNumber(7), "07");
  EXPECT_EQ(PrintFieldNumber(42), "42");
}

TEST(PrintDataValueLine, RightAlignedNeverCut) {
  const PrintValueFormatter twoDecimals = [](double v, int kind, std::string& text) {
    EXPECT_EQ(kind, 2);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    text += buf;
  };
  std::string out;
  EXPECT_EQ(PrintDataValue(12.5, 10, out, 3, 2, twoDecimals), 0);
  EXPECT_EQ(out, "03       12.50\r\n");
  out.clear();
  PrintDataValue(1234567.0, 8, out, 16, 2, twoDecimals);  // 10 characters in 8: written whole
  EXPECT_EQ(out, "16  1234567.00\r\n");
  out.clear();
  PrintDataValue(-3.5, 4, out, 1, -1, nullptr);  // negative kind: "%1.0f" (halves to even)
  EXPECT_EQ(out, "01    -4\r\n");
  out.clear();
  PrintDataValue(1234, 4, out, 2, -1, nullptr);
  EXPECT_EQ(out, "02  1234\r\n");
  out.clear();
  PrintDataValue(std::nan(""), 4, out, 2, 2, twoDecimals);  // never printed
  EXPECT_EQ(out, "02      \r\n");
  out.clear();
  PrintDataText(out, 30, C("備考") + "\r\nx");
  EXPECT_EQ(out, "30  " + C("備考") + "  x\r\n");
}

// A formatter that writes its text in place must give the lines the
// appending form gives: every width (none, short, a page's, beyond it),
// field numbers of one to three digits, whole-number kinds, texts longer
// than the width, values that are not finite and texts the in-place form
// declines.
TEST(PrintDataValueLine, InPlaceTextGivesTheAppendedLine) {
  const auto text = [](double v, int kind) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", kind, v);
    return std::string(buf);
  };
  const PrintValueFormatter appending = [&](double v, int kind, std::string& out) { out += text(v, kind); };
  const PrintValueFormatter inPlace(
      [](const void*, double v, int kind, char* at) -> char* {
        if (kind == 3) return nullptr;  // declined: the appending form writes it
        const int n = std::snprintf(at, PrintValueFormatter::kCharsRoom, "%.*f", kind, v);
        return at + n;
      },
      nullptr, appending);
  int lines = 0;
  for (const double v : {0.0, -0.0, 2.5, -3.5, 12.345, 123456789.0, -1e15, 1e30, std::nan(""), HUGE_VAL}) {
    for (const int width : {-1, 0, 1, 4, 10, 31, 32, 33, 200, 256, 257, 400}) {
      for (const int field : {-3, 0, 1, 9, 10, 99, 100, 1234}) {
        for (const int kind : {-1, 0, 2, 3}) {
          std::string want = "x", got = "x";
          PrintDataValue(v, width, want, field, kind, appending);
          PrintDataValue(v, width, got, field, kind, inPlace);
          ASSERT_EQ(got, want) << v << " width " << width << " field " << field << " kind " << kind;
          ++lines;
        }
      }
    }
  }
  EXPECT_EQ(lines, 10 * 12 * 8 * 4);
  // Without an appending form the in-place text is appended.
  const PrintValueFormatter only([](const void*, double, int, char* at) -> char* { return at + std::snprintf(at, 8, "ok"); },
                                 nullptr, nullptr);
  std::string out;
  only(1.25, 1, out);
  EXPECT_EQ(out, "ok");
}

TEST(PrintNames, DataFileNamesAndDateLine) {
  EXPECT_EQ(PrintDataFileName(0), "pdata000.pdt");
  EXPECT_EQ(PrintDataFileName(7), "pdata007.pdt");
  EXPECT_EQ(PrintDataFileName(45), "pdata045.pdt");
  EXPECT_EQ(PrintDataFileName(123), "pdata123.pdt");
  EXPECT_EQ(PrintDataFileName(1234), "pdata1234.pdt");

  PrintTime t{2025, 6, 1, 14, 3, 9};
  EXPECT_EQ(PrintDateLine(t, "site01"), "25  6   1   14  3   9           site01  ");
  // Untitled: 8 blanks after the time fields, then 8 more.
  const std::string untitled = PrintDateLine(PrintTime{2009, 12, 31, 0, 0, 0}, "");
  EXPECT_EQ(untitled, "9   12  31  0   0   0                   ");
  EXPECT_EQ(untitled.size(), 40u);
  EXPECT_EQ(PrintDateLine(t, "a-very-long-name"), "25  6   1   14  3   9           a-very-long-name");
  EXPECT_EQ(PrintDateLine(t, "x\ny"), "25  6   1   14  3   9           x y     ");
  EXPECT_EQ(FileNameForPrint("造成"), C("造成"));
}

TEST(PrintFiles, TemplateBytesAndHandOff) {
  PrintTemplate t{C("格子点標高一覧表"), {"", "a\nb", C("┗┛")}};
  EXPECT_EQ(PrintTemplateBytes(t), C("格子点標高一覧表") + "\r\n3\r\n\r\na b\r\n" + C("┗┛") + "\r\n");

  EXPECT_EQ(DirPathBytes("/tmp/run", ""), "/tmp/run/\r\n");
  EXPECT_EQ(DirPathBytes("/tmp/run/", "pdata000.pdt"), "/tmp/run/\r\npdata000.pdt\r\n$$$$$$$$\r\n");
  EXPECT_EQ(DirPathBytes("/tmp/表", ""), "/tmp/" + C("表") + "/\r\n");
}

TEST(PrintColumns, GroupsStartHeavyAtTheirFirstColumnThatIsOn) {
  // Groups: [a b] [c] [d e f]; a, e off.
  std::vector<PrintColumn> cols = {
      {0, false, 4, "a", 3}, {0, true, 4, "b", 4}, {1, true, 4, "c", 5},
      {2, true, 4, "d", 6},  {2, false, 4, "e", 7}, {2, true, 4, "f", 8},
  };
  std::string out;
  WriteRuleCells(cols, PrintRule::kTop, out);
  EXPECT_EQ(out, C("┳━━┳━━┳━━┯━━"));
  out.clear();
  WriteCaptionCells(cols, out);
  EXPECT_EQ(out, C("┃") + "  b " + C("┃") + "  c " + C("┃") + "  d " + C("│") + "  f ");
  out.clear();
  WriteFieldCells(cols, out);
  EXPECT_EQ(out, C("┃") + "$04^" + C("┃") + "$05^" + C("┃") + "$06^" + C("│") + "$08^");
  // A group with nothing on writes nothing; the next starts heavy.
  for (auto& c : cols) c.on = c.group != 0;
  out.clear();
  WriteRuleCells(cols, PrintRule::kThin, out);
  EXPECT_EQ(out, C("╂──╂──┼──┼──"));
}

class PrintDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelvaro_printfile_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PrintDataFileTest, WritesWholeFileOnlyOnClose) {
  const fs::path path = dir_ / "pdata000.pdt";
  std::ofstream(path, std::ios::binary) << "old";
  PrintDataFile f;
  ASSERT_TRUE(f.Open(path));
  f.Line("$H  head.pfm");
  f.Value(2, 4, 1, -1, nullptr);
  f.Text(2, "x");
  EXPECT_EQ(ReadBytes(path), "old");  // the previous file stays until Close
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(ReadBytes(path), "$H  head.pfm\r\n01     2\r\n02  x\r\n");
}

// A file of many pieces (lines, values, texts, one line longer than any
// piece) and a short one after it through the same object: each holds exactly
// what the same calls collect in memory.
TEST_F(PrintDataFileTest, ALongFileIsWrittenWholeInPiecesAndTheNextFileAlone) {
  auto writeReport = [](PrintDataFile& f, int lines) {
    for (int k = 0; k < lines; ++k) {
      f.Line("$H  line " + std::to_string(k));
      f.Value(k * 0.5, 10, k % 99, -1, nullptr);
      f.Text(3, C("格子点"));
      if (k == lines / 2) f.Line(std::string(300000, 'x'));
    }
  };
  struct Case {
    const char* name;
    int lines;
  };
  PrintDataFile file;
  for (const Case c : {Case{"long", 40000}, Case{"short", 3}}) {
    SCOPED_TRACE(c.name);
    PrintDataFile memory;
    memory.OpenInMemory();
    writeReport(memory, c.lines);
    ASSERT_TRUE(memory.Close());
    const fs::path path = dir_ / (std::string(c.name) + ".pdt");
    ASSERT_TRUE(file.Open(path));
    writeReport(file, c.lines);
    ASSERT_TRUE(file.Close());
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size(), memory.MemoryText().size());
    EXPECT_TRUE(bytes == memory.MemoryText());
  }
}

TEST_F(PrintDataFileTest, RefusesRelativePathsAndMissingFolders) {
  PrintDataFile f;
  EXPECT_FALSE(f.Open("pdata000.pdt"));
  EXPECT_TRUE(f.Failed());
  EXPECT_FALSE(f.Close());
  EXPECT_FALSE(f.Open(dir_ / "missing" / "pdata000.pdt"));
  EXPECT_NE(f.Error().find("pdata000.pdt"), std::string::npos);
  f.Line("ignored");
  EXPECT_FALSE(f.Close());
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

// The lines a file forms in its stage, value lines in place, are the lines
// the free writers give, in the order written: fields and widths the stage
// takes and those it leaves to the long way, texts the aligning formatter
// declines, values that are not finite, long lines, texts short and long
// of any field, and the buffer
// written to directly, across many stages and pieces of a file; the text
// read back while the file is still being written already holds them all.
// "%.*f" with the kind as the decimals, appended (`appending`), or written in
// place and right-aligned in place (`aligning`, which declines kind 3 and
// values that are not finite, leaving them to the long way).
struct DecimalFormatters {
  PrintValueFormatter appending = [](double v, int kind, std::string& out) {
    char buf[64];
    out.append(buf, static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%.*f", kind, v)));
  };
  PrintValueFormatter aligning{[](const void*, double v, int kind, char* at) -> char* {
                                 return at + std::snprintf(at, PrintValueFormatter::kCharsRoom, "%.*f", kind, v);
                               },
                               [](const void*, double v, int kind, char* at, int width) -> char* {
                                 if (kind == 3 || !std::isfinite(v)) return nullptr;
                                 char buf[PrintValueFormatter::kCharsRoom];
                                 const int n = std::snprintf(buf, sizeof buf, "%.*f", kind, v);
                                 char* start = at + (n < width ? width - n : 0);
                                 std::memcpy(start, buf, static_cast<std::size_t>(n));
                                 return start + n;
                               },
                               nullptr, appending};
};

TEST_F(PrintDataFileTest, StagedLinesAreTheLinesOfTheFreeWriters) {
  const DecimalFormatters formatters;
  const PrintValueFormatter& appending = formatters.appending;
  const PrintValueFormatter& aligning = formatters.aligning;
  const double values[] = {0.0, -0.0, 2.5, -3.5, 12.345, 123456789.0, -1e15, 1e30, std::nan(""), HUGE_VAL};
  const int widths[] = {-1, 0, 1, 4, 10, 24, 25, 32, 33, 200};
  const int fields[] = {-3, 0, 7, 99, 100};
  auto write = [&](PrintDataFile& f, std::string* want, int rounds, PrintDataFile* checkMidway) {
    for (int r = 0; r < rounds; ++r) {
      const std::string line = "$0  body" + std::string(static_cast<std::size_t>(r % 200), 'x');
      f.Line(line);
      if (want) *want += line + "\r\n";
      int k = r;
      for (const double v : values) {
        const int width = widths[k % 10], field = fields[k % 5], kind = k % 5 - 1;
        const PrintValueFormatter& format = k % 3 == 0 ? appending : aligning;
        f.Value(v, width, field, kind, k % 7 == 0 ? PrintValueFormatter() : format);
        if (want) PrintDataValue(v, width, *want, field, kind, k % 7 == 0 ? PrintValueFormatter() : format);
        k += 3;
      }
      // Texts of every field kind, of lengths about the most a staged line
      // holds, with control bytes, DEL and CP932 lead bytes in them.
      const std::size_t textLengths[] = {0, 1, 121, 122, 123, 300};
      const std::string text = std::string("\x01\x7F\x81\x60\t") + std::string(400, 'y');
      const int textFields[] = {-3, 0, 9, 10, 99, 100, 123};
      const std::string piece = text.substr(0, textLengths[r % 6]);
      f.Text(textFields[r % 7], piece);
      if (want) PrintDataText(*want, textFields[r % 7], piece);
      if (r % 50 == 0) {
        f.Text(r % 100, C("区間") + "\r");
        f.Out() += "direct\r\n";
        if (want) {
          PrintDataText(*want, r % 100, C("区間") + "\r");
          *want += "direct\r\n";
        }
      }
      if (checkMidway && r == rounds / 2) ASSERT_EQ(checkMidway->MemoryText(), *want);
    }
  };
  for (const int rounds : {3, 20000}) {
    SCOPED_TRACE(rounds);
    std::string want;
    PrintDataFile memory;
    memory.OpenInMemory();
    write(memory, &want, rounds, &memory);
    ASSERT_TRUE(memory.Close());
    ASSERT_EQ(memory.MemoryText().size(), want.size());
    ASSERT_TRUE(memory.MemoryText() == want);
    const fs::path path = dir_ / "staged.pdt";
    PrintDataFile file;
    ASSERT_TRUE(file.Open(path));
    write(file, nullptr, rounds, nullptr);
    ASSERT_TRUE(file.Close());
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), want.size());
    EXPECT_TRUE(bytes == want);
  }
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

// A file notes, field by field, the widest value text that ran past its
// field, whichever way the line was formed: in the stage (texts aligned in
// place, "%1.0f" keys) or the long way (texts the formatter declines, wide
// fields, field numbers beyond two digits). The notes are what the free
// writer's lines show; a value that is not finite, or one that fits, is no
// overflow; a new file starts with none.
TEST_F(PrintDataFileTest, NotesTheFieldsWhoseValueRanPastTheirWidth) {
  const DecimalFormatters formatters;
  const PrintValueFormatter& appending = formatters.appending;
  const PrintValueFormatter& aligning = formatters.aligning;
  const double values[] = {2.5, -3.5, 99999.5, 123456789.0, -1e15, 1e30, std::nan(""), HUGE_VAL};
  const int widths[] = {0, 4, 8, 10, 24, 33, 40};
  const int fields[] = {1, 29, 99, 100, 123};
  PrintDataFile f;
  f.OpenInMemory();
  std::map<std::pair<int, int>, int> want;  // (field, width) -> widest text past the width
  int k = 0;
  for (const double v : values) {
    for (const int width : widths) {
      for (const int field : fields) {
        const int kind = k % 5 - 1;  // -1 "%1.0f", 0..3 decimals (3 the aligning formatter declines)
        const PrintValueFormatter& format = k % 3 == 0 ? appending : aligning;
        ++k;
        f.Value(v, width, field, kind, format);
        std::string line;
        PrintDataValue(v, width, line, field, kind, format);
        const int text = static_cast<int>(line.size()) - static_cast<int>(PrintFieldNumber(field).size()) - 4;
        if (text > width) want[{field, width}] = std::max(want[{field, width}], text);
      }
    }
  }
  std::map<std::pair<int, int>, int> noted;
  for (const FieldOverflow& o : f.Overflows()) {
    EXPECT_TRUE(noted.emplace(std::make_pair(o.field, o.width), o.length).second) << o.field << " " << o.width;
  }
  EXPECT_EQ(noted, want);
  EXPECT_EQ(want.count({29, 10}), 1u);  // 123456789.00 and longer in ten
  EXPECT_EQ(want.count({29, 40}), 0u);  // 1e30 fits in forty at up to three decimals
  f.OpenInMemory();
  EXPECT_TRUE(f.Overflows().empty());
}

// Over a run, the columns switched on whose field ran past the column in any
// data file closed, in column order, with the widest text; a column that is
// off or of another width, and a field of no column, are not named; a new run
// forgets them.
TEST_F(PrintDataFileTest, ARunNamesTheColumnsThatRanPastTheirWidth) {
  struct RunFiles : PrintFileSet {
    using PrintFileSet::PrintFileSet;
    void RemoveStale() override {}
  } files(dir_);
  const std::vector<PrintColumn> columns = {{0, true, 10, C("土　　砂"), 3},
                                            {0, false, 10, C("軟 岩 Ⅰ"), 4},
                                            {1, true, 10, C("切 土 計"), 16},
                                            {2, true, 10, C("仕 事 量"), 29}};
  const PrintValueFormatter oneDecimal = [](double v, int, std::string& out) {
    char buf[64];
    out.append(buf, static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%.1f", v)));
  };
  auto run = [&](const std::vector<std::vector<std::pair<int, double>>>& filesOfValues) {
    files.BeginRun(PrintTime{}, "site");
    files.NoteColumns(columns);
    PrintDataFile data;
    int n = 0;
    for (const auto& values : filesOfValues) {
      EXPECT_EQ(files.OpenData(data, "pdata00" + std::to_string(n++) + ".pdt", "title"), 0);
      for (const auto& [field, v] : values) data.Value(v, field == 1 ? 4 : 10, field, field == 1 ? -1 : 2, oneDecimal);
      EXPECT_EQ(files.CloseData(data), 0);
    }
    return files.OverflowingColumns();
  };
  // Fits: ten characters in ten; the key field 01 of four is no column.
  EXPECT_TRUE(run({{{1, 12345.0}, {3, 12345678.9}, {16, 12345678.9}, {29, 99999999.9}}}).empty());
  // 仕事量 in the second file, 切土計 in both (the widest counts), 軟岩Ⅰ off.
  const auto over =
      run({{{3, 1.0}, {4, 1e12}, {16, 123456789.5}, {29, 1.0}}, {{16, 12345678901.5}, {29, 100000000.0}, {30, 1e12}}});
  ASSERT_EQ(over.size(), 2u);
  EXPECT_EQ(over[0].captionCp932, C("切 土 計"));
  EXPECT_EQ(over[0].width, 10);
  EXPECT_EQ(over[0].length, 13);
  EXPECT_EQ(over[1].captionCp932, C("仕 事 量"));
  EXPECT_EQ(over[1].length, 11);
  files.BeginRun(PrintTime{}, "site");
  EXPECT_TRUE(files.OverflowingColumns().empty());
}

}  // namespace
}  // namespace kelvaro
