// The project data file: its exact layout, round trips, the version gates
// and migrations of older files, and the refusal of damaged files.
#include "brasko/io/ProjectFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <iterator>
#include <climits>
#include <cmath>
#include <limits>
#include <functional>
#include <filesystem>
#include <string>

#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/RecordingWindow.h"
#include "brasko/io/CheckList.h"
#include "brasko/io/ConditionCodec.h"
#include "brasko/model/DefaultConditions.h"
#include "common/FileLocations.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/io/RecordCodec.h"
#include "brasko/model/Tables.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Cp932.h"
#include "platform/core/LittleEndian.h"

namespace brasko {
namespace {

using brasko_test::ReadWholeFile;
using brasko_test::RecordingWindow;
using brasko_test::TempFolder;
using brasko_test::WriteWholeFile;
using platform::MsgResult;

// Reads the signed 32-bit word that starts at byte `off` of a file image, through a reader given
// exactly those four bytes; `off + 4` must lie within the image.
int32_t I32At(const std::string& b, std::size_t off) {
  platform::ByteReader r(b.data() + off, 4);
  return r.I32();
}
// Compares two file images without printing them whole.
::testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
  // Equal images pass at once. Otherwise `k` counts the common prefix: "abd" against "abc" stops
  // at 2, and "ab" against "abc" also stops at 2, where the shorter image ends.
  if (a == b) return ::testing::AssertionSuccess();
  std::size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at byte "
                                       << k;
}
// Encodes `v` with the same writer the file uses and overwrites four bytes in place, so the image
// keeps its size while `off + 4` lies within it; the damage tests plant counts and versions this
// way.
void PutI32At(std::string& b, std::size_t off, int32_t v) {
  std::string w;
  platform::ByteWriter(w).I32(v);
  b.replace(off, 4, w);
}

// ---- A project with something in every table -------------------------------

Project FilledProject() {
  // Gives every table at least one record and every option block a pattern of its own, so a block
  // read from the wrong offset or a stage mixed up with another shows in the comparisons.
  Project p;
  // Starts from the program's default conditions; the lines below overwrite only parts of them.
  DefaultConditions(p);
  // The job name goes into its fixed field as CP932 bytes, cut to the field's size.
  platform::CopyToField(p.Design.JobName, sizeof p.Design.JobName, platform::ToCp932("造成工事 第１工区"));
  // The file stores formula and rounding rule in one word (2 + 100 × 1 = 102 in the layout test),
  // so non-zero values for both exercise the combining and the splitting on load.
  p.Calc.VolumeFormula = 3;
  p.RoundingRule = 1;
  // Puts a 6 × 5 block of points, I 0..5 and J 0..4, in slots 0..29 in that order (slot = 5 × I +
  // J); each put of a new key returns 1.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j) {
      GridPointRecord g;
      g.I = i;
      g.J = j;
      // The plan height rises by 1 per J step: 12 at J = 0 and 13 at J = 1, so level 12.5 crosses
      // the cells the contour labels below sit in.
      g.Value[0] = 12.0 + j;
      g.Value[1] = 20.0 + i * 0.5;
      g.Value[12] = 0.3;
      EXPECT_EQ(PutGridPoint(p, g), 1);
    }
  // The deleted point (5, 4) stays in slot 29: the round trip still counts 30 points, and the
  // duplicate-key test relies on that slot.
  EXPECT_EQ(DeleteGridPoint(p, 5, 4), 1);
  // Seven meshes at I = k % 3 and J = k / 3, giving (0,0), (1,0), (2,0), (0,1), (1,1), (2,1),
  // (0,2), all in section 1, so every key is distinct.
  for (int k = 0; k < 7; ++k) {
    MeshRecord m;
    m.I = k % 3;
    m.J = k / 3;
    m.Section = 1;
    m.CutTotal = 10.0 * k;
    m.Volume[1] = 10.0 * k;
    m.Area = 100.0;
    EXPECT_EQ(AppendMesh(p, m), 1);
    // Each stage holds its own scaled copy, converted at 0.9 and after haul at 0.45 of the ground
    // total, so a stage read into the wrong table shows.
    m.CutTotal *= 0.9;
    p.MeshConvertedTable[static_cast<std::size_t>(k)] = m;
    m.CutTotal *= 0.5;
    p.MeshAfterHaulTable[static_cast<std::size_t>(k)] = m;
  }
  // Rebuilds the mesh index after the appends so lookups such as `FindMesh` find all seven meshes.
  SortMeshIndex(p);
  // Each block stage's FillTotal is one more than the last. For block 3 (k = 2) that gives ground
  // 7, converted 8, after haul 9 and remaining 10, which the round trip checks.
  for (int k = 0; k < 3; ++k) {
    BlockRecord b;
    b.BlockNumber = k + 1;
    b.Imax = 4;
    b.Jmax = 4;
    b.Section = 1;
    b.FillTotal = 5.0 + k;
    // The puts that take a slot are passed -1 and must return 0, unlike `PutGridPoint`, which
    // returns 1 for a new key.
    EXPECT_EQ(PutBlock(p, -1, b), 0);
    b.FillTotal += 1;
    p.BlockConvertedTable[static_cast<std::size_t>(k)] = b;
    b.FillTotal += 1;
    p.BlockAfterHaulTable[static_cast<std::size_t>(k)] = b;
    b.FillTotal += 1;
    p.BlockRemainingTable[static_cast<std::size_t>(k)] = b;
  }
  MeshInnerHaulRecord mh;
  mh.I = 1;
  mh.Volume = 3.5;
  mh.ItemWork[1] = 12.0;
  EXPECT_EQ(PutMeshInnerHaul(p, -1, mh), 0);
  BlockInnerHaulRecord bh;
  bh.BlockNumber = 2;
  bh.Distance = 44.0;
  EXPECT_EQ(PutBlockInnerHaul(p, -1, bh), 0);
  ManualHaulRecord man;
  man.SourceIndex = 0;
  man.SinkIndex = 1;
  man.Group = 2;
  // Two detours through detour point slots 0 and 1; the slot test later pushes `Detour[1]` and
  // `DetourCount` one past their limits.
  man.DetourCount = 2;
  man.Detour[0] = 0;
  man.Detour[1] = 1;
  man.Volume = 100.0;
  EXPECT_EQ(PutManualHaul(p, -1, man), 0);
  AutoHaulRecord au;
  // An automatic haul from a virtual node with source index -1; the round trip shows the file
  // reads it back.
  au.SourceKind = kVirtualNode;
  au.SourceIndex = -1;
  au.SinkIndex = 2;
  au.Volume = 7.0;
  EXPECT_EQ(PutAutoHaul(p, -1, au), 0);

  // The point and line tables are fixed arrays of slots with a status each; only some slots are
  // set, so the unset ones must read back unchanged too.
  p.ObstaclePoints.Status[0] = 1;
  p.ObstaclePoints.X[0] = 5.0;
  p.ObstaclePoints.Status[1] = 2;
  p.ObstaclePoints.Y[1] = 8.0;
  p.ObstacleLines.Status[0] = 1;
  p.ObstacleLines.Start[0] = 0;
  p.ObstacleLines.End[0] = 1;
  p.DetourPoints.Status[0] = 1;
  p.DetourPoints.Status[1] = 2;
  p.DetourPoints.X[1] = 30.0;
  p.SectionBoundaryPoints.Status[3] = 4;
  p.PlanBoundaryPoints.Status[2] = 3;
  p.PlanBoundaryLines.Status[5] = 6;
  // An end of 999 in a plan boundary line is written and read back unchanged by the round trip,
  // while `ObstacleLines.End[0] = 1000` is refused in the slot test.
  p.PlanBoundaryLines.End[5] = 999;
  // Two sections stored out of order: section 2 first, then section 1.
  p.SectionTable[0] = {2, 15.0, 25.0};
  p.SectionTable[1] = {1, 5.0, 5.0};
  p.SectionCount = 2;
  p.FrameTable[0] = {1, 20.0, 20.0};
  p.FrameCount = 1;
  // Two region points at grid positions 3 and 4. `Unused = 77` lets the round trip show that even
  // that field is kept.
  p.PlanRegionPoints.Count = 2;
  p.PlanRegionPoints.Position[0] = 3;
  p.PlanRegionPoints.Position[1] = 4;
  p.PlanRegionPoints.Unused = 77;

  // 500 entered and 400 left; a version 100 file has no remaining table, and its load must take
  // the 500.
  CarryBlockRecord cin;
  cin.Volume = 500.0;
  platform::CopyToField(cin.Name, sizeof cin.Name, platform::ToCp932("搬入土ブロック［1］"));
  EXPECT_EQ(PutCarryInBlock(p, -1, cin), 0);
  cin.Volume = 400.0;
  p.CarryInRemainingTable[0] = cin;
  CarryBlockRecord cout = cin;
  cout.Volume = 50.0;
  EXPECT_EQ(PutCarryOutBlock(p, -1, cout), 0);
  p.CarryOutRemainingTable[0] = cout;
  AccumulationBlockRecord acc;
  acc.InitialTotal = 60.0;
  acc.ItemVolume[1] = 60.0;
  EXPECT_EQ(PutAccumulationBlock(p, -1, acc), 0);
  p.AccumulationRemainingTable[0] = acc;

  // Every option block carries a pattern of its own.
  auto fill = [](auto& block, unsigned char seed) {
    // Byte i of a block gets seed + i, wrapping in an unsigned char, so `AtTableSettings` (seed
    // 16) starts with 16 and no two blocks start alike.
    for (std::size_t i = 0; i < block.Bytes.size(); ++i) block.Bytes[i] = static_cast<unsigned char>(seed + i);
  };
  DialogSettings& d = p.DialogSettings;
  fill(d.KhPrintSettings, 1);
  fill(d.MvPrintSettings, 2);
  fill(d.MtPrintSettings, 3);
  fill(d.BvPrintSettings, 4);
  fill(d.BtPrintSettings, 5);
  fill(d.AtPrintSettings, 6);
  fill(d.VtblPrintSettings, 7);
  fill(d.KhDrawSettings, 8);
  fill(d.KhcbDrawSettings, 9);
  fill(d.KhvDrawSettings, 10);
  fill(d.MvDrawSettings, 11);
  fill(d.MtDrawSettings, 12);
  fill(d.BvDrawSettings, 13);
  fill(d.BtDrawSettings, 14);
  fill(d.AtDrawSettings, 15);
  fill(d.AtTableSettings, 16);
  // Terrain analysis settings are written only by version 120 and later.
  p.TerrainAnalysisSettings.GradientTo[15] = 9.5;

  // The grid point layer is off and the blocks-after layer on, so a load shows blocks after haul;
  // the GUI test relies on this.
  p.ViewState.LayerFlags[0] = 0;
  p.ViewState.LayerFlags[kLayerBlocksAfter] = 1;
  p.ViewState.DisplaySection = 2;
  p.ViewState.ViewScale = 0.25;
  p.ContourMapKind = kCutFillMap;
  // Index levels fall on multiples of 2.5 here. Both plan labels at 12.5 are multiples, so saving
  // keeps them, while 13.0 is pruned in the pruning test.
  p.ContourSettings[0] = {3.0, 0.5, 2.5, 0.0, 0.0};
  // Plan heights rise with J: 12.5 crosses cell (0, 0) side to side.
  p.PlanContourLabels = {{12.5, 0, 0, 1}, {12.5, 2, 0, 0}};
  p.GroundContourLabels = {};
  p.CutFillLabels = {{0, 0}, {1, 1}};
  p.CutFillMapTextSize = 2.0;
  // Differs from the defaults a version 119 load must supply (option 0 set, option 1 clear).
  p.ContourPlotFrameOptions[1] = 1;
  return p;
}

// ---- Files of older versions, laid out block by block ----------------------

std::string BuildFile(const Project& p, int32_t version) {
  // Lays out a file of `version` block by block in reader order. Remaining tables and the Khcb
  // block need 101, the contour map flag and trailing contour section need 120, and the Khv block
  // needs 133; at 133 it must match the writer byte for byte.
  std::string out;
  platform::ByteWriter w(out);
  // The version word comes first, at offset 0.
  w.I32(version);
  EncodeDesignConditions(w, p.Design);
  // Formula and rounding rule share one word, at offset 336 in the layout test.
  EncodeCalcConditions(w, p.Calc, p.RoundingRule);
  EncodeSoilLayerConditions(w, p.SoilLayers);
  EncodeClassTables(w, p.Classes);
  EncodeViewState(w, p.ViewState);
  // The contour map flag sits between view state and drawing conditions, at 8016 in a current
  // file, just before plot scale at 8020.
  if (version >= 120) w.I32(p.ContourMapShown);
  EncodeDrawingConditions(w, p.Drawing);
  // Each table is written as its count, then only that many records, so files grow with the data;
  // the indexes that follow have fixed sizes.
  w.I32(p.GridPointCount);
  EncodeRecords(w, p.GridPointTable, p.GridPointCount);
  Encode(w, p.GridIndex);
  w.I32(p.MeshCount);
  EncodeRecords(w, p.MeshGroundTable, p.MeshCount);
  // All three mesh stages use one count, and the mesh index follows them.
  EncodeRecords(w, p.MeshConvertedTable, p.MeshCount);
  EncodeRecords(w, p.MeshAfterHaulTable, p.MeshCount);
  Encode(w, p.MeshIndex);
  w.I32(p.BlockCount);
  EncodeRecords(w, p.BlockGroundTable, p.BlockCount);
  EncodeRecords(w, p.BlockConvertedTable, p.BlockCount);
  EncodeRecords(w, p.BlockAfterHaulTable, p.BlockCount);
  // Files before 101 have no remaining block stage; their load copies it from after haul, as the
  // version 100 test checks.
  if (version >= 101) EncodeRecords(w, p.BlockRemainingTable, p.BlockCount);
  w.I32(p.MeshInnerHaulCount);
  EncodeRecords(w, p.MeshInnerHaulTable, p.MeshInnerHaulCount);
  w.I32(p.BlockInnerHaulCount);
  EncodeRecords(w, p.BlockInnerHaulTable, p.BlockInnerHaulCount);
  w.I32(p.ManualHaulCount);
  EncodeRecords(w, p.ManualHaulTable, p.ManualHaulCount);
  w.I32(p.AutoHaulCount);
  EncodeRecords(w, p.AutoHaulTable, p.AutoHaulCount);
  Encode(w, p.ObstaclePoints);
  Encode(w, p.ObstacleLines);
  Encode(w, p.DetourPoints);
  Encode(w, p.SectionBoundaryPoints);
  Encode(w, p.SectionBoundaryLines);
  w.I32(p.SectionCount);
  // Only the sections in use are written, after their count; frames follow the same pattern below.
  for (int i = 0; i < p.SectionCount; ++i) Encode(w, p.SectionTable[i]);
  Encode(w, p.PlanBoundaryPoints);
  Encode(w, p.PlanBoundaryLines);
  Encode(w, p.PlanRegionPoints);
  w.I32(p.CarryInCount);
  EncodeRecords(w, p.CarryInTable, p.CarryInCount);
  // The remaining carry-in, carry-out and accumulation tables also start with 101.
  if (version >= 101) EncodeRecords(w, p.CarryInRemainingTable, p.CarryInCount);
  w.I32(p.CarryOutCount);
  EncodeRecords(w, p.CarryOutTable, p.CarryOutCount);
  if (version >= 101) EncodeRecords(w, p.CarryOutRemainingTable, p.CarryOutCount);
  w.I32(p.AccumulationCount);
  EncodeRecords(w, p.AccumulationTable, p.AccumulationCount);
  if (version >= 101) EncodeRecords(w, p.AccumulationRemainingTable, p.AccumulationCount);
  w.I32(p.FrameCount);
  for (int i = 0; i < p.FrameCount; ++i) Encode(w, p.FrameTable[i]);
  const DialogSettings& d = p.DialogSettings;
  // The option blocks follow a fixed order with two gated in the middle, so a missing Khcb or Khv
  // block would shift every later block if the reader ignored the version.
  EncodeOptionBlock(w, d.KhPrintSettings);
  EncodeOptionBlock(w, d.MvPrintSettings);
  EncodeOptionBlock(w, d.MtPrintSettings);
  EncodeOptionBlock(w, d.BvPrintSettings);
  EncodeOptionBlock(w, d.BtPrintSettings);
  EncodeOptionBlock(w, d.AtPrintSettings);
  EncodeOptionBlock(w, d.VtblPrintSettings);
  EncodeOptionBlock(w, d.KhDrawSettings);
  if (version >= 101) EncodeOptionBlock(w, d.KhcbDrawSettings);
  if (version >= 133) EncodeOptionBlock(w, d.KhvDrawSettings);
  EncodeOptionBlock(w, d.MvDrawSettings);
  EncodeOptionBlock(w, d.MtDrawSettings);
  EncodeOptionBlock(w, d.BvDrawSettings);
  EncodeOptionBlock(w, d.BtDrawSettings);
  EncodeOptionBlock(w, d.AtDrawSettings);
  EncodeOptionBlock(w, d.AtTableSettings);
  // The trailing contour section: terrain settings, two contour settings, three label lists each
  // led by its size, then map kind, text size and frame options, which end the file.
  if (version >= 120) {
    EncodeTerrainAnalysisSettings(w, p.TerrainAnalysisSettings);
    EncodeContourSettings(w, p.ContourSettings[0]);
    EncodeContourSettings(w, p.ContourSettings[1]);
    // Label list sizes go to the file as 32-bit words.
    w.I32(static_cast<int32_t>(p.PlanContourLabels.size()));
    for (const auto& l : p.PlanContourLabels) EncodeContourLabel(w, l);
    w.I32(static_cast<int32_t>(p.GroundContourLabels.size()));
    for (const auto& l : p.GroundContourLabels) EncodeContourLabel(w, l);
    w.I32(static_cast<int32_t>(p.CutFillLabels.size()));
    for (const auto& l : p.CutFillLabels) EncodeCutFillLabel(w, l);
    w.I32(p.ContourMapKind);
    w.F64(p.CutFillMapTextSize);
    w.I32s(p.ContourPlotFrameOptions);
  }
  return out;
}

// ---- Fixture: a start folder, its file locations and a main window ---------

class ProjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the file locations at the temporary folder, so `DataFolder` is `folder.path()` and
    // the check list lands there.
    kelvaro::LoadFilePathEnv(loc, folder.path());
    // Marker names that a load must not touch unless it succeeds; `ExpectUnchanged` compares
    // against exactly these.
    loc.CurrentFileName = "current";
    loc.LastFileName = "current";
    loc.RecentFiles[0] = "/somewhere/current.pdw";
  }
  std::string Path(const std::string& name) const { return folder / name; }
  // Loads the file at `path` into `p` as the program does, the window
  // taking in what the load changed.
  int Load(Project& p, const std::string& path, int32_t conditionsOnly = 0) {
    // The loader returns its code with display commands; the recording window carries them out and
    // records each call, and its `Apply` returns the code.
    return window.Apply(LoadDataFile(p, loc, path, conditionsOnly, window.DisplayCommands()));
  }
  int LoadTemplate() { return window.Apply(LoadDefaultProject(live, loc, window.DisplayCommands())); }
  // Writes `bytes` as a file and reads it into `live`.
  int Read(const std::string& bytes, const std::string& name = "in.pdw", int32_t conditionsOnly = 0) {
    WriteWholeFile(Path(name), bytes);
    return Load(live, Path(name), conditionsOnly);
  }
  // The loaded project and the file names must be exactly as before.
  void ExpectUnchanged(const std::string& liveBefore) {
    // A refused load must leave the project's encoding, the current and last names, the recent
    // list (nothing pushed into slot 1) and the window exactly as they were.
    EXPECT_TRUE(SameBytes(EncodeDataFile(live), liveBefore));
    EXPECT_EQ(loc.CurrentFileName, "current");
    EXPECT_EQ(loc.LastFileName, "current");
    EXPECT_EQ(loc.DataFolder, folder.path());
    EXPECT_EQ(loc.RecentFiles[0], "/somewhere/current.pdw");
    EXPECT_EQ(loc.RecentFiles[1], "");
    EXPECT_TRUE(window.calls.empty());
  }

  // Members build in declaration order; `live` starts as a filled project so any change a refused
  // load makes is visible.
  TempFolder folder;
  kelvaro::FileLocations loc;
  RecordingWindow window;
  Project live = FilledProject();
  platform_test::PlatformDoubles doubles;
};

// ---- Layout ---------------------------------------------------------------------

TEST_F(ProjectFileTest, EmptyProjectHasTheLayoutSizeAndPrefixOffsets) {
  // An otherwise empty project with one marker in each leading block, so each block's offset can
  // be pinned.
  Project p;
  p.Design.JobName[0] = 'J';
  p.Calc.VolumeFormula = 2;
  p.RoundingRule = 1;
  p.SoilLayers.ItemName[0][0] = 'N';
  p.Classes.DistanceClasses.Count = 3;
  p.ViewState.LayerFlags[0] = 5;
  p.ContourMapShown = 6;
  p.Drawing.PlotScale = 500;
  ASSERT_EQ(WriteDataFile(p, Path("empty.pdw")), 0);
  const std::string b = ReadWholeFile(Path("empty.pdw"));
  // With every count zero, a current file holds only its fixed-size blocks.
  EXPECT_EQ(b.size(), 881640u);
  EXPECT_EQ(I32At(b, 0), 133);
  EXPECT_EQ(b[4], 'J');
  // 2 + 100 × 1 = 102.
  EXPECT_EQ(I32At(b, 336), 102);  // VolumeFormula + 100 x RoundingRule
  EXPECT_EQ(b[436], 'N');
  EXPECT_EQ(I32At(b, 1780), 3);
  EXPECT_EQ(I32At(b, 7932), 5);
  EXPECT_EQ(I32At(b, 8016), 6);
  EXPECT_EQ(I32At(b, 8020), 500);
  EXPECT_EQ(I32At(b, 8052), 0);  // grid count
  EXPECT_EQ(p.Calc.VolumeFormula, 2);  // memory keeps the plain formula
  // The writer, the block builder at 133 and the in-memory encoder must agree to the byte.
  EXPECT_TRUE(SameBytes(b, BuildFile(p, 133)));
  EXPECT_TRUE(SameBytes(b, EncodeDataFile(p)));
}

TEST_F(ProjectFileTest, WriteReadWriteGivesTheSameBytes) {
  for (bool filled : {false, true}) {
    // Both an empty and a filled project go through write, read and write again.
    Project p = filled ? FilledProject() : Project{};
    // Loading selects a display layer and group 1 when none is stored; an
    // empty project that has been on screen has both already.
    if (!filled) {
      p.ViewState.LayerFlags[kLayerGridPoints] = 1;
      p.ViewState.DisplayHaulGroup = 1;
    }
    ASSERT_EQ(WriteDataFile(p, Path("a.pdw")), 0);
    const std::string first = ReadWholeFile(Path("a.pdw"));
    // The first write must be a version 133 file laid out as the builder lays it.
    EXPECT_TRUE(SameBytes(first, BuildFile(p, 133))) << "filled " << filled;

    Project q;
    // A fresh project loaded from the file and written again must give back the first file's
    // bytes.
    ASSERT_EQ(Load(q, Path("a.pdw"), 0), 0);
    ASSERT_EQ(WriteDataFile(q, Path("b.pdw")), 0);
    EXPECT_TRUE(SameBytes(ReadWholeFile(Path("b.pdw")), first)) << "filled " << filled;
  }
  // What the filled project carried came back.
  Project q;
  // The loop's last pass wrote the filled project, so `a.pdw` holds it now.
  ASSERT_EQ(Load(q, Path("a.pdw"), 0), 0);
  EXPECT_EQ(q.Calc.VolumeFormula, 3);
  EXPECT_EQ(q.RoundingRule, 1);
  EXPECT_EQ(q.GridPointCount, 30);
  EXPECT_EQ(q.MeshCount, 7);
  // Block 3's remaining FillTotal, 10, as `FilledProject` built it.
  EXPECT_EQ(q.BlockRemainingTable[2].FillTotal, 10.0);
  EXPECT_EQ(q.ManualHaulTable[0].Detour[1], 1);
  EXPECT_EQ(q.PlanRegionPoints.Unused, 77);
  EXPECT_EQ(q.DialogSettings.AtTableSettings.Bytes[0], 16);
  EXPECT_EQ(q.CutFillLabels.size(), 2u);
  // Pruning dropped the label at (2, 0)? No: 12.5 crosses that cell too.
  EXPECT_EQ(q.PlanContourLabels.size(), 2u);
  // Found through the grid index read back, not by a scan of the table.
  EXPECT_GE(FindGridPoint(q, 3, 2), 0);
}

TEST_F(ProjectFileTest, SavingPrunesTheContourLabels) {
  // Saving drops labels that are not on an index level, the free level and the free cut-fill cell,
  // and it does so in the caller's project too.
  Project p = FilledProject();
  p.PlanContourLabels.push_back({13.0, 0, 0, 1});  // not on an index level of 2.5
  p.PlanContourLabels.push_back({kFreeContourLevel, 0, 0, 0});
  p.CutFillLabels.push_back({kFreeCutFillCell, kFreeCutFillCell});
  ASSERT_EQ(WriteDataFile(p, Path("a.pdw")), 0);
  EXPECT_EQ(p.PlanContourLabels.size(), 2u);
  EXPECT_EQ(p.CutFillLabels.size(), 2u);
  // The file matches the pruned project, so pruning happens before encoding.
  EXPECT_TRUE(SameBytes(ReadWholeFile(Path("a.pdw")), EncodeDataFile(p)));
}

// ---- Versions -------------------------------------------------------------------

TEST_F(ProjectFileTest, NewerAndUnknownVersionsAreRefused) {
  // 134 and 140 are newer than the program reads and 99 is older than it knows. Each is refused
  // with code 1 and a message that shows the version as major.minor (134 as Ver1.34, 99 as
  // Ver0.99).
  const std::string liveBefore = EncodeDataFile(live);
  struct Case {
    int32_t version;
    const char* shown;
  };
  for (const Case& c : {Case{134, "Ver1.34"}, Case{140, "Ver1.40"}, Case{99, "Ver0.99"}}) {
    doubles.messages.Expect(MsgResult::Ok, c.shown, "ｴﾗｰ");
    EXPECT_EQ(Read(BuildFile(Project{}, c.version)), 1) << c.version;
    ExpectUnchanged(liveBefore);
  }
  // The message names the file's version and the program's 1.3x line.
  EXPECT_EQ(doubles.messages.shown()[0].text,
            "ｼｽﾃﾑのﾊﾞｰｼﾞｮﾝ(Ver1.3x)が古いので、ﾃﾞｰﾀﾌｧｲﾙ(Ver1.34)を読み込めません。");
  EXPECT_EQ(doubles.messages.shown()[0].icon, platform::MsgIcon::None);
  EXPECT_EQ(doubles.messages.shown()[0].buttons, platform::MsgButtons::Ok);
}

TEST_F(ProjectFileTest, OldVersionQuestionAndDecliningIt) {
  // 100..109 share one question (Ver1.0), 110..113 another (Ver1.1) and 114 on show Ver1.14; 120
  // and later get no question.
  EXPECT_EQ(OldVersionQuestion(100), OldVersionQuestion(109));
  EXPECT_NE(OldVersionQuestion(100).find("Ver1.0)"), std::string::npos);
  EXPECT_NE(OldVersionQuestion(110).find("Ver1.1)"), std::string::npos);
  EXPECT_NE(OldVersionQuestion(113).find("Ver1.1)"), std::string::npos);
  EXPECT_NE(OldVersionQuestion(114).find("Ver1.14)"), std::string::npos);
  EXPECT_EQ(OldVersionQuestion(120), "");

  const std::string liveBefore = EncodeDataFile(live);
  doubles.messages.Expect(MsgResult::No, "ﾃﾞｰﾀﾌｧｲﾙ(Ver1.14)のﾊﾞｰｼﾞｮﾝが異なります", "確認");
  // A 119 file is asked about as Ver1.14; answering No returns 1 and leaves everything as it was.
  EXPECT_EQ(Read(BuildFile(FilledProject(), 119)), 1);
  EXPECT_EQ(doubles.messages.shown()[0].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(doubles.messages.shown()[0].icon, platform::MsgIcon::Question);
  ExpectUnchanged(liveBefore);
}

TEST_F(ProjectFileTest, Version119GetsTheDefaultsOfTheNewerBlocks) {
  Project old = FilledProject();
  doubles.messages.Expect(MsgResult::Yes, "Ver1.14");
  // Set beforehand so the test shows a 119 load resets the flag rather than keeping it.
  live.ContourMapShown = 1;
  ASSERT_EQ(Read(BuildFile(old, 119), "old.pdw"), 0);
  EXPECT_EQ(live.ContourMapShown, 0);
  EXPECT_EQ(live.ContourMapKind, kContourGround);
  EXPECT_EQ(live.ContourSettings[0], (ContourSettings{3.0, 2.0, 10.0, 0.0, 0.0}));
  EXPECT_EQ(live.ContourSettings[1], live.ContourSettings[0]);
  EXPECT_TRUE(live.PlanContourLabels.empty());
  EXPECT_TRUE(live.CutFillLabels.empty());
  EXPECT_EQ(live.CutFillMapTextSize, 3.0);
  EXPECT_EQ(live.ContourPlotFrameOptions[0], 1);
  EXPECT_EQ(live.ContourPlotFrameOptions[1], 0);
  EXPECT_EQ(live.ContourPlotFrameOptions[2], 0);
  EXPECT_EQ(live.TerrainAnalysisSettings.FlowArrowTextSize, 3.0);
  // The default symbol compared as CP932 bytes.
  EXPECT_EQ(std::string(live.TerrainAnalysisSettings.GradientSymbol[8]), platform::ToCp932("ⅢＣ"));
  // Version 119 has the Khcb block but not the Khv block.
  EXPECT_EQ(live.DialogSettings.KhcbDrawSettings, old.DialogSettings.KhcbDrawSettings);
  // The Khv block is missing from a 119 file, so it takes its default words.
  EXPECT_EQ(live.DialogSettings.KhvDrawSettings.Word(96), 8);
  EXPECT_EQ(live.DialogSettings.KhvDrawSettings.Word(0), 0);
  // The last block still matches, so the missing Khv block did not shift the blocks after it.
  EXPECT_EQ(live.DialogSettings.AtTableSettings, old.DialogSettings.AtTableSettings);
  // A successful load names the file by its stem, puts its path first in the recent list, moves
  // the old first entry down and shows the list in the window.
  EXPECT_EQ(loc.CurrentFileName, "old");
  EXPECT_EQ(loc.LastFileName, "old");
  EXPECT_EQ(loc.RecentFiles[0], Path("old.pdw"));
  EXPECT_EQ(loc.RecentFiles[1], "/somewhere/current.pdw");
  EXPECT_EQ(window.recent[0], Path("old.pdw"));
}

// Every array of every table has exactly its table's capacity in slots, and
// the capacity holds the count: what every put and stage of a loaded
// project relies on.
void ExpectEveryTableAtItsCapacity(const Project& q) {
  // Each stage's array must have exactly its table's capacity in slots; the capacity must hold the
  // count and never be zero.
  auto expect = [](const char* name, std::size_t slots, int32_t capacity, int32_t count) {
    EXPECT_EQ(slots, static_cast<std::size_t>(capacity)) << name;
    EXPECT_GE(capacity, count) << name;
    EXPECT_GT(capacity, 0) << name;
  };
  expect("grid", q.GridPointTable.size(), q.GridPointCapacity, q.GridPointCount);
  for (const auto* t : {&q.MeshGroundTable, &q.MeshConvertedTable, &q.MeshAfterHaulTable})
    expect("mesh", t->size(), q.MeshCapacity, q.MeshCount);
  for (const auto* t : {&q.BlockGroundTable, &q.BlockConvertedTable, &q.BlockAfterHaulTable, &q.BlockRemainingTable})
    expect("block", t->size(), q.BlockCapacity, q.BlockCount);
  expect("mesh haul", q.MeshInnerHaulTable.size(), q.MeshInnerHaulCapacity, q.MeshInnerHaulCount);
  expect("block haul", q.BlockInnerHaulTable.size(), q.BlockInnerHaulCapacity, q.BlockInnerHaulCount);
  expect("manual haul", q.ManualHaulTable.size(), q.ManualHaulCapacity, q.ManualHaulCount);
  expect("auto haul", q.AutoHaulTable.size(), q.AutoHaulCapacity, q.AutoHaulCount);
  for (const auto* t : {&q.CarryInTable, &q.CarryInRemainingTable})
    expect("carry-in", t->size(), q.CarryInCapacity, q.CarryInCount);
  for (const auto* t : {&q.CarryOutTable, &q.CarryOutRemainingTable})
    expect("carry-out", t->size(), q.CarryOutCapacity, q.CarryOutCount);
  for (const auto* t : {&q.AccumulationTable, &q.AccumulationRemainingTable})
    expect("accumulation", t->size(), q.AccumulationCapacity, q.AccumulationCount);
}

TEST_F(ProjectFileTest, Version100CopiesTheRemainingArraysAndSortsSections) {
  Project old = FilledProject();
  // Sections stored out of order: 3, 1, 2.
  old.SectionTable[0] = {3, 3.0, 3.0};
  old.SectionTable[1] = {1, 1.0, 1.0};
  old.SectionTable[2] = {2, 2.0, 2.0};
  old.SectionCount = 3;
  old.ViewState.DisplaySection = 2;
  doubles.messages.Expect(MsgResult::Yes, "ﾃﾞｰﾀﾌｧｲﾙ(Ver1.0)");
  // A version 100 file lacks every remaining table and the Khcb and Khv blocks, so the load fills
  // them.
  ASSERT_EQ(Read(BuildFile(old, 100)), 0);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(live.BlockRemainingTable[k].FillTotal, old.BlockAfterHaulTable[k].FillTotal);
  // Carry-in, carry-out and accumulation remaining tables are copied from what was entered.
  EXPECT_EQ(live.CarryInRemainingTable[0].Volume, 500.0);  // the entered volume, not the 400 left
  EXPECT_EQ(live.CarryOutRemainingTable[0].Volume, 50.0);
  EXPECT_EQ(live.AccumulationRemainingTable[0].InitialTotal, 60.0);
  ExpectEveryTableAtItsCapacity(live);
  ASSERT_EQ(live.SectionCount, 3);
  // Sections come back sorted by number, and each keeps its own coordinates (section 1 keeps X =
  // 1.0).
  EXPECT_EQ(live.SectionTable[0].SectionNumber, 1);
  EXPECT_EQ(live.SectionTable[0].X, 1.0);
  EXPECT_EQ(live.SectionTable[2].SectionNumber, 3);
  // The Khcb block gets its default words.
  const int32_t khcb[6] = {15, 8, 1, 1, 0, 1};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(live.DialogSettings.KhcbDrawSettings.Word(k), khcb[k]);
  EXPECT_EQ(live.DialogSettings.KhvDrawSettings.Word(100), 1);
  EXPECT_EQ(window.sectionBox, (std::vector<std::string>{"全体", "1", "2", "3"}));
  // Index 2 is the entry for section 2: the first entry is the whole site, then 1, 2 and 3.
  EXPECT_EQ(window.sectionSelected, 2);
}

TEST_F(ProjectFileTest, Version113LayerLevelsBecomeThicknessesOnRequest) {
  // The whole load runs once for each answer to the conversion question, into the same fixture.
  for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
    Project old;
    DefaultConditions(old);
    old.SoilLayers.ItemUsed[kSoftRock1] = 1;
    // Only layers marked in use are converted.
    old.SoilLayers.ItemUsed[kTopsoil] = 1;
    GridPointRecord g;
    g.Value[kSand] = 10.0;
    g.Value[kSoftRock1] = 9.0;
    g.Value[kTopsoil] = 8.5;
    g.Value[kStructure] = 3.0;  // not in use: untouched
    ASSERT_EQ(PutGridPoint(old, g), 1);
    g.I = 1;
    // Point 1's topsoil level 9.5 lies above the soft rock's 9.0.
    g.Value[kTopsoil] = 9.5;  // above the layer: thickness 0
    ASSERT_EQ(PutGridPoint(old, g), 1);
    // Two questions come in order: the version question, then the conversion question.
    doubles.messages.Expect(MsgResult::Yes, "ﾃﾞｰﾀﾌｧｲﾙ(Ver1.1)");
    doubles.messages.Expect(answer, "古いバージョンのデータです。データ変換しますか？\n変換する場合は");
    ASSERT_EQ(Read(BuildFile(old, 113)), 0);
    if (answer == MsgResult::Yes) {
      // With Yes, the topsoil level 8.5 becomes 0.5, its gap to the soft rock's 9.0; point 1 gets
      // 0 where the gap would be -0.5.
      EXPECT_DOUBLE_EQ(live.GridPointTable[0].Value[kTopsoil], 0.5);
      EXPECT_EQ(live.GridPointTable[1].Value[kTopsoil], 0.0);
    } else {
      EXPECT_EQ(live.GridPointTable[0].Value[kTopsoil], 8.5);
    }
    // The soft rock keeps its value and the unused structure layer keeps 3.0 under either answer.
    EXPECT_EQ(live.GridPointTable[0].Value[kSoftRock1], 9.0);
    EXPECT_EQ(live.GridPointTable[0].Value[kStructure], 3.0);
  }
  // A file without those layers in use is not asked about.
  Project plain;
  DefaultConditions(plain);
  doubles.messages.Expect(MsgResult::Yes, "Ver1.1");
  // Only the version question is queued, and none left over shows that no conversion question
  // came.
  ASSERT_EQ(Read(BuildFile(plain, 110)), 0);
  EXPECT_EQ(doubles.messages.remaining(), 0u);
}

// Levels at both ends of the limit would become a thickness beyond it: the
// converted project is refused naming the point (it could not be opened
// again once saved); declining the conversion reads the levels as they are.
TEST_F(ProjectFileTest, AConvertedThicknessBeyondTheLimitIsRefused) {
  Project old;
  DefaultConditions(old);
  old.SoilLayers.ItemUsed[kTopsoil] = 1;
  GridPointRecord g;
  g.I = 4, g.J = 2;
  // 1e9 and -1e9 are each within the entry limit, but their difference, 2e9, is not.
  g.Value[kSand] = 1e9;
  g.Value[kTopsoil] = -1e9;
  ASSERT_EQ(PutGridPoint(old, g), 1);
  const std::string liveBefore = EncodeDataFile(live);
  doubles.messages.Expect(MsgResult::Yes, "ﾃﾞｰﾀﾌｧｲﾙ(Ver1.1)");
  doubles.messages.Expect(MsgResult::Yes, "データ変換しますか");
  doubles.messages.Expect(MsgResult::Ok, "ﾃﾞｰﾀﾌｧｲﾙの内容が正しくありません。\n格子点(I=4, J=2)に数値でない値か大きすぎる値",
                          "ｴﾗｰ");
  // Code 1 with a message naming point (4, 2); nothing changes and no check list is written.
  EXPECT_EQ(Read(BuildFile(old, 113)), 1);
  ExpectUnchanged(liveBefore);
  EXPECT_FALSE(std::filesystem::exists(Path("checklist.txt")));
  doubles.messages.Expect(MsgResult::Yes, "ﾃﾞｰﾀﾌｧｲﾙ(Ver1.1)");
  doubles.messages.Expect(MsgResult::No, "データ変換しますか");
  // Declining the conversion keeps the levels, which are within the limit, so the file loads.
  ASSERT_EQ(Read(BuildFile(old, 113)), 0);
  EXPECT_EQ(live.GridPointTable[0].Value[kTopsoil], -1e9);
}

// ---- Loading: capacities, GUI, extension, conditions only ------------------------

TEST_F(ProjectFileTest, CapacitiesFollowTheStoredCounts) {
  struct Case {
    int grid, blocks, gridCapacity, blockCapacity;
  };
  // A full grid table stops at the most it may hold, not at the next unit.
  for (const Case& c : {Case{5000, 1500, 5120, 1536}, Case{10, 300, 4096, 1024},
                        Case{kMaxIndexedRecords, 10, kMaxIndexedRecords, 1024}}) {
    Project p;
    for (int k = 0; k < c.grid; ++k) {
      GridPointRecord g;
      // I = k / 300 and J = k % 300 keep every key distinct; k = 4999 gives (16, 199).
      g.I = k / 300;
      g.J = k % 300;
      g.Value[1] = 0.25 * k;
      ASSERT_EQ(PutGridPoint(p, g), 1);
    }
    for (int k = 0; k < c.blocks; ++k) ASSERT_EQ(PutBlock(p, -1, BlockRecord{}), 0);
    SetBlockCapacity(p, p.BlockCapacity);  // the other stages at the same size
    ASSERT_EQ(WriteDataFile(p, Path("cap.pdw")), 0);
    Project q;
    ASSERT_EQ(Load(q, Path("cap.pdw"), 0), 0);
    EXPECT_EQ(q.GridPointCapacity, c.gridCapacity);
    // The array itself has the capacity's size, not just the stored field.
    EXPECT_EQ(q.GridPointTable.size(), static_cast<std::size_t>(c.gridCapacity));
    EXPECT_EQ(q.BlockCapacity, c.blockCapacity);
    EXPECT_EQ(q.BlockRemainingTable.size(), static_cast<std::size_t>(c.blockCapacity));
    EXPECT_EQ(q.MeshCapacity, kMeshStartCapacity);
    ExpectEveryTableAtItsCapacity(q);
    // The records are in their slots, and the slots past them empty.
    EXPECT_EQ(q.GridPointTable[c.grid - 1].Value[1], 0.25 * (c.grid - 1));
    EXPECT_EQ(q.GridPointTable[c.grid - 1].J, (c.grid - 1) % 300);
    if (c.grid < c.gridCapacity) {
      EXPECT_EQ(q.GridPointTable[c.grid].Value[1], 0.0);
    }
  }
}

TEST_F(ProjectFileTest, LoadingUpdatesTheMainWindowInOrder) {
  Project p = FilledProject();
  // Sections 3, 3, 5 and 0: the box lists only 3 and 5, after the whole-site entry.
  p.SectionTable[0] = {3, 0, 0};
  p.SectionTable[1] = {3, 1, 1};
  p.SectionTable[2] = {5, 2, 2};
  p.SectionTable[3] = {0, 2, 2};
  p.SectionCount = 4;
  p.ViewState.DisplaySection = 5;
  // A stored group of 0 is replaced by group 1 on load.
  p.ViewState.DisplayHaulGroup = 0;
  // The capitalised extension passes the extension check.
  ASSERT_EQ(WriteDataFile(p, Path("gui.PDW")), 0);  // capitals are accepted
  ASSERT_EQ(Load(live, Path("gui.PDW"), 0), 0);
  // The window is updated in this order: recent list, section box, menu states, display mode.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"ShowRecentFiles", "RebuildSectionBox", "UpdateMenuStates",
                                                   "SetDisplayMode"}));
  EXPECT_EQ(window.sectionBox, (std::vector<std::string>{"全体", "3", "5"}));
  EXPECT_EQ(window.sectionSelected, 2);
  EXPECT_EQ(live.ViewState.DisplaySection, 5);
  // The blocks-after layer is on in `FilledProject`, so that is what is shown.
  EXPECT_EQ(window.displayKind, kShowBlocksAfter);
  EXPECT_EQ(live.ViewState.DisplayHaulGroup, 1);
  EXPECT_EQ(loc.DataFolder, folder.path());
  EXPECT_EQ(loc.CurrentFileName, "gui");
  // A successful load writes a check list into the data folder.
  EXPECT_FALSE(ReadWholeFile(Path("checklist.txt")).empty());

  // A section shown that no longer exists falls back to 全体 (0).
  p.ViewState.DisplaySection = 4;
  // With layer 0 also off in `FilledProject`, no layer is on, so the load turns on layer 0 and
  // shows grid points.
  p.ViewState.LayerFlags[kLayerBlocksAfter] = 0;
  p.ContourMapShown = 1;
  ASSERT_EQ(WriteDataFile(p, Path("gui.pdw")), 0);
  // With the window's contour switch off, the stored contour flag of 1 comes back as 0.
  window.contourEnabled = false;
  ASSERT_EQ(Load(live, Path("gui.pdw"), 0), 0);
  EXPECT_EQ(window.sectionSelected, 0);
  EXPECT_EQ(live.ViewState.DisplaySection, 0);
  EXPECT_EQ(window.displayKind, kShowGridPoints);
  EXPECT_EQ(live.ContourMapShown, 0);
  EXPECT_EQ(live.ViewState.LayerFlags[0], 1);
}

// The reader itself reads into a fresh project and hands it back; the
// loaded project and the file names are the caller's to change.
TEST_F(ProjectFileTest, TheReaderHandsBackAFreshProject) {
  // `source` stores section 2 as shown and a marker job name, so a returned project can be told
  // from `live`.
  Project source = FilledProject();
  source.SectionTable[0] = {2, 0, 0};
  source.SectionCount = 1;
  source.ViewState.DisplaySection = 2;
  platform::CopyToField(source.Design.JobName, 128, "READ");
  ASSERT_EQ(WriteDataFile(source, Path("source.pdw")), 0);
  struct Case {
    const char* name;
    const char* file;
    int32_t conditionsOnly;
    int code;
    int32_t gridPoints;  // of the project handed back, -1 for none
    std::vector<std::string> sectionBox;
  };
  const Case cases[] = {
      {"whole file", "source.pdw", 0, 0, source.GridPointCount, {"全体", "2"}},
      {"conditions only", "source.pdw", 1, 0, 0, {}},
      {"missing file", "missing.pdw", 0, -1, -1, {}},
  };
  for (const Case& c : cases) {
    // Removed first, so a check list present afterwards comes from that case alone.
    std::filesystem::remove(Path("checklist.txt"));
    // `ReadDataFile` returns a code, the section box entries and an owned fresh project (null on
    // failure). It changes no file names and calls no window method.
    const LoadResult r = ReadDataFile(Path(c.file), c.conditionsOnly, folder.path());
    EXPECT_EQ(r.code, c.code) << c.name;
    EXPECT_EQ(r.sectionBox.entries, c.sectionBox) << c.name;
    EXPECT_EQ(loc.CurrentFileName, "current") << c.name;
    if (c.gridPoints < 0) {
      EXPECT_EQ(r.project, nullptr) << c.name;
      // A failed read writes no check list.
      EXPECT_FALSE(std::filesystem::exists(Path("checklist.txt"))) << c.name;
      continue;
    }
    ASSERT_NE(r.project, nullptr) << c.name;
    // A conditions-only read returns a project with conditions and no grid points, and an empty
    // section box.
    EXPECT_EQ(r.project->GridPointCount, c.gridPoints) << c.name;
    EXPECT_STREQ(r.project->Design.JobName, "READ") << c.name;
    // The check list holds exactly the text made from the returned project.
    EXPECT_EQ(ReadWholeFile(Path("checklist.txt")), CheckListText(*r.project)) << c.name;
  }
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(ProjectFileTest, WrongExtensionAndMissingFile) {
  const std::string liveBefore = EncodeDataFile(live);
  doubles.messages.Expect(MsgResult::Ok, "拡張子\"PDW\"のﾌｧｲﾙを選択してください。", "ｴﾗｰ");
  // Refused by its name with its own message, as a refused version is: no
  // read failure follows.
  EXPECT_EQ(Read(EncodeDataFile(Project{}), "a.txt"), 1);
  EXPECT_EQ(doubles.messages.shown()[0].icon, platform::MsgIcon::None);
  EXPECT_EQ(Load(live, Path("missing.pdw"), 0), -1);
  std::filesystem::create_directory(Path("folder.pdw"));
  // A folder named like a data file fails to read, like a missing file, with -1.
  EXPECT_EQ(Load(live, Path("folder.pdw"), 0), -1);  // a folder, not a file
  ExpectUnchanged(liveBefore);
}

TEST_F(ProjectFileTest, ConditionsOnlyChangesNothingButTheConditions) {
  Project other;
  // A project whose conditions all differ from `live`'s, saved at version 110 to include an
  // old-version load.
  DefaultConditions(other);
  platform::CopyToField(other.Design.JobName, 128, "OTHER");
  other.Drawing.PlotScale = 250;
  other.RoundingRule = 0;
  other.Calc.VolumeFormula = 4;
  // Its layer flags differ too, yet the display kind below stays at blocks after: a
  // conditions-only load keeps the view.
  other.ViewState.LayerFlags[0] = 0;
  other.ViewState.LayerFlags[kLayerAutoHaul] = 1;
  live.ViewState.LayerFlags[kLayerBlocksAfter] = 1;
  live.ContourMapShown = 0;
  live.ModifiedFlag = 1;
  const int grid = live.GridPointCount;
  doubles.messages.Expect(MsgResult::Yes, "Ver1.1");
  // `conditionsOnly` = 1 skips the extension check, so `.txt` loads.
  ASSERT_EQ(Read(BuildFile(other, 110), "cond.txt", 1), 0);  // no extension check here
  EXPECT_STREQ(live.Design.JobName, "OTHER");
  EXPECT_EQ(live.Drawing.PlotScale, 250);
  EXPECT_EQ(live.RoundingRule, 0);
  EXPECT_EQ(live.Calc.VolumeFormula, 4);
  // Grid data, contour flag, modified flag and file names stay as they were; the window gets no
  // recent-list call.
  EXPECT_EQ(live.GridPointCount, grid);
  EXPECT_EQ(window.displayKind, kShowBlocksAfter);
  EXPECT_EQ(live.ContourMapShown, 0);
  EXPECT_EQ(live.ModifiedFlag, 1);
  EXPECT_EQ(loc.CurrentFileName, "current");
  EXPECT_EQ(loc.RecentFiles[0], "/somewhere/current.pdw");
  EXPECT_EQ(window.calls, (std::vector<std::string>{"RebuildSectionBox", "UpdateMenuStates", "SetDisplayMode"}));

  // A damaged conditions block changes nothing.
  std::string bad = BuildFile(other, 133);
  // A bad count within the conditions refuses the whole load with -1, and nothing changes, not
  // even the window.
  PutI32At(bad, 1780, 129);  // distance class count beyond 128
  const std::string liveBefore = EncodeDataFile(live);
  window.calls.clear();
  EXPECT_EQ(Read(bad, "bad.pdw", 1), -1);
  EXPECT_TRUE(SameBytes(EncodeDataFile(live), liveBefore));
  EXPECT_TRUE(window.calls.empty());
}

// ---- Damaged files --------------------------------------------------------------

TEST_F(ProjectFileTest, TruncatedFilesChangeNothing) {
  const std::string good = EncodeDataFile(FilledProject());
  const std::string liveBefore = EncodeDataFile(live);
  // Where the grid index starts in this file: after the grid count and 30 records of 204 bytes.
  const std::size_t gridIndexStart = 8056 + 30 * 204;
  // Cuts fall inside the version word, inside the conditions, at the grid count, inside the
  // records and index, and within the last bytes; each must refuse the whole file with -1.
  for (std::size_t cut : {std::size_t{0}, std::size_t{2}, std::size_t{4}, std::size_t{200}, std::size_t{7932},
                          std::size_t{8052}, std::size_t{8056}, std::size_t{8056 + 100}, gridIndexStart + 1000,
                          good.size() / 2, good.size() - 12, good.size() - 1}) {
    EXPECT_EQ(Read(good.substr(0, cut)), -1) << "cut at " << cut;
    ExpectUnchanged(liveBefore);
  }
  // No cut file produces a check list.
  EXPECT_FALSE(std::filesystem::exists(Path("checklist.txt")));
}

TEST_F(ProjectFileTest, CountsBeyondTheirLimitsAreRefused) {
  const std::string empty = EncodeDataFile(Project{});
  ASSERT_EQ(empty.size(), 881640u);
  const std::string liveBefore = EncodeDataFile(live);
  // With no grid records, the mesh count follows the grid count and 256804 bytes of grid index;
  // each later offset below adds the fixed sizes before it.
  const std::size_t meshCount = 8052 + 4 + 256804;
  const std::size_t blockCount = meshCount + 4 + 256804;
  const std::size_t sectionCount = blockCount + 4 + 16 + 66400;
  const std::size_t regionCount = sectionCount + 4 + 32000 + 4;
  // With every label list empty, the plan label count lies 36 bytes before the end: 12 bytes of
  // frame options, 8 of text size, and four 4-byte words for map kind and the cut-fill, ground and
  // plan counts.
  const std::size_t planLabels = empty.size() - 12 - 8 - 4 - 4 - 4 - 4;
  struct Case {
    std::size_t offset;
    int32_t value;
  };
  // Counts that are negative, past their limits or large enough to overflow a size are refused. So
  // are small counts (5 grid points, 3 labels) the empty image has no records for.
  for (const Case& c : {Case{8052, 64201}, Case{8052, -1}, Case{8052, 5}, Case{meshCount, 64201},
                        Case{meshCount, INT32_MIN}, Case{blockCount, -1}, Case{blockCount, 2000000000},
                        Case{blockCount + 4, 1000}, Case{sectionCount, 101}, Case{sectionCount, -3},
                        Case{regionCount, 64201}, Case{regionCount, 1}, Case{planLabels, 1025},
                        Case{planLabels, 3}, Case{1780, 129}, Case{1780 + 3076, -1}}) {
    std::string bad = empty;
    PutI32At(bad, c.offset, c.value);
    EXPECT_EQ(Read(bad), -1) << "offset " << c.offset << " value " << c.value;
    ExpectUnchanged(liveBefore);
  }
}

TEST_F(ProjectFileTest, SlotNumbersOutOfRangeAreRefused) {
  const std::string liveBefore = EncodeDataFile(live);
  std::vector<Project> bad(4, FilledProject());
  // Each slot number is one past its range; such files are refused with -1 and no naming message.
  bad[0].ManualHaulTable[0].Detour[1] = kDetourPointSlots;
  bad[1].ManualHaulTable[0].DetourCount = kHaulRouteSlots + 1;
  // A region position equal to the grid count points past the last record.
  bad[2].PlanRegionPoints.Position[1] = bad[2].GridPointCount;
  bad[3].ObstacleLines.End[0] = 1000;
  for (std::size_t k = 0; k < bad.size(); ++k) {
    EXPECT_EQ(Read(EncodeDataFile(bad[k])), -1) << "case " << k;
    ExpectUnchanged(liveBefore);
  }
}

// Values no site can have are refused whole, naming the record, before a
// calculation could crash on them or turn them into silent wrong results.
// That box is the reader's whole answer (1): the caller adds nothing.
TEST_F(ProjectFileTest, ValuesBeyondAnySiteAreRefusedNamingTheRecord) {
  const std::string liveBefore = EncodeDataFile(live);
  struct Case {
    std::function<void(Project&)> damage;
    const char* named;
  };
  // Entered values are limited to magnitude 1e9 and derived values to `kDerivedValueLimit`. NaN,
  // infinities and values just past either limit are refused, and the message names the record.
  const Case cases[] = {
      {[](Project& p) { p.GridPointTable[0].I = INT32_MIN; }, "格子点(I=-2147483648"},
      {[](Project& p) { p.GridPointTable[0].J = 32767; }, "格子点("},
      {[](Project& p) { p.GridPointTable[1].Value[1] = std::nan(""); }, "格子点("},
      {[](Project& p) { p.GridPointTable[1].Value[0] = HUGE_VAL; }, "格子点("},
      {[](Project& p) { p.GridPointTable[1].Value[2] = 1e308; }, "格子点("},
      {[](Project& p) { p.Design.MeshWidthI = std::nan(""); }, "検討条件"},
      {[](Project& p) { p.SoilLayers.ChangeRateAfterHaul[3] = std::nan(""); }, "土層条件に"},
      {[](Project& p) { p.SoilLayers.ChangeRateInHaul[12] = -HUGE_VAL; }, "土層条件に"},
      {[](Project& p) { p.MeshConvertedTable[0].Volume[1] = -HUGE_VAL; }, "ﾒｯｼｭ("},
      {[](Project& p) { p.BlockRemainingTable[0].Zc = HUGE_VAL; }, "ﾌﾞﾛｯｸ"},
      {[](Project& p) { p.ManualHaulTable[0].Distance = std::nan(""); }, "手動運土1件目"},
      {[](Project& p) { p.AutoHaulTable[0].ItemWork[3] = std::nan(""); }, "自動運土1件目"},
      {[](Project& p) { p.MeshInnerHaulTable[0].Slope = -HUGE_VAL; }, "ﾒｯｼｭ内運土("},
      // Derived values no site within the entry limits gives: finite, but a
      // calculation over them would overflow (a converted mesh item, an
      // inner haul's centroid, a manual haul's item, each as damaged files
      // held them).
      {[](Project& p) { p.MeshConvertedTable[0].Volume[9] = 1.9e185; }, "ﾒｯｼｭ("},
      {[](Project& p) { p.MeshInnerHaulTable[0].Xb = -1.2e200; }, "ﾒｯｼｭ内運土("},
      {[](Project& p) { p.ManualHaulTable[0].ItemVolume[10] = -6.1e219; }, "手動運土1件目"},
      {[](Project& p) { p.BlockAfterHaulTable[0].Area = std::nextafter(kDerivedValueLimit, HUGE_VAL); }, "ﾌﾞﾛｯｸ"},
      {[](Project& p) { p.AutoHaulTable[0].Work = std::numeric_limits<double>::max(); }, "自動運土1件目"},
      {[](Project& p) { p.CarryInTable[0].X = 1e10; }, "搬入ﾌﾞﾛｯｸ1"},
      {[](Project& p) { p.CarryInTable[0].Volume = 1.5e9; }, "搬入ﾌﾞﾛｯｸ1"},
      {[](Project& p) { p.CarryOutRemainingTable[0].Y = -2e9; }, "搬出ﾌﾞﾛｯｸ1"},
      {[](Project& p) { p.AccumulationTable[0].ItemVolume[13] = 1.1e9; }, "集積ﾌﾞﾛｯｸ1"},
      {[](Project& p) { p.AccumulationRemainingTable[0].InitialTotal = std::nan(""); }, "集積ﾌﾞﾛｯｸ1"},
      {[](Project& p) { p.SectionTable[0].Y = -HUGE_VAL; }, "工区"},
      {[](Project& p) { p.FrameTable[0].X = 3e9; }, "枠1"},
      {[](Project& p) { p.DetourPoints.Y[1] = 1e9 + 1; }, "迂回点2"},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    Project bad = FilledProject();
    cases[k].damage(bad);
    // The expected box starts with the damaged-content message; the record's own name is checked
    // below.
    doubles.messages.Expect(MsgResult::Ok, "ﾃﾞｰﾀﾌｧｲﾙの内容が正しくありません。\n", "ｴﾗｰ");
    // Code 1, since the reader has shown its own message.
    EXPECT_EQ(Read(EncodeDataFile(bad)), 1) << "case " << k;
    ASSERT_FALSE(doubles.messages.shown().empty());
    EXPECT_NE(doubles.messages.shown().back().text.find(cases[k].named), std::string::npos)
        << doubles.messages.shown().back().text;
    ExpectUnchanged(liveBefore);
  }
  // The largest values a site may have are read.
  Project edge = FilledProject();
  // Exactly ±1e9 lies within the limit and loads.
  edge.GridPointTable[1].Value[0] = 1e9;
  edge.GridPointTable[1].Value[1] = -1e9;
  edge.SoilLayers.ChangeRateAfterHaul[3] = 1e9;
  edge.SoilLayers.ChangeRateInHaul[12] = -1e9;
  EXPECT_EQ(Read(EncodeDataFile(edge)), 0);
}

// What the program derives from entered values (volumes, areas, centroids,
// distances, work, slopes, the totals of accumulation blocks, what the
// manual haul leaves) may lie far beyond the limit of entered values; any
// value up to the derived limit is read.
TEST_F(ProjectFileTest, DerivedValuesBeyondTheLimitAreRead) {
  struct Case {
    const char* name;
    void (*derive)(Project&);
  };
  // Each case puts a derived field far past the entry limit but within `kDerivedValueLimit`; the
  // last case sits at the limit itself, so the limit is inclusive.
  const Case cases[] = {
      {"mesh volume", [](Project& p) { p.MeshConvertedTable[0].Volume[1] = -2e9; }},
      {"mesh area and centroid",
       [](Project& p) {
         p.MeshGroundTable[1].Area = 1e18;
         p.MeshGroundTable[1].Xc = 3.2e13;
       }},
      {"block totals", [](Project& p) { p.BlockRemainingTable[0].CutTotal = p.BlockGroundTable[2].Volume[19] = 1e27; }},
      {"mesh-internal haul",
       [](Project& p) {
         p.MeshInnerHaulTable[0].Distance = 1.5e9;
         p.MeshInnerHaulTable[0].ItemWork[1] = 1e40;
       }},
      {"block-internal haul", [](Project& p) { p.BlockInnerHaulTable[0].Zb = -4e9; }},
      {"manual haul", [](Project& p) { p.ManualHaulTable[0].SinkX = p.ManualHaulTable[0].Volume = 6e12; }},
      {"automatic haul", [](Project& p) { p.AutoHaulTable[0].Distance = 1.414e9; }},
      {"accumulation totals",
       [](Project& p) { p.AccumulationTable[0].InitialTotal = p.AccumulationTable[0].ItemVolume[15] = 1.3e10; }},
      {"what the manual haul leaves",
       [](Project& p) {
         p.CarryInRemainingTable[0].Volume = -1.2e9;
         p.AccumulationRemainingTable[0].ItemVolume[1] = 2.6e9;
       }},
      {"the most a site within the entry limits derives",
       [](Project& p) {
         p.BlockConvertedTable[1].Volume[15] = 1.7e42;
         p.AutoHaulTable[0].Work = 6e53;
       }},
      {"the derived limit", [](Project& p) { p.BlockConvertedTable[1].Area = -kDerivedValueLimit; }},
  };
  for (const Case& c : cases) {
    Project p = FilledProject();
    c.derive(p);
    WriteWholeFile(Path("derived.pdw"), EncodeDataFile(p));
    // Read without the window, so the returned project can be compared whole.
    const LoadResult r = ReadDataFile(Path("derived.pdw"), 0, folder.path());
    ASSERT_EQ(r.code, 0) << c.name;
    // Re-encoding gives the same bytes, so every value came back unchanged.
    EXPECT_TRUE(SameBytes(EncodeDataFile(*r.project), EncodeDataFile(p))) << c.name;
  }
  EXPECT_TRUE(doubles.messages.shown().empty());
}

// Two grid points, or two meshes in use, with one key make the file
// damaged: it is refused whole, naming the key, and the loaded project stays
// as it was.
TEST_F(ProjectFileTest, AKeyHeldTwiceRefusesTheFileNamingTheKey) {
  const std::string liveBefore = EncodeDataFile(live);
  struct Case {
    const char* name;
    void (*damage)(Project&);
    const char* named;
  };
  // Any two grid points with one key, and two meshes with one cell and section, refuse the file
  // with code 1.
  const Case cases[] = {
      {"every point one key",
       [](Project& p) {
         for (int32_t s = 0; s < p.GridPointCount; ++s) {
           p.GridPointTable[std::size_t(s)].I = 3;
           p.GridPointTable[std::size_t(s)].J = -2;
         }
       },
       "格子点(I=3, J=-2)が重複しています。"},
      {"two points far apart in the table",
       [](Project& p) {
         // The duplicate lies at the far end of the table, so duplicates are found anywhere in it.
         p.GridPointTable[29].I = p.GridPointTable[0].I;
         p.GridPointTable[29].J = p.GridPointTable[0].J;
       },
       "格子点(I=0, J=0)が重複しています。"},
      {"a live point and a deleted one",
       [](Project& p) {
         // Slot 29 holds the deleted point (5, 4).
         p.GridPointTable[28].J = 4;
       },
       "格子点(I=5, J=4)が重複しています。"},
      {"two meshes of one cell and section",
       [](Project& p) {
         // Mesh 6 was (0, 2) in section 1; it becomes (2, 0), which mesh 2 holds in the same
         // section.
         p.MeshGroundTable[6].I = 2;
         p.MeshGroundTable[6].J = 0;
       },
       "ﾒｯｼｭ(I=2, J=0, 工区1)が重複しています。"},
  };
  for (const Case& c : cases) {
    Project bad = FilledProject();
    c.damage(bad);
    // The file load shows the damaged-content message, a line break, then the key.
    doubles.messages.Expect(MsgResult::Ok, std::string(kDamagedContentMessage) + "\n" + c.named, "ｴﾗｰ");
    EXPECT_EQ(Read(EncodeDataFile(bad)), 1) << c.name;
    ExpectUnchanged(liveBefore);
    // The template shares the reader.
    doubles.messages.Expect(MsgResult::Ok, c.named, "ｴﾗｰ");
    // Written under the template's name so `LoadTemplate` reads the same damaged bytes.
    WriteWholeFile(Path(kelvaro::kTemplateFileName), EncodeDataFile(bad));
    EXPECT_EQ(LoadTemplate(), 1) << c.name;
    ExpectUnchanged(liveBefore);
  }
  // Every queued answer was used: each file load and each template load showed exactly one box.
  EXPECT_EQ(doubles.messages.remaining(), 0u);
}

// What the program writes is never refused: a grid table in the order the
// points were put (not key order), a point deleted and put again in its
// slot, free mesh records sharing a key, one cell in two sections.
TEST_F(ProjectFileTest, KeyedTablesTheProgramWritesAreRead) {
  Project p = FilledProject();
  // Five points put in descending I (40 down to 36) with J alternating -7 and -6, so the table is
  // not in key order.
  for (int k = 0; k < 5; ++k) {
    GridPointRecord g;
    g.I = 40 - k;
    g.J = -7 + (k % 2);
    g.Value[1] = k;
    ASSERT_EQ(PutGridPoint(p, g), 1);
  }
  // Deletes (38, -7), the third of those points.
  ASSERT_EQ(DeleteGridPoint(p, 38, -7), 1);
  GridPointRecord again;
  again.I = 5, again.J = 4;  // deleted in FilledProject
  // Putting the deleted key (5, 4) again returns 2 and reuses its slot, so the count grows only by
  // the five new points, to 35.
  ASSERT_EQ(PutGridPoint(p, again), 2);
  // Free mesh records keep the key they had, and may share it; one cell in
  // two sections holds two meshes.
  p.MeshGroundTable[5].Section = p.MeshGroundTable[6].Section = -999;
  p.MeshGroundTable[5].I = p.MeshGroundTable[6].I;
  p.MeshGroundTable[5].J = p.MeshGroundTable[6].J;
  p.MeshGroundTable[4].I = p.MeshGroundTable[3].I;
  p.MeshGroundTable[4].J = p.MeshGroundTable[3].J;
  // Mesh 4 joins mesh 3's cell, but in section 2, so their keys still differ.
  p.MeshGroundTable[4].Section = 2;
  // The index is rebuilt after the key changes, before the write.
  SortMeshIndex(p);
  ASSERT_EQ(WriteDataFile(p, Path("order.pdw")), 0);
  ASSERT_EQ(Load(live, Path("order.pdw")), 0);
  EXPECT_EQ(live.GridPointCount, 35);
  EXPECT_GE(FindGridPoint(live, 36, -7), 0);
  EXPECT_TRUE(doubles.messages.shown().empty());
}

// Bytes that are no project file at all are a damaged file, not a file of a
// newer version ("Ver121728.94").
TEST_F(ProjectFileTest, AVersionFieldThatIsNoVersionIsADamagedFile) {
  const std::string liveBefore = EncodeDataFile(live);
  // Version words no version could be; each is refused with -1 and no message, unlike the newer
  // versions refused earlier with code 1.
  for (int32_t version : {12172894, 1001, -1, INT32_MIN}) {
    std::string bytes = EncodeDataFile(Project{});
    PutI32At(bytes, 0, version);
    EXPECT_EQ(Read(bytes), -1) << version;
    ExpectUnchanged(liveBefore);
  }
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(ProjectFileTest, DamagedSortedIndexesAreRebuilt) {
  Project p = FilledProject();
  // Out of order; then a position beyond the table; then a wrong count.
  std::vector<std::function<void(Project&)>> damage = {
      [](Project& q) { std::swap(q.GridIndex.Position[0], q.GridIndex.Position[7]); },
      [](Project& q) { q.GridIndex.Position[3] = 99999; },
      [](Project& q) { q.GridIndex.Count = 3; },
      [](Project& q) { q.MeshIndex.Position[1] = q.MeshIndex.Position[0]; },
  };
  for (std::size_t k = 0; k < damage.size(); ++k) {
    Project q = p;
    damage[k](q);
    ASSERT_EQ(Read(EncodeDataFile(q)), 0) << "case " << k;
    // After the load, the count is 30, every grid key is found and all seven meshes are found in
    // section 1.
    EXPECT_EQ(live.GridIndex.Count, 30);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 5; ++j) EXPECT_GE(FindGridPoint(live, i, j), 0) << i << "," << j;
    for (int m = 0; m < 7; ++m) EXPECT_GE(FindMesh(live, m % 3, m / 3, 1), 0) << "mesh " << m;
  }
}

// ---- Writing failures -----------------------------------------------------------

TEST_F(ProjectFileTest, AFailedWriteLeavesThePreviousFile) {
  Project p = FilledProject();
  // A missing folder, a file where a folder should be, and a folder as the target each fail with
  // -1.
  EXPECT_EQ(WriteDataFile(p, folder / "no/such/folder/a.pdw"), -1);
  WriteWholeFile(Path("plain"), "x");
  EXPECT_EQ(WriteDataFile(p, folder / "plain/a.pdw"), -1);  // a file where the folder should be
  std::filesystem::create_directory(Path("dir.pdw"));
  EXPECT_EQ(WriteDataFile(p, Path("dir.pdw")), -1);  // the target is a folder
  EXPECT_TRUE(std::filesystem::is_directory(Path("dir.pdw")));

  // The file system refuses the write half way (file size limit).
  WriteWholeFile(Path("old.pdw"), "previous contents");
  // A size limit makes the process get SIGXFSZ, which by default ends it; ignoring the signal
  // makes the write fail with an error instead.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
  struct rlimit limit {}, saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  limit = saved;
  // 100000 bytes is far below the size of any file here, so the write fails part way.
  limit.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const int result = WriteDataFile(p, Path("old.pdw"));
  // The limit and the signal handler are restored before any check, so later tests write without
  // them.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(result, -1);
  // The failed write left the previous contents.
  EXPECT_EQ(ReadWholeFile(Path("old.pdw")), "previous contents");
  auto entries = folder.Entries();
  std::sort(entries.begin(), entries.end());
  // Only the three entries made here are in the folder, so no other file was left behind.
  EXPECT_EQ(entries, (std::vector<std::string>{"dir.pdw", "old.pdw", "plain"}));
}

// ---- The template ---------------------------------------------------------------

TEST_F(ProjectFileTest, TemplateLoadsWithoutTouchingTheFileNames) {
  const std::string liveBefore = EncodeDataFile(live);
  // A missing template returns -1 and changes nothing.
  EXPECT_EQ(LoadTemplate(), -1);  // missing
  ExpectUnchanged(liveBefore);

  doubles.messages.Expect(MsgResult::Ok, "Ver1.34");
  WriteWholeFile(Path(kelvaro::kTemplateFileName), BuildFile(Project{}, 134));
  // A template from a newer version is refused with a message and code 1.
  EXPECT_EQ(LoadTemplate(), 1);
  ExpectUnchanged(liveBefore);

  Project t;
  DefaultConditions(t);
  t.SectionTable[0] = {4, 0, 0};
  t.SectionCount = 1;
  std::string bytes = EncodeDataFile(t);
  WriteWholeFile(Path(kelvaro::kTemplateFileName), bytes.substr(0, bytes.size() - 1));
  // A template missing its last byte returns -2, where a damaged data file returns -1.
  EXPECT_EQ(LoadTemplate(), -2);
  ExpectUnchanged(liveBefore);

  // An old template gets its defaults without any question.
  WriteWholeFile(Path(kelvaro::kTemplateFileName), BuildFile(t, 110));
  live.ModifiedFlag = 1;
  ASSERT_EQ(LoadTemplate(), 0);
  // `live` takes the template's data in full: it has no grid points, and the contour settings get
  // their defaults.
  EXPECT_EQ(live.GridPointCount, 0);
  EXPECT_EQ(live.ContourMapKind, kContourGround);
  // The modified flag and the file names stay as they were after a template load.
  EXPECT_EQ(live.ModifiedFlag, 1);
  EXPECT_EQ(loc.CurrentFileName, "current");
  EXPECT_EQ(loc.RecentFiles[0], "/somewhere/current.pdw");
  EXPECT_EQ(window.sectionBox, (std::vector<std::string>{"全体", "4"}));
  // `t` sets no display section, so the whole-site entry is selected.
  EXPECT_EQ(window.sectionSelected, 0);
  EXPECT_EQ(window.displayKind, kShowGridPoints);
  // A template load also writes the check list for the loaded project.
  EXPECT_EQ(ReadWholeFile(Path("checklist.txt")), CheckListText(live));
}

}  // namespace
}  // namespace brasko
