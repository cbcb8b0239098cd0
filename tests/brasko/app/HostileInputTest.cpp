// Damaged and hostile input for every reader of Brasko's files: the project
// file (full, conditions only, the template) and each CSV import. Each test
// starts from a file the project's own writer made, damages it many times
// over with a fixed seed and checks, for every damaged file:
// - the reader returns a result and neither crashes nor hangs;
// - when it refuses the file (or stores nothing), the loaded project is byte
//   for byte what it was;
// - when it reads the file, the project keeps its invariants (counts within
//   capacities, parallel arrays of one size, indexes that are permutations of
//   their tables in key order, slot numbers in range) and can be written and
//   read back unchanged.
// KELVARO_FUZZ_ITERATIONS raises the iteration counts for long runs under
// the sanitizers; KELVARO_FUZZ_SEED explores other inputs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/CsvTestSupport.h"
#include "support/FileTestSupport.h"
#include "support/RecordingWindow.h"
#include "brasko/io/ConditionCodec.h"
#include "brasko/app/CsvCommands.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/io/CsvLine.h"
#include "common/FileLocations.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/io/RecordCodec.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "brasko/model/ViewState.h"
#include "platform/core/Cp932.h"
#include "support/HostileInput.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using brasko_test::ReadWholeFile;
using brasko_test::RecordingWindow;
using brasko_test::TempFolder;
using brasko_test::WriteWholeFile;
using platform::MsgResult;

// ---- A project with something in every table ------------------------------------

// Conditions of the CSV tests, two registered sections, and every table,
// list and label table filled; every haul end names a block that exists.
std::unique_ptr<Project> HostileProject() {
  std::unique_ptr<Project> p = brasko_test::CsvProject();
  platform::CopyToField(p->Design.JobName, sizeof p->Design.JobName, platform::ToCp932("造成工事 第２工区"));
  p->SectionTable[0] = {1, 5.0, 5.0};
  p->SectionTable[1] = {2, 25.0, 15.0};
  p->SectionCount = 2;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 6; ++j) {
      GridPointRecord g;
      g.I = i;
      g.J = j;
      g.Value[0] = 12.0 + j;
      g.Value[1] = 20.0 + i * 0.5;
      g.Value[2] = 18.25;
      g.Value[12] = 0.3;
      g.Value[17] = 0.125;
      EXPECT_EQ(PutGridPoint(*p, g), 1);
    }
  EXPECT_EQ(DeleteGridPoint(*p, 6, 5), 1);
  for (int k = 0; k < 12; ++k) {
    MeshRecord m;
    m.I = k % 4;
    m.J = k / 4;
    m.Section = 1 + k % 2;
    m.Area = 100.0;
    m.Volume[1] = 10.0 * k;
    m.Volume[2] = 2.5;
    m.Volume[18] = 4.0 * (k % 3);
    m.CutTotal = m.Volume[15] = m.Volume[1] + m.Volume[2];
    m.FillTotal = m.Volume[19] = m.Volume[18];
    m.Xc = 10.0 * m.I + 5;
    m.Yc = 10.0 * m.J + 5;
    EXPECT_EQ(AppendMesh(*p, m), 1);
    p->MeshConvertedTable[std::size_t(k)] = m;
    p->MeshAfterHaulTable[std::size_t(k)] = m;
  }
  SortMeshIndex(*p);
  for (int k = 0; k < 4; ++k) {
    BlockRecord b;
    b.BlockNumber = k / 2 + 1;
    b.Section = 1 + k % 2;
    b.Imin = 2 * (k / 2);
    b.Imax = b.Imin + 1;
    b.Jmax = 2;
    b.Volume[1] = 50.0 + k;
    b.Volume[18] = 20.0 * k;
    b.CutTotal = b.Volume[15] = b.Volume[1];
    b.FillTotal = b.Volume[19] = b.Volume[18];
    EXPECT_EQ(PutBlock(*p, -1, b), 0);
    p->BlockConvertedTable[std::size_t(k)] = b;
    p->BlockAfterHaulTable[std::size_t(k)] = b;
    p->BlockRemainingTable[std::size_t(k)] = b;
  }
  MeshInnerHaulRecord mh;
  mh.I = 1;
  mh.Section = 1;
  mh.Volume = 3.5;
  EXPECT_EQ(PutMeshInnerHaul(*p, -1, mh), 0);
  BlockInnerHaulRecord bh;
  bh.BlockNumber = 2;
  bh.Section = 2;
  bh.Distance = 44.0;
  EXPECT_EQ(PutBlockInnerHaul(*p, -1, bh), 0);

  CarryBlockRecord cin;
  cin.Section = 1;
  cin.Volume = 500.0;
  cin.X = 100.0;
  cin.Y = 200.0;
  platform::CopyToField(cin.Name, sizeof cin.Name, platform::ToCp932("搬入土\"A\""));
  EXPECT_EQ(PutCarryInBlock(*p, -1, cin), 0);
  p->CarryInRemainingTable[0] = cin;
  cin.X = 150.0;
  cin.Volume = 250.0;
  EXPECT_EQ(PutCarryInBlock(*p, -1, cin), 1);
  p->CarryInRemainingTable[1] = p->CarryInTable[1];
  CarryBlockRecord cout;
  cout.Section = 2;
  cout.Volume = 50.0;
  cout.X = -40.0;
  cout.Y = 12.5;
  platform::CopyToField(cout.Name, sizeof cout.Name, platform::ToCp932("搬出, 残土"));
  EXPECT_EQ(PutCarryOutBlock(*p, -1, cout), 0);
  p->CarryOutRemainingTable[0] = p->CarryOutTable[0];
  AccumulationBlockRecord acc;
  acc.Section = 1;
  acc.ItemVolume[1] = 60.0;
  acc.ItemVolume[2] = 6.0;
  acc.InitialTotal = 66.0;
  acc.X = 70.0;
  acc.Y = 80.0;
  platform::CopyToField(acc.Name, sizeof acc.Name, platform::ToCp932("集積Ⅰ"));
  EXPECT_EQ(PutAccumulationBlock(*p, -1, acc), 0);
  p->AccumulationRemainingTable[0] = p->AccumulationTable[0];

  // Hauls between blocks, carry blocks and accumulation blocks.
  ManualHaulRecord man;
  man.SourceIndex = 0;
  man.SinkIndex = 3;
  man.Group = 1;
  man.DetourCount = 2;
  man.Detour[0] = 0;
  man.Detour[1] = 1;
  man.Volume = 10.0;
  EXPECT_EQ(PutManualHaul(*p, -1, man), 0);
  man.SourceKind = kCarryInNode;
  man.SourceIndex = 1;
  man.SinkKind = kAccumulationNode;
  man.SinkIndex = 0;
  man.DetourCount = 0;
  EXPECT_EQ(PutManualHaul(*p, -1, man), 1);
  AutoHaulRecord au;
  au.SourceKind = kBlockNode;
  au.SourceIndex = 2;
  au.SinkKind = kCarryOutNode;
  au.SinkIndex = 0;
  au.Volume = 7.0;
  EXPECT_EQ(PutAutoHaul(*p, -1, au), 0);
  au.SourceKind = kVirtualNode;
  au.SourceIndex = -1;
  au.SinkKind = kBlockNode;
  au.SinkIndex = 1;
  EXPECT_EQ(PutAutoHaul(*p, -1, au), 0);

  // Point and line lists.
  for (int k = 0; k < 4; ++k) {
    p->ObstaclePoints.Status[k] = k + 1;
    p->ObstaclePoints.X[k] = 5.0 * k;
    p->ObstaclePoints.Y[k] = 1.5;
    p->SectionBoundaryPoints.Status[k] = k + 1;
    p->SectionBoundaryPoints.X[k] = -3.0 * k;
    p->PlanBoundaryPoints.Status[k + 10] = k + 11;
    p->PlanBoundaryPoints.Y[k + 10] = 7.0 * k;
  }
  for (int k = 0; k < 3; ++k) {
    p->ObstacleLines.Status[k] = k + 1;
    p->ObstacleLines.Start[k] = k;
    p->ObstacleLines.End[k] = k + 1;
    p->SectionBoundaryLines.Status[k + 5] = k + 6;
    p->SectionBoundaryLines.Start[k + 5] = k + 1;
    p->SectionBoundaryLines.End[k + 5] = 0;
    p->PlanBoundaryLines.Status[k] = k + 1;
    p->PlanBoundaryLines.Start[k] = 10 + k;
    p->PlanBoundaryLines.End[k] = 11 + k;
  }
  p->DetourPoints.Status[0] = 1;
  p->DetourPoints.Status[1] = 2;
  p->DetourPoints.X[1] = 30.0;
  p->FrameTable[0] = {1, 20.0, 20.0};
  p->FrameTable[1] = {2, 60.0, 20.0};
  p->FrameCount = 2;
  p->PlanRegionPoints.Count = 3;
  p->PlanRegionPoints.Position[0] = 3;
  p->PlanRegionPoints.Position[1] = 4;
  p->PlanRegionPoints.Position[2] = 9;

  for (std::size_t i = 0; i < p->DialogSettings.KhPrintSettings.Bytes.size(); ++i)
    p->DialogSettings.KhPrintSettings.Bytes[i] = static_cast<unsigned char>(i);
  p->ViewState.LayerFlags[kLayerBlocksBefore] = 1;
  p->ViewState.DisplayHaulGroup = 1;
  p->ViewState.DisplaySection = 2;
  p->ViewState.ViewScale = 0.5;
  p->ContourMapKind = kCutFillMap;
  p->ContourSettings[0] = {3.0, 0.5, 2.5, 0.0, 0.0};
  p->PlanContourLabels = {{12.5, 0, 0, 1}, {13.5, 2, 1, 0}};
  p->GroundContourLabels = {{20.5, 1, 1, 1}};
  p->CutFillLabels = {{0, 0}, {1, 1}};
  p->CutFillMapTextSize = 2.0;
  return p;
}

// ---- Project files of every version, and where they keep their counts -------------

// The file image of `p` in the layout of `version` (133 is what the writer
// writes; older layouts lack the blocks their version did not have), with
// the offsets of the version, every count and index count, every haul's
// detour count and the start of every block in *marks.
std::string BuildDataFile(const Project& p, int32_t version, std::vector<std::size_t>* marks) {
  std::string out;
  platform::ByteWriter w(out);
  auto mark = [&] {
    if (marks) marks->push_back(out.size());
  };
  // A count and `arrays` arrays of its records.
  auto table = [&](int32_t count, auto... arrays) {
    mark();
    w.I32(count);
    (
        [&](const auto& array) {
          mark();
          for (int32_t k = 0; k < count; ++k) Encode(w, array[std::size_t(k)]);
        }(arrays),
        ...);
  };
  mark();
  w.I32(version);
  mark();
  EncodeDesignConditions(w, p.Design);
  mark();
  EncodeCalcConditions(w, p.Calc, p.RoundingRule);
  mark();
  EncodeSoilLayerConditions(w, p.SoilLayers);
  mark();  // each class table starts with its row count
  if (marks) marks->push_back(out.size() + kClassTableSize);
  EncodeClassTables(w, p.Classes);
  mark();
  EncodeViewState(w, p.ViewState);
  if (version >= 120) {
    mark();
    w.I32(p.ContourMapShown);
  }
  mark();
  EncodeDrawingConditions(w, p.Drawing);
  table(p.GridPointCount, p.GridPointTable);
  mark();
  Encode(w, p.GridIndex);
  table(p.MeshCount, p.MeshGroundTable, p.MeshConvertedTable, p.MeshAfterHaulTable);
  mark();
  Encode(w, p.MeshIndex);
  if (version >= 101) {
    table(p.BlockCount, p.BlockGroundTable, p.BlockConvertedTable, p.BlockAfterHaulTable, p.BlockRemainingTable);
  } else {
    table(p.BlockCount, p.BlockGroundTable, p.BlockConvertedTable, p.BlockAfterHaulTable);
  }
  table(p.MeshInnerHaulCount, p.MeshInnerHaulTable);
  table(p.BlockInnerHaulCount, p.BlockInnerHaulTable);
  // A haul's detour count stands after its fixed fields.
  const std::size_t manualAt = out.size() + 4;
  table(p.ManualHaulCount, p.ManualHaulTable);
  for (int32_t k = 0; k < p.ManualHaulCount && marks; ++k)
    marks->push_back(manualAt + std::size_t(k) * kManualHaulRecordSize + 492);
  const std::size_t autoAt = out.size() + 4;
  table(p.AutoHaulCount, p.AutoHaulTable);
  for (int32_t k = 0; k < p.AutoHaulCount && marks; ++k)
    marks->push_back(autoAt + std::size_t(k) * kAutoHaulRecordSize + 484);
  mark();
  Encode(w, p.ObstaclePoints);
  mark();
  Encode(w, p.ObstacleLines);
  mark();
  Encode(w, p.DetourPoints);
  mark();
  Encode(w, p.SectionBoundaryPoints);
  mark();
  Encode(w, p.SectionBoundaryLines);
  mark();
  w.I32(p.SectionCount);
  for (int32_t k = 0; k < p.SectionCount; ++k) Encode(w, p.SectionTable[k]);
  mark();
  Encode(w, p.PlanBoundaryPoints);
  mark();
  Encode(w, p.PlanBoundaryLines);
  mark();
  if (marks) marks->push_back(out.size() + 4);  // the region's count
  Encode(w, p.PlanRegionPoints);
  if (version >= 101) {
    table(p.CarryInCount, p.CarryInTable, p.CarryInRemainingTable);
    table(p.CarryOutCount, p.CarryOutTable, p.CarryOutRemainingTable);
    table(p.AccumulationCount, p.AccumulationTable, p.AccumulationRemainingTable);
  } else {
    table(p.CarryInCount, p.CarryInTable);
    table(p.CarryOutCount, p.CarryOutTable);
    table(p.AccumulationCount, p.AccumulationTable);
  }
  mark();
  w.I32(p.FrameCount);
  for (int32_t k = 0; k < p.FrameCount; ++k) Encode(w, p.FrameTable[k]);
  const DialogSettings& d = p.DialogSettings;
  auto option = [&](const auto& block) {
    mark();
    EncodeOptionBlock(w, block);
  };
  option(d.KhPrintSettings);
  option(d.MvPrintSettings);
  option(d.MtPrintSettings);
  option(d.BvPrintSettings);
  option(d.BtPrintSettings);
  option(d.AtPrintSettings);
  option(d.VtblPrintSettings);
  option(d.KhDrawSettings);
  if (version >= 101) option(d.KhcbDrawSettings);
  if (version >= 133) option(d.KhvDrawSettings);
  option(d.MvDrawSettings);
  option(d.MtDrawSettings);
  option(d.BvDrawSettings);
  option(d.BtDrawSettings);
  option(d.AtDrawSettings);
  option(d.AtTableSettings);
  if (version >= 120) {
    mark();
    EncodeTerrainAnalysisSettings(w, p.TerrainAnalysisSettings);
    mark();
    EncodeContourSettings(w, p.ContourSettings[0]);
    mark();
    EncodeContourSettings(w, p.ContourSettings[1]);
    for (const auto* labels : {&p.PlanContourLabels, &p.GroundContourLabels}) {
      mark();
      w.I32(int32_t(labels->size()));
      for (const ContourLabel& l : *labels) EncodeContourLabel(w, l);
    }
    mark();
    w.I32(int32_t(p.CutFillLabels.size()));
    for (const CutFillLabel& l : p.CutFillLabels) EncodeCutFillLabel(w, l);
    mark();
    w.I32(p.ContourMapKind);
    mark();
    w.F64(p.CutFillMapTextSize);
    mark();
    w.I32s(p.ContourPlotFrameOptions);
  }
  return out;
}

// ---- Invariants ----------------------------------------------------------------

template <class... Vectors>
::testing::AssertionResult TableSound(const char* name, int32_t count, int32_t capacity, const Vectors&... arrays) {
  if (count < 0 || count > capacity)
    return ::testing::AssertionFailure() << name << ": count " << count << ", capacity " << capacity;
  for (std::size_t size : {arrays.size()...})
    if (size != std::size_t(capacity))
      return ::testing::AssertionFailure() << name << ": an array of " << size << " slots, capacity " << capacity;
  return ::testing::AssertionSuccess();
}

bool GridIndexInOrder(const Project& p) {
  for (int32_t k = 1; k < p.GridIndex.Count; ++k) {
    const GridPointRecord& a = p.GridPointTable[std::size_t(p.GridIndex.Position[std::size_t(k - 1)])];
    const GridPointRecord& b = p.GridPointTable[std::size_t(p.GridIndex.Position[std::size_t(k)])];
    if (b.I < a.I || (b.I == a.I && b.J < a.J)) return false;
  }
  return true;
}

bool MeshIndexInOrder(const Project& p) {
  for (int32_t k = 1; k < p.MeshIndex.Count; ++k) {
    const MeshRecord& a = p.MeshGroundTable[std::size_t(p.MeshIndex.Position[std::size_t(k - 1)])];
    const MeshRecord& b = p.MeshGroundTable[std::size_t(p.MeshIndex.Position[std::size_t(k)])];
    if (b.I != a.I ? b.I < a.I : b.J != a.J ? b.J < a.J : b.Section < a.Section) return false;
  }
  return true;
}

bool LineEndsInRange(const LineList& lines) {
  for (int32_t k = 0; k < kListLines; ++k)
    if (lines.Status[k] > 0 && (lines.Start[k] < 0 || lines.Start[k] >= kListPoints || lines.End[k] < 0 ||
                                lines.End[k] >= kListPoints))
      return false;
  return true;
}

template <class Haul>
bool RoutesInRange(const TableArray<Haul>& hauls, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const Haul& h = hauls[std::size_t(i)];
    if (h.DetourCount < 0 || h.DetourCount > kHaulRouteSlots) return false;
    for (int32_t k = 0; k < h.DetourCount; ++k)
      if (h.Detour[k] < 0 || h.Detour[k] >= kDetourPointSlots) return false;
  }
  return true;
}

// Whether every haul end that names a slot of a block, carry-in, carry-out or
// accumulation table names a slot in use.
bool HaulEndsInRange(const Project& p) {
  auto inRange = [&](HaulNodeKind kind, int32_t slot) {
    switch (kind) {
      case kBlockNode: return slot >= 0 && slot < p.BlockCount;
      case kCarryInNode: return slot >= 0 && slot < p.CarryInCount;
      case kCarryOutNode: return slot >= 0 && slot < p.CarryOutCount;
      case kAccumulationNode: return slot >= 0 && slot < p.AccumulationCount;
      default: return true;
    }
  };
  for (int32_t i = 0; i < p.ManualHaulCount; ++i) {
    const ManualHaulRecord& h = p.ManualHaulTable[std::size_t(i)];
    if (!inRange(ManualHaulSourceKind(h), h.SourceIndex) || !inRange(ManualHaulSinkKind(h), h.SinkIndex))
      return false;
  }
  for (int32_t i = 0; i < p.AutoHaulCount; ++i) {
    const AutoHaulRecord& h = p.AutoHaulTable[std::size_t(i)];
    if (!inRange(HaulNodeKind(h.SourceKind), h.SourceIndex) || !inRange(HaulNodeKind(h.SinkKind), h.SinkIndex))
      return false;
  }
  return true;
}

// The invariants every loaded project keeps.
void ExpectSound(const Project& p) {
  EXPECT_TRUE(TableSound("grid points", p.GridPointCount, p.GridPointCapacity, p.GridPointTable));
  EXPECT_LE(p.GridPointCapacity, kMaxIndexedRecords + kIndexedTableGrowth);
  EXPECT_TRUE(TableSound("meshes", p.MeshCount, p.MeshCapacity, p.MeshGroundTable, p.MeshConvertedTable,
                         p.MeshAfterHaulTable));
  EXPECT_TRUE(TableSound("blocks", p.BlockCount, p.BlockCapacity, p.BlockGroundTable, p.BlockConvertedTable,
                         p.BlockAfterHaulTable, p.BlockRemainingTable));
  EXPECT_TRUE(TableSound("mesh hauls", p.MeshInnerHaulCount, p.MeshInnerHaulCapacity, p.MeshInnerHaulTable));
  EXPECT_TRUE(TableSound("block hauls", p.BlockInnerHaulCount, p.BlockInnerHaulCapacity, p.BlockInnerHaulTable));
  EXPECT_TRUE(TableSound("manual hauls", p.ManualHaulCount, p.ManualHaulCapacity, p.ManualHaulTable));
  EXPECT_TRUE(TableSound("auto hauls", p.AutoHaulCount, p.AutoHaulCapacity, p.AutoHaulTable));
  EXPECT_TRUE(TableSound("carry-in", p.CarryInCount, p.CarryInCapacity, p.CarryInTable, p.CarryInRemainingTable));
  EXPECT_TRUE(
      TableSound("carry-out", p.CarryOutCount, p.CarryOutCapacity, p.CarryOutTable, p.CarryOutRemainingTable));
  EXPECT_TRUE(TableSound("accumulation", p.AccumulationCount, p.AccumulationCapacity, p.AccumulationTable,
                         p.AccumulationRemainingTable));
  EXPECT_EQ(p.GridIndex.Position.size(), std::size_t(kMaxIndexedRecords));
  EXPECT_EQ(p.MeshIndex.Position.size(), std::size_t(kMaxIndexedRecords));
  EXPECT_EQ(p.PlanRegionPoints.Position.size(), std::size_t(kMaxIndexedRecords));
  ASSERT_TRUE(GridIndexIsConsistent(p));
  ASSERT_TRUE(MeshIndexIsConsistent(p));
  EXPECT_TRUE(GridIndexInOrder(p));
  EXPECT_TRUE(MeshIndexInOrder(p));
  EXPECT_GE(p.SectionCount, 0);
  EXPECT_LE(p.SectionCount, kSectionSlots);
  EXPECT_GE(p.FrameCount, 0);
  EXPECT_LE(p.FrameCount, kFrameSlots);
  EXPECT_TRUE(LineEndsInRange(p.ObstacleLines));
  EXPECT_TRUE(LineEndsInRange(p.SectionBoundaryLines));
  EXPECT_TRUE(LineEndsInRange(p.PlanBoundaryLines));
  EXPECT_TRUE(RoutesInRange(p.ManualHaulTable, p.ManualHaulCount));
  EXPECT_TRUE(RoutesInRange(p.AutoHaulTable, p.AutoHaulCount));
  EXPECT_GE(p.PlanRegionPoints.Count, 0);
  EXPECT_LE(p.PlanRegionPoints.Count, kMaxIndexedRecords);
  for (int32_t k = 0; k < p.PlanRegionPoints.Count && k < kMaxIndexedRecords; ++k) {
    const int32_t slot = p.PlanRegionPoints.Position[std::size_t(k)];
    EXPECT_TRUE(slot >= 0 && slot < p.GridPointCount) << "region entry " << k << " names slot " << slot;
  }
  EXPECT_LE(p.PlanContourLabels.size(), std::size_t(kContourLabelLimit));
  EXPECT_LE(p.GroundContourLabels.size(), std::size_t(kContourLabelLimit));
  EXPECT_LE(p.CutFillLabels.size(), std::size_t(kContourLabelLimit));
}

::testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
  if (a == b) return ::testing::AssertionSuccess();
  std::size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at byte "
                                       << k;
}

// ---- Fixture ---------------------------------------------------------------------

class HostileInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kelvaro::LoadFilePathEnv(loc, folder.path());
    // Damaged versions ask whether to go on (yes: read further) or are
    // refused with a message; volume imports report unregistered sections.
    doubles.messages.AnswerUnexpectedWith(MsgResult::Yes);
    // The project as loading leaves it (the display layer chosen, the
    // section box rebuilt).
    const std::unique_ptr<Project> made = HostileProject();
    WriteWholeFile(Path("current.pdw"), EncodeDataFile(*made));
    base = std::make_unique<Project>();
    ASSERT_EQ(window.Apply(LoadDataFile(*base, loc, Path("current.pdw"), 0)), 0);
    ResetLive();
  }
  std::string Path(const std::string& name) const { return folder / name; }
  // The hostile project loaded from "current.pdw", as before every read.
  void ResetLive() {
    live = std::make_unique<Project>(*base);
    liveImage = EncodeDataFile(*live);
    window.calls.clear();
    loc.DataFolder = folder.path();
    loc.CurrentFileName = "current";
    loc.LastFileName = "current";
    loc.RecentFiles = {"/somewhere/current.pdw", "", "", "", ""};
  }

  // Nothing changed: the project, the file names, the main window.
  void ExpectUnchanged() {
    EXPECT_TRUE(SameBytes(EncodeDataFile(*live), liveImage));
    EXPECT_EQ(loc.CurrentFileName, "current");
    EXPECT_EQ(loc.LastFileName, "current");
    EXPECT_EQ(loc.DataFolder, folder.path());
    EXPECT_EQ(loc.RecentFiles, (std::array<std::string, kelvaro::kRecentFileCount>{"/somewhere/current.pdw", "", "", "", ""}));
    EXPECT_TRUE(window.calls.empty());
  }

  // The project written as it is reads back to the same bytes.
  void ExpectWritesBack(const Project& p) {
    const std::string image = EncodeDataFile(p);
    WriteWholeFile(Path("again.pdw"), image);
    Project q;
    kelvaro::FileLocations otherLoc;
    kelvaro::LoadFilePathEnv(otherLoc, folder.path());
    RecordingWindow otherWindow;
    ASSERT_EQ(otherWindow.Apply(LoadDataFile(q, otherLoc, Path("again.pdw"), 0)), 0);
    EXPECT_TRUE(SameBytes(EncodeDataFile(q), image));
  }

  enum class DataFileRead { kFull, kConditionsOnly, kTemplate };

  // Damages the project file of the hostile project `iterations` times and
  // reads each damaged file the given way.
  void RunDataFileCampaign(DataFileRead how, uint64_t seed, int iterations) {
    // Files of the current version mostly, and of the older layouts.
    struct Image {
      int32_t version;
      std::string bytes;
      std::vector<std::size_t> marks;
    };
    std::vector<Image> images;
    for (int32_t version : {133, 133, 133, 119, 113, 100}) {
      Image image{version, {}, {}};
      image.bytes = BuildDataFile(*live, version, &image.marks);
      images.push_back(std::move(image));
    }
    ASSERT_TRUE(SameBytes(images[0].bytes, EncodeDataFile(*live))) << "the marks follow the writer's layout";
    for (const Image& image : images) {
      // Undamaged, every layout reads.
      WriteWholeFile(Path("plain.pdw"), image.bytes);
      Project q;
      kelvaro::FileLocations otherLoc;
      kelvaro::LoadFilePathEnv(otherLoc, folder.path());
      RecordingWindow otherWindow;
      ASSERT_EQ(otherWindow.Apply(LoadDataFile(q, otherLoc, Path("plain.pdw"), 0)), 0) << "version " << image.version;
      EXPECT_EQ(q.GridPointCount, live->GridPointCount);
    }
    // Where the tables start: a conditions-only read must leave the rest of
    // the file image alone.
    const std::size_t tablesAt = 8052;
    const std::string path = Path(how == DataFileRead::kTemplate ? kelvaro::kTemplateFileName : "in.pdw");
    hostile::Rng rng(hostile::Seed(seed));
    hostile::Watchdog watchdog;
    int reads = 0, refusals = 0;
    for (int it = 0; it < iterations; ++it) {
      const Image& image = images[rng.Below(images.size())];
      std::string trace;
      const std::string bytes = hostile::MutateBinary(image.bytes, rng, image.marks, trace);
      trace = "version " + std::to_string(image.version) + " iteration " + std::to_string(it) + ": " + trace;
      SCOPED_TRACE(trace);
      watchdog.Kick(trace);
      WriteWholeFile(path, bytes);
      int result = 0;
      switch (how) {
        case DataFileRead::kFull: result = window.Apply(LoadDataFile(*live, loc, path, 0)); break;
        case DataFileRead::kConditionsOnly: result = window.Apply(LoadDataFile(*live, loc, path, 1)); break;
        case DataFileRead::kTemplate: result = window.Apply(LoadDefaultProject(*live, loc)); break;
      }
      if (result != 0) {
        EXPECT_TRUE(result == -1 || result == 1 || (how == DataFileRead::kTemplate && result == -2)) << result;
        ExpectUnchanged();
        ++refusals;
      } else {
        ++reads;
        ExpectSound(*live);
        if (how == DataFileRead::kConditionsOnly) {
          EXPECT_TRUE(SameBytes(EncodeDataFile(*live).substr(tablesAt), liveImage.substr(tablesAt)))
              << "a conditions-only read changed the tables";
        }
        ExpectWritesBack(*live);
        ResetLive();
      }
      if (HasFatalFailure()) return;
    }
    // Both outcomes were met: the damage reached past the first checks.
    EXPECT_GT(reads, 0);
    EXPECT_GT(refusals, 0);
  }

  TempFolder folder;
  kelvaro::FileLocations loc;
  RecordingWindow window;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<Project> base;
  std::unique_ptr<Project> live;
  std::string liveImage;
};

// ---- The project file ---------------------------------------------------------------

TEST_F(HostileInputTest, DamagedProjectFilesNeverHurtTheLoadedProject) {
  RunDataFileCampaign(DataFileRead::kFull, 0x5EED0001, hostile::Iterations(120));
}

TEST_F(HostileInputTest, DamagedConditionsOnlyReadsTouchNothingElse) {
  RunDataFileCampaign(DataFileRead::kConditionsOnly, 0x5EED0002, hostile::Iterations(100));
}

TEST_F(HostileInputTest, DamagedTemplatesNeverHurtTheLoadedProject) {
  RunDataFileCampaign(DataFileRead::kTemplate, 0x5EED0003, hostile::Iterations(80));
}

// ---- CSV imports ---------------------------------------------------------------------

// The export code whose file an import kind reads.
int32_t ExportCodeOf(CsvImportKind kind) {
  switch (kind) {
    case CsvImportKind::kGridPoints: return 0;
    case CsvImportKind::kMeshGround: return 13;
    case CsvImportKind::kMeshConverted: return 14;
    case CsvImportKind::kBlockGround: return 22;
    case CsvImportKind::kBlockConverted: return 23;
    case CsvImportKind::kCarryIn: return 3;
    case CsvImportKind::kCarryOut: return 4;
    case CsvImportKind::kAccumulation: return 5;
    case CsvImportKind::kSectionBoundaryPoints: return 6;
    case CsvImportKind::kSectionBoundaryLines: return 7;
    case CsvImportKind::kObstaclePoints: return 8;
    case CsvImportKind::kObstacleLines: return 9;
    case CsvImportKind::kDetourPoints: return 10;
    case CsvImportKind::kPlanBoundaryPoints: return 11;
    case CsvImportKind::kPlanBoundaryLines: return 12;
  }
  return -1;
}

// Carry and accumulation blocks are matched by position within 1.0 of a
// stored block, so a file written after an import may merge two blocks that
// the damaged file kept apart: for them the CSV itself is not expected to
// come back unchanged.
bool CsvComesBackUnchanged(CsvImportKind kind) {
  return kind != CsvImportKind::kCarryIn && kind != CsvImportKind::kCarryOut &&
         kind != CsvImportKind::kAccumulation;
}

class HostileCsvTest : public HostileInputTest, public ::testing::WithParamInterface<int> {};

TEST_P(HostileCsvTest, DamagedFileNeverHurts) {
  const auto kind = static_cast<CsvImportKind>(GetParam());
  const int32_t code = ExportCodeOf(kind);
  // (The block writer returns 0 after writing; the others their line count.)
  ASSERT_GE(WriteCsvOfKind(*live, code, Path("good.csv")), 0);
  const std::string good = ReadWholeFile(Path("good.csv"));
  ASSERT_FALSE(good.empty());
  // The writer's own file reads back into the project unchanged.
  ASSERT_GT(ReadCsvOfKind(*live, kind, Path("good.csv"), kCsvAdd, kCsvLaterWins), 0);
  ExpectSound(*live);
  ResetLive();

  const bool hauls = HaulEndsInRange(*live);
  ASSERT_TRUE(hauls);
  hostile::Rng rng(hostile::Seed(0xC5F00000u + uint64_t(GetParam())));
  hostile::Watchdog watchdog;
  int reads = 0, refusals = 0;
  for (int it = 0; it < hostile::Iterations(60); ++it) {
    std::string trace;
    const std::string bytes = hostile::MutateText(good, rng, trace);
    const int32_t method = rng.Chance(50) ? kCsvAdd : kCsvReplace;
    const int32_t priority = rng.Chance(50) ? kCsvEarlierWins : kCsvLaterWins;
    trace = std::string(CsvImportKindText(kind)) + " iteration " + std::to_string(it) + " method " +
            std::to_string(method) + " priority " + std::to_string(priority) + ": " + trace;
    SCOPED_TRACE(trace);
    watchdog.Kick(trace);
    WriteWholeFile(Path("in.csv"), bytes);
    CsvReadReport report;
    const int32_t stored = ReadCsvOfKind(*live, kind, Path("in.csv"), method, priority, &report);
    EXPECT_GE(stored, 0) << "the file exists and can be read";
    EXPECT_GE(report.Skipped, 0);
    if (stored <= 0) {
      ++refusals;
      ExpectUnchanged();
      continue;
    }
    ++reads;
    ExpectSound(*live);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(HaulEndsInRange(*live)) << "a haul names a block that is gone";
    if (CsvComesBackUnchanged(kind)) {
      // What was read is written, read into the project again and written
      // once more: the two files are the same.
      ASSERT_GE(WriteCsvOfKind(*live, code, Path("out1.csv")), 0);
      Project again(*live);
      ASSERT_GE(ReadCsvOfKind(again, kind, Path("out1.csv"), kCsvReplace, kCsvLaterWins), 0);
      ExpectSound(again);
      ASSERT_GE(WriteCsvOfKind(again, code, Path("out2.csv")), 0);
      EXPECT_TRUE(SameBytes(ReadWholeFile(Path("out2.csv")), ReadWholeFile(Path("out1.csv"))));
    }
    if (it % 4 == 0) ExpectWritesBack(*live);
    ResetLive();
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(reads, 0);
  EXPECT_GT(refusals, 0);
}

std::string ImportKindName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[kCsvImportKindCount] = {
      "GridPoints",   "MeshGround",     "MeshConverted",        "BlockGround",          "BlockConverted",
      "CarryIn",      "CarryOut",       "Accumulation",         "SectionBoundaryPoints", "SectionBoundaryLines",
      "ObstaclePoints", "ObstacleLines", "DetourPoints",        "PlanBoundaryPoints",   "PlanBoundaryLines"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryImportKind, HostileCsvTest, ::testing::Range(0, kCsvImportKindCount), ImportKindName);

TEST_F(HostileInputTest, DamagedGridCsvWithAColumnMappingNeverHurtsTheProject) {
  ASSERT_GT(WriteGridCsv(*live, Path("good.csv")), 0);
  const std::string good = ReadWholeFile(Path("good.csv"));
  hostile::Rng rng(hostile::Seed(0x6A1D0001));
  hostile::Watchdog watchdog;
  int reads = 0, refusals = 0;
  for (int it = 0; it < hostile::Iterations(80); ++it) {
    // Some fields to some values, each value at most once.
    LayerMapping mapping;
    mapping.fill(-1);
    std::vector<int32_t> values;
    for (int t = 1; t < kLayerItemCount; ++t) values.push_back(LayerItemValueIndex(t));
    for (int f = 2; f < kGridCsvFields; ++f) {
      if (values.empty() || !rng.Chance(40)) continue;
      const std::size_t k = rng.Below(values.size());
      mapping[std::size_t(f)] = values[k];
      values.erase(values.begin() + std::ptrdiff_t(k));
    }
    const int32_t mode = rng.Chance(50) ? 1 : 2;
    std::string trace;
    const std::string bytes = hostile::MutateText(good, rng, trace);
    trace = "iteration " + std::to_string(it) + " mode " + std::to_string(mode) + ": " + trace;
    SCOPED_TRACE(trace);
    watchdog.Kick(trace);
    WriteWholeFile(Path("in.csv"), bytes);
    CsvReadReport report;
    const int32_t stored = ReadGridCsvMapped(*live, Path("in.csv"), mode, mapping, &report);
    EXPECT_GE(stored, 0);
    if (stored <= 0) {
      ++refusals;
      ExpectUnchanged();
      continue;
    }
    ++reads;
    ExpectSound(*live);
    if (HasFatalFailure()) return;
    if (it % 4 == 0) ExpectWritesBack(*live);
    ResetLive();
  }
  EXPECT_GT(reads, 0);
  EXPECT_GT(refusals, 0);
}

// ---- Inputs that once did harm ----------------------------------------------------

// A grid-point CSV imported in replace mode gives the points new slots; the
// plan region kept the old slots, past the new count, and the project then
// saved could not be opened again.
TEST_F(HostileInputTest, GridReplaceKeepsThePlanRegionOnItsPoints) {
  // Region: slots 3, 4 and 9 hold (0, 3), (0, 4) and (1, 3).
  ASSERT_EQ(live->PlanRegionPoints.Count, 3);
  WriteWholeFile(Path("few.csv"), "1,3,1,2\r\n0,4,1,2\r\n5,5,1,2\r\n");
  ASSERT_EQ(ReadCsvOfKind(*live, CsvImportKind::kGridPoints, Path("few.csv"), kCsvReplace, kCsvLaterWins), 3);
  ASSERT_EQ(live->GridPointCount, 3);
  const RegionPointList& region = live->PlanRegionPoints;
  ASSERT_EQ(region.Count, 2) << "(0, 3) is gone; (0, 4) and (1, 3) stay";
  const GridPointRecord& first = live->GridPointTable[std::size_t(region.Position[0])];
  const GridPointRecord& second = live->GridPointTable[std::size_t(region.Position[1])];
  EXPECT_EQ((std::pair{first.I, first.J}), (std::pair{0, 4}));
  EXPECT_EQ((std::pair{second.I, second.J}), (std::pair{1, 3}));
  EXPECT_EQ(region.Position[2], 0);
  ExpectSound(*live);
  ExpectWritesBack(*live);

  // Add mode keeps every slot, and the region with them.
  ResetLive();
  ASSERT_EQ(ReadCsvOfKind(*live, CsvImportKind::kGridPoints, Path("few.csv"), kCsvAdd, kCsvLaterWins), 3);
  EXPECT_EQ(live->PlanRegionPoints.Count, 3);
  EXPECT_EQ(live->PlanRegionPoints.Position[2], 9);
}

// A carry file of many blocks compared every line with every block read so
// far: 60,000 lines (1.5 MB) took 20 s, ten times that half an hour. The
// blocks are now found among their neighbours; the result must still be the
// position rule applied line by line: the first block (lowest slot) whose
// rounded position lies within 1.0 is the line's block.
TEST_F(HostileInputTest, ManyCarryBlocksAreMatchedByTheFirstBlockInPlace) {
  struct Block {
    double x, y, volume;
    int32_t number;
  };
  hostile::Rng rng(hostile::Seed(0xCA77));
  for (int32_t priority : {kCsvEarlierWins, kCsvLaterWins}) {
    SCOPED_TRACE(priority);
    ResetLive();
    std::vector<Block> model;
    for (int32_t k = 0; k < live->CarryInCount; ++k) {
      const CarryBlockRecord& b = live->CarryInTable[std::size_t(k)];
      model.push_back({b.X, b.Y, b.Volume, b.BlockNumber});
    }
    std::string csv = "\"搬入ブロック一覧表\"\r\n";
    for (int line = 0; line < 4000; ++line) {
      // Places on a 0.25 grid, some a hair off it, a few far out; many
      // lines fall within 1.0 of an earlier one, on either side of a
      // whole-number border.
      static const double kJitter[] = {0, 0.001, -0.001, 0.0004, 0.5004};
      double x = -20.0 + double(rng.Below(240)) * 0.25 + kJitter[rng.Below(5)];
      double y = -20.0 + double(rng.Below(240)) * 0.25 + kJitter[rng.Below(5)];
      if (rng.Chance(2)) x = 1e8 + double(rng.Below(4)) * 16.0;  // far out, within what a file may hold
      const double volume = double(line);
      char text[160];
      std::snprintf(text, sizeof text, "1,0,%.1f,%.4f,%.4f,0,\"b%d\"\r\n", volume, x, y, line);
      csv += text;
      // The rule, the slow way, on the numbers as the file holds them.
      std::vector<CsvField> fields;
      SplitCsvFields(std::string(text, std::strlen(text) - 2), fields);
      ASSERT_TRUE(ParseCsvNumber(fields[3], x) && ParseCsvNumber(fields[4], y));
      int found = -1;
      for (std::size_t i = 0; i < model.size() && found < 0; ++i) {
        const double dx = std::fabs(RoundValue(*live, model[i].x, kCoordinate) - x);
        const double dy = std::fabs(RoundValue(*live, model[i].y, kCoordinate) - y);
        if (dx <= 1.0 && dy <= 1.0 && dx * dx + dy * dy <= 1.0) found = int(i);
      }
      const Block entered{RoundValue(*live, x, kCoordinate), RoundValue(*live, y, kCoordinate),
                          RoundValue(*live, volume, kVolume), 0};
      if (found < 0) {
        model.push_back(entered);
        model.back().number = int32_t(model.size());
      } else if (priority == kCsvLaterWins) {
        const int32_t number = model[std::size_t(found)].number;
        model[std::size_t(found)] = entered;
        model[std::size_t(found)].number = number;
      }
    }
    WriteWholeFile(Path("many.csv"), csv);
    ASSERT_EQ(ReadCsvOfKind(*live, CsvImportKind::kCarryIn, Path("many.csv"), kCsvAdd, priority), priority == kCsvLaterWins ? 4000 : int32_t(model.size()) - 2);
    ASSERT_EQ(live->CarryInCount, int32_t(model.size()));
    for (std::size_t i = 0; i < model.size(); ++i) {
      const CarryBlockRecord& b = live->CarryInTable[i];
      ASSERT_EQ(b.X, model[i].x) << "slot " << i;
      ASSERT_EQ(b.Y, model[i].y) << "slot " << i;
      ASSERT_EQ(b.Volume, model[i].volume) << "slot " << i;
      ASSERT_EQ(b.BlockNumber, model[i].number) << "slot " << i;
    }
    ExpectSound(*live);
  }
}

}  // namespace
}  // namespace brasko
