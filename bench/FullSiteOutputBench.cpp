// Every report (print data) and drawing (plot files) the menus write for a
// full site: the 253 x 253 grid of the volume benchmarks (64,009 points),
// its meshes, 10 x 10-mesh blocks, the mesh- and block-internal hauls and the
// automatic haul between blocks, one drawing frame covering the site, every
// column and item ticked. Each output is written into files in the
// temporary folder as its 印刷 or 作図 writes them (templates, data or plot
// files; no viewer started), and each is followed by its yardstick: copying
// as many bytes in memory as that output's files hold. A second yardstick,
// <name>/files, writes the same files with the same bytes, already formed in
// memory, the way every output writes a file (a temporary file renamed over
// the target): the least any output of those files costs, which for an
// output of a few small files is mostly creating and renaming them. The mesh-volume list,
// the mesh-internal haul list and the mesh-volume and cut-height drawings
// have benchmarks of their own as well. With KELVARO_BENCH_KEEP set to a
// folder, each output's files are also kept there.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/GridSite.h"
#include "brasko/app/TerrainAnalysisDrawing.h"
#include "brasko/calc/AutoHaul.h"
#include "brasko/calc/BlockVolume.h"
#include "brasko/calc/InnerHaul.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/Project.h"
#include "brasko/model/VolumeBasis.h"
#include "brasko/output/BlockInnerHaulList.h"
#include "brasko/output/BlockVolumeList.h"
#include "brasko/output/CentreDrawing.h"
#include "brasko/output/ContourPlot.h"
#include "brasko/output/ConvertedVolumeSheet.h"
#include "brasko/output/CutHeightDrawing.h"
#include "brasko/output/DrawingRun.h"
#include "brasko/output/FrameSheet.h"
#include "brasko/output/GridPointDrawing.h"
#include "brasko/output/GridPointList.h"
#include "brasko/output/InnerHaulDrawing.h"
#include "brasko/output/InterBlockHaulDrawing.h"
#include "brasko/output/InterBlockHaulList.h"
#include "brasko/output/InterBlockHaulTable.h"
#include "brasko/output/MeshInnerHaulList.h"
#include "brasko/output/MeshVolumeList.h"
#include "brasko/output/ReportRun.h"
#include "brasko/output/VolumeDrawing.h"
#include "common/AtomicFile.h"
#include "common/PlotRun.h"
#include "common/PlotWriter.h"
#include "common/PrintFormat.h"

#include "CopyYardstick.h"
#include "TempFiles.h"

using namespace brasko;
namespace fs = std::filesystem;

namespace {

// Builds the one site that every output reads. Volumes and hauls are computed first (meshes, then
// mesh haul, blocks, block haul, then the automatic haul), and only then are the frame and classes
// added. The first two contour settings get the same values.
std::unique_ptr<Project> MakeSite() {
  auto p = bench_site::MakeGridSite();
  bench_site::AddBlockedSection(*p);
  CalcMeshVolumes(*p);
  CalcMeshInnerHaul(*p);
  CalcBlockVolumes(*p);
  CalcBlockInnerHaul(*p);
  CalcAutoHaul(*p, 0);
  bench_site::AddFrameAndClasses(*p);
  p->ContourSettings[0] = ContourSettings{2.5, 0.5, 2.5, 0, 0};
  p->ContourSettings[1] = ContourSettings{2.5, 0.5, 2.5, 0, 0};
  return p;
}

// This is a function-local static, so the site is built on the first call and shared by every
// benchmark until the program exits. WriteOutput calls it before its timed loop, so building the
// site is never timed.
Project& Site() {
  static std::unique_ptr<Project> p = MakeSite();
  return *p;
}

// One temporary folder serves every output and both yardsticks. Each benchmark therefore clears it
// before it starts and after each run, so no output counts another output's files.
fs::path Folder() {
  static const TempFolder folder("_full_site_output");
  return folder.path();
}

// Adds up the sizes of the regular files directly inside `folder`. directory_iterator does not
// recurse, so files inside subfolders are not counted.
std::size_t FolderBytes(const fs::path& folder) {
  std::size_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

// Removes every entry in the folder, subfolders included, but keeps the folder itself.
void ClearFolder(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

// ---- Reports ---------------------------------------------------------------

template <class Write>
void PrintRun(const fs::path& folder, const Write& write) {
  // Each call starts a fresh run with a default PrintTime and the label "bench", and a new data
  // file. `write` fills both, as the output's 印刷 would.
  PrintRunFiles files(folder);
  files.BeginRun(kelvaro::PrintTime{}, "bench");
  kelvaro::PrintDataFile data;
  write(files, data);
}

// Turns on every item column, the area and the XYZ centroid. Only the haul stage and the volume
// basis vary from caller to caller.
VolumeListOptions EveryVolumeColumn(int32_t stage, int32_t basis) {
  VolumeListOptions o;
  o.itemOn.fill(true);
  o.areaOn = true;
  o.centroidPrint = kCentroidXYZ;
  o.haulStage = stage;
  o.volumeBasis = basis;
  return o;
}

// The haul-list counterpart: every item column, XYZ centroids, a distance average per item and
// classes by distance, on the caller's volume basis.
HaulListOptions EveryHaulColumn(int32_t basis) {
  HaulListOptions o;
  o.itemOn.fill(true);
  o.volumeBasis = basis;
  o.centroidPrint = kCentroidXYZ;
  o.averageDistanceMode = kAveragePerItem;
  o.classMode = kClassDistance;
  return o;
}

void GridPointList(const fs::path& folder) {
  PrintRun(folder, [](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    KhPrintOptions o;
    o.itemOn.fill(true);
    WriteKhPrint(Site(), o, 5, files, data);
  });
}

void MeshVolumeList(const fs::path& folder) {
  PrintRun(folder, [](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    const MvPrintOptions o = EveryVolumeColumn(kAfterInnerHaul, kInTransitBasis);
    WriteMvPrint(Site(), o, 5, files, data);
  });
}

void MeshInnerHaulList(const fs::path& folder) {
  PrintRun(folder, [](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    const MtPrintOptions o = EveryHaulColumn(kInTransitBasis);
    WriteMtPrint(Site(), o, 5, files, data);
  });
}

void BlockVolumeList(const fs::path& folder) {
  PrintRun(folder, [](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    BvPrintOptions o;
    // This assigns only the VolumeListOptions base part of `o`. Fields that only BvPrintOptions
    // has keep their defaults until set below.
    static_cast<VolumeListOptions&>(o) = EveryVolumeColumn(kAfterInnerHaul, kInTransitBasis);
    o.rangeOn = true;
    WriteBvPrint(Site(), o, 5, files, data);
  });
}

void BlockInnerHaulList(const fs::path& folder) {
  PrintRun(folder, [](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    BtPrintOptions o;
    static_cast<HaulListOptions&>(o) = EveryHaulColumn(kInTransitBasis);
    o.rangeOn = true;
    WriteBtPrint(Site(), o, 5, files, data);
  });
}

void InterBlockHaulList(const fs::path& folder) {
  PrintRun(folder, [](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    AtPrintOptions o;
    static_cast<HaulListOptions&>(o) = EveryHaulColumn(kConvertedBasis);
    o.remarksOn = true;
    WriteAtPrint(Site(), o, 5, 10, files, data);
  });
}

void ConvertedVolumeSheetReport(const fs::path& folder) {
  PrintRun(folder, [](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
    VtblPrintOptions o;
    o.itemOn.fill(true);
    o.classMode = kClassDistance;
    WriteVtblPrint(Site(), o, 5, files, data);
  });
}

// ---- Drawings --------------------------------------------------------------

// Every slot of a layout ticked, in a column.
void TickSlots(LayoutModel& m, int slots) {
  // Slot i is placed at x 50, y 5·i (for example, slot 3 at 50, 15). Callers pass the same count
  // they gave Reset, so every slot the layout holds is ticked.
  for (int i = 0; i < slots; ++i) {
    m.slotTable[static_cast<std::size_t>(i)].on = 1;
    m.slotTable[static_cast<std::size_t>(i)].x = 50;
    m.slotTable[static_cast<std::size_t>(i)].y = 5 * i;
  }
}

// A new run of plot files and a new writer are made for each call, so no state carries over from
// one timed run to the next.
void RunPlan(const fs::path& folder, const DrawingRunPlan& runPlan) {
  kelvaro::PlotRunFiles files(folder);
  files.BeginRun();
  kelvaro::PlotWriter plot;
  WriteDrawingFiles(Site(), files, plot, runPlan);
}

void GridPointDrawing(const fs::path& folder) {
  LayoutModel m;
  m.Reset(16, 10, 8);
  SetGridPointSlotTexts(Site(), m);
  TickSlots(m, 16);
  RunPlan(folder, GridPointRunPlan(Site(), m, {1, 0, 0}));
}

void VolumeCalcDrawing(const fs::path& folder) {
  LayoutModel m;
  m.Reset(17, 10, 8);
  SetVolumeCalcSlotTexts(Site(), m);
  TickSlots(m, 17);
  RunPlan(folder, VolumeCalcRunPlan(Site(), m, {1, 0, 0}));
}

void CutHeightDrawing(const fs::path& folder) {
  LayoutModel m;
  m.Reset(0, 10, 8);
  RunPlan(folder, CutHeightRunPlan(Site(), m, true, {1, 0, 0}));
}

void MeshVolumeDrawing(const fs::path& folder) {
  LayoutModel m;
  m.Reset(20, 10, 8);
  SetMeshVolumeSlotTexts(Site(), m);
  TickSlots(m, 20);
  VolumeDrawChoice c;
  c.stage = kAfterInnerHaul;
  c.basis = kInTransitBasis;
  c.meshLines = 1;
  RunPlan(folder, MeshVolumeRunPlan(Site(), m, c));
}

void BlockVolumeDrawing(const fs::path& folder) {
  LayoutModel m;
  m.Reset(20, 10, 8);
  SetBlockVolumeSlotTexts(Site(), m);
  TickSlots(m, 20);
  VolumeDrawChoice c;
  c.stage = kAfterInnerHaul;
  c.basis = kInTransitBasis;
  c.blockLines = 1;
  c.sectionBoundaries = true;
  RunPlan(folder, BlockVolumeRunPlan(Site(), m, c));
}

void MeshInnerHaulDrawing(const fs::path& folder) {
  LayoutModel m;
  m.Reset(4, 10, 8);
  TickSlots(m, 4);
  MeshHaulDrawChoice c;
  c.meshLines = 1;
  RunPlan(folder, MeshInnerHaulRunPlan(Site(), m, c));
}

void BlockInnerHaulDrawing(const fs::path& folder) {
  LayoutModel m;
  m.Reset(4, 10, 8);
  TickSlots(m, 4);
  MeshHaulDrawChoice c;
  c.blockLines = 1;
  RunPlan(folder, BlockInnerHaulRunPlan(Site(), m, c));
}

// Same pattern as the other drawings: eight slots ticked, with block lines drawn.
void InterBlockHaulDrawing(const fs::path& folder) {
  LayoutModel m;
  m.Reset(8, 10, 8);
  TickSlots(m, 8);
  InterBlockDrawChoice c;
  c.blockLines = 1;
  RunPlan(folder, InterBlockHaulRunPlan(Site(), m, c));
}

// The haul table has no layout. Every item is on, with 40 rows and at most 4 columns, written
// straight through WriteHaulTableFiles.
void InterBlockHaulTableDrawing(const fs::path& folder) {
  kelvaro::PlotRunFiles files(folder);
  files.BeginRun();
  kelvaro::PlotWriter plot;
  HaulTableOptions o;
  for (int32_t& item : o.items) item = 1;
  o.rows = 40;
  o.maxColumns = 4;
  WriteHaulTableFiles(Site(), files, plot, o);
}

void BlockCentreDrawing(const fs::path& folder) {
  LayoutModel m;
  m.Reset(3, 10, 8);
  SetBlockCentreSlotTexts(Site(), m);
  TickSlots(m, 3);
  CentreDrawChoice c;
  c.blockLines = 1;
  RunPlan(folder, BlockCentreRunPlan(Site(), m, c));
}

void MeshCentreDrawing(const fs::path& folder) {
  LayoutModel m;
  m.Reset(3, 10, 8);
  SetMeshCentreSlotTexts(Site(), m);
  TickSlots(m, 3);
  CentreDrawChoice c;
  c.meshLines = 1;
  RunPlan(folder, MeshCentreRunPlan(Site(), m, c));
}

// One frame's sheet with its base and what `layers` adds, as the contour and
// terrain-analysis runs write it.
template <class Layers>
void FrameSheet(const fs::path& folder, int gridLines, int meshLines, const Layers& layers) {
  // Builds a single sheet by hand rather than through a run plan.
  kelvaro::PlotRunFiles files(folder);
  files.BeginRun();
  kelvaro::PlotWriter plot;
  // If the sheet cannot be opened, nothing is written. WriteOutput then sees zero bytes and marks
  // the benchmark "nothing written".
  if (files.Open(plot, 0, "bench") != 0) return;
  PlotFrameGeometry g;
  PlotFrameSheet(plot, Site(), 0, gridLines, meshLines, 0, -1, g, layers);
  // This record ends the sheet after the base and the layers are plotted.
  kelvaro::PlotPL(plot, 0, 0, 999);
}

void ContourDrawing(const fs::path& folder) {
  FrameSheet(folder, 1, 0, [](kelvaro::PlotWriter& plot, const PlotFrameGeometry& g) { PlotContours(plot, Site(), g, 1); });
}

void CutFillMapDrawing(const fs::path& folder) {
  FrameSheet(folder, 1, 0, [](kelvaro::PlotWriter& plot, const PlotFrameGeometry& g) { PlotCutFillMap(plot, Site(), g); });
}

void FlowArrowDrawing(const fs::path& folder) {
  // `in` is captured by reference below. That works because FrameSheet calls the lambda before
  // returning.
  TerrainRunInputs in;
  in.drawing[kFlowArrowMap] = true;
  in.arrowLength = 0.5;
  in.textSize = 2.5;
  FrameSheet(folder, 0, 1, [&](kelvaro::PlotWriter& plot, const PlotFrameGeometry& g) {
    PlotTerrainUnits(plot, Site(), g, kFlowArrowMap, in);
  });
}

// ---- Registration ----------------------------------------------------------

struct Output {
  // The name becomes the benchmark's name and the key into BytesOf and FilesOf.
  const char* name;
  void (*write)(const fs::path& folder);
};

// Each entry is registered three times: the output itself, then /copy and /files. The two
// yardsticks read what the output's own run left in BytesOf and FilesOf, so they depend on running
// after it.
const Output kOutputs[] = {
    {"GridPointList", GridPointList},
    {"MeshVolumeList", MeshVolumeList},
    {"MeshInnerHaulList", MeshInnerHaulList},
    {"BlockVolumeList", BlockVolumeList},
    {"BlockInnerHaulList", BlockInnerHaulList},
    {"InterBlockHaulList", InterBlockHaulList},
    {"ConvertedVolumeSheet", ConvertedVolumeSheetReport},
    {"GridPointDrawing", GridPointDrawing},
    {"VolumeCalcDrawing", VolumeCalcDrawing},
    {"CutHeightDrawing", CutHeightDrawing},
    {"MeshVolumeDrawing", MeshVolumeDrawing},
    {"BlockVolumeDrawing", BlockVolumeDrawing},
    {"MeshInnerHaulDrawing", MeshInnerHaulDrawing},
    {"BlockInnerHaulDrawing", BlockInnerHaulDrawing},
    {"InterBlockHaulDrawing", InterBlockHaulDrawing},
    {"InterBlockHaulTable", InterBlockHaulTableDrawing},
    {"BlockCentreDrawing", BlockCentreDrawing},
    {"MeshCentreDrawing", MeshCentreDrawing},
    {"ContourDrawing", ContourDrawing},
    {"CutFillMap", CutFillMapDrawing},
    {"FlowArrowDrawing", FlowArrowDrawing},
};

// operator[] on a name whose output has not run yet inserts and returns 0.
std::map<std::string, std::size_t>& BytesOf() {
  static std::map<std::string, std::size_t> bytes;
  return bytes;
}

// Each output's files, name and bytes, as its last run wrote them.
using FileImages = std::vector<std::pair<std::string, std::string>>;
// An empty image list means that output has not written any files yet.
std::map<std::string, FileImages>& FilesOf() {
  static std::map<std::string, FileImages> files;
  return files;
}

// Reads each regular file whole, in binary. Only the file name is kept, so WriteOutputFiles can
// recreate it in any folder.
FileImages ReadFiles(const fs::path& folder) {
  FileImages files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(entry.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  return files;
}

void WriteOutput(benchmark::State& state, const Output& output) {
  // Builds the shared site here, outside the timed loop.
  Site();
  const fs::path folder = Folder();
  ClearFolder(folder);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Only the output's own writing is timed. Measuring, capturing and clearing happen while
    // timing is paused.
    output.write(folder);
    state.PauseTiming();
    // `bytes` holds the size of the last run's files, which becomes the MB counter and the size
    // /copy copies.
    bytes = FolderBytes(folder);
    // The images are captured from the first run that wrote something. An empty capture is retried
    // on the next iteration.
    if (FilesOf()[output.name].empty()) FilesOf()[output.name] = ReadFiles(folder);
    // The folder is cleared so the next run writes into an empty folder, as a first run does.
    ClearFolder(folder);
    state.ResumeTiming();
  }
  // KELVARO_BENCH_KEEP=<folder>: the files are kept in <folder>/<name>, to
  // compare the bytes two builds write.
  if (const char* keep = std::getenv("KELVARO_BENCH_KEEP")) {
    // The kept copy comes from one extra, untimed run, written straight into <keep>/<name> after
    // that folder is emptied.
    const fs::path kept = fs::path(keep) / output.name;
    fs::create_directories(kept);
    ClearFolder(kept);
    output.write(kept);
  }
  BytesOf()[output.name] = bytes;
  state.counters["MB"] = double(bytes) / 1e6;
  // An output that writes no bytes is reported as an error rather than a suspiciously fast time.
  if (bytes == 0) state.SkipWithError("nothing written");
}

void CopyOutputBytes(benchmark::State& state, const Output& output) {
  // Copies as many bytes as the output's last run wrote. If the output has not run, this is 0
  // bytes.
  CopyBytesYardstick(state, BytesOf()[output.name]);
}

void WriteOutputFiles(benchmark::State& state, const Output& output) {
  const fs::path folder = Folder();
  ClearFolder(folder);
  const FileImages& files = FilesOf()[output.name];
  for (auto _ : state) {
    // Each captured file is written again with WriteFileAtomically: the same bytes, but none of
    // the formatting work. A failed write marks the benchmark as errored.
    for (const auto& [name, bytes] : files)
      if (!kelvaro::WriteFileAtomically((folder / name).string(), bytes)) state.SkipWithError("write failed");
    state.PauseTiming();
    // Clearing the folder is untimed, so each run creates its files afresh rather than replacing
    // existing ones.
    ClearFolder(folder);
    state.ResumeTiming();
  }
  state.counters["files"] = double(files.size());
  // If no images were captured, there is nothing to time, so the benchmark is marked as an error.
  if (files.empty()) state.SkipWithError("nothing written");
}

// This runs during static initialization, so every output's three benchmarks exist before the
// benchmark library starts. They are named <name>, <name>/copy and <name>/files, in kOutputs
// order.
const bool kRegistered = [] {
  for (const Output& output : kOutputs) {
    benchmark::RegisterBenchmark(output.name, WriteOutput, output)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(output.name) + "/copy").c_str(), CopyOutputBytes, output)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(output.name) + "/files").c_str(), WriteOutputFiles, output)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
