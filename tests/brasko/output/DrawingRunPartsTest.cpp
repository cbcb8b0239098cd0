// Block drawings of a frame large enough to be formed in parts on the worker
// threads: every file the same, byte for byte, as formed on one thread, a
// layer's parts one after the other the same as the layer in one, and a
// failure inside any part refusing the run with the bytes and message of one
// thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Tables.h"
#include "brasko/output/CentreDrawing.h"
#include "brasko/output/DrawingRun.h"
#include "brasko/output/InnerHaulDrawing.h"
#include "brasko/output/InterBlockHaulDrawing.h"
#include "brasko/output/VolumeDrawing.h"
#include "platform/core/Workers.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"

namespace brasko {
namespace {

namespace fs = std::filesystem;

constexpr int kMeshes = 110;  // a frame of 110 x 110 meshes
constexpr int kPitch = 5;     // blocks of 5 x 5 meshes: 22 x 22 blocks

// Switches on the first n slots of the layout, each `rise` above the last
// when rise is not 0.
void SlotsOn(LayoutModel& m, int n, int rise = 0) {
  for (int i = 0; i < n; ++i) {
    m.slotTable[static_cast<std::size_t>(i)].on = 1;
    if (rise != 0) m.slotTable[static_cast<std::size_t>(i)].y = rise * i;
  }
}

struct LimitRestorer {
  int kept = platform::WorkerLimit().load();
  ~LimitRestorer() { platform::WorkerLimit().store(kept); }
};

// A site of kMeshes x kMeshes meshes in blocks, one frame over all of it,
// with a block-internal haul in every fourth block and an automatic haul
// from every seventh block to the one beside it.
std::unique_ptr<Project> BlockSite() {
  auto p = brasko_test::DrawingProject();
  for (int i = 1; i <= kMeshes + 1; ++i)
    for (int j = 1; j <= kMeshes + 1; ++j) {
      GridPointRecord g;
      g.I = i;
      g.J = j;
      PutGridPoint(*p, g);
    }
  p->Design.BlockPitchI = p->Design.BlockPitchJ = kPitch;
  p->Drawing.FrameMeshesI = p->Drawing.FrameMeshesJ = kMeshes;
  p->Drawing.GridSquareMode = 2;
  brasko_test::AddDrawingFrame(*p, 1 + kMeshes / 2.0, 1 + kMeshes / 2.0);
  const int side = kMeshes / kPitch;
  for (int bi = 0; bi < side; ++bi)
    for (int bj = 0; bj < side; ++bj) {
      BlockRecord b;
      b.BlockNumber = bi * side + bj + 1;
      b.Imin = 1 + bi * kPitch, b.Imax = b.Imin + kPitch - 1;
      b.Jmin = 1 + bj * kPitch, b.Jmax = b.Jmin + kPitch - 1;
      b.Section = 1;
      const double centreI = b.Imin + kPitch / 2.0, centreJ = b.Jmin + kPitch / 2.0;
      GridToModel(p->Design, centreI - 1, centreJ - 0.5, b.Xc, b.Yc);
      GridToModel(p->Design, centreI + 1, centreJ + 0.5, b.Xb, b.Yb);
      b.CutTotal = (b.BlockNumber % 3) * 125.5;
      b.FillTotal = (b.BlockNumber % 5) * 80.25;
      b.Area = 2500;
      for (int k = 0; k < kSoilItemSlots; ++k) b.Volume[k] = b.BlockNumber * 1.5 + k * 0.25;
      EXPECT_EQ(PutBlock(*p, -1, b), 0);
      const std::size_t slot = static_cast<std::size_t>(p->BlockCount - 1);
      p->BlockRemainingTable[slot] = b;
      p->BlockAfterHaulTable[slot] = b;
      if (b.BlockNumber % 4 == 0) {
        BlockInnerHaulRecord h;
        h.BlockNumber = b.BlockNumber;
        h.Imin = b.Imin, h.Imax = b.Imax, h.Jmin = b.Jmin, h.Jmax = b.Jmax;
        h.Section = 1;
        h.Xc = b.Xc, h.Yc = b.Yc, h.Xb = b.Xb, h.Yb = b.Yb;
        h.Volume = 10, h.Distance = 20;
        EXPECT_EQ(PutBlockInnerHaul(*p, -1, h), 0);
      }
      if (b.BlockNumber % 7 == 0 && bj + 1 < side) {
        AutoHaulRecord a;
        a.Section = 1;
        GridToModel(p->Design, centreI, centreJ, a.SourceX, a.SourceY);
        GridToModel(p->Design, centreI, centreJ + kPitch, a.SinkX, a.SinkY);
        a.Volume = 30;
        EXPECT_EQ(PutAutoHaul(*p, -1, a), 0);
      }
    }
  return p;
}

struct Drawing {
  const char* name;
  std::function<DrawingRunPlan(const Project&, LayoutModel&)> plan;
};

std::vector<Drawing> BlockDrawings() {
  return {
      {"block volume",
       [](const Project& p, LayoutModel& m) {
         m.Reset(21, 10, 8);
         SetBlockVolumeSlotTexts(p, m);
         SlotsOn(m, 21, 4);
         VolumeDrawChoice c;
         c.blockLines = 1;
         c.sectionBoundaries = true;
         return BlockVolumeRunPlan(p, m, c);
       }},
      {"block centre",
       [](const Project& p, LayoutModel& m) {
         m.Reset(3, 10, 8);
         SetBlockCentreSlotTexts(p, m);
         SlotsOn(m, 3);
         CentreDrawChoice c;
         c.blockLines = 1;
         return BlockCentreRunPlan(p, m, c);
       }},
      {"block inner haul",
       [](const Project& p, LayoutModel& m) {
         m.Reset(6, 10, 8);
         SlotsOn(m, 6);
         MeshHaulDrawChoice c;
         c.blockLines = 1;
         return BlockInnerHaulRunPlan(p, m, c);
       }},
      {"inter-block haul",
       [](const Project& p, LayoutModel& m) {
         m.Reset(kInterBlockSlots, 10, 0);
         SetInterBlockSlotTexts(m);
         SlotsOn(m, kInterBlockSlots);
         InterBlockDrawChoice c;
         c.blockLines = 1;
         return InterBlockHaulRunPlan(p, m, c);
       }},
  };
}

struct Written {
  bool failed = false;
  std::string error;
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
};

// The run written through WriteDrawingFiles with at most `limit` threads
// (0: one a core).
Written WriteRun(const Project& p, const DrawingRunPlan& plan, int limit) {
  platform::WorkerLimit().store(limit);
  brasko_test::TempFolder dir;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  files.BeginRun();
  kelvaro::PlotWriter plot;
  WriteDrawingFiles(p, files, plot, plan);
  Written w;
  w.failed = plot.Failed();
  w.error = plot.Error();
  std::vector<fs::path> paths;
  for (const auto& e : fs::directory_iterator(dir.path())) paths.push_back(e.path());
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths)
    w.files.emplace_back(path.filename().string(), brasko_test::ReadWholeFile(path.string()));
  return w;
}

// Part k of n of a layer, each into a writer of its own, one after the
// other, for several n: the bytes of the layer written whole (at least
// `leastBytes` of them).
void ExpectPartsMakeTheLayer(const Project& p, const DrawingRunPlan& plan, std::size_t leastBytes,
                             const std::string& what) {
  DrawingPass pass;
  std::string why;
  ASSERT_TRUE(FrameGeometry(p, 0, pass.geometry, why));
  pass.cells = FrameCellRange(pass.geometry);
  kelvaro::PlotWriter whole;
  whole.OpenInMemory();
  plan.layers(whole, pass);
  ASSERT_FALSE(whole.Failed()) << what;
  EXPECT_GT(whole.MemoryText().size(), leastBytes) << what;
  for (int n : {1, 2, 3, 7, plan.layerParts, 50}) {
    std::string joined;
    for (int k = 0; k < n; ++k) {
      kelvaro::PlotWriter part;
      part.OpenInMemory();
      plan.layerPart(part, pass, k, n);
      EXPECT_FALSE(part.Failed()) << what;
      joined += part.MemoryText();
    }
    EXPECT_TRUE(joined == whole.MemoryText()) << what << ", " << n << " parts";
  }
}

// The files of a run on the worker threads against those of one thread:
// the same outcome and message, the same files byte for byte; a refused
// run's file (the run then deletes it) holds what had reached the disk: the
// same bytes, cut wherever the writer last handed its buffer on.
void ExpectTheFilesOfOne(const Written& one, const Written& many, const std::string& what) {
  EXPECT_EQ(many.failed, one.failed) << what;
  EXPECT_EQ(many.error, one.error) << what;
  ASSERT_EQ(many.files.size(), one.files.size()) << what;
  for (std::size_t k = 0; k < one.files.size(); ++k) {
    EXPECT_EQ(many.files[k].first, one.files[k].first) << what;
    const std::string &a = one.files[k].second, &b = many.files[k].second;
    if (!one.failed) {
      EXPECT_TRUE(a == b) << what << ", " << one.files[k].first;
    } else {
      EXPECT_TRUE(a.compare(0, b.size(), b) == 0 || b.compare(0, a.size(), a) == 0) << what;
    }
  }
}

// The parts of each block layer make the whole layer; the last part alone
// ends it.
TEST(DrawingRunParts, LayerPartsMakeTheWholeLayer) {
  auto p = BlockSite();
  for (const Drawing& d : BlockDrawings()) {
    LayoutModel m;
    const DrawingRunPlan plan = d.plan(*p, m);
    ASSERT_TRUE(plan.layerPart) << d.name;
    EXPECT_GT(plan.layerParts, 1) << d.name;
    ExpectPartsMakeTheLayer(*p, plan, 20000u, d.name);
  }
}

// The files of a run formed on the worker threads are those of one thread,
// byte for byte; a haul that is not a number in the middle of its table (a
// part between others), or a block pitch below 1 (the first part), refuses
// the run with the message of one thread.
TEST(DrawingRunParts, ThreadsWriteTheFilesOfOne) {
  LimitRestorer restore;
  enum Fault { kNone, kNanBlock, kNoPitch };
  for (const Fault fault : {kNone, kNanBlock, kNoPitch}) {
    auto p = BlockSite();
    if (fault == kNanBlock) {
      const std::size_t middle = static_cast<std::size_t>(p->BlockCount / 2 + 3);
      for (TableArray<BlockRecord>* table : {&p->BlockGroundTable, &p->BlockRemainingTable, &p->BlockAfterHaulTable}) {
        (*table)[middle].Xc = std::nan("");
        (*table)[middle].Volume[3] = std::nan("");
      }
      p->BlockInnerHaulTable[static_cast<std::size_t>(p->BlockInnerHaulCount / 2)].Xb = std::nan("");
      p->AutoHaulTable[static_cast<std::size_t>(p->AutoHaulCount / 4)].SinkY = std::nan("");
    }
    if (fault == kNoPitch) p->Design.BlockPitchJ = 0;
    for (const Drawing& d : BlockDrawings()) {
      LayoutModel m;
      const DrawingRunPlan plan = d.plan(*p, m);
      const Written one = WriteRun(*p, plan, 1);
      const Written many = WriteRun(*p, plan, 0);
      const std::string what = std::string(d.name) + ", fault " + std::to_string(fault);
      ExpectTheFilesOfOne(one, many, what);
      if (fault == kNone) {
        EXPECT_FALSE(one.failed) << what;
        ASSERT_EQ(one.files.size(), 1u) << what;
        EXPECT_GT(one.files[0].second.size(), 100000u) << what;
      }
      // (The inter-block drawing draws block lines of no pitch as mesh lines.)
      if (fault == kNoPitch) EXPECT_EQ(one.failed, std::string(d.name) != "inter-block haul") << what;
      // (A block's values that are not numbers are written as such; its
      // centre outside the frame is not marked; an arrow to nowhere is
      // refused.)
      if (fault == kNanBlock)
        EXPECT_EQ(one.failed, std::string(d.name) == "block inner haul" || std::string(d.name) == "inter-block haul")
            << what;
    }
  }
}

// The mesh drawings give their layers in parts too (the meshes by rows;
// the internal haul's arrows after them): on a site of meshes with a haul
// in every third, each layer's parts joined equal the layer in one, and the
// run on the worker threads writes the files of one thread, also when an
// arrow in the middle of its table is not a number.
TEST(DrawingRunParts, MeshLayersInParts) {
  LimitRestorer restore;
  const Drawing drawings[] = {
      {"mesh internal haul",
       [](const Project& p, LayoutModel& m) {
         m.Reset(6, 10, 8);
         SetMeshHaulSlotTexts(p, m);
         SlotsOn(m, 6);
         MeshHaulDrawChoice c;
         c.meshLines = 1;
         return MeshInnerHaulRunPlan(p, m, c);
       }},
      {"mesh volume",
       [](const Project& p, LayoutModel& m) {
         m.Reset(21, 10, 8);
         SetMeshVolumeSlotTexts(p, m);
         SlotsOn(m, 21, 4);
         VolumeDrawChoice c;
         c.meshLines = 1;
         return MeshVolumeRunPlan(p, m, c);
       }},
      {"mesh centre",
       [](const Project& p, LayoutModel& m) {
         m.Reset(3, 10, 8);
         SetMeshCentreSlotTexts(p, m);
         SlotsOn(m, 3);
         CentreDrawChoice c;
         c.meshLines = 1;
         return MeshCentreRunPlan(p, m, c);
       }},
  };
  for (const bool fault : {false, true}) {
    auto p = BlockSite();
    for (int i = 1; i <= kMeshes; ++i)
      for (int j = 1; j <= kMeshes; ++j) {
        MeshRecord mesh;
        mesh.I = i, mesh.J = j, mesh.Section = 1, mesh.Area = 100;
        mesh.CutTotal = ((i * 7 + j) % 5) * 12.5;
        mesh.FillTotal = ((i + j * 3) % 4) * 7.25;
        for (int k = 0; k < kSoilItemSlots; ++k) mesh.Volume[k] = ((i + j + k) % 9) * 1.25;
        GridToModel(p->Design, i + 0.3, j + 0.4, mesh.Xc, mesh.Yc);
        GridToModel(p->Design, i + 0.7, j + 0.6, mesh.Xb, mesh.Yb);
        ASSERT_EQ(AppendMesh(*p, mesh), 1);
        const std::size_t slot = static_cast<std::size_t>(p->MeshIndex.Count - 1);
        p->MeshConvertedTable[slot] = p->MeshAfterHaulTable[slot] = mesh;
        if ((i + j) % 3 == 0) {
          MeshInnerHaulRecord h;
          h.I = i, h.J = j, h.Section = 1;
          h.Xc = mesh.Xc, h.Yc = mesh.Yc, h.Xb = mesh.Xb, h.Yb = mesh.Yb;
          h.Volume = 2.5 + (i % 7), h.Distance = 4;
          ASSERT_EQ(PutMeshInnerHaul(*p, -1, h), 0);
        }
      }
    SortMeshIndex(*p);
    if (fault) p->MeshInnerHaulTable[static_cast<std::size_t>(p->MeshInnerHaulCount / 2)].Xb = std::nan("");
    for (const Drawing& d : drawings) {
      const std::string what = std::string(d.name) + (fault ? ", fault" : "");
      LayoutModel m;
      const DrawingRunPlan plan = d.plan(*p, m);
      ASSERT_TRUE(plan.layerPart) << what;
      ASSERT_GT(plan.layerParts, 2) << what;
      if (!fault) ExpectPartsMakeTheLayer(*p, plan, 200000u, what);
      const Written one = WriteRun(*p, plan, 1);
      const Written many = WriteRun(*p, plan, 0);
      // (Only the internal haul drawing draws the arrow to nowhere.)
      EXPECT_EQ(one.failed, fault && std::string(d.name) == "mesh internal haul") << what;
      ExpectTheFilesOfOne(one, many, what);
    }
  }
}

}  // namespace
}  // namespace brasko
