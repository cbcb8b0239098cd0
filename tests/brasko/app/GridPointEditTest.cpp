// The grid-point dialog's logic: levels and thicknesses, the proposed
// number, the distance questions, a deleted point revived, the full table
// and the numbers read at OK.
#include "brasko/app/GridPointEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "platform/core/Format.h"
#include "support/PlatformDoubles.h"
#include "support/RecordingPlanView.h"

namespace brasko {
namespace {

class GridPointEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<Project>();
    p->Calc.Decimals[kHeight] = 3;
    p->Design.GridAxes = 1;  // rows run along J
    p->Design.MeshWidthI = p->Design.MeshWidthJ = 10;
  }
  void Point(int32_t i, int32_t j, std::initializer_list<std::pair<int, double>> values = {}) {
    GridPointRecord r;
    r.I = i, r.J = j;
    for (auto [code, v] : values) r.Value[code] = v;
    ASSERT_GT(PutGridPoint(*p, r), 0);
  }
  GridPointRecord At(int32_t i, int32_t j) {
    GridPointRecord r;
    EXPECT_GE(GetGridPoint(*p, i, j, r), 0);
    return r;
  }
  GridPointEditor Editor(int32_t subMode, int32_t i = 0, int32_t j = 0) {
    editor.EditSubMode = subMode;
    editor.SelectedIndex = subMode == 0 ? -1 : GetGridPoint(*p, i, j, scratch);
    return GridPointEditor(*p, editor, plan.Marks());
  }

  std::unique_ptr<Project> p;
  EditorState editor;
  GridPointRecord scratch;
  platform_test::PlatformDoubles doubles;
  brasko_test::RecordingPlanView plan;
  platform::RecordingCanvas& canvas = plan.canvas;
};

// Layers: 2 by thickness, 3 not in use, 4 by level, 5 by thickness (measured
// from layer 4, the nearest layer in use above it).
struct LayerCase {
  const char* row2;  // text of 軟岩Ⅰ
  const char* row4;  // text of 中硬岩 (a level)
  const char* row5;  // text of 硬岩
  double level2, level4, level5;
};

class LayerConversion : public GridPointEditTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerConversion, ThicknessIsStoredAsALevelBelowTheLayerAbove) {
  SoilLayerConditions& s = p->SoilLayers;
  s.ItemUsed[2] = s.ItemUsed[4] = s.ItemUsed[5] = 1;
  s.InputMethod[4] = 1;
  Point(3, 3, {{0, 101}, {1, 100}, {2, 98}, {3, 50}, {4, 95}, {5, 93.0000001}});
  GridPointEditor e = Editor(1, 3, 3);
  e.FormShow();
  // rows: 0 plan, 1 ground, 2.. codes 2.. (row 3 is code 3)
  EXPECT_EQ(e.fields.H[2], "2.000");
  EXPECT_EQ(e.fields.H[3], "");
  EXPECT_FALSE(e.fields.enabled[3]);
  EXPECT_EQ(e.fields.H[4], "95.000");
  EXPECT_EQ(e.fields.H[5], "2.000");
  EXPECT_TRUE(e.fields.thickness[2]);
  EXPECT_FALSE(e.fields.thickness[4]);
  e.fields.H[2] = GetParam().row2;
  e.fields.H[4] = GetParam().row4;
  e.fields.H[5] = GetParam().row5;
  ASSERT_TRUE(e.Btn_OkClick());
  const GridPointRecord r = At(3, 3);
  EXPECT_EQ(r.Value[2], GetParam().level2);
  EXPECT_EQ(r.Value[5], GetParam().level5);
  EXPECT_EQ(r.Value[3], 0);  // not in use
  EXPECT_EQ(r.Value[4], GetParam().level4);
  EXPECT_EQ(p->ModifiedFlag, 1);  // layer 3 held 50
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerConversion,
                         ::testing::Values(LayerCase{"2.000", "95.000", "2.000", 98, 95, 93.0000001},  // untouched: kept
                                           LayerCase{"1", "95.000", "2.000", 99, 95, 93.0000001},
                                           LayerCase{"2.000", "95.000", "3", 98, 95, 92},
                                           LayerCase{"-4", "95.000", "0.5", 100, 95, 94.5},  // a negative thickness is 0
                                           LayerCase{"2.000", "-3", "1", 98, -3, -4}));      // a level may be negative

TEST_F(GridPointEditTest, CorrectingWithoutChangesSetsTheFlagOnlyForAnUnusedLayerHoldingAValue) {
  Point(1, 1, {{0, 10.1234567}, {1, 9}});
  GridPointEditor e = Editor(1, 1, 1);
  e.FormShow();
  ASSERT_TRUE(e.ValueExit(0));
  ASSERT_TRUE(e.Btn_OkClick());
  EXPECT_EQ(At(1, 1).Value[0], 10.1234567);
  EXPECT_EQ(p->ModifiedFlag, 0);
}

TEST_F(GridPointEditTest, AnEmptyTableProposesOneOneWithZeros) {
  GridPointEditor e = Editor(0);
  e.FormShow();
  EXPECT_EQ(e.fields.KI, "1");
  EXPECT_EQ(e.fields.KJ, "1");
  EXPECT_EQ(e.fields.H[0], "0.000");
  EXPECT_EQ(e.fields.OkCaption, "登録");
  e.fields.H[1] = "5";
  EXPECT_FALSE(e.Btn_OkClick());  // no question with no live point; the dialog stays
  EXPECT_EQ(At(1, 1).Value[1], 5);
  EXPECT_EQ(e.fields.KJ, "2");
  EXPECT_EQ(p->ModifiedFlag, 1);
}

TEST_F(GridPointEditTest, ProposalAndAdvanceSkipLivePointsAndTakeTheLastOnesValues) {
  Point(2, 1, {{1, 11}});
  Point(2, 2, {{1, 12}});
  Point(2, 5, {{1, 15}});
  Point(2, 6, {{1, 16}});
  Point(2, 8, {{1, 18}});
  DeleteGridPoint(*p, 2, 8);
  GridPointEditor e = Editor(0);
  e.FormShow();
  // (2, 8) is deleted: the last live point of the row is (2, 6).
  EXPECT_EQ(e.fields.KJ, "7");
  EXPECT_EQ(e.fields.H[1], "16.000");
  e.fields.KJ = "3";  // typed, not left: read at OK
  EXPECT_FALSE(e.Btn_OkClick());
  EXPECT_EQ(At(2, 3).Value[1], 16);
  // Next free after (2, 3) is (2, 4); (2, 5) and (2, 6) come after it.
  EXPECT_EQ(e.fields.KJ, "4");
  e.fields.KJ = "4";
  EXPECT_FALSE(e.Btn_OkClick());
  EXPECT_EQ(e.fields.KJ, "7");
  EXPECT_EQ(e.fields.H[1], "16.000");
}

TEST_F(GridPointEditTest, ADeletedPointIsRevived) {
  Point(1, 1, {{1, 1}});
  Point(1, 2, {{1, 2}});
  DeleteGridPoint(*p, 1, 2);
  GridPointEditor e = Editor(0);
  e.FormShow();
  EXPECT_EQ(e.fields.KJ, "2");
  EXPECT_FALSE(e.Btn_OkClick());
  EXPECT_EQ(At(1, 2).Status, 0);
  EXPECT_EQ(p->GridPointCount, 2);
}

TEST_F(GridPointEditTest, ANumberTypedOntoALivePointIsADuplicateEvenWithoutLeavingTheField) {
  Point(1, 1, {{1, 7}});
  GridPointEditor e = Editor(0);
  e.FormShow();
  e.fields.KJ = "1";
  e.fields.H[1] = "99";
  doubles.messages.Expect(platform::MsgResult::Ok, kGridNumberDuplicateMessage, platform::kCaptionError);
  EXPECT_FALSE(e.Btn_OkClick());
  EXPECT_EQ(At(1, 1).Value[1], 7);
  EXPECT_EQ(e.fields.focus, -2);
}

// Live points span I 5..10 and J 5..10.
struct DistanceCase {
  int32_t i, j;
  const char* question;  // null: none asked
};

class DistanceQuestions : public GridPointEditTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceQuestions, AskedOnlyBeyondOneStepOutsideTheData) {
  Point(5, 5);
  Point(10, 10);
  GridPointEditor e = Editor(0);
  e.FormShow();
  e.fields.KI = std::to_string(GetParam().i);
  e.fields.KJ = std::to_string(GetParam().j);
  if (GetParam().question) doubles.messages.Expect(platform::MsgResult::No, GetParam().question, platform::kCaptionNotice);
  e.Btn_OkClick();
  GridPointRecord r;
  EXPECT_EQ(GetGridPoint(*p, GetParam().i, GetParam().j, r) >= 0, GetParam().question == nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, DistanceQuestions,
                         ::testing::Values(DistanceCase{4, 7, nullptr}, DistanceCase{11, 7, nullptr},
                                           DistanceCase{3, 7, kGridIFarQuestion}, DistanceCase{12, 7, kGridIFarQuestion},
                                           DistanceCase{7, 4, nullptr}, DistanceCase{7, 11, nullptr},
                                           DistanceCase{7, 3, kGridJFarQuestion}, DistanceCase{7, 12, kGridJFarQuestion}));

TEST_F(GridPointEditTest, AFullTableRefusesTheNewPointAndKeepsItProposed) {
  SetGridPointCapacity(*p, kMaxIndexedRecords);
  for (int32_t k = 0; k < kMaxIndexedRecords; ++k) {
    p->GridPointTable[static_cast<std::size_t>(k)] = GridPointRecord{k / 300 + 1, k % 300 + 1, 0, {}};
    p->GridIndex.Position[static_cast<std::size_t>(k)] = k;
  }
  p->GridIndex.Count = p->GridPointCount = kMaxIndexedRecords;
  plan.Attach(*p);
  GridPointEditor e = Editor(0);
  e.FormShow();
  EXPECT_EQ(e.fields.KI, "214");
  EXPECT_EQ(e.fields.KJ, "301");
  canvas.ClearOps();
  doubles.messages.Expect(platform::MsgResult::Ok, kGridPointTableFullMessage, platform::kCaptionError);
  EXPECT_FALSE(e.Btn_OkClick());
  EXPECT_EQ(e.fields.KJ, "301");
  EXPECT_EQ(p->ModifiedFlag, 0);
  EXPECT_TRUE(canvas.ops().empty());  // the marker stays yellow
}

// What the project file cannot hold is refused at OK with a message naming
// the field, the point left as it was: a value typed beyond ±1e9, a level
// that a typed thickness puts beyond it, a grid number beyond -32767 to
// 32766. The field's exit refuses a typed value or number beyond them too.
TEST_F(GridPointEditTest, ValuesTheFileCannotHoldAreRefusedNamingTheField) {
  struct Case {
    const char* name;
    bool adding;
    int row;  // the value row typed (-2: Edt_KI, -3: Edt_KJ)
    const char* text;
    const char* message;  // null: accepted
  } cases[] = {
      {"plan height", false, 0, "2e9", "計画高の値が大きすぎます。"},
      {"ground at the limit", false, 1, "-1000000000", nullptr},
      {"ground beyond the limit", false, 1, "-1000000001", "現況高の値が大きすぎます。"},
      {"thickness below a deep ground", false, 2, "200000000", "軟岩Ⅰの層厚から求めた標高が大きすぎます。"},
      {"thickness down to the limit", false, 2, "100000000", nullptr},
      {"level typed beyond the limit", false, 4, "-1e10", "中硬岩の値が大きすぎます。"},
      {"structure residue", false, 13, "1e10", "構造残土の値が大きすぎます。"},
      {"grid number I", true, -2, "32767", kGridNumberRangeMessage},
      {"grid number J", true, -3, "-40000", kGridNumberRangeMessage},
      {"grid numbers at the ends", true, -2, "-32767", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SoilLayerConditions& s = p->SoilLayers;
    s.ItemUsed[2] = s.ItemUsed[4] = s.ItemUsed[13] = 1;
    s.InputMethod[4] = 1;  // 中硬岩 by level; 軟岩Ⅰ by thickness
    Point(3, 3, {{0, 5}, {1, -900000000}, {2, -900000001}, {4, -900000002}, {13, 0.5}});
    p->ModifiedFlag = 0;
    const std::string before = platform::Format("%.17g %.17g", At(3, 3).Value[2], At(3, 3).Value[1]);
    GridPointEditor e = Editor(c.adding ? 0 : 1, 3, 3);
    e.FormShow();
    const int32_t count = p->GridPointCount;
    if (c.row == -2)
      e.fields.KI = c.text;
    else if (c.row == -3)
      e.fields.KJ = c.text;
    else
      e.fields.H[c.row] = c.text;
    if (c.message) {
      doubles.messages.Expect(platform::MsgResult::Ok, c.message, platform::kCaptionError);
      EXPECT_FALSE(e.Btn_OkClick());
      EXPECT_EQ(e.fields.focus, c.row);
      EXPECT_EQ(p->GridPointCount, count);
      EXPECT_EQ(platform::Format("%.17g %.17g", At(3, 3).Value[2], At(3, 3).Value[1]), before);
      EXPECT_EQ(p->ModifiedFlag, 0);
      // Leaving the field refuses what it holds alone (a thickness alone is usable).
      const bool alone = c.row == 2;
      if (!alone) doubles.messages.Expect(platform::MsgResult::Ok, c.message, platform::kCaptionError);
      EXPECT_EQ(c.row == -2 ? e.Edt_KIExit() : c.row == -3 ? e.Edt_KJExit() : e.ValueExit(c.row), alone);
    } else {
      if (c.adding) doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Yes);  // far from the data
      EXPECT_EQ(e.Btn_OkClick(), !c.adding);
      EXPECT_EQ(p->ModifiedFlag, 1);
      doubles.messages.AnswerUnexpectedWith(std::nullopt);
    }
    EXPECT_EQ(doubles.messages.remaining(), 0u);
  }
  EXPECT_EQ(At(-32767, 4).Status, 0);  // the proposed J
}

TEST_F(GridPointEditTest, DeleteMarksThePointDeleted) {
  Point(4, 4, {{1, 3}});
  GridPointEditor e = Editor(2, 4, 4);
  e.FormShow();
  EXPECT_TRUE(e.fields.msgVisible);
  EXPECT_FALSE(e.fields.enabled[0]);
  ASSERT_TRUE(e.Btn_OkClick());
  GridPointRecord r;
  EXPECT_LT(GetGridPoint(*p, 4, 4, r), 0);
  EXPECT_EQ(editor.SelectedIndex, -1);
  EXPECT_EQ(p->ModifiedFlag, 1);
}

}  // namespace
}  // namespace brasko
