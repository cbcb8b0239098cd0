// The mesh volume drawing of a 253 x 253 mesh site (64,009 meshes) in one
// frame covering it, all 20 items ticked: about 1.3 million text records in
// one plot file, written to a file in the temporary folder as a run writes
// it, with the volumes derived item by item (in transit after the haul).
// Beside it the yardstick: copying as many bytes as the file holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "brasko/model/Coordinates.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/VolumeBasis.h"
#include "brasko/output/VolumeDrawing.h"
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
  for (int k = 1; k <= 18; ++k) p->SoilLayers.ItemUsed[k] = 1;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      MeshRecord m;
      m.I = i;
      m.J = j;
      m.Area = 100;
      for (int k = 1; k <= 18; ++k) m.Volume[k] = (i * 7 + j * 3 + k) % 100 * 0.25;
      AppendMesh(*p, m);
      p->MeshAfterHaulTable[static_cast<std::size_t>(p->MeshCount - 1)] = m;
    }
  SortMeshIndex(*p);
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

std::size_t fileBytes = 0;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_MeshVolumeDrawing(benchmark::State& state) {
  const Project& p = Site();
  LayoutModel m;
  m.Reset(20, 10, 8);
  SetMeshVolumeSlotTexts(p, m);
  for (int i = 0; i < 20; ++i) {
    m.slotTable[static_cast<std::size_t>(i)].on = 1;
    m.slotTable[static_cast<std::size_t>(i)].x = 50;
    m.slotTable[static_cast<std::size_t>(i)].y = 5 * i;
  }
  VolumeDrawChoice c;
  c.stage = kAfterInnerHaul;
  c.basis = kInTransitBasis;
  c.meshLines = 1;
  const DrawingRunPlan runPlan = MeshVolumeRunPlan(p, m, c);
  std::size_t records = 0;
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "kelvaro_mvdraw_bench.PLT";
  for (auto _ : state) {
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpen(plot, path, "bench");
    DrawingPass pass;
    PlotFrameBase(plot, p, 0, 0, 1, 0, pass.geometry, -1);
    pass.cells = FrameCellRange(pass.geometry);
    runPlan.layers(plot, pass);
    kelvaro::PlotPL(plot, 0, 0, 999);
  }
  const std::string text = ReadAll(path);
  fileBytes = text.size();
  records = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  std::filesystem::remove(path);
  state.counters["records"] = double(records);
  state.counters["MB"] = double(fileBytes) / 1e6;
  state.SetItemsProcessed(int64_t(records) * int64_t(state.iterations()));
}

// Copying as many bytes as the file holds.
void BM_CopyFileBytes(benchmark::State& state) {
  CopyBytesYardstick(state, fileBytes ? fileBytes : std::size_t(50) << 20);
}

}  // namespace

BENCHMARK(BM_MeshVolumeDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFileBytes)->Unit(benchmark::kMillisecond);
