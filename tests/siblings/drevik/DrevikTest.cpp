// The plotter stand-in: it reads what the writer writes, finds the files the
// hand-off names, and draws them where the records say.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QSettings>
#include <QStandardPaths>
#include <QWheelEvent>
#include <QStringList>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/qt/ApplicationPrinter.h"
#include "siblings/common/StandIn.h"
#include "siblings/common/Warnings.h"
#include "siblings/drevik/DrevikWindow.h"
#include "siblings/drevik/HandOff.h"
#include "siblings/drevik/PageRenderer.h"
#include "siblings/drevik/PlotFile.h"
#include "support/NamedPipe.h"
#include "support/WhenModal.h"

namespace fs = std::filesystem;

namespace drevik {
namespace {

fs::path TempFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() /
                 ("kelvaro_drevik_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DrevikParse, ReadsEveryRecordTheWriterWrites) {
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, platform::ToCp932("ブロック土量図 [  1枠]"));
  kelvaro::PlotLine(plot, 12.34, 67.80, 13.00, 68.25, 2.0, 1.0, 3, 2);
  kelvaro::PlotMark(plot, 10, 20.5, 3.0, 22);
  kelvaro::PlotCircle(plot, 11, 5, 10, 5, 11, 5, 1);
  kelvaro::PlotArrow(plot, 0, 0, 30, 40, 4.0, 2.0, 10);
  kelvaro::PlotText(plot, -40, 30, 2.5, 3, platform::ToCp932("軟岩Ⅰ, (  7) "), 12.5, 1);
  kelvaro::PlotCsRecord(plot, 0, 0, 297, 210);
  kelvaro::PlotPL(plot, 297, 210, 3);
  kelvaro::PlotPL(plot, 0, 0, 999);

  PlotPage page = ParsePlotText(plot.MemoryText(), "mem");
  EXPECT_TRUE(page.warnings.empty()) << page.warnings.front();
  EXPECT_TRUE(page.ended);
  EXPECT_EQ(page.titleUtf8, "ブロック土量図 [  1枠]");
  ASSERT_EQ(page.items.size(), 8u);
  const PlotItem& dl = page.items[0];
  EXPECT_EQ(dl.kind, ItemKind::kLine);
  EXPECT_DOUBLE_EQ(dl.v[0], 12.34);
  EXPECT_DOUBLE_EQ(dl.v[3], 68.25);
  EXPECT_DOUBLE_EQ(dl.v[4], 2.0);
  EXPECT_DOUBLE_EQ(dl.v[5], 1.0);
  EXPECT_EQ(dl.a, 3);
  EXPECT_EQ(dl.b, 2);
  EXPECT_EQ(page.items[1].kind, ItemKind::kMark);
  EXPECT_EQ(page.items[1].a, 22);
  EXPECT_DOUBLE_EQ(page.items[1].v[2], 3.0);
  EXPECT_EQ(page.items[2].kind, ItemKind::kCircle);
  EXPECT_EQ(page.items[3].kind, ItemKind::kArrow);
  EXPECT_EQ(page.items[3].a, 10);
  const PlotItem& vj = page.items[4];
  EXPECT_EQ(vj.kind, ItemKind::kText);
  EXPECT_DOUBLE_EQ(vj.v[0], -40);
  EXPECT_DOUBLE_EQ(vj.v[4], 12.5);
  EXPECT_EQ(vj.a, 1);
  EXPECT_EQ(platform::ToUtf8(vj.textCp932), "軟岩Ⅰ, (  7) ");  // commas and blanks are part of the text
  EXPECT_EQ(page.items[5].kind, ItemKind::kArea);
  EXPECT_EQ(page.items[6].a, 3);
  EXPECT_EQ(page.items[7].a, 999);

  Extents e = PageExtents(page);
  EXPECT_NEAR(e.minX, -40 - 2.5 * std::sin(12.5 * M_PI / 180), 1e-9);  // the turned cell's top
  EXPECT_DOUBLE_EQ(e.maxX, 297);
  EXPECT_DOUBLE_EQ(e.maxY, 210);
}

TEST(DrevikParse, DamagedFilesAreReadAsFarAsTheyGo) {
  const std::string text =
      "title\n"
      "PS1,1,1\n"
      "DL0,0,100,-0,100,0,1,1\n"      // LF only, "-0" accepted
      "DLnan,0,100,100,100,0,1,1\n"   // not a number: skipped
      "DL0,0,100\n"                   // too few fields
      "DL0,0,100,100,100,0,1,1,7\n"   // too many
      "XX1,2\n"                       // unknown command
      "AP100,100,50, 12\n"            // an integer field with a blank
      "VJ0,0,100,100,0,0,\n"          // an empty text is a text
      "GC0,0,0,0,0,0,1\n";            // and no end record
  PlotPage page = ParsePlotText(text);
  ASSERT_EQ(page.items.size(), 3u);
  EXPECT_EQ(page.items[0].kind, ItemKind::kLine);
  EXPECT_DOUBLE_EQ(page.items[0].v[3], 0);
  EXPECT_EQ(page.items[1].kind, ItemKind::kText);
  EXPECT_EQ(page.items[1].textCp932, "");
  EXPECT_EQ(page.items[2].kind, ItemKind::kCircle);
  EXPECT_FALSE(page.ended);
  EXPECT_EQ(page.warnings.size(), 6u);
  for (int line : {4, 5, 6, 7, 8}) {
    bool found = false;
    for (const std::string& w : page.warnings) found |= w.rfind(std::to_string(line) + "行目", 0) == 0;
    EXPECT_TRUE(found) << "line " << line;
  }

  // What follows the end record is not part of the drawing.
  PlotPage ended = ParsePlotText("t\r\nPS1,1,1\r\nPL0,0,999\r\nDL0,0,1,1,1,0,1,1\r\n");
  EXPECT_TRUE(ended.ended);
  EXPECT_EQ(ended.items.size(), 1u);
  EXPECT_TRUE(ended.warnings.empty());
}

// Every text of a page reads back as written, however many the page holds
// and however long each: a text is a copy of its own in the page's blocks,
// never one that a later text overwrites.
TEST(DrevikParse, EveryTextOfAPageReadsBackAsWritten) {
  std::vector<std::string> texts;
  for (int k = 0; k < 2000; ++k) texts.push_back(platform::ToCp932("土量" + std::to_string(k)) + std::string(k % 7, 'x'));
  texts.insert(texts.begin() + 1000, std::string(10000, 'L'));  // longer than a block
  std::string file = "t\r\nPS1,1,1\r\n";
  for (const std::string& t : texts) file += "VJ0,0,250,250,0,1," + t + "\r\n";
  file += "PL0,0,999\r\n";
  const PlotPage page = ParsePlotText(file);
  EXPECT_TRUE(page.warnings.empty()) << page.warnings.front();
  ASSERT_EQ(page.items.size(), texts.size() + 1);
  for (std::size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(page.items[k].textCp932, texts[k]) << k;
}

TEST(DrevikParse, EveryByteIsHalfACharacterWidth) {
  // "A表ｱ": one byte, two bytes, one byte (half-width katakana).
  std::vector<TextCell> cells = LayoutText(platform::ToCp932("A表ｱ"), 3.0);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].utf8, "A");
  EXPECT_DOUBLE_EQ(cells[0].offset, 0);
  EXPECT_DOUBLE_EQ(cells[0].width, 1.5);
  EXPECT_EQ(cells[1].utf8, "表");
  EXPECT_DOUBLE_EQ(cells[1].offset, 1.5);
  EXPECT_DOUBLE_EQ(cells[1].width, 3.0);
  EXPECT_EQ(cells[2].utf8, "ｱ");
  EXPECT_DOUBLE_EQ(cells[2].offset, 4.5);
  EXPECT_DOUBLE_EQ(cells[2].width, 1.5);

  PlotItem text;
  text.kind = ItemKind::kText;
  text.v[0] = 10;
  text.v[1] = 20;
  text.v[2] = 2;   // height
  text.v[3] = 4;   // width of a full-width character
  text.v[4] = 90;  // straight up
  text.textCp932 = "abc";
  double xs[4], ys[4];
  TextCorners(text, xs, ys);
  EXPECT_NEAR(xs[1], 10, 1e-9);  // the end of the baseline, 6 mm up
  EXPECT_NEAR(ys[1], 26, 1e-9);
  EXPECT_NEAR(xs[3], 8, 1e-9);   // the top of the first cell, 2 mm to the left
  EXPECT_NEAR(ys[3], 20, 1e-9);
}

TEST(DrevikHandOff, FindsTheFilesTheHandOffNames) {
  fs::path dir = TempFolder("handoff");
  for (int n : {0, 1, 2, 4}) WriteFile(dir / kelvaro::PlotFileName(n), "t\r\nPS1,1,1\r\nPL0,0,999\r\n");

  // Two lines: the one file, named in lower case.
  WriteFile(dir / "DirPath2.inf", dir.string() + "/\r\npdata000.plt\r\n");
  PlotFileList one;
  std::string error;
  ASSERT_TRUE(ReadDirPath2((dir / "DirPath2.inf").string(), one, &error)) << error;
  ASSERT_EQ(one.files.size(), 1u);
  EXPECT_EQ(fs::path(one.files[0]).filename(), "pdata000.PLT");

  // One line: every numbered file up to the first gap.
  WriteFile(dir / "DirPath2.inf", dir.string() + "/\r\n");
  PlotFileList all;
  ASSERT_TRUE(ResolveInput(dir.string(), all, &error)) << error;
  ASSERT_EQ(all.files.size(), 3u);
  EXPECT_EQ(fs::path(all.files[2]).filename(), "pdata002.PLT");

  // A folder that does not exist: the hand-off file's own folder, with a warning.
  WriteFile(dir / "DirPath2.inf", "C:\\Kelvaro\\data\\\r\n");
  PlotFileList moved;
  ASSERT_TRUE(ResolveInput((dir / "DirPath2.inf").string(), moved, &error)) << error;
  EXPECT_EQ(moved.files.size(), 3u);
  EXPECT_EQ(moved.warnings.size(), 1u);

  // A named file that is missing is an error.
  WriteFile(dir / "DirPath2.inf", dir.string() + "/\r\nOdnZumen.PLT\r\n");
  PlotFileList missing;
  EXPECT_FALSE(ReadDirPath2((dir / "DirPath2.inf").string(), missing, &error));
  EXPECT_NE(error.find("OdnZumen.PLT"), std::string::npos);
  fs::remove_all(dir);
}

TEST(DrevikHandOff, FolderLineIsCp932) {
  // "表" ends in the byte 0x5C: decoded first, it is not a separator.
  fs::path base = TempFolder("cp932");
  fs::path dir = base / "表示";
  fs::create_directories(dir);
  WriteFile(dir / "OdnZumen.PLT", "t\r\nPS1,1,1\r\nPL0,0,999\r\n");
  WriteFile(base / "DirPath2.inf", platform::ToCp932(dir.string() + "/") + "\r\nOdnZumen.PLT\r\n");
  PlotFileList list;
  std::string error;
  ASSERT_TRUE(ReadDirPath2((base / "DirPath2.inf").string(), list, &error)) << error;
  ASSERT_EQ(list.files.size(), 1u);
  EXPECT_EQ(fs::path(list.files[0]), dir / "OdnZumen.PLT");
  EXPECT_TRUE(list.warnings.empty());
  fs::remove_all(base);
}

// ---- Drawing ---------------------------------------------------------------

struct Rendered {
  QImage image;
  QTransform toPixels;
};

Rendered Render(const PlotPage& page, double pxPerMm = 10) {
  RenderOptions options;
  Rendered r;
  r.image = RenderPageImage(page, pxPerMm, options);
  r.toPixels = SheetTransform(SheetRect(page, options), pxPerMm);
  return r;
}

int DarkPixels(const Rendered& r, QRectF mmBox) {
  QRect box = r.toPixels.mapRect(mmBox).toAlignedRect().intersected(r.image.rect());
  int dark = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (qGray(r.image.pixel(x, y)) < 128) ++dark;
  return dark;
}

TEST(DrevikRender, StrokesAndTextsStandWhereTheRecordsSay) {
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, "t");
  kelvaro::PlotLine(plot, 0, 0, 100, 0, 1, 0, 1, 3);       // thick solid along y = 0
  kelvaro::PlotLine(plot, 0, 50, 100, 50, 2, 1, 2, 1);     // broken along y = 50
  kelvaro::PlotText(plot, 20, 20, 10, 10, platform::ToCp932("表"), 0, 0);  // one 10 mm cell
  kelvaro::PlotText(plot, 80, 10, 5, 5, "AB", 90, 0);      // standing up at x = 80
  kelvaro::PlotMark(plot, 60, 30, 6, 22);
  kelvaro::PlotPL(plot, 0, 0, 999);
  PlotPage page = ParsePlotText(plot.MemoryText());
  Rendered r = Render(page);
  ASSERT_FALSE(r.image.isNull());

  // The solid line is dark all along; the broken one has gaps.
  for (double x = 1; x < 99; x += 7) EXPECT_GT(DarkPixels(r, QRectF(x, -0.2, 0.5, 0.4)), 0) << x;
  int inked = 0, gaps = 0;
  for (double x = 0.1; x < 99; x += 0.25) (DarkPixels(r, QRectF(x, 49.9, 0.05, 0.2)) ? inked : gaps)++;
  EXPECT_GT(inked, 0);
  EXPECT_GT(gaps, inked / 4);

  // The character fills its cell and stays in it.
  EXPECT_GT(DarkPixels(r, QRectF(20.5, 20.5, 9, 9)), 300);
  EXPECT_EQ(DarkPixels(r, QRectF(31, 20, 8, 10)), 0);
  EXPECT_EQ(DarkPixels(r, QRectF(20, 31.5, 10, 5)), 0);
  // Turned by 90 degrees, "AB" runs upwards, to the left of x = 80.
  EXPECT_GT(DarkPixels(r, QRectF(75.2, 10.2, 4.6, 4.6)), 20);
  EXPECT_EQ(DarkPixels(r, QRectF(80.5, 10, 4, 5)), 0);
  // The mark is a ring around (60, 30) of diameter 6.
  EXPECT_GT(DarkPixels(r, QRectF(62.8, 29.8, 0.4, 0.4)), 0);
  EXPECT_EQ(DarkPixels(r, QRectF(61.8, 28.2, 0.5, 0.5)), 0);
  // Empty paper stays white.
  EXPECT_EQ(DarkPixels(r, QRectF(40, 60, 20, 5)), 0);
}

TEST(DrevikRender, HeadlessCommandWritesPngAndPdf) {
  fs::path dir = TempFolder("cli");
  for (int n = 0; n < 2; ++n) {
    kelvaro::PlotWriter plot;
    ASSERT_EQ(kelvaro::PlotOpen(plot, dir / kelvaro::PlotFileName(n), platform::ToCp932("図")), 0);
    kelvaro::PlotLine(plot, 0, 0, 50 + n * 10, 40, 1, 0, 1, 1);
    ASSERT_EQ(kelvaro::PlotPL(plot, 0, 0, 999), 0);
  }
  WriteFile(dir / "DirPath2.inf", dir.string() + "/\r\n");
  const QString program = QStringLiteral(KELVARO_RUN_DIR "/drevik");
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(dir.string()));
  p.start(program, {"--render", "--png", "out.png", "--pdf", "out.pdf"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QImage first(QString::fromStdString((dir / "out-000.png").string()));
  QImage second(QString::fromStdString((dir / "out-001.png").string()));
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_GT(second.width(), first.width());  // 10 mm wider at 8 px/mm
  std::string pdf = ReadBytes(dir / "out.pdf");
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  std::regex page("/Type\\s*/Page[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 2);

  // Nothing to show: an error, not an empty success.
  fs::remove(dir / "pdata000.PLT");
  QProcess none;
  none.setWorkingDirectory(QString::fromStdString(dir.string()));
  none.start(program, {"--render", "--png", "none.png"});
  ASSERT_TRUE(none.waitForFinished(60000));
  EXPECT_NE(none.exitCode(), 0);
  EXPECT_FALSE(fs::exists(dir / "none.png"));
  fs::remove_all(dir);
}

// Every golden plot file of the writer's tests reads without a warning and
// draws something.
TEST(DrevikRender, EveryGoldenFileReadsAndDraws) {
  fs::path goldens = fs::path(KELVARO_TEST_DATA) / "plot";
  int count = 0;
  for (const auto& entry : fs::directory_iterator(goldens)) {
    if (entry.path().extension() != ".PLT") continue;
    ++count;
    PlotPage page;
    std::string error;
    ASSERT_TRUE(LoadPlotFile(entry.path().string(), page, &error)) << error;
    EXPECT_TRUE(page.warnings.empty()) << entry.path() << ": " << page.warnings.front();
    EXPECT_TRUE(page.ended) << entry.path();
    Rendered r = Render(page, 4);
    int dark = 0;
    for (int y = 0; y < r.image.height(); ++y)
      for (int x = 0; x < r.image.width(); ++x) dark += qGray(r.image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100) << entry.path();
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace drevik

namespace drevik {
namespace {

TEST(DrevikWindow, ShowsOnePagePerFile) {
  std::vector<PlotPage> pages;
  for (int n = 0; n < 2; ++n) {
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, platform::ToCp932(n == 0 ? "格子点標高図 [  1枠]" : "第2図"));
    kelvaro::PlotLine(plot, 0, 0, 80, 80, 1, 0, 1, 3);
    kelvaro::PlotPL(plot, 0, 0, 999);
    pages.push_back(ParsePlotText(plot.MemoryText(), "pdata00" + std::to_string(n) + ".PLT"));
  }
  DrevikWindow window(pages);
  window.resize(900, 700);
  window.show();
  QListWidget* list = window.findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("格子点標高図")));
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("格子点標高図")));
  list->setCurrentRow(1);
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("第2図")));
  // The page is painted: the diagonal shows dark in the middle of the view.
  PageView* view = window.findChild<PageView*>();
  ASSERT_NE(view, nullptr);
  QImage shot = view->grab().toImage();
  if (const char* out = std::getenv("DREVIK_SCREENSHOT")) window.grab().save(out);
  int dark = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 60;
  EXPECT_GT(dark, 100);
}

// Every plot file that is not shown is named in one box over the window
// once it shows, as the program reads them: with three files and the
// middle one too large for a plot file, the other two are shown and the box
// names the middle one.
TEST(DrevikWindow, FilesNotShownAreToldInABox) {
  const fs::path dir = TempFolder("notshown");
  for (const char* name : {"pdata000.PLT", "pdata002.PLT"}) {
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, platform::ToCp932(name));
    kelvaro::PlotLine(plot, 0, 0, 80, 80, 1, 0, 1, 3);
    kelvaro::PlotPL(plot, 0, 0, 999);
    WriteFile(dir / name, plot.MemoryText());
  }
  WriteFile(dir / "pdata001.PLT", "t\r\n");
  fs::resize_file(dir / "pdata001.PLT", kLargestPlotFile + 1);  // sparse: nothing written
  PlotFileList list;
  std::string error;
  ASSERT_TRUE(ResolveInput(dir.string(), list, &error)) << error;
  ASSERT_EQ(list.files.size(), 3u);
  std::vector<std::string> warnings, notShown;
  std::vector<PlotPage> pages = LoadPlotFiles(list, warnings, &notShown);
  ASSERT_EQ(pages.size(), 2u);
  const std::string why = "ファイルを開けません: " + (dir / "pdata001.PLT").string();
  EXPECT_EQ(notShown, std::vector<std::string>{why});
  EXPECT_EQ(warnings, std::vector<std::string>{why});
  DrevikWindow window(std::move(pages), notShown);
  window.show();
  EXPECT_EQ(platform_test::FirstBoxText().toStdString(), why);
  EXPECT_EQ(window.findChild<QListWidget*>()->count(), 2);
  fs::remove_all(dir);
}

// A damaged file keeps the first warnings word for word and counts the rest;
// the status bar says how many the file had in all, not how many lines were
// kept (the last of which only counts the others).
TEST(DrevikWindow, StatusCountsEveryWarningOfTheFile) {
  for (const int bad : {3, 250, 1000}) {
    std::string text = "title\r\n";
    for (int k = 0; k < bad; ++k) text += "X\r\n";
    const PlotPage page = ParsePlotText(text, "pdata000.PLT");
    const int all = bad + 2;  // and the missing pen and end records
    ASSERT_LE(page.warnings.size(), siblings::kKeptWarnings + 1);
    DrevikWindow window({page});
    window.show();
    const QString status = window.statusBar()->currentMessage();
    EXPECT_TRUE(status.startsWith(QStringLiteral("注意 %1 件: ").arg(all))) << bad << ": " << status.toStdString();
  }
}

// The stand-in's window is wired as the programs are: Qt's own dialogs speak
// Japanese. The save dialog is ready once the window has shown, and the first
// click on the PNG button brings it up.
TEST(DrevikWindow, FirstClickOnPngSaveOpensTheJapaneseSaveDialog) {
  const QString lookIn = QStringLiteral("Look in:");
  ASSERT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
  const std::unique_ptr<QTranslator> japanese = siblings::WireWindowedStandIn();
  ASSERT_NE(japanese, nullptr) << "Qt's Japanese catalogue (qt6-translations-l10n) is not installed";
  const std::pair<const char*, const char*> texts[] = {
      {"QFileDialog", "Look in:"}, {"QFileDialog", "File &name:"}, {"QFileDialog", "&Save"},
      {"QPlatformTheme", "Cancel"}};
  for (const auto& [context, text] : texts)
    EXPECT_NE(QCoreApplication::translate(context, text), QString::fromLatin1(text)) << text;

  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, platform::ToCp932("第1図"));
  kelvaro::PlotLine(plot, 0, 0, 80, 80, 1, 0, 1, 3);
  kelvaro::PlotPL(plot, 0, 0, 999);
  DrevikWindow window({ParsePlotText(plot.MemoryText(), "pdata000.PLT")});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTRY_VERIFY(window.Saving().Dialog() != nullptr);  // built while the window is idle

  QToolBar* bar = window.findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* png = window.findChild<QAction*>(QStringLiteral("savePng"));
  ASSERT_NE(png, nullptr);
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(png));
  ASSERT_NE(button, nullptr);
  QString title, label;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = dialog->isVisible();
    title = dialog->windowTitle();
    if (auto* look = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))) label = look->text();
    dialog->reject();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_EQ(title, QStringLiteral("PNG保存"));
  EXPECT_FALSE(label.isEmpty());
  EXPECT_NE(label, lookIn);
  QCoreApplication::removeTranslator(japanese.get());
}

PlotPage SheetWithText(const std::string& title) {
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, platform::ToCp932(title));
  kelvaro::PlotLine(plot, 0, 0, 400, 0, 1, 0, 1, 3);
  kelvaro::PlotLine(plot, 0, 280, 400, 280, 1, 0, 1, 3);
  kelvaro::PlotText(plot, 200, 140, 2.5, 2.5, platform::ToCp932("切土 2.50"), 0, 0);
  kelvaro::PlotPL(plot, 0, 0, 999);
  return ParsePlotText(plot.MemoryText(), "pdata000.PLT");
}

// The sheet opens fitted; the wheel zooms about the pointer, + and - about
// the middle, 0 fits again; dragging and the scroll bars move the sheet.
TEST(DrevikWindow, ZoomsAndPans) {
  DrevikWindow window({SheetWithText("第1図")});
  window.resize(900, 700);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  PageView* view = window.View();
  QWidget* port = view->viewport();
  ASSERT_TRUE(view->Fitted());
  const double fit = view->Scale();
  const QSizeF paper = view->PaperSize();
  // Fitted: the whole sheet in the view, touching two opposite margins.
  const QPointF o = view->Origin();
  EXPECT_GE(o.x(), 0);
  EXPECT_GE(o.y(), 0);
  EXPECT_LE(o.x() + paper.width() * fit, port->width() + 1e-6);
  EXPECT_LE(o.y() + paper.height() * fit, port->height() + 1e-6);
  EXPECT_TRUE(std::abs(paper.width() * fit - (port->width() - 16)) < 1 ||
              std::abs(paper.height() * fit - (port->height() - 16)) < 1);

  // One notch of the wheel: 1.25 times, the sheet point under the pointer stays under it.
  const QPointF at(port->width() * 0.3, port->height() * 0.6);
  const QPointF under = view->PaperAt(at);
  QWheelEvent wheel(at, port->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(port, &wheel);
  EXPECT_FALSE(view->Fitted());
  EXPECT_NEAR(view->Scale(), fit * 1.25, 1e-9);
  // Across, the sheet is now wider than the view; down, it is centred
  // while it still fits, and held at the pointer once it does not.
  EXPECT_NEAR(view->PaperAt(at).x(), under.x(), 1.0 / view->Scale());
  if (paper.height() * view->Scale() + 16 <= port->height())
    EXPECT_NEAR(view->Origin().y(), (port->height() - paper.height() * view->Scale()) / 2, 1e-9);
  else
    EXPECT_NEAR(view->PaperAt(at).y(), under.y(), 1.0 / view->Scale());
  const QPointF under2 = view->PaperAt(at);
  QApplication::sendEvent(port, &wheel);
  QApplication::sendEvent(port, &wheel);
  ASSERT_GT(paper.height() * view->Scale() + 16, port->height());
  EXPECT_NEAR(view->PaperAt(at).x(), under2.x(), 1.0 / view->Scale());
  EXPECT_NEAR(view->Scale(), fit * 1.25 * 1.25 * 1.25, 1e-9);
  QWheelEvent back(at, port->mapToGlobal(at), {}, QPoint(0, -240), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(port, &back);
  EXPECT_NEAR(view->Scale(), fit * 1.25, 1e-9);

  // + twice and - once, from the keyboard.
  QTest::keyClick(view, Qt::Key_Plus);
  QTest::keyClick(view, Qt::Key_Plus);
  EXPECT_NEAR(view->Scale(), fit * 1.25 * 1.25 * 1.25, 1e-9);
  QTest::keyClick(view, Qt::Key_Minus);
  EXPECT_NEAR(view->Scale(), fit * 1.25 * 1.25, 1e-9);

  // A drag moves the sheet with the pointer; so do the scroll bars.
  const QPointF before = view->Origin();
  QTest::mousePress(port, Qt::LeftButton, {}, QPoint(400, 300));
  QMouseEvent move(QEvent::MouseMove, QPointF(350, 260), port->mapToGlobal(QPointF(350, 260)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(port, &move);
  QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(350, 260));
  EXPECT_NEAR(view->Origin().x(), before.x() - 50, 1e-9);
  EXPECT_NEAR(view->Origin().y(), before.y() - 40, 1e-9);
  view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() - 30);
  EXPECT_NEAR(view->Origin().x(), before.x() - 20, 1e-9);

  // 0 fits the sheet again; zooming out never goes below the fit, nor in beyond the limit.
  QTest::keyClick(view, Qt::Key_0);
  EXPECT_TRUE(view->Fitted());
  EXPECT_EQ(view->Origin(), o);
  view->ZoomOut();
  EXPECT_TRUE(view->Fitted());
  for (int k = 0; k < 60; ++k) view->ZoomIn();
  EXPECT_DOUBLE_EQ(view->Scale(), siblings::ZoomView::kMaxScale);
  // At the zoom a reader needs, 2.5 mm text is 2.5 mm * 40 px high: readable.
  window.findChild<QAction*>(QStringLiteral("fit"))->trigger();
  EXPECT_TRUE(view->Fitted());
}

TEST(DrevikPrint, TheRangeChosenGivesThePages) {
  struct Case {
    QPrinter::PrintRange range;
    int from, to, current, count;
    std::vector<int> pages;
  };
  const Case cases[] = {
      {QPrinter::AllPages, 0, 0, 1, 3, {0, 1, 2}},  {QPrinter::CurrentPage, 0, 0, 1, 3, {1}},
      {QPrinter::PageRange, 2, 3, 0, 3, {1, 2}},    {QPrinter::PageRange, 2, 9, 0, 3, {1, 2}},
      {QPrinter::PageRange, 0, 0, 0, 2, {0, 1}},    {QPrinter::Selection, 0, 0, 0, 2, {0}},
      {QPrinter::CurrentPage, 0, 0, -1, 2, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DrevikWindow::PrintedPages(c.range, c.from, c.to, c.current, c.count), c.pages)
        << c.range << " " << c.from << "-" << c.to;
}

TEST(DrevikPrint, PagesGoToThePrinterAtTrueScaleAndTheChosenPrinterIsTaken) {
  const fs::path dir = TempFolder("print");
  const PlotPage a = SheetWithText("第1図"), b = SheetWithText("第2図");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString file = QString::fromStdString((dir / "printed.pdf").string());
  printer.setOutputFileName(file);
  printer.setFullPage(true);
  RenderOptions options;
  ASSERT_TRUE(PaintPages(printer, printer.resolution() / 25.4, {&a, &b}, options));
  std::ifstream in(file.toStdString(), std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::regex page("/Type\\s*/Page[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 2);
  const QSizeF sheet = SheetRect(a, options).size();
  EXPECT_NEAR(printer.pageLayout().fullRect(QPageLayout::Millimeter).width(), sheet.width(), 0.5);
  EXPECT_FALSE(PaintPages(printer, 10, {}, options));
  fs::remove_all(dir);

  QStandardPaths::setTestModeEnabled(true);
  const QString saved = platform::StoredPrinterName();
  platform::StorePrinterName(QStringLiteral("第二ﾌﾟﾘﾝﾀ"));
  EXPECT_EQ(DrevikWindow({a}).PrinterName(), QStringLiteral("第二ﾌﾟﾘﾝﾀ"));
  platform::StorePrinterName(saved);
}

// A named pipe given as a plot file is refused at once, not waited on.
TEST(DrevikParse, ANamedPipeIsNoPlotFile) {
  kelvaro_test::NamedPipe pipe;
  ASSERT_TRUE(pipe.ok());
  std::string error;
  const bool loaded = pipe.ReadWithin<bool>([&] {
    PlotPage page;
    return LoadPlotFile(pipe.path(), page, &error);
  });
  EXPECT_FALSE(loaded);
  EXPECT_NE(error.find("ファイルを開けません"), std::string::npos) << error;
}

}  // namespace
}  // namespace drevik
