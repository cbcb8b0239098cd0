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
// template placed 10,000 times (opened, its first and last pages formed);
// the mesh list's 2-line body row placed without fields up to 512 MiB; and
// a plot file of the shortest records up to 256 MiB. The "everyPage" cases
// also form the lines of every page, as writing a PDF does. Each case prints
//   MB            the file's size,
//   ms_per_MB     the thread's CPU time per MB of the file,
//   peak_B_per_B  the most memory allocated at once while the file is opened,
//                 per byte of the file (every operator new counted),
//   held_B_per_B  what the opened file holds once it is open, per byte,
//   peak_MB       that peak in MB,
//   warning_lines the lines of warnings written for the file (if any),
// and is followed by its yardstick, <case>/read: reading the same file into
// memory whole (platform::ReadWholeFile), with the same counters.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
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

fs::path Folder() {
  static const TempFolder folder("_viewer_open");
  return folder.path();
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
// shows them.
std::string TallTemplate() {
  const fs::path folder = Folder() / "tall";
  fs::create_directories(folder);
  {
    std::ofstream t(folder / "tall.pfm", std::ios::binary);
    t << "tall\r\n10000\r\n";
    for (int k = 0; k < 10000; ++k) t << platform::Format("|line %05d|\r\n", k);
  }
  const std::string path = (folder / "pdata000.pdt").string();
  std::ofstream out(path, std::ios::binary);
  out << "t\r\nd\r\n";
  for (int k = 0; k < 10000; ++k) out << "$0  tall.pfm\r\n";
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

// Opens the file at `path` and keeps what it opened until `held` is
// measured; false when it could not be opened.
using Open = std::function<bool(const std::string& path, std::size_t& held)>;

// The lines the print viewer wrote on stderr for the file opened last.
std::size_t gWarningLines = 0;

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

bool OpenInPrintViewer(const std::string& path, std::size_t& held) {
  const std::vector<viewquor::Document> docs = LoadInPrintViewer(path, held);
  return !docs.empty() && !docs.front().pages.empty();
}

// The same, and the first and last pages drawn as the window shows them:
// their lines formed.
bool ShowInPrintViewer(const std::string& path, std::size_t& held) {
  const std::vector<viewquor::Document> docs = LoadInPrintViewer(path, held);
  if (docs.empty() || docs.front().pages.empty()) return false;
  const auto& pages = docs.front().pages;
  std::size_t lines = 0;
  for (const std::size_t k : {std::size_t{0}, pages.size() - 1}) {
    const viewquor::Page page = pages.Form(k);
    for (const viewquor::PageLine& line : page.lines) lines += line.bytes.size();
  }
  benchmark::DoNotOptimize(lines);
  return lines > 0;
}

// The same, and every page's lines formed, as writing a PDF or printing
// forms them.
bool FormEveryPage(const std::string& path, std::size_t& held) {
  const std::vector<viewquor::Document> docs = LoadInPrintViewer(path, held);
  std::size_t lines = 0;
  for (const viewquor::Document& doc : docs)
    for (const viewquor::Page& page : doc.pages)
      for (const viewquor::PageLine& line : page.lines) lines += line.bytes.size();
  benchmark::DoNotOptimize(lines);
  return lines > 0;
}

bool OpenInPlotter(const std::string& path, std::size_t& held) {
  const std::size_t before = gHeld.load();
  drevik::PlotPage page;
  std::string error;
  const bool read = drevik::LoadPlotFile(path, page, &error);
  held = gHeld.load() - before;
  return read && !page.items.empty();
}

bool ReadWhole(const std::string& path, std::size_t& held) {
  const std::size_t before = gHeld.load();
  std::string bytes;
  const bool read = platform::ReadWholeFile(path, bytes, platform::kAnySize);
  held = gHeld.load() - before;
  return read;
}

void OpenFile(benchmark::State& state, const std::function<std::string()>& file, const Open& open) {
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
  for (auto _ : state) {
    const std::size_t start = gHeld.load();
    gPeak.store(start);
    const double t0 = ThreadCpuMs();
    if (!open(path, held)) state.SkipWithError("not opened");
    const double t = ThreadCpuMs() - t0;
    state.SetIterationTime(t / 1e3);
    ms += t;
    peak = std::max(peak, gPeak.load() - start);
  }
  state.counters["MB"] = bytes / 1e6;
  state.counters["ms_per_MB"] = ms / double(std::max<benchmark::IterationCount>(state.iterations(), 1)) / (bytes / 1e6);
  state.counters["peak_B_per_B"] = double(peak) / bytes;
  state.counters["held_B_per_B"] = double(held) / bytes;
  state.counters["peak_MB"] = double(peak) / 1e6;
  if (gWarningLines > 0) state.counters["warning_lines"] = double(gWarningLines);
}

struct Case {
  const char* name;
  std::function<std::string()> file;
  Open open;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"PrintViewer/GridPointList64200/w5", [] { return GridPointList(5); }, OpenInPrintViewer},
      {"PrintViewer/GridPointList64200/w100", [] { return GridPointList(100); }, OpenInPrintViewer},
      {"PrintViewer/MeshInnerHaulList/w5", [] { return MeshInnerHaulList(5); }, OpenInPrintViewer},
      {"PrintViewer/MeshInnerHaulList/w100", [] { return MeshInnerHaulList(100); }, OpenInPrintViewer},
      {"PrintViewer/GridPointList64200/w5/everyPage", [] { return GridPointList(5); }, FormEveryPage},
      {"PrintViewer/MeshInnerHaulList/w5/everyPage", [] { return MeshInnerHaulList(5); }, FormEveryPage},
      {"PrintViewer/MeshInnerHaulList/w100/everyPage", [] { return MeshInnerHaulList(100); }, FormEveryPage},
      {"PrintViewer/BlankLines16MiB", BlankLines, OpenInPrintViewer},
      {"PrintViewer/MissingTemplates50000In2000Files", MissingTemplates, OpenInPrintViewer},
      {"PrintViewer/TallTemplate10000x10000", TallTemplate, ShowInPrintViewer},
      {"PrintViewer/BodyPlacements512MiB", BodyPlacements, OpenInPrintViewer},
      {"Plotter/VolumeCalcDrawing", VolumeCalcDrawing, OpenInPlotter},
      {"Plotter/ShortestRecords256MiB", ShortestRecords, OpenInPlotter},
  };
  return cases;
}

const bool kRegistered = [] {
  for (const Case& c : Cases()) {
    benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& s) { OpenFile(s, c.file, c.open); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(c.name) + "/read").c_str(),
                                 [&c](benchmark::State& s) { OpenFile(s, c.file, ReadWhole); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
