// The mesh and block volume dialog's logic: what each basis and stage
// writes into every table, block numbers across the four block tables, and
// the centroid markers, and the values the project file cannot hold.
#include "brasko/app/VolumeEdit.h"

#include <gtest/gtest.h>

#include <memory>

#include "brasko/calc/InnerHaul.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "support/PlatformDoubles.h"
#include "support/RecordBytes.h"
#include "support/RecordingPlanView.h"
#include "support/TypedFieldCheck.h"

namespace brasko {
namespace {

class VolumeEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<Project>();
    p->Calc.Decimals[kVolume] = 2;
    p->Calc.Decimals[kCoordinate] = 3;
    SoilLayerConditions& s = p->SoilLayers;
    s.ItemUsed[2] = 1;
    for (double& r : s.ChangeRateAfterHaul) r = 1;
    s.ChangeRateAfterHaul[1] = 1.2;
    s.ChangeRateAfterHaul[2] = 5e-8;  // no ground volume can be derived
    s.ChangeRateAfterHaul[18] = 0.9;
    plan.Attach(*p);
  }
  template <class Record>
  static Record Volumes(double cut1, double cut2, double fill18) {
    Record r;
    r.Volume[1] = cut1, r.Volume[2] = cut2, r.Volume[18] = fill18;
    r.CutTotal = r.Volume[15] = cut1 + cut2;
    r.FillTotal = r.Volume[19] = fill18;
    r.Xc = r.Xb = 10, r.Yc = r.Yb = 10;
    return r;
  }
  void AddMesh(const MeshRecord& r) {
    p->MeshGroundTable[p->MeshCount] = p->MeshConvertedTable[p->MeshCount] = p->MeshAfterHaulTable[p->MeshCount] = r;
    ++p->MeshCount;
  }
  void AddBlock(BlockRecord r, int32_t number, int32_t section) {
    r.BlockNumber = number, r.Section = section;
    const std::size_t k = static_cast<std::size_t>(p->BlockCount++);
    p->BlockGroundTable[k] = p->BlockConvertedTable[k] = p->BlockAfterHaulTable[k] = p->BlockRemainingTable[k] = r;
  }
  VolumeEditor Editor(int32_t mode, int32_t slot, int32_t basis, int32_t stage) {
    editor.PickMode = mode;
    editor.SelectedIndex = slot;
    p->Calc.VolumeEditBasis = basis;
    p->Calc.VolumeEditStage = stage;
    return VolumeEditor(*p, editor, plan.Marks());
  }
  std::vector<platform::TColor> EllipseColours() const {
    return plan.Colours(platform::CanvasOp::Kind::Ellipse, [](const platform::CanvasOp& op) { return op.brush.color; });
  }

  std::unique_ptr<Project> p;
  EditorState editor;
  platform_test::PlatformDoubles doubles;
  brasko_test::RecordingPlanView plan;
  platform::RecordingCanvas& canvas = plan.canvas;
};

// Item 1 typed as 100, item 2 as 3 in the table of a basis and stage; the
// expected item 1 and item 2 of every table afterwards (ground, converted,
// after the internal haul; the remaining table follows the after-haul one).
struct StageCase {
  bool mesh;
  int32_t basis, stage;
  double ground1, converted1, after1;
  double ground2, converted2, after2;
};

class StageCombinations : public VolumeEditTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageCombinations, EachTableGetsTheRecordOrWhatItDerivesFrom) {
  const StageCase& c = GetParam();
  if (c.mesh) AddMesh(Volumes<MeshRecord>(10, 1, 5));
  else AddBlock(Volumes<BlockRecord>(10, 1, 5), 1, 0);
  VolumeEditor e = Editor(c.mesh ? kPickMeshVolume : kPickBlockVolume, 0, c.basis, c.stage);
  e.FormShow();
  e.fields.H[1] = "100";
  e.fields.H[2] = "3";
  e.Edt_H1Change();
  EXPECT_EQ(e.fields.H[15], "103.00");
  ASSERT_TRUE(e.Btn_OkClick());
  auto check = [&](const auto& ground, const auto& converted, const auto& after) {
    EXPECT_DOUBLE_EQ(ground.Volume[1], c.ground1);
    EXPECT_DOUBLE_EQ(converted.Volume[1], c.converted1);
    EXPECT_DOUBLE_EQ(after.Volume[1], c.after1);
    EXPECT_DOUBLE_EQ(ground.Volume[2], c.ground2);
    EXPECT_DOUBLE_EQ(converted.Volume[2], c.converted2);
    EXPECT_DOUBLE_EQ(after.Volume[2], c.after2);
    // Totals follow the items in every table.
    EXPECT_DOUBLE_EQ(after.CutTotal, c.after1 + c.after2);
    EXPECT_DOUBLE_EQ(ground.Volume[15], ground.CutTotal);
  };
  if (c.mesh) {
    check(p->MeshGroundTable[0], p->MeshConvertedTable[0], p->MeshAfterHaulTable[0]);
  } else {
    check(p->BlockGroundTable[0], p->BlockConvertedTable[0], p->BlockAfterHaulTable[0]);
    EXPECT_DOUBLE_EQ(p->BlockRemainingTable[0].Volume[1], c.after1);
  }
  EXPECT_EQ(p->ModifiedFlag, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageCombinations,
    ::testing::Values(StageCase{true, 0, 0, 100, 120, 120, 3, 0, 0},  // ground x rate; rate 5e-8 gives 0.00
                      StageCase{true, 1, 0, 83.33, 100, 100, 0, 3, 3},  // converted / rate; below 1e-7: 0
                      StageCase{true, 1, 1, 10, 10, 100, 1, 1, 3},
                      StageCase{false, 0, 0, 100, 120, 120, 3, 0, 0}, StageCase{false, 1, 0, 83.33, 100, 100, 0, 3, 3},
                      StageCase{false, 1, 1, 10, 10, 100, 1, 1, 3}));

TEST_F(VolumeEditTest, OkWithoutChangesKeepsEveryStoredValue) {
  MeshRecord m = Volumes<MeshRecord>(10.123456, 1, 5);
  m.CutTotal = m.Volume[15] = 11.123456;
  m.Xc = 3.14159265;
  AddMesh(m);
  VolumeEditor e = Editor(kPickMeshVolume, 0, 1, 1);
  e.FormShow();
  ASSERT_TRUE(e.Edt_KiriXExit());
  ASSERT_TRUE(e.Btn_OkClick());
  EXPECT_EQ(p->MeshAfterHaulTable[0].Volume[1], 10.123456);
  EXPECT_EQ(p->MeshAfterHaulTable[0].CutTotal, 11.123456);
  EXPECT_EQ(p->MeshAfterHaulTable[0].Xc, 3.14159265);
  EXPECT_EQ(p->ModifiedFlag, 0);
}

TEST_F(VolumeEditTest, ARenumberedBlockCarriesItsNumberInAllFourTables) {
  AddBlock(Volumes<BlockRecord>(10, 0, 5), 1, 1);
  AddBlock(Volumes<BlockRecord>(10, 0, 5), 2, 1);
  VolumeEditor e = Editor(kPickBlockVolume, 1, 1, 1);
  e.FormShow();
  e.fields.BlkNo = "7";
  ASSERT_TRUE(e.Btn_OkClick());
  EXPECT_EQ(p->BlockGroundTable[1].BlockNumber, 7);
  EXPECT_EQ(p->BlockConvertedTable[1].BlockNumber, 7);
  EXPECT_EQ(p->BlockAfterHaulTable[1].BlockNumber, 7);
  EXPECT_EQ(p->BlockRemainingTable[1].BlockNumber, 7);
  EXPECT_EQ(p->ModifiedFlag, 1);
}

struct DuplicateCase {
  int32_t otherSection;
  bool refused;
};

class DuplicateNumbers : public VolumeEditTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateNumbers, ANumberIsUniqueWithinItsSectionInEveryTable) {
  AddBlock(Volumes<BlockRecord>(10, 0, 5), 1, 1);
  AddBlock(Volumes<BlockRecord>(10, 0, 5), 2, GetParam().otherSection);
  // The other block carries 9 only after the internal haul.
  p->BlockAfterHaulTable[1].BlockNumber = 9;
  VolumeEditor e = Editor(kPickBlockVolume, 0, 0, 0);
  e.FormShow();
  e.fields.BlkNo = "9";
  if (GetParam().refused)
    doubles.messages.Expect(platform::MsgResult::Ok, kBlockNumberDuplicateMessage, platform::kCaptionError);
  EXPECT_EQ(e.Btn_OkClick(), !GetParam().refused);
  EXPECT_EQ(p->BlockGroundTable[0].BlockNumber, GetParam().refused ? 1 : 9);
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateNumbers, ::testing::Values(DuplicateCase{1, true}, DuplicateCase{2, false}));

TEST_F(VolumeEditTest, MarkersOnASharedCentroid) {
  AddMesh(Volumes<MeshRecord>(10, 0, 5));  // cut and fill centroids both at (10, 10)
  VolumeEditor e = Editor(kPickMeshVolume, 0, 1, 1);
  e.FormShow();
  EXPECT_EQ(EllipseColours(), (std::vector<platform::TColor>{kMarkYellow, kMarkYellow}));
  canvas.ClearOps();
  e.fields.H[1] = "0";
  e.Edt_H1Change();
  EXPECT_TRUE(EllipseColours().empty());  // the fill marker sits there
  e.fields.H[18] = "0";
  e.Edt_H16Change();
  EXPECT_EQ(EllipseColours(), (std::vector<platform::TColor>{kMarkBlack}));
  canvas.ClearOps();
  e.fields.H[1] = "4";
  e.Edt_H1Change();
  EXPECT_EQ(EllipseColours(), (std::vector<platform::TColor>{kMarkYellow}));
  // Moving the fill centroid of a zero total draws nothing but is stored.
  canvas.ClearOps();
  e.fields.MoriX = "20";
  ASSERT_TRUE(e.Edt_MoriXExit());
  EXPECT_TRUE(EllipseColours().empty());
  // Cancel: the dialog's marker erased, the stored ones back in red and lime.
  e.FormClose();
  EXPECT_EQ(EllipseColours(), (std::vector<platform::TColor>{kMarkBlack, kMarkRed, kMarkLime}));
  EXPECT_EQ(p->MeshAfterHaulTable[0].Volume[1], 10);
}

// A volume or a centroid coordinate typed beyond the value limit is refused
// naming its field, when the field is left and at OK (which leaves the
// focused field first), and every table stays as it was. Without the limit
// a volume near the largest double turned infinite when converted, and a
// centroid far out gave an infinite haul distance: the save refused the
// project. A value at the limit is stored.
TEST_F(VolumeEditTest, ValuesBeyondTheLimitAreRefusedNamingTheField) {
  constexpr int kKiriX = -1, kMoriY = -2, kMoriZ = -3;  // others: item codes
  struct Case {
    const char* name;
    bool mesh;
    int32_t basis, stage;
    int field;
    const char* text;
    const char* message;  // null: stored
    bool haulAfter;       // the block-internal haul runs after OK
  } cases[] = {
      {"ground sand of a mesh, converted at 1.2", true, 0, 0, kSand, "1.7e308", "土砂の値が大きすぎます。", false},
      {"converted fill of a block", false, 1, 0, kFill, "-2e9", "盛土の値が大きすぎます。", false},
      {"cut centroid of a block, hauled within", false, 1, 0, kKiriX, "1e200", "切土重心Ｘの値が大きすぎます。", true},
      {"fill centroid of a block", false, 1, 1, kMoriY, "1e10", "盛土重心Ｙの値が大きすぎます。", false},
      {"soft rock of a mesh at the limit", true, 0, 0, kSoftRock1, "1000000000", nullptr, false},
      {"fill height of a mesh at the limit", true, 1, 1, kMoriZ, "-1000000000", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.mesh)
      AddMesh(Volumes<MeshRecord>(10, 1, 5));
    else
      AddBlock(Volumes<BlockRecord>(10, 1, 5), 1, 0);
    auto tables = [&] {
      if (c.mesh)
        return brasko_test::RecordBytes(p->MeshGroundTable[0]) + brasko_test::RecordBytes(p->MeshConvertedTable[0]) +
               brasko_test::RecordBytes(p->MeshAfterHaulTable[0]);
      return brasko_test::RecordBytes(p->BlockGroundTable[0]) + brasko_test::RecordBytes(p->BlockConvertedTable[0]) +
             brasko_test::RecordBytes(p->BlockAfterHaulTable[0]) + brasko_test::RecordBytes(p->BlockRemainingTable[0]);
    };
    const std::string before = tables();
    p->ModifiedFlag = 0;
    VolumeEditor e = Editor(c.mesh ? kPickMeshVolume : kPickBlockVolume, 0, c.basis, c.stage);
    e.FormShow();
    std::string& text = c.field == kKiriX   ? e.fields.KiriX
                        : c.field == kMoriY ? e.fields.MoriY
                        : c.field == kMoriZ ? e.fields.MoriZ
                                            : e.fields.H[c.field];
    text = c.text;
    auto leave = [&] {
      switch (c.field) {
        case kKiriX: return e.Edt_KiriXExit();
        case kMoriY: return e.Edt_MoriYExit();
        case kMoriZ: return e.Edt_MoriZExit();
        default: return e.VolumeExit(c.field);
      }
    };
    // A plan position is taken when its field is left; OK reads the others
    // again.
    brasko_test::LeaveThenOk(doubles, c.message, c.field != kKiriX && c.field != kMoriY, leave,
                             [&] { return e.Btn_OkClick(); });
    if (c.message) {
      EXPECT_TRUE(tables() == before) << "a table changed";
      EXPECT_EQ(p->ModifiedFlag, 0);
      EXPECT_EQ(editor.DialogAccepted, 0);
    } else {
      EXPECT_EQ(p->ModifiedFlag, 1);
    }
    if (c.haulAfter) {
      p->Calc.BlockCalcAllowed = p->Calc.BlockInnerHaulOn = 1;
      ASSERT_EQ(CalcBlockInnerHaul(*p), 0);
      ASSERT_EQ(p->BlockInnerHaulCount, 1);
    }
    EXPECT_EQ(FindProjectFileProblem(*p), "");
  }
}

}  // namespace
}  // namespace brasko
