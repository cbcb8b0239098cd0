// Opening the largest reports and drawings of a full site in the two
// viewers: the print viewer reads and pages a print-data file (LoadDocuments),
// the plotter reads a plot file (LoadPlotFile). The files are written by the
// system's own writers: the grid-point list of 64,200 grid points with every
// column, and the mesh-internal haul list of the volume benchmarks' site
// (253 x 253 grid points, 63,504 meshes, every column), the largest report
// of a full site, each at the template's widths (5 glyphs) and at the widest
// the width box takes (100); the site's volume-calculation drawing (every
// item, one frame), the largest plot file; and 16 MiB of blank lines, which
// a viewer passes over. Each case prints
//   MB            the file's size,
//   ms_per_MB     the thread's CPU time per MB of the file,
//   peak_B_per_B  the most memory allocated at once while the file is opened,
//                 per byte of the file (every operator new counted),
//   held_B_per_B  what the opened file holds once it is open, per byte,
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
  return Report(glyphs == 5 ? "kh5" : "kh100", [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    KhPrintOptions o;
    o.itemOn.fill(true);
    WriteKhPrint(*site, o, glyphs, files, data);
  });
}

const Project& Haul() {
  static const std::unique_ptr<Project> site = HaulSite();
  return *site;
}

std::string MeshInnerHaulList(int glyphs) {
  return Report(glyphs == 5 ? "mt5" : "mt100", [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    MtPrintOptions o;
    o.itemOn.fill(true);
    o.volumeBasis = kInTransitBasis;
    o.centroidPrint = kCentroidXYZ;
    o.averageDistanceMode = kAveragePerItem;
    o.classMode = kClassDistance;
    WriteMtPrint(Haul(), o, glyphs, files, data);
  });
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

bool OpenInPrintViewer(const std::string& path, std::size_t& held) {
  const std::size_t before = gHeld.load();
  viewquor::DataFileList list{fs::path(path).parent_path().string(), {path}, {}};
  std::vector<std::string> warnings;
  const std::vector<viewquor::Document> docs = viewquor::LoadDocuments(list, warnings);
  held = gHeld.load() - before;
  return !docs.empty() && !docs.front().pages.empty();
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
      {"PrintViewer/BlankLines16MiB", BlankLines, OpenInPrintViewer},
      {"Plotter/VolumeCalcDrawing", VolumeCalcDrawing, OpenInPlotter},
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
