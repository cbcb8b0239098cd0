// Opening the largest reports and drawings of a full site in the two
// viewers: the print viewer reads and pages a print-data file (LoadDocuments),
// the plotter reads a plot file (LoadPlotFile). The files are written by the
// system's own writers: the grid-point list of 64,200 grid points with every
// column, and the mesh-internal haul list of the volume benchmarks' site
// (253 x 253 grid points, 63,504 meshes, every column), the largest report
// of a full site, each at the template's widths (5 glyphs) and at the widest
// the width box takes (100); the site's volume-calculation drawing (every
// item, one frame), the largest plot file; and 16 MiB of blank lines, which
// a viewer passes over. Crafted cases beside them: print data naming 50,000
// templates that are not there in a folder of 2,000 files; a 10,000-line
// template placed 10,000 times, and the same with a field in every line
// that each placement gives; the mesh list's 2-line body row placed without
// fields up to 512 MiB; a template whose one line is 1 MiB or 4 MiB wide (a
// field, then filler) placed in 2,000 rows (18 KB), one page at that width;
// a 4 MiB line of 3-byte fields, each placement a page, placed 320 times (as
// many as the viewer forms); templates of 10,000 lines as page header and
// footer over a one-line row placed 3,720,000 times (15 MB, a page a row);
// 256 MiB of distinct 6-character template names that are not there; "$1"
// rows of two one-line templates in turn, 120 MiB, as many pieces as the old
// limit on pages held let through; and a plot file of the shortest records
// up to 256 MiB. The "show" cases also form the first and last pages as the
// window draws them; the "everyPage" cases form the lines of every page, as
// printing or writing a PDF or the text does (cut after kMostEveryPageMs,
// the time for all then estimated). Each case prints
//   MB            the file's size,
//   opened_MB     what the viewer opens for it: the file and the templates
//                 it names (print data),
//   ms_per_MB     the thread's CPU time per MB of the file,
//   peak_B_per_B  the most memory allocated at once while the file is opened,
//                 per byte of the file (every operator new counted),
//   held_B_per_B  what the opened file holds once it is open, per byte,
//   peak_MB       that peak in MB,
//   warning_lines the lines of warnings written for the file (if any),
//   refused       1 when the viewer refused the file (crafted cases only),
//   every_page_s  the CPU seconds forming every page takes (estimated when
//                 cut; everyPage cases),
//   formed_MB, largest_page_MB
//                 what the pages formed take (their lines' bytes and 32 a
//                 line), in all and on the largest page (everyPage cases;
//                 of the pages formed, when cut),
//   counted_MB    what the viewer counted for forming every page as it
//                 paged the file (Document::formed, where it has it),
// and is followed by its yardstick, <case>/read: reading the same file into
// memory whole (platform::ReadWholeFile), with the same counters. A case
// that runs out of memory (run the program under a ulimit -v) says so.
// The bench builds against the print viewer before its pages were formed
// by name (Pages::Form) too, so that the old code can be built as a second
// binary and the two run in turn.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ImportYardstick.h"
#include "ThreadCost.h"
#include "bench/GridSite.h"
#include "brasko/calc/InnerHaul.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/VolumeBasis.h"
#include "brasko/output/DrawingRun.h"
#include "brasko/output/GridPointList.h"
#include "brasko/output/MeshInnerHaulList.h"
#include "brasko/output/ReportRun.h"
#include "brasko/output/GridPointDrawing.h"
#include "brasko/output/VolumeList.h"
#include "common/PlotRun.h"
#include "common/PlotWriter.h"
#include "common/PrintFormat.h"
#include "platform/core/Format.h"
#include "platform/core/InputFile.h"
#include "siblings/drevik/PlotFile.h"
#include "siblings/viewquor/Pagination.h"
#include "siblings/viewquor/PrintFiles.h"

// ---- Counted allocations ---------------------------------------------------------

namespace {

std::atomic<std::size_t> gHeld{0}, gPeak{0};

void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = gHeld.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void Uncounted(void* p) noexcept {
  if (p == nullptr) return;
  gHeld.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new(std::size_t n, std::align_val_t a) {
  return Counted(std::aligned_alloc(static_cast<std::size_t>(a), (n + static_cast<std::size_t>(a) - 1) &
                                                                     ~(static_cast<std::size_t>(a) - 1)));
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return operator new(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return operator new[](n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Uncounted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Uncounted(p); }

namespace {

using namespace brasko;
namespace fs = std::filesystem;

// ---- The files -------------------------------------------------------------------

// The run's own folder, removed when the run ends; with
// KELVARO_BENCH_KEEP=<folder>, that folder, kept (so that two builds of the
// print viewer can be given the same reports: viewquor --render --text).
fs::path Folder() {
  static const TempFolder folder("_viewer_open");
  static const fs::path kept = [] {
    const char* keep = std::getenv("KELVARO_BENCH_KEEP");
    if (keep) fs::create_directories(keep);
    return keep ? fs::path(keep) : folder.path();
  }();
  return kept;
}

// A full site of grid points: 214 x 300 = 64,200, every layer in use.
std::unique_ptr<Project> FullGridSite() { return bench_site::MakeGridSite(214, 300); }

// The volume benchmarks' site with its meshes and their inner haul, one
// frame over it.
std::unique_ptr<Project> HaulSite() {
  auto p = bench_site::MakeGridSite();
  bench_site::AddBlockedSection(*p);
  CalcMeshVolumes(*p);
  CalcMeshInnerHaul(*p);
  bench_site::AddFrameAndClasses(*p);
  return p;
}

// Writes one report into its own folder; the data file's path.
template <class Write>
std::string Report(const char* name, const Write& write) {
  const fs::path folder = Folder() / name;
  fs::create_directories(folder);
  PrintRunFiles files(folder);
  files.BeginRun(kelvaro::PrintTime{}, "bench");
  kelvaro::PrintDataFile data;
  write(files, data);
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".pdt") return entry.path().string();
  return {};
}

std::string GridPointList(int glyphs) {
  static const std::unique_ptr<Project> site = FullGridSite();
  static std::map<int, std::string> written;  // each width written once
  std::string& path = written[glyphs];
  if (path.empty()) path = Report(glyphs == 5 ? "kh5" : "kh100", [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    KhPrintOptions o;
    o.itemOn.fill(true);
    WriteKhPrint(*site, o, glyphs, files, data);
  });
  return path;
}

const Project& Haul() {
  static const std::unique_ptr<Project> site = HaulSite();
  return *site;
}

std::string MeshInnerHaulList(int glyphs) {
  static std::map<int, std::string> written;  // each width written once
  std::string& path = written[glyphs];
  if (path.empty()) path = Report(glyphs == 5 ? "mt5" : "mt100", [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    MtPrintOptions o;
    o.itemOn.fill(true);
    o.volumeBasis = kInTransitBasis;
    o.centroidPrint = kCentroidXYZ;
    o.averageDistanceMode = kAveragePerItem;
    o.classMode = kClassDistance;
    WriteMtPrint(Haul(), o, glyphs, files, data);
  });
  return path;
}

std::string VolumeCalcDrawing() {
  const fs::path folder = Folder() / "vc";
  fs::create_directories(folder);
  LayoutModel m;
  m.Reset(17, 10, 8);
  SetVolumeCalcSlotTexts(Haul(), m);
  for (int i = 0; i < 17; ++i) {
    m.slotTable[static_cast<std::size_t>(i)].on = 1;
    m.slotTable[static_cast<std::size_t>(i)].x = 50;
    m.slotTable[static_cast<std::size_t>(i)].y = 5 * i;
  }
  kelvaro::PlotRunFiles files(folder);
  files.BeginRun();
  kelvaro::PlotWriter plot;
  WriteDrawingFiles(Haul(), files, plot, VolumeCalcRunPlan(Haul(), m, {1, 0, 0}));
  std::string largest;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".PLT" && (largest.empty() || entry.file_size() > fs::file_size(largest)))
      largest = entry.path().string();
  return largest;
}

// A folder of 2,000 other files and print data naming 50,000 templates
// that are not there (850 KB): every name a warning, every warning past the
// first 200 only counted.
std::string MissingTemplates() {
  const fs::path folder = Folder() / "missing";
  fs::create_directories(folder);
  for (int k = 0; k < 2000; ++k) std::ofstream(folder / platform::Format("other%04d.pfm", k)) << "o\r\n1\r\nother\r\n";
  const std::string path = (folder / "pdata000.pdt").string();
  std::ofstream out(path, std::ios::binary);
  out << "t\r\nd\r\n";
  for (int k = 0; k < 50000; ++k) out << platform::Format("$0  m%06d.pfm\r\n", k);
  return path;
}

// A template of 10,000 lines placed 10,000 times (a hundred million lines
// from 140 KB), opened and its first and last pages formed as the window
// shows them; with `fields`, each line holds a field and each placement
// gives it (230 KB), so that every line is bound when formed.
std::string TallTemplate(bool fields) {
  const fs::path folder = Folder() / (fields ? "tallfields" : "tall");
  fs::create_directories(folder);
  {
    std::ofstream t(folder / "tall.pfm", std::ios::binary);
    t << "tall\r\n10000\r\n";
    for (int k = 0; k < 10000; ++k) t << platform::Format(fields ? "$01^^^^^ line %05d\r\n" : "|line %05d|\r\n", k);
  }
  const std::string path = (folder / "pdata000.pdt").string();
  std::ofstream out(path, std::ios::binary);
  out << "t\r\nd\r\n";
  for (int k = 0; k < 10000; ++k)
    out << (fields ? platform::Format("$0  tall.pfm\r\n01  %d\r\n", k) : "$0  tall.pfm\r\n");
  return path;
}

// A template whose one line is `width` bytes wide, a field and then
// filler, placed in 2,000 rows of 9 bytes (18 KB of data): the page is
// chosen so wide that it holds a third as many lines as the line has bytes,
// every row on the first page.
std::string WideLine(std::size_t width) {
  const fs::path folder = Folder() / platform::Format("wide%zu", width);
  fs::create_directories(folder);
  std::ofstream(folder / "w.pfm", std::ios::binary) << "w\r\n1\r\n$01^^^^^^^" << std::string(width - 10, '=') << "\r\n";
  const std::string path = (folder / "pdata000.pdt").string();
  std::ofstream out(path, std::ios::binary);
  out << "t\r\nd\r\n";
  for (int k = 0; k < 2000; ++k) out << "$0 w.pfm\n";
  return path;
}

// A 4 MiB template line of nothing but 3-byte fields ("$01$01..."), each
// placement a page of its own ("$R 9999"), placed as many times as the
// viewer forms (320, 1.3 GB bound): the most binding a small file makes it
// do.
std::string FieldDenseLine() {
  const fs::path folder = Folder() / "fielddense";
  fs::create_directories(folder);
  std::string line;
  while (line.size() + 3 <= (std::size_t{4} << 20) - 64) line += "$01";
  std::ofstream(folder / "f.pfm", std::ios::binary) << "f\r\n1\r\n" << line << "\r\n";
  const std::string path = (folder / "pdata000.pdt").string();
  std::ofstream out(path, std::ios::binary);
  out << "t\r\nd\r\n";
  for (int k = 0; k < 320; ++k) out << "$0 f.pfm\n01 123456\n$R 9999\n";
  return path;
}

// Templates of 10,000 lines as page header and footer (120 KB each) and a
// one-line row placed 3,720,000 times, 4 bytes a row (15 MB): header and
// footer fill a page, so each row is a page of 20,001 lines.
std::string TallHeaderAndFooter() {
  const fs::path folder = Folder() / "tallhf";
  fs::create_directories(folder);
  for (const char* name : {"h.pfm", "f.pfm"}) {
    std::ofstream t(folder / name, std::ios::binary);
    t << "t\r\n10000\r\n";
    for (int k = 0; k < 10000; ++k) t << platform::Format("|line %05d|\r\n", k);
  }
  std::ofstream(folder / "b", std::ios::binary) << "b\r\n1\r\n|row|\r\n";
  const std::string path = (folder / "pdata000.pdt").string();
  std::ofstream out(path, std::ios::binary);
  out << "t\r\nd\r\n$H  h.pfm\r\n$F  f.pfm\r\n";
  std::string block;
  for (int k = 0; k < 10000; ++k) block += "$0b\n";
  for (int k = 0; k < 372; ++k) out << block;
  return path;
}

// 256 MiB of distinct 6-character template names ("$0" and the name, 9
// bytes a line) in a folder without templates: every name looked up once.
std::string DistinctMissingNames() {
  const fs::path folder = Folder() / "names";
  fs::create_directories(folder);
  const std::string path = (folder / "pdata000.pdt").string();
  std::ofstream out(path, std::ios::binary);
  out << "t\r\nd\r\n";
  const std::size_t most = std::size_t{256} << 20;
  std::string block;
  char line[] = "$0aaaaaa\n";
  std::size_t size = 6;
  for (std::uint64_t n = 0; size + 9 <= most; ++n, size += 9) {
    std::uint64_t v = n;
    for (int k = 7; k >= 2; --k, v /= 26) line[k] = static_cast<char>('a' + v % 26);
    block.append(line, 9);
    if (block.size() >= (std::size_t{1} << 20)) {
      out << block;
      block.clear();
    }
  }
  out << block;
  return path;
}

// "$1" rows of two one-line templates in turn ("$1a", "$1b", 4 bytes a
// row), 120 MiB: each row a piece of its own, held in 12 bytes (three times
// the file, just within twice the file and 128 MiB), and each row's table
// counted while the file is paged.
std::string TableRows() {
  const fs::path folder = Folder() / "tables";
  fs::create_directories(folder);
  std::ofstream(folder / "a", std::ios::binary) << "a\r\n1\r\n|a|\r\n";
  std::ofstream(folder / "b", std::ios::binary) << "b\r\n1\r\n|b|\r\n";
  const std::string path = (folder / "pdata000.pdt").string();
  std::ofstream out(path, std::ios::binary);
  out << "t\r\nd\r\n";
  std::string block;
  while (block.size() < (std::size_t{1} << 20)) block += "$1a\n$1b\n";
  for (int k = 0; k < 120; ++k) out << block;
  return path;
}

// The mesh-internal haul list's own templates and page header, then its
// 2-line body row placed without fields up to the largest print data read
// (512 MiB).
std::string BodyPlacements() {
  const fs::path real = fs::path(MeshInnerHaulList(5));
  const fs::path folder = Folder() / "body512";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(real.parent_path()))
    if (entry.path().extension() == ".pfm") fs::copy_file(entry.path(), folder / entry.path().filename());
  std::string head;
  {
    std::ifstream in(real, std::ios::binary);
    for (std::string line; std::getline(in, line) && !line.starts_with("$0") && !line.starts_with("$1");)
      head += line + "\n";
  }
  const std::string path = (folder / "pdata000.pdt").string();
  std::ofstream out(path, std::ios::binary);
  out << head;
  const std::string row = "$0  body1.pfm\r\n";
  std::string block;
  while (block.size() < (std::size_t{1} << 20)) block += row;
  std::size_t size = head.size();
  const std::size_t most = std::size_t{512} << 20;
  for (; size + block.size() <= most; size += block.size()) out << block;
  for (; size + row.size() <= most; size += row.size()) out << row;
  return path;
}

// The plotter's shortest records ("PL0,0,0", LF ends) up to the largest
// plot file read (256 MiB).
std::string ShortestRecords() {
  const std::string path = (Folder() / "short.PLT").string();
  std::ofstream out(path, std::ios::binary);
  const std::string head = "t\nPS1,1,1\n", end = "PL0,0,999\n", row = "PL0,0,0\n";
  out << head;
  std::string block;
  while (block.size() < (std::size_t{1} << 20)) block += row;
  const std::size_t most = (std::size_t{256} << 20) - end.size();
  std::size_t size = head.size();
  for (; size + block.size() <= most; size += block.size()) out << block;
  for (; size + row.size() <= most; size += row.size()) out << row;
  out << end;
  return path;
}

std::string BlankLines() {
  const std::string path = (Folder() / "blank.pdt").string();
  std::ofstream out(path, std::ios::binary);
  out << "t\r\nd\r\n" << std::string(std::size_t{16} << 20, '\n');
  return path;
}

// ---- The cases --------------------------------------------------------------------

// How a case went.
enum class Outcome { kOpened, kRefused, kNotOpened };

// Opens the file at `path` and keeps what it opened until `held` is
// measured.
using Open = std::function<Outcome(const std::string& path, std::size_t& held)>;

// The lines the print viewer wrote on stderr for the file opened last.
std::size_t gWarningLines = 0;
// The CPU seconds forming every page of the file opened last took (or
// would take, when cut), whether they were measured, and what the pages
// formed count as the viewer counts them: in all, and the most of a page.
double gEveryPageS = 0;
bool gEveryPage = false;
double gFormed = 0, gLargestPage = 0, gCounted = 0;

// What a formed line counts besides its bytes (kFormedLineBytes, which the
// code before the count does not have).
constexpr double kLineCount = 32;

// Forming every page is cut after this much CPU time, and the time for all
// estimated from the pages formed.
constexpr double kMostEveryPageMs = 120'000;

// Page `k` of `pages` formed (by its name, or by the index of the code
// before it had one).
template <class Pages>
viewquor::Page FormPage(const Pages& pages, std::size_t k) {
  if constexpr (requires { pages.Form(k); })
    return pages.Form(k);
  else
    return pages[k];
}

// What the viewer counted for forming every page of `doc` (0 where it does
// not count it).
template <class Document>
double CountedOf(const Document& doc) {
  if constexpr (requires { doc.formed; })
    return double(doc.formed);
  else
    return 0;
}

// The documents of the file at `path` as the print viewer loads them; `held`
// what they hold, and gWarningLines the lines it wrote on stderr.
std::vector<viewquor::Document> LoadInPrintViewer(const std::string& path, std::size_t& held) {
  const std::size_t before = gHeld.load();
  viewquor::DataFileList list{fs::path(path).parent_path().string(), {path}, {}};
  std::vector<std::string> warnings;
  std::vector<viewquor::Document> docs = viewquor::LoadDocuments(list, warnings);
  held = gHeld.load() - before;
  gWarningLines = warnings.size();
  return docs;
}

Outcome Opened(const std::vector<viewquor::Document>& docs) {
  if (docs.empty()) return Outcome::kRefused;
  return docs.front().pages.empty() ? Outcome::kNotOpened : Outcome::kOpened;
}

Outcome OpenInPrintViewer(const std::string& path, std::size_t& held) { return Opened(LoadInPrintViewer(path, held)); }

// The same, and the first and last pages drawn as the window shows them:
// their lines formed.
Outcome ShowInPrintViewer(const std::string& path, std::size_t& held) {
  const std::vector<viewquor::Document> docs = LoadInPrintViewer(path, held);
  if (Opened(docs) != Outcome::kOpened) return Opened(docs);
  const auto& pages = docs.front().pages;
  std::size_t lines = 0;
  for (const std::size_t k : {std::size_t{0}, pages.size() - 1}) {
    const viewquor::Page page = FormPage(pages, k);
    for (const viewquor::PageLine& line : page.lines) lines += line.bytes.size();
  }
  benchmark::DoNotOptimize(lines);
  return lines > 0 ? Outcome::kOpened : Outcome::kNotOpened;
}

// The same, and every page's lines formed, as printing or writing a PDF or
// the text forms them (cut after kMostEveryPageMs).
Outcome FormEveryPage(const std::string& path, std::size_t& held) {
  const std::vector<viewquor::Document> docs = LoadInPrintViewer(path, held);
  if (Opened(docs) != Outcome::kOpened) return Opened(docs);
  std::size_t lines = 0, pages = 0, formed = 0;
  for (const viewquor::Document& doc : docs) pages += doc.pages.size();
  const double t0 = ThreadCpuMs();
  double ms = 0;
  gFormed = gLargestPage = gCounted = 0;
  for (const viewquor::Document& doc : docs) {
    gCounted += CountedOf(doc);
    for (std::size_t k = 0; k < doc.pages.size() && ms < kMostEveryPageMs; ++k, ++formed) {
      const viewquor::Page page = FormPage(doc.pages, k);
      std::size_t bytes = 0;
      for (const viewquor::PageLine& line : page.lines) bytes += line.bytes.size();
      lines += bytes;
      const double counted = double(bytes) + kLineCount * double(page.lines.size());
      gFormed += counted;
      gLargestPage = std::max(gLargestPage, counted);
      if (k % 64 == 0) ms = ThreadCpuMs() - t0;
    }
  }
  ms = ThreadCpuMs() - t0;
  gEveryPageS = ms / 1e3 * double(pages) / double(std::max<std::size_t>(formed, 1));
  gEveryPage = true;
  benchmark::DoNotOptimize(lines);
  return lines > 0 ? Outcome::kOpened : Outcome::kNotOpened;
}

Outcome OpenInPlotter(const std::string& path, std::size_t& held) {
  const std::size_t before = gHeld.load();
  drevik::PlotPage page;
  std::string error;
  const bool read = drevik::LoadPlotFile(path, page, &error);
  held = gHeld.load() - before;
  return read && !page.items.empty() ? Outcome::kOpened : Outcome::kNotOpened;
}

Outcome ReadWhole(const std::string& path, std::size_t& held) {
  const std::size_t before = gHeld.load();
  std::string bytes;
  const bool read = platform::ReadWholeFile(path, bytes, platform::kAnySize);
  held = gHeld.load() - before;
  return read ? Outcome::kOpened : Outcome::kNotOpened;
}

// What the print viewer opens for a data file: the file and the templates
// of its folder that it names, each once.
double OpenedBytes(const std::string& path) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes, platform::kAnySize)) return 0;
  const fs::path folder = fs::path(path).parent_path();
  std::map<std::string, std::uintmax_t> templates;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path() != fs::path(path))
      templates.emplace(viewquor::MatchName(entry.path().filename().string()), entry.file_size());
  std::map<std::string, std::uintmax_t> named;
  viewquor::CommandReader commands(bytes, std::string());
  for (viewquor::Command c; commands.Next(c);)
    if (c.kind != viewquor::CommandKind::kField && c.kind != viewquor::CommandKind::kKeep && !c.name.empty())
      if (auto it = templates.find(viewquor::MatchName(c.name)); it != templates.end()) named.insert(*it);
  double opened = double(bytes.size());
  for (const auto& [name, size] : named) opened += double(size);
  return opened;
}

// mayRefuse: a crafted case, which the viewer may refuse.
void OpenFile(benchmark::State& state, const std::function<std::string()>& file, const Open& open, bool mayRefuse,
              bool printData) {
  static std::map<const void*, std::string> made;  // each file written once
  std::string& path = made[&file];
  if (path.empty()) path = file();
  const double bytes = path.empty() ? 0 : double(fs::file_size(path));
  if (bytes == 0) {
    state.SkipWithError("no file written");
    return;
  }
  std::size_t peak = 0, held = 0;
  double ms = 0;
  gWarningLines = 0;
  gEveryPage = false;
  Outcome outcome = Outcome::kOpened;
  for (auto _ : state) {
    const std::size_t start = gHeld.load();
    gPeak.store(start);
    const double t0 = ThreadCpuMs();
    try {
      outcome = open(path, held);
    } catch (const std::bad_alloc&) {
      state.SkipWithError("out of memory");
      break;
    }
    if (outcome == Outcome::kNotOpened || (outcome == Outcome::kRefused && !mayRefuse)) {
      state.SkipWithError("not opened");
      break;
    }
    const double t = ThreadCpuMs() - t0;
    state.SetIterationTime(t / 1e3);
    ms += t;
    peak = std::max(peak, gPeak.load() - start);
  }
  state.counters["MB"] = bytes / 1e6;
  if (printData) {
    static std::map<std::string, double> opened;  // each file's measured once
    if (!opened.contains(path)) opened[path] = OpenedBytes(path);
    state.counters["opened_MB"] = opened[path] / 1e6;
  }
  state.counters["ms_per_MB"] = ms / double(std::max<benchmark::IterationCount>(state.iterations(), 1)) / (bytes / 1e6);
  state.counters["peak_B_per_B"] = double(peak) / bytes;
  state.counters["held_B_per_B"] = double(held) / bytes;
  state.counters["peak_MB"] = double(peak) / 1e6;
  if (gWarningLines > 0) state.counters["warning_lines"] = double(gWarningLines);
  if (mayRefuse) state.counters["refused"] = outcome == Outcome::kRefused ? 1 : 0;
  if (gEveryPage) {
    state.counters["every_page_s"] = gEveryPageS;
    state.counters["formed_MB"] = gFormed / 1e6;
    state.counters["largest_page_MB"] = gLargestPage / 1e6;
    if (gCounted > 0) state.counters["counted_MB"] = gCounted / 1e6;
  }
}

struct Case {
  const char* name;
  std::function<std::string()> file;
  Open open;
  bool crafted = false;
};

const std::vector<Case>& Cases() {
  static const std::function<std::string()> tall = [] { return TallTemplate(false); };
  static const std::function<std::string()> tallFields = [] { return TallTemplate(true); };
  static const std::function<std::string()> wide1 = [] { return WideLine(std::size_t{1} << 20); };
  static const std::function<std::string()> wide4 = [] { return WideLine((std::size_t{4} << 20) - 64); };
  static const std::vector<Case> cases = {
      {"PrintViewer/GridPointList64200/w5", [] { return GridPointList(5); }, OpenInPrintViewer},
      {"PrintViewer/GridPointList64200/w100", [] { return GridPointList(100); }, OpenInPrintViewer},
      {"PrintViewer/MeshInnerHaulList/w5", [] { return MeshInnerHaulList(5); }, OpenInPrintViewer},
      {"PrintViewer/MeshInnerHaulList/w100", [] { return MeshInnerHaulList(100); }, OpenInPrintViewer},
      {"PrintViewer/GridPointList64200/w5/everyPage", [] { return GridPointList(5); }, FormEveryPage},
      {"PrintViewer/GridPointList64200/w100/everyPage", [] { return GridPointList(100); }, FormEveryPage},
      {"PrintViewer/MeshInnerHaulList/w5/everyPage", [] { return MeshInnerHaulList(5); }, FormEveryPage},
      {"PrintViewer/MeshInnerHaulList/w100/everyPage", [] { return MeshInnerHaulList(100); }, FormEveryPage},
      {"PrintViewer/BlankLines16MiB", BlankLines, OpenInPrintViewer},
      {"PrintViewer/MissingTemplates50000In2000Files", MissingTemplates, OpenInPrintViewer, true},
      {"PrintViewer/TallTemplate10000x10000", tall, ShowInPrintViewer, true},
      {"PrintViewer/TallTemplate10000x10000/everyPage", tall, FormEveryPage, true},
      {"PrintViewer/TallTemplateWithFields10000x10000/everyPage", tallFields, FormEveryPage, true},
      {"PrintViewer/BodyPlacements512MiB", BodyPlacements, OpenInPrintViewer, true},
      {"PrintViewer/WideLine1MiBx2000/open", wide1, OpenInPrintViewer, true},
      {"PrintViewer/WideLine1MiBx2000/show", wide1, ShowInPrintViewer, true},
      {"PrintViewer/WideLine1MiBx2000/everyPage", wide1, FormEveryPage, true},
      {"PrintViewer/WideLine4MiBx2000/show", wide4, ShowInPrintViewer, true},
      {"PrintViewer/FieldDenseLine4MiBx320/everyPage", FieldDenseLine, FormEveryPage, true},
      {"PrintViewer/TallHeaderAndFooter3720000/open", TallHeaderAndFooter, OpenInPrintViewer, true},
      {"PrintViewer/TallHeaderAndFooter3720000/show", TallHeaderAndFooter, ShowInPrintViewer, true},
      {"PrintViewer/TallHeaderAndFooter3720000/everyPage", TallHeaderAndFooter, FormEveryPage, true},
      {"PrintViewer/DistinctMissingNames256MiB", DistinctMissingNames, OpenInPrintViewer, true},
      {"PrintViewer/TableRows120MiB/show", TableRows, ShowInPrintViewer, true},
      {"Plotter/VolumeCalcDrawing", VolumeCalcDrawing, OpenInPlotter},
      {"Plotter/ShortestRecords256MiB", ShortestRecords, OpenInPlotter},
  };
  return cases;
}

const bool kRegistered = [] {
  for (const Case& c : Cases()) {
    const bool printData = std::string_view(c.name).starts_with("PrintViewer/");
    benchmark::RegisterBenchmark(
        c.name, [&c, printData](benchmark::State& s) { OpenFile(s, c.file, c.open, c.crafted, printData); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(c.name) + "/read").c_str(),
                                 [&c](benchmark::State& s) { OpenFile(s, c.file, ReadWhole, false, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
