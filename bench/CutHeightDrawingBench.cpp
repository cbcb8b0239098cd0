// The cut-height drawing of a 253 x 253 grid-point site (64,009 points)
// with every soil layer in use, in one frame covering it: all 16 sheets
// (the whole site and 15 layers), written to files in the temporary folder
// as a run writes them. Beside it the yardstick: copying as many bytes as
// the 16 files hold.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "brasko/model/Coordinates.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/output/CutHeightDrawing.h"
#include "common/PlotRun.h"
#include "common/PlotWriter.h"

#include "CopyYardstick.h"

using namespace brasko;

namespace {

constexpr int kSide = 253;

std::unique_ptr<Project> MakeSite() {
  auto p = std::make_unique<Project>();
  DefaultConditions(*p);
  p->Design.MeshWidthI = p->Design.MeshWidthJ = 10;
  p->Calc.VolumeFormula = 3;
  for (int k = 0; k <= 17; ++k) p->SoilLayers.ItemUsed[k] = 1;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      GridPointRecord g;
      g.I = i;
      g.J = j;
      g.Value[0] = 90 + (i * 7 + j * 3) % 20 * 0.5;  // plan
      g.Value[1] = 100 + (i * 3 + j * 5) % 17 * 0.25;  // ground
      for (int k = 2; k <= 11; ++k) g.Value[k] = g.Value[1] - 0.8 * (k - 1);
      g.Value[12] = 0.3;
      g.Value[13] = (i + j) % 4 * 0.1;
      g.Value[16] = 0.05;
      g.Value[17] = 0.02;
      PutGridPoint(*p, g);
    }
  SortGridIndex(*p);
  p->Drawing.PlotScale = 1000;
  p->Drawing.FrameMeshesI = p->Drawing.FrameMeshesJ = kSide;
  p->FrameCount = 1;
  p->FrameTable[0].FrameNumber = 1;
  GridToModel(p->Design, kSide / 2.0, kSide / 2.0, p->FrameTable[0].X, p->FrameTable[0].Y);
  return p;
}

Project& Site() {
  static std::unique_ptr<Project> p = MakeSite();
  return *p;
}

std::size_t drawingBytes = 0;

void BM_CutHeightDrawing(benchmark::State& state) {
  const Project& p = Site();
  LayoutModel m;
  m.Reset(0, 10, 8);
  const DrawingRunPlan runPlan = CutHeightRunPlan(p, m, true, {1, 0, 0});
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelvaro_khcb_bench";
  std::filesystem::create_directories(folder);
  std::size_t sheets = 0, bytes = 0;
  for (auto _ : state) {
    kelvaro::PlotRunFiles files(folder);
    files.BeginRun();
    kelvaro::PlotWriter plot;
    sheets = WriteDrawingFiles(p, files, plot, runPlan).size();
    state.PauseTiming();
    bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file()) bytes += entry.file_size();
    files.DeleteAll();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
  drawingBytes = bytes;
  state.counters["MB"] = double(bytes) / 1e6;
  state.counters["sheets"] = double(sheets);
  state.counters["points"] = double(kSide) * kSide;
}

// Copying as many bytes as the sheets hold.
void BM_CopyDrawingBytes(benchmark::State& state) {
  CopyBytesYardstick(state, drawingBytes ? drawingBytes : std::size_t(100) << 20);
}

}  // namespace

BENCHMARK(BM_CutHeightDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDrawingBytes)->Unit(benchmark::kMillisecond);
