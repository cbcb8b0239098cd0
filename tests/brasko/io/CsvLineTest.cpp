/*
 * Tests for the CSV line layer shared by the list readers and writers. SplitCsvFields turns a line
 * into CsvField entries that carry text and quoted/unterminated flags. IsCsvDataLine and
 * LooksLikeCsvDataLine decide which lines ForEachCsvDataLine hands to its callback.
 * ParseCsvNumber, ParseCsvInteger and CsvNameText each read a single field. On the writing side,
 * CsvFileWriter is opened, given a title, column names and lines, then committed, with CsvQuoted
 * and the trim helpers alongside.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CsvTestSupport.h"
#include "brasko/io/CsvLine.h"

namespace brasko {
namespace {

using brasko_test::Sj;
using brasko_test::TempFolder;
using brasko_test::WriteWholeFile;

// Splits into a fresh vector, so each case starts empty.
std::vector<CsvField> Split(std::string_view line) {
  std::vector<CsvField> f;
  SplitCsvFields(line, f);
  return f;
}

std::vector<std::string> Texts(std::string_view line) {
  std::vector<std::string> out;
  for (const CsvField& f : Split(line)) out.push_back(f.text);
  return out;
}

TEST(CsvLine, DataLinesBeginWithCommaMinusOrDigit) {
  EXPECT_TRUE(IsCsvDataLine("1,2"));
  EXPECT_TRUE(IsCsvDataLine(",2"));
  EXPECT_TRUE(IsCsvDataLine("-3,2"));
  // A leading blank, tab, plus sign or point keeps a line from counting as data, as do letters and
  // quotes.
  for (const char* line : {"", "\"格子点標高リスト\"", " 1,2", "+1,2", ".5,2", "I,J", "\t1"})
    EXPECT_FALSE(IsCsvDataLine(line)) << line;
}

// Lines that would be data but for what stands in front are handed over as
// one unreadable field, so the readers count them; titles and column names
// are passed over.
TEST(CsvLine, LinesThatLookLikeDataAreHandedOverUnreadable) {
  struct Case {
    std::string line;
    bool looks;
  };
  // The first eight lines would be data but for a blank, tab, plus, point, byte order mark,
  // full-width digit, full-width minus or full-width space in front. Empty, blank-only, letter and
  // quoted lines do not look like data.
  const Case cases[] = {
      {" 1,2", true},           {"\t1,2", true},         {"+1,2", true},       {".5,2", true},
      {"\xEF\xBB\xBF" "1,2", true}, {Sj("５,2"), true},    {Sj("－3,2"), true}, {Sj("　1,2"), true},
      {"", false},              {"   ", false},          {"I,J", false},       {Sj("\"格子点標高リスト\""), false},
      {Sj("Ｉ,Ｊ"), false},      {"\xEF\xBB\xBF\"I\"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeCsvDataLine(c.line), c.looks) << c.line;

  TempFolder dir;
  WriteWholeFile(dir / "lines.csv", "\"title\"\r\n\"I\",\"J\"\r\n 5,7,1,1\r\n\xEF\xBB\xBF" "5,8,1,1\r\n" + Sj("５,9,1,1") +
                                        "\r\n6,2,1,1\r\n\r\nabc\r\n");
  // Trace: the title, the column names, the empty line and "abc" are passed over. The lines
  // starting with a blank, a byte order mark and a full-width digit each arrive as one
  // unterminated field. Only "6,2,1,1" is read normally, which gives 1 and 3.
  int readable = 0, unreadable = 0;
  ASSERT_TRUE(ForEachCsvDataLine(dir / "lines.csv", [&](const std::vector<CsvField>& fields) {
    if (fields.size() == 1 && fields[0].unterminated)
      ++unreadable;
    else
      ++readable;
  }));
  EXPECT_EQ(readable, 1);
  EXPECT_EQ(unreadable, 3);
}

TEST(CsvLine, FieldsSplitAtCommasOutsideQuotes) {
  EXPECT_EQ(Texts("1,2,3"), (std::vector<std::string>{"1", "2", "3"}));
  // Two commas make three empty fields, and a trailing comma adds an empty last field.
  EXPECT_EQ(Texts(",,"), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Texts("1,"), (std::vector<std::string>{"1", ""}));
  EXPECT_EQ(Texts("7,\"a,b\""), (std::vector<std::string>{"7", "a,b"}));
  // A doubled quote inside quotes stands for one quote.
  EXPECT_EQ(Texts("\"say \"\"hi\"\"\",5"), (std::vector<std::string>{"say \"hi\"", "5"}));
  // Blanks outside the quotes of a quoted field go; inside they stay.
  EXPECT_EQ(Texts("  \" ab \"  ,1"), (std::vector<std::string>{" ab ", "1"}));
  // Unquoted runs keep their blanks; runs before and after a quoted part
  // join it.
  EXPECT_EQ(Texts(" 1 , 2 ,3 "), (std::vector<std::string>{" 1 ", " 2 ", "3 "}));
  EXPECT_EQ(Texts("ab\"c,d\"ef,x y"), (std::vector<std::string>{"abc,def", "x y"}));
  EXPECT_EQ(Texts("\"a\" b c,1"), (std::vector<std::string>{"abc", "1"}));
  // Tabs are ordinary text, not blanks, and stay in the field.
  EXPECT_EQ(Texts("12.5\t,\t-3"), (std::vector<std::string>{"12.5\t", "\t-3"}));

  // An opening quote with no closing one runs to the line end; the field keeps its text and is
  // marked unterminated.
  const auto open = Split("1,\"abc");
  ASSERT_EQ(open.size(), 2u);
  EXPECT_TRUE(open[1].unterminated);
  EXPECT_EQ(open[1].text, "abc");

  // Fields handed over again, as a reader does line by line, hold the new
  // line's fields alone.
  std::vector<CsvField> again;
  SplitCsvFields("\"a\",\"b,c\",d,\"e", again);
  ASSERT_EQ(again.size(), 4u);
  SplitCsvFields("1, 2", again);
  ASSERT_EQ(again.size(), 2u);
  // The quoted and unterminated flags from the earlier line do not carry over.
  for (const CsvField& f : again) EXPECT_FALSE(f.quoted || f.unterminated) << f.text;
  EXPECT_EQ(again[0].text, "1");
  EXPECT_EQ(again[1].text, " 2");
  SplitCsvFields("x,y,z", again);
  EXPECT_EQ(again.size(), 3u);
  EXPECT_EQ(again[2].text, "z");
}

TEST(CsvLine, NumbersAreReadStrictlyPerField) {
  struct Case {
    const char* field;
    bool ok;
    double value;
  };
  // Empty and blank fields read as 0 and succeed. Quotes and a leading plus are accepted. Hex,
  // inf, nan, trailing text, an inner blank and an open quote fail. Magnitudes up to 1e9 pass,
  // while 1.5e9, -1e308 and 1e999 are rejected.
  const Case cases[] = {
      {"12.5", true, 12.5},   {" 12.50 ", true, 12.5}, {"-12.345", true, -12.345}, {"1.5e3", true, 1500.0},
      {"", true, 0.0},        {"  ", true, 0.0},       {"\"12.5\"", true, 12.5},   {"+4", true, 4.0},
      {"1.2.3", false, 0},    {"6-", false, 0},        {"abc", false, 0},          {"N/A", false, 0},
      {"0x10", false, 0},     {"inf", false, 0},       {"nan", false, 0},          {"1e999", false, 0},
      {"\"abc\"", false, 0},  {"12 5", false, 0},      {"\"12", false, 0},      {"1e9", true, 1e9},
      {"-1e9", true, -1e9},   {"1.5e9", false, 0},     {"-1e308", false, 0},
  };
  for (const Case& c : cases) {
    const auto fields = Split(c.field);
    ASSERT_EQ(fields.size(), 1u) << c.field;
    double v = -1;
    EXPECT_EQ(ParseCsvNumber(fields[0], v), c.ok) << c.field;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.field;
    }
  }
}

TEST(CsvLine, IntegersHaveNoFractionAndStayInRange) {
  struct Case {
    const char* field;
    bool ok;
    int32_t value;
  };
  // Unlike ParseCsvNumber, an empty or blank field fails, while a whole-valued "5.0" passes. The
  // accepted range is -32767 to 32766, so 32767 and -32768 both fail.
  const Case cases[] = {{"5", true, 5},        {"-6", true, -6},         {"5.0", true, 5},     {"", false, 0},
                        {"32766", true, 32766}, {"-32767", true, -32767}, {"32767", false, 0}, {"-32768", false, 0},
                        {"40000", false, 0},    {"5.5", false, 0},        {"x", false, 0},      {"  ", false, 0}};
  for (const Case& c : cases) {
    int32_t v = -99;
    EXPECT_EQ(ParseCsvInteger(Split(c.field)[0], v), c.ok) << c.field;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.field;
    }
  }
}

TEST(CsvLine, NamesAreCutAtACharacterBoundaryAndTrimmed) {
  // 63 two-byte characters and one more: the 64th would end at byte 128.
  std::string longName;
  for (int k = 0; k < 64; ++k) longName += Sj("土");
  const std::string name = CsvNameText(Split("\"" + longName + "\"")[0]);
  EXPECT_EQ(name.size(), 126u);
  // The cut falls between two-byte characters, never inside one.
  EXPECT_EQ(name, longName.substr(0, 126));

  // A single-byte start shifts the boundary: 127 bytes then fit exactly.
  const std::string odd = "a" + longName;
  // Trace: one byte for "a" plus 63 characters of two bytes is 127 bytes.
  EXPECT_EQ(CsvNameText(Split(odd)[0]).size(), 127u);

  // A quoted name keeps its leading blanks and loses its trailing ones, an unquoted one loses
  // both, and a full-width space is never trimmed.
  EXPECT_EQ(CsvNameText(Split("\"  name  \"")[0]), "  name");
  EXPECT_EQ(CsvNameText(Split("   plain   ")[0]), "plain");
  const std::string fullWidthSpace = Sj("　");
  EXPECT_EQ(CsvNameText(Split("\"" + fullWidthSpace + "x\"")[0]), fullWidthSpace + "x");
}

TEST(CsvLine, TrimmingRemovesAsciiSpacesOnly) {
  std::string s = "  ab  ";
  // Only ASCII spaces go: tabs and full-width spaces stay, and an all-space string becomes empty.
  TrimBoth(s);
  EXPECT_EQ(s, "ab");
  s = "  ab  ";
  TrimRight(s);
  EXPECT_EQ(s, "  ab");
  s = "\tab\t ";
  TrimBoth(s);
  EXPECT_EQ(s, "\tab\t");
  s = Sj("　ab");
  TrimBoth(s);
  EXPECT_EQ(s, Sj("　ab"));
  s = "    ";
  TrimBoth(s);
  EXPECT_EQ(s, "");
}

std::vector<std::string> FirstFields(const std::string& path) {
  std::vector<std::string> out;
  // Collects the first field of each data line and fails the test if the file cannot be read.
  EXPECT_TRUE(ForEachCsvDataLine(path, [&](const std::vector<CsvField>& f) { out.push_back(f[0].text); }));
  return out;
}

TEST(CsvLine, LineEndsAndLengths) {
  TempFolder dir;
  // CR LF and LF read alike; a last line without a line end is read; titles,
  // column names and empty lines are passed over.
  WriteWholeFile(dir / "crlf.csv", "\"title\"\r\n\"a\",\"b\"\r\n1,2\r\n\r\n3,4\r\n");
  // Same content as crlf.csv, but with bare LF and no line end after the last line.
  WriteWholeFile(dir / "lf.csv", "\"title\"\n\"a\",\"b\"\n1,2\n\n3,4");
  EXPECT_EQ(FirstFields(dir / "crlf.csv"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(FirstFields(dir / "lf.csv"), (std::vector<std::string>{"1", "3"}));

  // A line far longer than any buffer is one line, and a digit deep inside
  // it never starts a line of its own.
  std::string longLine = "5,";
  while (longLine.size() < 100000) longLine += "123456789,";
  // "5," followed by "123456789," repeated past 100000 characters gives more than 10000 fields on
  // one line. The following "7,8" must still come back as its own two-field line.
  longLine += "9";
  WriteWholeFile(dir / "long.csv", longLine + "\n7,8\n");
  std::vector<std::size_t> counts;
  ASSERT_TRUE(ForEachCsvDataLine(dir / "long.csv",
                                 [&](const std::vector<CsvField>& f) { counts.push_back(f.size()); }));
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_GT(counts[0], 10000u);
  EXPECT_EQ(counts[1], 2u);

  // A missing file and a folder both make ForEachCsvDataLine return false.
  EXPECT_FALSE(ForEachCsvDataLine(dir / "missing.csv", [](const std::vector<CsvField>&) {}));
  EXPECT_FALSE(ForEachCsvDataLine(dir.path(), [](const std::vector<CsvField>&) {}));  // a folder
}

TEST(CsvLine, WriterQuotesNamesAndEndsLinesWithCrLf) {
  // CsvQuoted doubles inner quotes and turns CR and LF each into a space, so a quoted value never
  // breaks its line.
  EXPECT_EQ(CsvQuoted("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(CsvQuoted("a\r\nb"), "\"a  b\"");
  EXPECT_EQ(CsvQuotedText("土砂"), "\"" + Sj("土砂") + "\"");

  TempFolder dir;
  CsvFileWriter w;
  // Open, Title, Columns, Line, then Commit builds the file: title and column names are quoted and
  // every line ends in CR LF.
  ASSERT_TRUE(w.Open(dir / "out.csv"));
  w.Title("格子点標高リスト");
  w.Columns(CsvColumnNames({"Ｉ", "Ｊ"}));
  w.Line("1,2");
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(brasko_test::ReadWholeFile(dir / "out.csv"),
            Sj("\"格子点標高リスト\"\r\n\"Ｉ\",\"Ｊ\"\r\n1,2\r\n"));
  EXPECT_EQ(dir.Entries().size(), 1u);  // no temporary file left behind

  CsvFileWriter bad;
  // Open fails when the target folder does not exist.
  EXPECT_FALSE(bad.Open(dir / "no_such_folder/out.csv"));
}

}  // namespace
}  // namespace brasko
