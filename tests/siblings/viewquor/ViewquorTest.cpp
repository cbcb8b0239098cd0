// The print-viewer stand-in: it reads what the report writers write, binds the
// fields into the templates, pages the instances by the footer and keep
// rules, finds the files the hand-off names, and draws each byte in its cell.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPaintEngine>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/output/GridPointList.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/ProgramRunner.h"
#include "platform/qt/QtProcessLauncher.h"
#include "siblings/common/StandIn.h"
#include "siblings/common/Warnings.h"
#include "siblings/viewquor/PageRenderer.h"
#include "siblings/viewquor/Pagination.h"
#include "siblings/viewquor/PrintFiles.h"
#include "siblings/viewquor/ViewerWindow.h"
#include "support/AddressSpaceLimit.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"

// While a LargeAllocationsFail lives, every operator new of kRefusedBytes
// or more fails as it does where memory has run out: a page's blocks of
// bound text among them, not Qt's own allocations (by malloc).
namespace {
constexpr std::size_t kRefusedBytes = std::size_t{256} << 10;
std::atomic<bool> gRefuseLarge{false};
}  // namespace

void* operator new(std::size_t n) {
  if (gRefuseLarge && n >= kRefusedBytes) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace fs = std::filesystem;

namespace viewquor {
namespace {

struct LargeAllocationsFail {
  LargeAllocationsFail() { gRefuseLarge = true; }
  ~LargeAllocationsFail() { gRefuseLarge = false; }
  LargeAllocationsFail(const LargeAllocationsFail&) = delete;
  LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;
};

std::string C(std::string_view utf8) { return platform::ToCp932(utf8); }

fs::path TempFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("kelvaro_viewquor_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

using kelvaro_test::AddressSpaceLimit;

// ---- Reading -------------------------------------------------------------------

TEST(ViewquorParse, EveryDirectiveFormAndFieldLine) {
  const std::string bytes = Lines({C("表題"), "25  6   1   14  3   9           site01  ", "$H  head.pfm", "00  12",
                                   "$F  foot.pfm", "$F", "$F  ", "$H", "$R  04", "$R  9999", "$0  body.pfm",
                                   "01      1.50", "30  " + C("残土　"), "02", "$1  odanbody.pfm", "$Q", "07x",
                                   "$R  ab", "", "   "}) +
                            "03  last line without an end";
  PrintData d = ParsePrintData(bytes, "/x/pdata000.pdt");
  EXPECT_EQ(d.title, C("表題"));
  EXPECT_EQ(DescribeDateLine(d.dateLine), "25/06/01 14:03:09  site01");
  std::vector<Command> commands;
  CommandReader reader = d.Commands();
  for (Command c; reader.Next(c);) commands.push_back(c);
  ASSERT_EQ(commands.size(), 14u);
  auto is = [&](std::size_t k, CommandKind kind, const std::string& name) {
    EXPECT_EQ(commands[k].kind, kind) << k;
    EXPECT_EQ(commands[k].name, name) << k;
  };
  is(0, CommandKind::kHeader, "head.pfm");
  EXPECT_EQ(commands[1].number, 0);
  EXPECT_EQ(commands[1].value, "12");
  is(2, CommandKind::kFooter, "foot.pfm");
  is(3, CommandKind::kFooter, "");
  is(4, CommandKind::kFooter, "");
  is(5, CommandKind::kHeader, "");
  EXPECT_EQ(commands[6].kind, CommandKind::kKeep);
  EXPECT_EQ(commands[6].number, 4);
  EXPECT_EQ(commands[7].number, 9999);
  is(8, CommandKind::kPlace, "body.pfm");
  EXPECT_EQ(commands[9].value, "    1.50");  // the value's leading blanks are kept
  EXPECT_EQ(commands[10].number, 30);
  EXPECT_EQ(commands[10].value, C("残土　"));  // and its trailing full-width blank
  EXPECT_EQ(commands[11].value, "");
  is(12, CommandKind::kPlaceFirst, "odanbody.pfm");
  EXPECT_EQ(commands[13].value, "last line without an end");
  EXPECT_EQ(d.warnings.size(), 3u);  // $Q, 07x, $R ab
  EXPECT_EQ(DescribeDateLine("not a date"), "not a date");
}

// Blank lines of every form are passed over but counted: a warning and a
// command after them name their own lines.
TEST(ViewquorParse, LinesPastBlankLinesKeepTheirNumbers) {
  for (const std::string blank : {"\r\n", "\n", "   \r\n", "\t \n"}) {
    SCOPED_TRACE(testing::PrintToString(blank));
    const std::string bytes = "t\r\nd\r\n" + blank + blank + blank + "X\r\n" + blank + "$0  row.pfm\r\n";
    const PrintData d = ParsePrintData(bytes, "/x/pdata000.pdt");
    ASSERT_EQ(d.warnings.size(), 1u);
    EXPECT_EQ(d.warnings[0].rfind("pdata000.pdt 6 行: ", 0), 0u) << d.warnings[0];
    CommandReader reader = d.Commands();
    Command c;
    ASSERT_TRUE(reader.Next(c));
    EXPECT_EQ(c.lineNumber, 8);
    EXPECT_EQ(c.name, "row.pfm");
  }
}

TEST(ViewquorParse, TemplatesCountTheirLines) {
  Template t;
  t.fileName = "head.pfm";
  std::string error;
  std::vector<std::string> warnings;
  ASSERT_TRUE(ParseTemplate(Lines({C("名"), "3", "", "a", ""}), t, &error, &warnings));
  EXPECT_EQ(t.reportName, C("名"));
  EXPECT_EQ(t.lines, (std::vector<std::string>{"", "a", ""}));  // empty lines count
  ASSERT_TRUE(ParseTemplate("n\n4\nx\n", t, &error, &warnings));
  EXPECT_EQ(t.lines, (std::vector<std::string>{"x", "", "", ""}));
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_FALSE(ParseTemplate("n\nfour\nx\n", t, &error, &warnings));
  EXPECT_NE(error.find("head.pfm"), std::string::npos);
  // A damaged count is refused, not padded out to millions of lines.
  EXPECT_FALSE(ParseTemplate("n\n2147483647\nx\n", t, &error, &warnings));
  EXPECT_TRUE(ParseTemplate("n\n10000\nx\n", t, &error, &warnings));
  EXPECT_EQ(MatchName("OdanLH  .PDT"), "odanlh.pdt");
}

TEST(ViewquorBind, PlaceholdersTakeTheirWidthWhateverTheNeighbours) {
  // 運 (89 5E) ends in a caret byte and 表 (95 5C) in a backslash: neither may
  // lengthen or start a placeholder.
  const std::string line = C("運") + "$01^^^" + C("表") + "$02^" + C("│") + "$03" + "^^^^^^^^" + C("┃") + "$00";
  std::map<int, std::string> values = {{1, "ab"}, {3, C("長い名前です")}, {0, " 12"}};
  const std::string bound = BindLine(line, values);
  EXPECT_EQ(bound, C("運") + "ab    " + C("表") + "    " + C("│") + C("長い名前で") + " " + C("┃") + " 12");
  EXPECT_EQ(bound.size(), line.size());
  EXPECT_EQ(FitField(C("長い名前です"), 7), C("長い名") + " ");  // cut at a character boundary
  EXPECT_EQ(FitField("  1234567.89", 8), "********");               // a number never loses digits unseen
  EXPECT_EQ(FitField("   1.50", 8), "   1.50 ");
  EXPECT_EQ(BindLine("$D GROUP:$00 x$Z", {{0, "  3"}}), "$D GROUP:  3 x$Z");
  EXPECT_EQ(BindLine(C("＄01^"), {{1, "x"}}), C("＄01^"));  // an escaped user '$' stays text
}

// ---- Paging ----------------------------------------------------------------------

Template Tpl(const std::string& name, std::vector<std::string> lines) {
  Template t;
  t.fileName = name;
  t.reportName = "r";
  t.lines = std::move(lines);
  return t;
}

struct Pager {
  Pager() : source("/nonexistent") {
    source.Add(Tpl("head.pfm", {"H $00^", "=========="}));
    source.Add(Tpl("foot.pfm", {"F========="}));
    source.Add(Tpl("foots.pfm", {"S========="}));
    source.Add(Tpl("row.pfm", {"|$01^^^^^|"}));
    source.Add(Tpl("two.pfm", {"+--------+", "|$01^^^^^|"}));
    source.Add(Tpl("big.pfm", {"1", "2", "3", "4", "5", "6", "7", "8"}));
  }
  Document Run(std::vector<std::string> lines, int lpp) {
    std::string bytes = "t\r\nd\r\n";
    for (const std::string& l : lines) bytes += l + "\r\n";
    return Paginate(ParsePrintData(bytes, "p.pdt"), source, lpp);
  }
  TemplateSource source;
};

std::vector<std::string> Text(const Page& page) {
  std::vector<std::string> out;
  for (const PageLine& l : page.lines) out.emplace_back(l.bytes);
  return out;
}

TEST(ViewquorPaging, FooterClosesEachPageUnderItsLastRow) {
  Pager pager;
  std::vector<std::string> data = {"$H  head.pfm", "00  7", "$F  foot.pfm"};
  for (int k = 1; k <= 5; ++k) {
    data.push_back("$0  row.pfm");
    data.push_back("01  " + std::to_string(k));
  }
  data.insert(data.end(), {"$H", "$F", "$0  foot.pfm"});
  // 6 lines: header 2 + rows + footer 1 reserved -> 3 rows per page.
  Document doc = pager.Run(data, 6);
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(Text(doc.pages.Form(0)),
            (std::vector<std::string>{"H 7   ", "==========", "|1       |", "|2       |", "|3       |", "F========="}));
  // The closing instance fits in the line kept for the footer.
  EXPECT_EQ(Text(doc.pages.Form(1)),
            (std::vector<std::string>{"H 7   ", "==========", "|4       |", "|5       |", "F========="}));
  EXPECT_EQ(doc.columns, 10);
  EXPECT_TRUE(doc.warnings.empty());
}

TEST(ViewquorPaging, TheFooterInForceAtTheLastRowIsTheOnePrinted) {
  // As the mesh list does: the sum block is preceded by a change of footer.
  Pager pager;
  Document doc = pager.Run({"$H  head.pfm", "$F  foot.pfm", "$0  row.pfm", "01  1", "$0  row.pfm", "01  2",
                            "$F  foots.pfm", "$0  two.pfm", "01  sum", "$H", "$F", "$0  foots.pfm"},
                           6);
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(Text(doc.pages.Form(0)).back(), "F=========");  // closed under row 2 with the footer of row 2
  EXPECT_EQ(Text(doc.pages.Form(1)),
            (std::vector<std::string>{"H     ", "==========", "+--------+", "|sum     |", "S========="}));
}

TEST(ViewquorPaging, KeepCountsAndTheNewPageCount) {
  Pager pager;
  // "$R  03" keeps the next three lines together: with two free lines left
  // the group goes to the next page; "$R  9999" always starts one.
  Document doc = pager.Run({"$H  head.pfm", "$F  foot.pfm", "$0  row.pfm", "01  a", "$R  03", "$0  row.pfm",
                            "01  b", "$0  row.pfm", "01  c", "$R  9999", "$H  head.pfm", "00  2", "$0  row.pfm",
                            "01  d", "$H", "$F", "$0  foot.pfm"},
                           6);
  ASSERT_EQ(doc.pages.size(), 3u);
  EXPECT_EQ(Text(doc.pages.Form(0)), (std::vector<std::string>{"H     ", "==========", "|a       |", "F========="}));
  EXPECT_EQ(Text(doc.pages.Form(1)),
            (std::vector<std::string>{"H     ", "==========", "|b       |", "|c       |", "F========="}));
  EXPECT_EQ(Text(doc.pages.Form(2)), (std::vector<std::string>{"H 2   ", "==========", "|d       |", "F========="}));
}

TEST(ViewquorPaging, AnInstanceTallerThanAPageIsSplit) {
  Pager pager;
  Document doc = pager.Run({"$F  foot.pfm", "$0  big.pfm", "$F", "$0  row.pfm", "01  end"}, 4);
  ASSERT_EQ(doc.pages.size(), 3u);
  EXPECT_EQ(Text(doc.pages.Form(0)), (std::vector<std::string>{"1", "2", "3", "F========="}));
  EXPECT_EQ(Text(doc.pages.Form(1)), (std::vector<std::string>{"4", "5", "6", "F========="}));
  EXPECT_EQ(Text(doc.pages.Form(2)), (std::vector<std::string>{"7", "8", "|end     |"}));
}

TEST(ViewquorPaging, AHeaderThatFillsAPageIsNotRepeatedForEveryLine) {
  Pager pager;
  // The 8-line header and the footer fill a 4-line page on their own: an
  // 8-line row stays whole under one header (header, row, footer) instead
  // of one page per line, each repeating the header; the next row starts a
  // page of its own.
  Document doc = pager.Run({"$H  big.pfm", "$F  foot.pfm", "$0  big.pfm", "$0  row.pfm", "01  end"}, 4);
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(doc.pages.Form(0).lines.size(), 8u + 8u + 1u);
}

TEST(ViewquorPaging, FirstRowUnderANewHeaderBringsTheHeaderInline) {
  Pager pager;
  Document doc = pager.Run({"$H  head.pfm", "00  1", "$0  row.pfm", "01  a", "$H  head.pfm", "00  2",
                            "$1  row.pfm", "01  b", "$0  row.pfm", "01  c", "$0  missing.pfm", "01  x"},
                           20);
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(Text(doc.pages.Form(0)), (std::vector<std::string>{"H 1   ", "==========", "|a       |", "H 2   ",
                                                               "==========", "|b       |", "|c       |"}));
  ASSERT_EQ(doc.warnings.size(), 2u);  // the missing template, and its field line
  EXPECT_NE(doc.warnings[0].find("missing.pfm"), std::string::npos);
}

TEST(ViewquorPaging, ANewHeaderThatStartsAPageIsPrintedOnceAtItsTop) {
  // The first row under a new header does not fit on the page: the new page
  // opens with that header, and the row follows it without a second copy
  // (an empty table whose side rules would run into the copy's title).
  Pager pager;
  std::vector<std::string> data = {"$H  head.pfm", "00  1", "$F  foot.pfm"};
  for (const char* v : {"a", "b", "c"}) data.insert(data.end(), {"$0  row.pfm", std::string("01  ") + v});
  data.insert(data.end(), {"$H  head.pfm", "00  2", "$1  row.pfm", "01  d", "$0  row.pfm", "01  e"});
  // With a keep group the header and its row move together all the same.
  data.insert(data.end(), {"$0  row.pfm", "01  f", "$H  head.pfm", "00  3", "$R  03", "$1  two.pfm", "01  g"});
  Document doc = pager.Run(data, 6);
  ASSERT_EQ(doc.pages.size(), 3u);
  EXPECT_EQ(Text(doc.pages.Form(0)),
            (std::vector<std::string>{"H 1   ", "==========", "|a       |", "|b       |", "|c       |", "F========="}));
  EXPECT_EQ(Text(doc.pages.Form(1)),
            (std::vector<std::string>{"H 2   ", "==========", "|d       |", "|e       |", "|f       |", "F========="}));
  EXPECT_EQ(Text(doc.pages.Form(2)),
            (std::vector<std::string>{"H 3   ", "==========", "+--------+", "|g       |", "F========="}));
}

// The editor's shape check list: a "$1" row opens a layer's table, which
// runs to the next change of page header. A table that fits on a page is
// kept whole (moved on with its header) instead of leaving rows on the next
// page alone; one taller than a page still fills the page it starts on.
TEST(ViewquorPaging, ATableOpenedByItsFirstRowIsKeptWholeWhenItFitsAPage) {
  const auto table = [](const char* name, int rows) {
    std::vector<std::string> out = {"$H  head.pfm", std::string("00  ") + name, "$F  foot.pfm"};
    for (int k = 1; k <= rows; ++k) {
      out.push_back(k == 1 ? "$1  row.pfm" : "$0  row.pfm");
      out.push_back("01  " + std::string(name) + std::to_string(k));
    }
    out.insert(out.end(), {"$H", "$F", "$0  foot.pfm"});
    return out;
  };
  const auto run = [&](std::vector<std::pair<const char*, int>> tables, int lpp) {
    std::vector<std::string> data;
    for (auto [name, rows] : tables)
      for (std::string& l : table(name, rows)) data.push_back(std::move(l));
    Pager pager;
    std::vector<std::vector<std::string>> pages;
    for (const Page& p : pager.Run(data, lpp).pages) pages.push_back(Text(p));
    return pages;
  };
  // 12 lines: a (2 + 3 rows + 1) leaves 6; b needs 2 + 5 + 1 and moves on.
  EXPECT_EQ(run({{"a", 3}, {"b", 5}}, 12),
            (std::vector<std::vector<std::string>>{
                {"H a   ", "==========", "|a1      |", "|a2      |", "|a3      |", "F========="},
                {"H b   ", "==========", "|b1      |", "|b2      |", "|b3      |", "|b4      |", "|b5      |",
                 "F========="}}));
  // A table just fitting what is left stays: a (6) and b (2 + 3 + 1) fill 12.
  EXPECT_EQ(run({{"a", 3}, {"b", 3}}, 12).size(), 1u);
  // Taller than a page (2 + 10 + 1 > 12): it starts where it is and is split.
  const auto tall = run({{"a", 3}, {"b", 10}}, 12);
  ASSERT_EQ(tall.size(), 2u);
  EXPECT_EQ(tall[0].size(), 12u);
  EXPECT_EQ(tall[0][6], "H b   ");
  EXPECT_EQ(tall[0].back(), "F=========");
  EXPECT_EQ(tall[1][2], "|b4      |");
}

// A page's lines are formed when it is asked for, from what the document
// holds: they stay right when the data's bytes and the templates' source
// are gone (the pages keep a copy of the data, or share the bytes handed
// over with it).
TEST(ViewquorPaging, PagesKeepWhatTheirLinesAreFormedFrom) {
  const std::vector<std::string> want = {"H 7   ", "==========", "|1       |", "+--------+", "|two     |", "F========="};
  const std::string text = Lines({"t", "d", "$H  head.pfm", "00  7", "$F  foot.pfm", "$0  row.pfm", "01  1", "$0  two.pfm",
                                  "01  two", "$H", "$F", "$0  foot.pfm"});
  std::optional<Document> copied, shared;
  {
    auto pager = std::make_unique<Pager>();
    std::string bytes = text;
    copied = Paginate(ParsePrintData(bytes, "p.pdt"), pager->source, 20);
    std::fill(bytes.begin(), bytes.end(), '0');
    auto owned = std::make_shared<std::string>(text);
    PrintData data = ParsePrintData(*owned, "p.pdt");
    data.owner = std::move(owned);
    shared = Paginate(data, pager->source, 20);
  }
  for (const Document* doc : {&*copied, &*shared}) {
    ASSERT_EQ(doc->pages.size(), 1u);
    EXPECT_EQ(Text(doc->pages.Form(0)), want);
  }
}

// A placement is held once, however many lines its template has: its lines
// are formed when its page is. 10,000 placements of a 10,000-line template,
// each with its field (100 million lines from 200 KB of data), are paged in
// little memory, every page as it would be printed.
TEST(ViewquorPaging, ATallTemplatePlacedManyTimesIsHeldOnce) {
  constexpr int kPlacements = 10000;
  std::vector<std::string> lines;
  for (int k = 0; k < kMaxTemplateLines; ++k) lines.push_back("$01^^^^^ line " + std::to_string(k));
  Pager pager;
  pager.source.Add(Tpl("tall.pfm", lines));
  std::string bytes = Lines({"t", "d", "$F  foot.pfm"});
  for (int k = 0; k < kPlacements; ++k) bytes += Lines({"$0  tall.pfm", "01  " + std::to_string(k)});
  std::optional<Document> doc;
  {
    const AddressSpaceLimit limit(std::uint64_t{512} << 20);
    try {
      doc = Paginate(ParsePrintData(bytes, "p.pdt"), pager.source, 41);
    } catch (const std::bad_alloc&) {
    }
  }
  ASSERT_TRUE(doc) << "no memory for the pages";
  // 40 lines of a row and the footer a page.
  ASSERT_EQ(doc->pages.size(), std::size_t{kPlacements} * 250);
  const auto line = [](int placement, int k) { return FitField(std::to_string(placement), 8) + " line " + std::to_string(k); };
  for (const std::size_t index : {std::size_t{0}, std::size_t{249}, std::size_t{250} * 5000 + 1, doc->pages.size() - 1}) {
    SCOPED_TRACE(index);
    const Page page = doc->pages.Form(index);
    const int placement = static_cast<int>(index / 250), first = static_cast<int>(index % 250) * 40;
    ASSERT_EQ(page.lines.size(), 41u);
    EXPECT_EQ(page.lines[0].bytes, line(placement, first));
    EXPECT_EQ(page.lines[39].bytes, line(placement, first + 39));
    EXPECT_EQ(page.lines[40].bytes, "F=========");
  }
}

// Pages beyond what a file's pages may take are refused at once, as a file
// there is no memory for, with one warning; the other files are shown.
TEST(ViewquorPaging, PagesBeyondWhatMayBeHeldAreRefused) {
  const fs::path dir = TempFolder("refused");
  std::string tall = Lines({"tall", std::to_string(kMaxTemplateLines)});
  for (int k = 0; k < kMaxTemplateLines; ++k) tall += "x\r\n";
  WriteFile(dir / "tall.pfm", tall);
  // A billion lines: 16 million pages.
  std::string data = Lines({"t", "d"});
  for (int k = 0; k < 100000; ++k) data += "$0  tall.pfm\r\n";
  WriteFile(dir / "pdata000.pdt", data);
  WriteFile(dir / "pdata001.pdt", Lines({"t", "d", "$0  tall.pfm"}));
  const DataFileList list{dir.string(), DataFilesOf(dir.string()), {}};
  std::vector<std::string> warnings;
  std::vector<Document> docs;
  {
    const AddressSpaceLimit limit(std::uint64_t{1} << 30);
    docs = LoadDocuments(list, warnings);
  }
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].path, (dir / "pdata001.pdt").string());
  EXPECT_EQ(warnings, std::vector<std::string>{"印刷データを読めません: " + (dir / "pdata000.pdt").string()});
  fs::remove_all(dir);
}

// Print data whose pages would form far more than the viewer opens for it
// (the data and the templates it names) is refused at once, as a file there
// is no memory for, with one warning that also names it among the files not
// shown; the files beside it are shown. Small data over wide or tall
// templates: showing one page, or printing every page, would take
// gigabytes or hours.
TEST(ViewquorPaging, DataWhosePagesFormFarMoreThanItOpensIsRefusedAtOnce) {
  const auto tall = [](const char* line) {
    std::string t = Lines({"tall", std::to_string(kMaxTemplateLines)});
    for (int k = 0; k < kMaxTemplateLines; ++k) t += platform::Format("%s %05d\r\n", line, k);
    return t;
  };
  const auto repeated = [](const std::string& head, const std::string& row, int count) {
    std::string data = Lines({"t", "d"}) + head;
    for (int k = 0; k < count; ++k) data += row;
    return data;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> templates;  // file name, bytes
    std::string data;
  };
  const Case cases[] = {
      // The page is chosen so wide that every row lands on the first: 2 GB.
      {"a 1 MiB line with a field placed in 2,000 rows (18 KB)",
       {{"w.pfm", Lines({"w", "1", "$01^^^" + std::string((std::size_t{1} << 20) - 6, '=')})}},
       repeated("", "$0 w.pfm\n", 2000)},
      // Header and footer fill a page: a page a row, 20,001 lines each.
      {"10,000-line header and footer over 100,000 one-line rows (400 KB)",
       {{"h.pfm", tall("|head")}, {"f.pfm", tall("|foot")}, {"b", Lines({"b", "1", "|row|"})}},
       repeated(Lines({"$H  h.pfm", "$F  f.pfm"}), "$0b\n", 100000)},
      // Two hundred million lines, each with a field.
      {"a 10,000-line template placed 20,000 times (420 KB)",
       {{"tall.pfm", tall("$01^^^^^ line")}},
       repeated("", Lines({"$0  tall.pfm", "01  x"}), 20000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = TempFolder("formed");
    for (const auto& [name, bytes] : c.templates) WriteFile(dir / name, bytes);
    WriteFile(dir / "row.pfm", Lines({"r", "1", "|$01^^^|"}));
    WriteFile(dir / "pdata000.pdt", Lines({"t", "d", "$0  row.pfm", "01  first"}));
    WriteFile(dir / "pdata001.pdt", c.data);
    WriteFile(dir / "pdata002.pdt", Lines({"t", "d", "$0  row.pfm", "01  last"}));
    const DataFileList list{dir.string(), DataFilesOf(dir.string()), {}};
    std::vector<std::string> warnings, notShown;
    std::vector<Document> docs;
    std::size_t firstPageLines = 0;
    {
      const AddressSpaceLimit limit(std::uint64_t{512} << 20);
      try {
        docs = LoadDocuments(list, warnings, &notShown);
        // Each document's first page as the window first shows it.
        for (const Document& doc : docs) firstPageLines += doc.pages.Form(0).lines.size();
      } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "no memory to show a page";
      }
    }
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0].path, (dir / "pdata000.pdt").string());
    EXPECT_EQ(docs[1].path, (dir / "pdata002.pdt").string());
    EXPECT_EQ(firstPageLines, 2u);
    const std::vector<std::string> refused = {"印刷データを読めません: " + (dir / "pdata001.pdt").string()};
    EXPECT_EQ(warnings, refused);
    EXPECT_EQ(notShown, refused);
    fs::remove_all(dir);
  }
}

// What paging a file holds meanwhile is counted with its pages: the names
// it gives (each distinct name kept once, 32 to 64 bytes) and each "$1"
// row's table. Data whose names, or whose "$1" rows with their pieces, take
// more than twice the file and 128 MiB is refused at once.
TEST(ViewquorPaging, NamesAndTablesHeldWhilePagingCountWithThePages) {
  struct Case {
    const char* what;
    std::function<std::string(std::uint64_t)> line;  // the n-th line
    std::uint64_t lines;
  };
  const Case cases[] = {
      // 5 million names of 6 letters that name nothing, 9 bytes a line (45 MB).
      {"distinct names",
       [](std::uint64_t n) {
         std::string line = "$0aaaaaa\n";
         for (int k = 7; k >= 2; --k, n /= 26) line[static_cast<std::size_t>(k)] = static_cast<char>('a' + n % 26);
         return line;
       },
       5'000'000},
      // "$1" rows of two templates in turn, 4 bytes a row (80 MiB): each a
      // piece of its own (12 bytes) and a table (4 bytes).
      {"first rows of tables", [](std::uint64_t n) { return std::string(n % 2 ? "$1b\n" : "$1a\n"); }, 20u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = TempFolder("held");
    WriteFile(dir / "a", Lines({"a", "1", "|a|"}));
    WriteFile(dir / "b", Lines({"b", "1", "|b|"}));
    {
      std::ofstream out(dir / "pdata000.pdt", std::ios::binary);
      out << Lines({"t", "d"});
      std::string block;
      for (std::uint64_t n = 0; n < c.lines; ++n) {
        block += c.line(n);
        if (block.size() > (std::size_t{1} << 20)) {
          out << block;
          block.clear();
        }
      }
      out << block;
    }
    WriteFile(dir / "pdata001.pdt", Lines({"t", "d", "$0a"}));
    const DataFileList list{dir.string(), DataFilesOf(dir.string()), {}};
    std::vector<std::string> warnings, notShown;
    std::vector<Document> docs;
    {
      const AddressSpaceLimit limit(std::uint64_t{1} << 30);
      try {
        docs = LoadDocuments(list, warnings, &notShown);
      } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "an allocation failure escaped";
      }
    }
    EXPECT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs.back().path, (dir / "pdata001.pdt").string());
    EXPECT_EQ(notShown, std::vector<std::string>{"印刷データを読めません: " + (dir / "pdata000.pdt").string()});
    fs::remove_all(dir);
  }
}

// What forming the pages counts is every line of every page: the page
// header at each top, the rows, the footer under the last row; a line its
// bytes, kFormedLineBytes and kFormedFieldBytes for each field. The golden
// reports form no more than they count.
TEST(ViewquorPaging, WhatFormingCountsIsEveryLineOfEveryPage) {
  Pager pager;
  std::vector<std::string> data = {"$H  head.pfm", "00  7", "$F  foot.pfm"};
  for (int k = 1; k <= 5; ++k) data.insert(data.end(), {"$0  row.pfm", "01  " + std::to_string(k)});
  // Two pages of the header (a line of 6 bytes with a field, one of 10),
  // three rows and two (10 bytes, a field each) and the footer (10).
  const Document doc = pager.Run(data, 6);
  ASSERT_EQ(doc.pages.size(), 2u);
  const std::uint64_t header = (6 + kFormedLineBytes + kFormedFieldBytes) + (10 + kFormedLineBytes);
  const std::uint64_t row = 10 + kFormedLineBytes + kFormedFieldBytes, footer = 10 + kFormedLineBytes;
  EXPECT_EQ(doc.formed, 2 * (header + footer) + 5 * row);

  int reports = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(KELVARO_TEST_DATA) / "report")) {
    if (!e.is_directory() || DataFilesOf(e.path().string()).empty()) continue;
    SCOPED_TRACE(e.path().string());
    DataFileList list;
    std::string error;
    ASSERT_TRUE(ResolveInput(e.path().string(), list, &error)) << error;
    std::vector<std::string> warnings;
    for (const Document& report : LoadDocuments(list, warnings)) {
      std::uint64_t formed = 0;
      for (const Page& page : report.pages)
        for (const PageLine& line : page.lines) formed += line.bytes.size() + kFormedLineBytes;
      EXPECT_GT(formed, 0u);
      EXPECT_LE(formed, report.formed);
      ++reports;
    }
  }
  // The golden reports are part of the tree: none found is a fault of the
  // tree, not a pass.
  EXPECT_GT(reports, 0) << "no golden report under " << KELVARO_TEST_DATA << "/report";
}

// A page counts its lines' bytes, kFormedLineBytes a line and
// kFormedFieldBytes a field, up to kMostFormedPage: a page that counts
// exactly that is shown, one line more and the data is refused. No page of
// a report comes near it.
TEST(ViewquorPaging, APageFormsNoMoreThanAPageMay) {
  constexpr std::size_t kLine = 4064;
  static_assert((kLine + kFormedLineBytes) * 16384 == kMostFormedPage);
  Pager pager;
  pager.source.Add(Tpl("k.pfm", {std::string(kLine, '-')}));
  pager.source.Add(Tpl("f.pfm", {"$01^" + std::string(kLine - 4 - kFormedFieldBytes, '-')}));
  for (const char* name : {"k.pfm", "f.pfm"}) {
    for (const int rows : {16384, 16385}) {
      SCOPED_TRACE(testing::Message() << name << " " << rows);
      std::vector<std::string> data(static_cast<std::size_t>(rows), std::string("$0  ") + name);
      if (rows == 16384) {
        const Document doc = pager.Run(data, rows);
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(doc.pages.Form(0).lines.size(), 16384u);
      } else {
        EXPECT_THROW(pager.Run(data, rows), PagesTooLarge);
      }
    }
  }
}

TEST(ViewquorPaging, PageGeometryFitsTheTableAcross) {
  PageGeometry narrow = ChoosePageGeometry(60);
  EXPECT_FALSE(narrow.a3);
  EXPECT_DOUBLE_EQ(narrow.cell, 2.2);
  // A narrow table (the grid-point list with two value columns, 34 cells)
  // stands upright: 2.2 mm cells, 4.4 mm lines, 27 rows of two lines under
  // the six-line header, above the bottom border.
  EXPECT_DOUBLE_EQ(narrow.paperWidth, 210);
  PageGeometry list = ChoosePageGeometry(34);
  EXPECT_DOUBLE_EQ(list.paperHeight, 297);
  EXPECT_DOUBLE_EQ(list.lineHeight, 4.4);
  EXPECT_EQ((list.linesPerPage - 6 - 1) / 2, 27);
  // Wider than an upright page allows at 2.2 mm: lying down.
  PageGeometry mesh = ChoosePageGeometry(134);
  EXPECT_DOUBLE_EQ(mesh.paperWidth, 297);
  EXPECT_FALSE(mesh.a3);
  PageGeometry wide = ChoosePageGeometry(236);  // the widest column the dialogs allow
  EXPECT_TRUE(wide.a3);
  EXPECT_LE(wide.GridLeft() + 236 * wide.cell, wide.paperWidth - wide.margin + 1e-9);
  EXPECT_GT(wide.linesPerPage, 20);
  EXPECT_LE(wide.GridTop() + wide.linesPerPage * wide.lineHeight, wide.paperHeight - wide.margin + 1e-9);
}

// ---- The golden files of the grid-point list -------------------------------------

Document GoldenDocument() {
  DataFileList list;
  std::string error;
  EXPECT_TRUE(ResolveInput((fs::path(KELVARO_TEST_DATA) / "report" / "khprint").string(), list, &error)) << error;
  std::vector<std::string> warnings;
  std::vector<Document> docs = LoadDocuments(list, warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(docs.size(), 1u);
  return docs.empty() ? Document{} : docs.front();
}

TEST(ViewquorGolden, BindsAndPagesTheGridPointList) {
  Document doc = GoldenDocument();
  ASSERT_EQ(doc.pages.size(), 1u);
  const Page page = doc.pages.Form(0);
  const std::vector<PageLine>& l = page.lines;
  ASSERT_EQ(l.size(), 6u + 8u + 1u);
  EXPECT_EQ(l[1].kind, LineKind::kTitle);
  EXPECT_EQ(l[1].bytes, C("格 子 点 標 高 一 覧 表"));  // ends in 表 (95 5C) and keeps it
  EXPECT_EQ(TitleColumn(doc, l[1]), (doc.columns - 23) / 2);
  EXPECT_EQ(l[3].kind, LineKind::kJob);
  EXPECT_EQ(l[3].bytes, C("［第２運動公園造成］　表土＄01確認"));
  EXPECT_EQ(doc.columns, 62);
  // Cells: Ｉ and Ｊ take bytes 2-5 and 8-11, the value columns 10 bytes each
  // behind a separator, from byte 14 on.
  EXPECT_EQ(CellsAt(l[5], 24, 2), C("│"));
  EXPECT_EQ(CellsAt(l[5], 26, 10), "  " + C("運搬土") + "  ");
  EXPECT_EQ(CellsAt(l[5], 50, 10), C("A踏込沈下") + " ");
  EXPECT_EQ(l[7].bytes, C("┃   1│   1┃   101.234│    99.500│     0.300┃     0.012┃"));
  EXPECT_EQ(CellsAt(l[9], 2, 4), "    ");  // a further row of I = 1: no I
  EXPECT_EQ(CellsAt(l[9], 8, 4), "   2");
  EXPECT_EQ(CellsAt(l[10], 0, 2), C("┣"));  // I = 2 opens with a thick rule
  EXPECT_EQ(CellsAt(l[13], 14, 10), "**********");  // 1234567.123 does not fit 10 bytes
  EXPECT_EQ(CellsAt(l[13], 50, 10), "    12.346");
  EXPECT_EQ(l[14].bytes, C("┗━━┷━━┻━━━━━┷━━━━━┷━━━━━┻━━━━━┛"));
}

int DarkPixels(const QImage& image, const QRectF& mm, double scale) {
  const QRect r = QRectF(mm.x() * scale, mm.y() * scale, mm.width() * scale, mm.height() * scale).toAlignedRect();
  int dark = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128) ++dark;
  return dark;
}

TEST(ViewquorGolden, RenderedPageHasRulesAndTextInTheirCells) {
  Document doc = GoldenDocument();
  const double scale = 10;
  QImage image = RenderPageImage(doc, 0, scale);
  ASSERT_FALSE(image.isNull());
  const PageGeometry& g = doc.geometry;
  // The heavy vertical "┃" at cell 12-13 of row 7 (between Ｊ and 現況高):
  // a stroke through the middle of its two cells, top to bottom.
  const QRectF sep = CellRect(g, 7, 12, 2);
  EXPECT_GT(DarkPixels(image, QRectF(sep.center().x() - 0.2, sep.top(), 0.4, sep.height()), scale),
            static_cast<int>(sep.height() * scale));
  EXPECT_EQ(DarkPixels(image, QRectF(sep.left(), sep.top() + 0.5, 0.6, sep.height() - 1), scale), 0);
  // The thick rule of row 6 runs across the value columns.
  const QRectF rule = CellRect(g, 6, 16, 8);
  EXPECT_GT(DarkPixels(image, QRectF(rule.left(), rule.center().y() - 0.25, rule.width(), 0.5), scale),
            static_cast<int>(rule.width() * scale));
  // Digits of "101.234" in cells 17-23; the blanks before them stay white.
  EXPECT_GT(DarkPixels(image, CellRect(g, 7, 17, 7), scale), 50);
  EXPECT_EQ(DarkPixels(image, CellRect(g, 7, 14, 3).adjusted(0.2, 0.2, -0.2, -0.2), scale), 0);
  // The empty I cell of the row without I.
  EXPECT_EQ(DarkPixels(image, CellRect(g, 9, 2, 4).adjusted(0.3, 0.3, -0.3, -0.3), scale), 0);
  // Nothing below the bottom border.
  const QRectF below = CellRect(g, 16, 0, doc.columns);
  EXPECT_EQ(DarkPixels(image, below, scale), 0);
}

// The box around the ink (grey below 192) of a rectangle of the page.
QRect Ink(const QImage& image, const QRectF& mm, double scale) {
  const QRect r = QRectF(mm.x() * scale, mm.y() * scale, mm.width() * scale, mm.height() * scale).toAlignedRect();
  QRect ink;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.valid(x, y) && qGray(image.pixel(x, y)) < 192) ink |= QRect(x, y, 1, 1);
  return ink;
}

// A figure reads the same at every zoom: the decimal point of "101.234" is a
// dot on the digits' line at every scale a window shows the page at (the
// fitted page of a window is 2 to 4 pixels a millimetre), never a mark that
// hangs below the digits as a comma does. Its ink may reach below theirs by
// what the font draws it so (under 3 % of the line height), not by a
// pixel where that is more.
TEST(ViewquorGolden, ADecimalPointIsADotAtEveryZoom) {
  const Document doc = GoldenDocument();
  const PageGeometry& g = doc.geometry;
  ASSERT_EQ(CellsAt(doc.pages.Form(0).lines[7], 17, 7), "101.234");
  for (double scale : {2.0, 2.3, 2.6, 3.0, 3.5, 4.0, 4.5, 5.0, 6.0, 8.0, 12.0}) {
    SCOPED_TRACE(scale);
    const QImage image = RenderPageImage(doc, 0, scale);
    // The middle of the point's cell, clear of its neighbours' edges.
    const QRect point = Ink(image, CellRect(g, 7, 20, 1).adjusted(0.3, 0, -0.3, 0), scale);
    const QRect digits = Ink(image, CellRect(g, 7, 17, 3), scale) | Ink(image, CellRect(g, 7, 21, 3), scale);
    ASSERT_FALSE(point.isEmpty());
    EXPECT_LE(point.bottom() - digits.bottom(), std::lround(0.03 * g.lineHeight * scale));
    EXPECT_LE(point.height(), point.width() + 1);
  }
}

// Every golden data file of the reports binds without a warning, and paged
// short its pages each close with a bottom border under their last row.
TEST(ViewquorGolden, EveryReportGoldenBindsAndPagesWithClosedBorders) {
  int folders = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(KELVARO_TEST_DATA) / "report")) {
    if (!e.is_directory() || DataFilesOf(e.path().string()).empty()) continue;
    ++folders;
    SCOPED_TRACE(e.path().string());
    DataFileList list;
    std::string error;
    ASSERT_TRUE(ResolveInput(e.path().string(), list, &error)) << error;
    std::vector<std::string> warnings;
    const std::vector<Document> docs = LoadDocuments(list, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_FALSE(docs.empty());
    for (const std::string& file : list.files) {
      TemplateSource templates(list.folder);
      const Document doc = Paginate(ParsePrintData(ReadBytes(file), file), templates, 12);
      EXPECT_TRUE(doc.warnings.empty()) << doc.warnings.front();
      EXPECT_GE(doc.pages.size(), 1u);
      for (std::size_t k = 0; k < doc.pages.size(); ++k) {
        ASSERT_FALSE(doc.pages.Form(k).lines.empty());
        EXPECT_EQ(CellsAt(doc.pages.Form(k).lines.back(), 0, 2), C("┗")) << file << " page " << k + 1;
        EXPECT_LE(doc.pages.Form(k).lines.size(), 12u);
      }
    }
  }
  EXPECT_GE(folders, 5);  // khprint, mvprint, bvprint and the sheet's two
}

// A title wider than a narrow table is drawn whole, never cut to the table.
TEST(ViewquorGolden, ATitleWiderThanTheTableIsDrawnWhole) {
  TemplateSource source("/nonexistent");
  source.Add(Tpl("head.pfm", {"", C("$Y格 子 点 標 高 一 覧 表$Z"), "", C("┏━━┯━━┓"), C("┃ Ｉ │ Ｊ ┃")}));
  source.Add(Tpl("foot.pfm", {C("┗━━┷━━┛")}));
  const Document doc = Paginate(ParsePrintData("t\r\nd\r\n$H  head.pfm\r\n$0  foot.pfm\r\n", "p.pdt"), source);
  ASSERT_EQ(doc.columns, 14);  // the title is no cell of the table
  const double scale = 8;
  const QImage image = RenderPageImage(doc, 0, scale);
  const PageGeometry& g = doc.geometry;
  // The dark columns of the title band (rows 0 to 2).
  const QRectF band = CellRect(g, 0, 0, 1).united(CellRect(g, 2, 0, 1));
  int first = image.width(), last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = static_cast<int>(band.top() * scale); y < static_cast<int>(band.bottom() * scale); ++y)
      if (qGray(image.pixel(x, y)) < 128) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  const double tableRight = g.GridLeft() + 14 * g.cell;
  ASSERT_GE(last, 0);
  // Whole: from the left margin (where the table starts) well beyond the
  // table's right side; eight enlarged full-width glyphs and seven blanks.
  EXPECT_GE(first / scale, g.margin - 0.25);
  EXPECT_GT(last / scale, tableRight + 20);
  EXPECT_LT(last / scale, g.paperWidth - g.margin);
}

// ---- Templates ----------------------------------------------------------------

// Every template name that is not there is warned of once, within the cap
// of the file's warnings and counted beyond it; a template that is there is
// found under any spelling that names it.
TEST(ViewquorTemplates, MissingTemplatesInAFullFolderAreWarnedWithinTheCap) {
  const fs::path dir = TempFolder("missing");
  for (int k = 0; k < 50; ++k) WriteFile(dir / ("other" + std::to_string(k) + ".pfm"), Lines({"o", "1", "other"}));
  WriteFile(dir / "Row.PFM", Lines({"r", "1", "|$01^^^|"}));
  std::string data = Lines({"t", "d", "$0  row  .pfm", "01  a"});
  for (int k = 0; k < 500; ++k)
    data += Lines({"$0  gone" + std::to_string(k) + ".pfm", "$0  ROW.pfm", "01  " + std::to_string(k), "$0  gone0.pfm"});
  WriteFile(dir / "pdata000.pdt", data);
  const DataFileList list{dir.string(), {(dir / "pdata000.pdt").string()}, {}};
  std::vector<std::string> warnings;
  const std::vector<Document> docs = LoadDocuments(list, warnings);
  ASSERT_EQ(docs.size(), 1u);
  const Document& doc = docs[0];
  ASSERT_EQ(doc.warnings.size(), siblings::kKeptWarnings + 1);
  EXPECT_NE(doc.warnings.front().find("gone0.pfm"), std::string::npos) << doc.warnings.front();
  EXPECT_EQ(doc.warnings.back(), "ほかに 300 件の注意があります(省略)");
  EXPECT_EQ(siblings::WarningTotal(doc.warnings, doc.warningsLeftOut), 500u);
  EXPECT_EQ(warnings, doc.warnings);  // what the program writes on stderr
  std::vector<std::string> rows;
  for (const Page& page : doc.pages)
    for (const std::string& l : Text(page)) rows.push_back(l);
  ASSERT_EQ(rows.size(), 501u);
  EXPECT_EQ(rows[0], "|a     |");
  EXPECT_EQ(rows[500], "|499   |");
  fs::remove_all(dir);
}

// ---- Hand-off ---------------------------------------------------------------

TEST(ViewquorHandOff, NamedFileNumberedFilesAndFallbacks) {
  fs::path dir = TempFolder("handoff");
  fs::create_directories(dir / "表");  // a CP932 folder name ending in trail byte 5C
  const fs::path data = dir / "表";
  for (const char* n : {"pdata010.pdt", "PDATA002.PDT", "pdata000.pdt", "OdanLH.PDT", "pdataX.pdt"})
    WriteFile(data / n, "t\r\nd\r\n");
  DataFileList list;
  std::string error;
  WriteFile(dir / "DirPath.inf", C(data.string()) + "/\r\nPDATA010.pdt\r\n$$$$$$$$\r\n");
  ASSERT_TRUE(ReadDirPath((dir / "DirPath.inf").string(), list, &error)) << error;
  EXPECT_EQ(list.files, std::vector<std::string>{(data / "pdata010.pdt").string()});
  EXPECT_TRUE(list.warnings.empty());

  // The folder line alone: the data files of the run, numbered ones first;
  // a file older than the run (a leftover) is not shown.
  list = {};
  WriteFile(dir / "DirPath.inf", C(data.string()) + "/\r\n");
  WriteFile(data / "OdanVol2.PDT", "t\r\n");
  fs::last_write_time(data / "OdanVol2.PDT", fs::last_write_time(dir / "DirPath.inf") - std::chrono::hours(1));
  ASSERT_TRUE(ReadDirPath((dir / "DirPath.inf").string(), list, &error));
  EXPECT_EQ(list.files, (std::vector<std::string>{(data / "pdata000.pdt").string(), (data / "PDATA002.PDT").string(),
                                                  (data / "pdata010.pdt").string(), (data / "OdanLH.PDT").string(),
                                                  (data / "pdataX.pdt").string()}));
  // When every file is older, all of them are shown rather than none.
  fs::last_write_time(dir / "DirPath.inf", fs::last_write_time(dir / "DirPath.inf") + std::chrono::hours(2));
  list = {};
  ASSERT_TRUE(ReadDirPath((dir / "DirPath.inf").string(), list, &error));
  EXPECT_EQ(list.files.size(), 6u);

  list = {};
  WriteFile(dir / "DirPath.inf", "C:\\gone\\\r\nOdanLH  .PDT\r\n$$$$$$$$\r\n");
  WriteFile(dir / "OdanLH.PDT", "t\r\n");
  ASSERT_TRUE(ReadDirPath((dir / "DirPath.inf").string(), list, &error));
  EXPECT_EQ(list.files, std::vector<std::string>{(dir / "OdanLH.PDT").string()});
  EXPECT_EQ(list.warnings.size(), 1u);  // the folder line named no folder here

  list = {};
  WriteFile(dir / "DirPath.inf", dir.string() + "/\r\nnone.pdt\r\n$$$$$$$$\r\n");
  EXPECT_FALSE(ReadDirPath((dir / "DirPath.inf").string(), list, &error));
  EXPECT_NE(error.find("none.pdt"), std::string::npos);
  fs::remove_all(dir);
}

// ---- The program -----------------------------------------------------------------

TEST(ViewquorProgram, HeadlessRenderWritesPdfPngAndText) {
  fs::path dir = TempFolder("cli");
  for (const auto& e : fs::directory_iterator(fs::path(KELVARO_TEST_DATA) / "report" / "khprint"))
    fs::copy_file(e.path(), dir / e.path().filename());
  WriteFile(dir / "DirPath.inf", dir.string() + "/\r\npdata000.pdt\r\n$$$$$$$$\r\n");
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(dir.string()));
  p.start(QStringLiteral(KELVARO_RUN_DIR "/viewquor"),
          {"/PDTOPEN", "--render", "--pdf", "out.pdf", "--png", "out.png", "--text", "out.txt"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(ReadBytes(dir / "out.pdf").rfind("%PDF", 0), 0u);
  QImage png(QString::fromStdString((dir / "out.png").string()));
  EXPECT_EQ(png.width(), 210 * 8);  // a narrow table stands upright
  EXPECT_EQ(png.height(), 297 * 8);
  const std::string text = ReadBytes(dir / "out.txt");
  EXPECT_NE(text.find("┃   2│   1┃   100.000│    98.000│     0.000┃     0.100┃\n"), std::string::npos) << text;

  // Nothing to show is an error, not an empty success.
  fs::remove(dir / "pdata000.pdt");
  QProcess none;
  none.setWorkingDirectory(QString::fromStdString(dir.string()));
  none.start(QStringLiteral(KELVARO_RUN_DIR "/viewquor"), {"--render", "--pdf", "none.pdf"});
  ASSERT_TRUE(none.waitForFinished(60000));
  EXPECT_NE(none.exitCode(), 0);
  EXPECT_FALSE(fs::exists(dir / "none.pdf"));
  fs::remove_all(dir);
}

// A report run of Brasko, through the real runner, into the stand-in: the
// viewer finds the files by DirPath.inf in the folder it is started in.
TEST(ViewquorProgram, StartedByAReportRunItShowsThatRun) {
  fs::path dir = TempFolder("e2e");
  brasko::Project p;
  p.Calc.Decimals[brasko::kHeight] = 2;
  for (int i = 1; i <= 40; ++i) {
    brasko::GridPointRecord r;
    r.I = 1 + (i - 1) / 8;
    r.J = 1 + (i - 1) % 8;
    r.Value[0] = 100 + i * 0.25;
    r.Value[1] = 99 + i * 0.5;
    brasko::PutGridPoint(p, r);
  }
  platform_test::ScriptedMessages messages;  // no message may appear
  platform::MessageService* previous = platform::SetMessages(&messages);
  auto factory = platform::SetLauncherFactory([] { return std::make_unique<platform::QtProcessLauncher>(); });
  platform::OverrideProgram("ViewQuor.exe", platform::ProgramSpec{KELVARO_RUN_DIR "/viewquor",
                                                                 {"--render", "--text", "seen.txt"}, ""});
  brasko::PrintRunFiles files(dir);
  files.BeginRun(kelvaro::PrintTimeNow(), "site");
  kelvaro::PrintDataFile data;
  ASSERT_EQ(brasko::WriteKhPrint(p, brasko::KhPrintPresets(p), 4, files, data), 0);
  EXPECT_EQ(brasko::FinishPrintRun(files, data), brasko::PrintRunResult::kShown);
  platform::ClearProgramOverrides();
  platform::SetLauncherFactory(std::move(factory));
  platform::SetMessages(previous);

  const std::string seen = ReadBytes(dir / "seen.txt");
  EXPECT_NE(seen.find("格 子 点 標 高 一 覧 表"), std::string::npos) << seen;
  EXPECT_NE(seen.find("┃    │   8┃  110.00┃  119.00┃\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("=== " + (dir / "pdata000.pdt").string() + " 1/"), std::string::npos);
  fs::remove_all(dir);
}

// A damaged file keeps the first warnings word for word and counts the rest;
// the status bar says how many the file had in all, not how many lines were
// kept (the last of which only counts the others).
TEST(ViewquorWindow, StatusCountsEveryWarningOfTheFile) {
  const fs::path dir = TempFolder("warnings");
  // Lines that hold no command, and templates that are not there: counted
  // as one, whichever step of reading the file found them.
  const std::pair<int, int> cases[] = {{3, 0}, {250, 0}, {1000, 0}, {0, 250}, {150, 100}, {250, 100}};
  for (const auto& [lines, missing] : cases) {
    const int bad = lines + missing;
    std::string text = Lines({"title", "date"});
    for (int k = 0; k < lines; ++k) text += "X\r\n";
    for (int k = 0; k < missing; ++k) text += "$0  gone" + std::to_string(k) + ".pfm\r\n";
    TemplateSource templates(dir.string());
    const Document doc = Paginate(ParsePrintData(text, "pdata000.pdt"), templates, 60);
    ASSERT_LE(doc.warnings.size(), siblings::kKeptWarnings + 1);
    ViewerWindow window({doc});
    window.show();
    const QString status = window.statusBar()->currentMessage();
    EXPECT_TRUE(status.startsWith(QStringLiteral("注意 %1 件: ").arg(bad))) << bad << ": " << status.toStdString();
  }
  fs::remove_all(dir);
}

using platform_test::FirstBoxText;

// Every data file that is not shown is named in one box over the window
// once it shows, as the program reads them: with three files and the
// middle one refused (its pages would form far more than it opens), the
// other two are shown and the box names the middle one.
TEST(ViewquorWindow, FilesNotShownAreToldInABox) {
  const fs::path dir = TempFolder("notshown");
  WriteFile(dir / "row.pfm", Lines({"r", "1", "|$01^^^|"}));
  std::string tall = Lines({"tall", std::to_string(kMaxTemplateLines)});
  for (int k = 0; k < kMaxTemplateLines; ++k) tall += "|line|\r\n";
  WriteFile(dir / "tall.pfm", tall);
  WriteFile(dir / "pdata000.pdt", Lines({"first", "d", "$0  row.pfm", "01  a"}));
  std::string refused = Lines({"middle", "d"});
  for (int k = 0; k < 100000; ++k) refused += "$0  tall.pfm\r\n";
  WriteFile(dir / "pdata001.pdt", refused);
  WriteFile(dir / "pdata002.pdt", Lines({"last", "d", "$0  row.pfm", "01  b"}));
  DataFileList list;
  std::string error;
  ASSERT_TRUE(ResolveInput(dir.string(), list, &error)) << error;
  std::vector<std::string> warnings, notShown;
  std::vector<Document> docs = LoadDocuments(list, warnings, &notShown);
  ASSERT_EQ(docs.size(), 2u);
  ViewerWindow window(std::move(docs), notShown);
  window.show();
  const QString box = FirstBoxText();
  EXPECT_EQ(box.toStdString(), "印刷データを読めません: " + (dir / "pdata001.pdt").string());
  EXPECT_EQ(window.CurrentDocument(), 0);
  // A window that shows every file has nothing to tell.
  TemplateSource templates(dir.string());
  ViewerWindow all({Paginate(ParsePrintData(Lines({"t", "d", "$0  row.pfm"}), "p.pdt"), templates)});
  all.show();
  EXPECT_TRUE(FirstBoxText(0.3).isEmpty());
  fs::remove_all(dir);
}

// No memory to form a page: the view says so in the programs' box and on
// the blank sheet and goes on, and paints the page again when it is shown
// anew; nothing is thrown through Qt's event loop. A PDF then fails with the
// same words.
TEST(ViewquorWindow, NoMemoryToFormAPageIsToldNotThrown) {
  Pager pager;
  // Twelve bound lines of 1 MiB each (blanks, quick to draw).
  pager.source.Add(Tpl("wide.pfm", {"$01^" + std::string(std::size_t{1} << 20, ' ')}));
  const Document doc = pager.Run(std::vector<std::string>(12, "$0  wide.pfm"), 20);
  ASSERT_EQ(doc.pages.size(), 1u);
  ViewerWindow window({doc});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  PageView* view = window.View();
  QImage image(view->viewport()->size(), QImage::Format_RGB32);
  view->viewport()->render(&image);  // fonts and caches made with memory to spare
  ASSERT_TRUE(view->PaintFailure().isEmpty());
  const std::string noMemory = "ﾒﾓﾘが不足しているため、処理を続けられません。";
  bool thrown = false;
  {
    const LargeAllocationsFail noMemoryForTheLines;
    try {
      view->viewport()->render(&image);
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
  }
  EXPECT_FALSE(thrown) << "an allocation failure went through Qt's event handling";
  EXPECT_EQ(view->PaintFailure().toStdString(), noMemory);
  EXPECT_EQ(FirstBoxText().toStdString(), noMemory);
  // Shown anew, with memory, the page is painted.
  window.ShowPage(0);
  view->viewport()->render(&image);
  EXPECT_TRUE(view->PaintFailure().isEmpty());

  const fs::path dir = TempFolder("nomemory");
  QString error;
  bool saved = true;
  {
    const LargeAllocationsFail noMemoryForTheLines;
    try {
      saved = window.SavePdfTo(QString::fromStdString((dir / "all.pdf").string()), &error);
    } catch (const std::bad_alloc&) {
      ADD_FAILURE() << "an allocation failure escaped the PDF";
    }
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(error.toStdString(), noMemory);
  fs::remove_all(dir);
}

// A paint engine whose end fails for want of memory, as a PDF writer's may
// while it writes the file's tail.
class EndFails : public QPaintEngine {
 public:
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { throw std::bad_alloc(); }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  Type type() const override { return QPaintEngine::User; }
};

class EndFailsDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    return metric == PdmDepth ? 32 : metric == PdmDevicePixelRatioScaled ? devicePixelRatioFScale() : 100;
  }

 private:
  mutable EndFails engine_;
};

// No memory while printing or writing a PDF: the failure reaches the
// window's command, which tells it in the programs' box and goes on, also
// when ending the painting fails for want of memory as well (a painter
// destroyed while still painting would end it again, fail, and end the
// program).
TEST(ViewquorWindow, NoMemoryWhilePrintingIsToldByTheCommand) {
  ViewerWindow window({});
  bool reached = false;
  QString box;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); shown && box.isEmpty()) {
      box = shown->text();
      shown->accept();
    }
  });
  poll.start(10);
  EndFailsDevice device;
  const bool done = siblings::GuardWindowCommand(&window, [&] {
    siblings::PaintPaged([&](QPainter& painter) {
      reached = painter.begin(&device);
      throw std::bad_alloc();  // as forming a page's lines may
      return true;
    });
  });
  EXPECT_TRUE(reached);
  EXPECT_FALSE(done);
  EXPECT_EQ(box.toStdString(), "ﾒﾓﾘが不足しているため、処理を続けられません。");
}

TEST(ViewquorWindow, PagesThroughEveryDocument) {
  Pager pager;
  std::vector<std::string> rows = {"$F  foot.pfm"};
  for (int k = 0; k < 7; ++k) rows.insert(rows.end(), {"$0  row.pfm", "01  x"});
  std::vector<Document> docs = {pager.Run(rows, 4), pager.Run({"$0  row.pfm"}, 4)};
  ASSERT_EQ(docs[0].pages.size(), 3u);
  ViewerWindow window(docs);
  window.show();
  EXPECT_EQ(window.CurrentDocument(), 0);
  window.NextPage();
  window.NextPage();
  EXPECT_EQ(window.CurrentPage(), 2);
  window.NextPage();
  EXPECT_EQ(window.CurrentDocument(), 1);
  EXPECT_EQ(window.CurrentPage(), 0);
  window.PreviousPage();
  EXPECT_EQ(window.CurrentDocument(), 0);
  EXPECT_EQ(window.CurrentPage(), 2);
  // Zoomed in, the next page of the same paper keeps the zoom; 0 fits again.
  window.ShowDocument(0);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  PageView* view = window.View();
  ASSERT_TRUE(view->Fitted());
  const double fit = view->Scale();
  QTest::keyClick(view, Qt::Key_Plus);
  EXPECT_NEAR(view->Scale(), fit * siblings::ZoomView::kStep, 1e-9);
  window.NextPage();
  EXPECT_EQ(window.CurrentPage(), 1);
  EXPECT_FALSE(view->Fitted());
  EXPECT_NEAR(view->Scale(), fit * siblings::ZoomView::kStep, 1e-9);
  QTest::keyClick(view, Qt::Key_0);
  EXPECT_TRUE(view->Fitted());
  fs::path dir = TempFolder("window");
  QString error;
  EXPECT_TRUE(window.SavePdfTo(QString::fromStdString((dir / "all.pdf").string()), &error));
  EXPECT_FALSE(window.SavePdfTo(QString::fromStdString((dir / "no" / "x.pdf").string()), &error));
  EXPECT_FALSE(error.isEmpty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace viewquor

namespace viewquor {
namespace {

// The shape check list's templates are the viewer's own unless the folder
// holds copies; the folder's copy wins.
TEST(ViewquorBuiltIn, ShapeCheckListTemplatesHoldTheirFields) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"odanhead.pfm", {1, 2}}, {"ODANBODY.PFM", {1, 2, 3, 4, 5, 6, 7}}, {"odanfoot.pfm", {}}};
  for (const auto& [name, fields] : cases) {
    const std::optional<Template> t = BuiltInTemplate(name);
    ASSERT_TRUE(t) << name;
    std::map<int, std::string> values;
    for (int f : fields) values[f] = "#" + std::to_string(f);
    std::string all;
    for (const std::string& line : t->lines) all += BindLine(line, values) + "\n";
    for (int f : fields) EXPECT_NE(all.find("#" + std::to_string(f)), std::string::npos) << name << " " << f;
    EXPECT_EQ(all.find('^'), std::string::npos) << name;
  }
  EXPECT_FALSE(BuiltInTemplate("vhead1.pfm"));

  const fs::path dir = TempFolder("builtin");
  std::vector<std::string> warnings;
  std::size_t leftOut = 0;
  siblings::WarningSink sink(warnings, leftOut);
  TemplateSource empty(dir.string());
  ASSERT_NE(empty.Find("odanbody.pfm", sink), nullptr);
  EXPECT_TRUE(warnings.empty());
  WriteFile(dir / "odanbody.pfm", Lines({"own", "1", "$01^^"}));
  TemplateSource own(dir.string());
  const std::shared_ptr<const Template> t = own.Find("odanbody.pfm", sink);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->lines, (std::vector<std::string>{"$01^^"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace viewquor
