// The cut-height drawing: the sheets of a frame, the three label forms, the
// lined-up decimal points and golden plot files of a small project.
#include "brasko/output/CutHeightDrawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "brasko/model/Rounding.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/GoldenPlot.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

namespace fs = std::filesystem;

// Clears every ItemUsed flag, then turns on items 0 and 1 only and sets height decimals to 2. Each
// test starts from this base and switches on further items itself.
std::unique_ptr<Project> NoLayersProject() {
  auto p = brasko_test::DrawingProject();
  for (int32_t& u : p->SoilLayers.ItemUsed) u = 0;
  p->SoilLayers.ItemUsed[0] = p->SoilLayers.ItemUsed[1] = 1;
  p->Calc.Decimals[kHeight] = 2;
  return p;
}

// `used` lists the items turned on beyond 0 and 1. `want` is compared on k, L and N only; its
// fourth member stays empty.
struct SheetCase {
  std::vector<int> used;
  std::vector<CutHeightSheet> want;  // k, L, N (titles checked apart)
};

// With no extra items there are two sheets, both with L 1. In the other cases a used item can show
// up twice: as the N of one sheet and as the L of the next. For example, item 2 gives {2, 1, 2}
// and then {3, 2, none}.
TEST(CutHeightSheets, FollowTheItemsInUse) {
  constexpr int32_t none = kNoLowerLayer;
  const SheetCase cases[] = {
      {{}, {{1, 1, none, ""}, {2, 1, none, ""}}},
      {{2, 12, 17}, {{1, 1, none, ""}, {2, 1, 2, ""}, {3, 2, none, ""}, {13, 12, none, ""}, {17, 17, none, ""}}},
      {{3, 5, 11, 13, 16},
       {{1, 1, none, ""},
        {2, 1, 3, ""},
        {4, 3, 5, ""},
        {6, 5, 11, ""},
        {12, 11, none, ""},
        {14, 13, none, ""},
        {16, 16, none, ""}}},
  };
  // Each case takes a fresh project, so the items turned on by one case do not carry into the
  // next.
  for (const SheetCase& c : cases) {
    auto p = NoLayersProject();
    for (int i : c.used) p->SoilLayers.ItemUsed[i] = 1;
    const std::vector<CutHeightSheet> got = CutHeightSheets(*p);
    // The count of used items is printed to show which case failed.
    ASSERT_EQ(got.size(), c.want.size()) << c.used.size();
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].k, c.want[i].k) << i;
      EXPECT_EQ(got[i].L, c.want[i].L) << i;
      EXPECT_EQ(got[i].N, c.want[i].N) << i;
    }
  }
}

// Items {2, 12, 17} give the five sheets of the second case above, and there are two frames. So 2
// × 5 = 10 files, pdata000 to pdata009. File 5 is the first sheet of frame 2, and file 9 is its
// last.
TEST(CutHeightSheets, TwoFramesAndThreeLayersGiveTenFiles) {
  auto p = NoLayersProject();
  for (int i : {2, 12, 17}) p->SoilLayers.ItemUsed[i] = 1;
  brasko_test::AddDrawingFrame(*p, 3, 3);
  brasko_test::AddDrawingFrame(*p, 7, 7);
  LayoutModel m;
  m.Reset(0, 10, 8);
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  ASSERT_EQ(RunDrawing(*p, files, CutHeightRunPlan(*p, m, true, {1, 0, 0})), kelvaro::PlotRunResult::kPlotted);
  for (int n = 0; n < 10; ++n) EXPECT_TRUE(fs::exists(dir.path() + platform::Format("pdata%03d.PLT", n))) << n;
  EXPECT_FALSE(fs::exists(dir.path() + "pdata010.PLT"));
  const std::string sixth = brasko_test::ReadWholeFile(dir.path() + "pdata005.PLT");
  // `rfind(..., 0) == 0` holds only when the file begins with the title.
  EXPECT_EQ(sixth.rfind(platform::ToCp932("切高図(全    体) [  2枠]"), 0), 0u);
  const std::string last = brasko_test::ReadWholeFile(dir.path() + "pdata009.PLT");
  EXPECT_EQ(last.rfind(platform::ToCp932("切高図(圧密沈下) [  2枠]"), 0), 0u);
}

// Copies each label's text into a `std::string`, so that a whole set can be compared with one
// `EXPECT_EQ`.
std::vector<std::string> Texts(const CutHeightLabelSet& labels) {
  std::vector<std::string> out;
  for (const CutHeightLabel& l : labels) out.push_back(std::string(l.text));
  return out;
}

struct FormCase {
  const char* what;
  int32_t L, N;
  bool planShown;
  std::vector<std::pair<int, double>> values;
  std::vector<std::string> want;
};

// Worked values: 100.25 against 98.5 gives "C=  1.75", and 100.25 against 101.0 gives "B=  0.75".
// Values of 100.001 and 100.004 both round to 100.00, so the third text is a bare "0.00" with no C
// or B.
TEST(CutHeightLabels, OnePointPerForm) {
  constexpr int32_t none = kNoLowerLayer;
  const FormCase cases[] = {
      {"whole cut", 1, none, false, {{0, 98.5}, {1, 100.25}}, {"100.25", "98.50", "C=  1.75"}},
      {"whole fill", 1, none, false, {{0, 101.0}, {1, 100.25}}, {"100.25", "101.00", "B=  0.75"}},
      {"whole equal", 1, none, false, {{0, 100.0}, {1, 100.0}}, {"100.00", "100.00", "0.00"}},
      {"rounding to equal", 1, none, false, {{0, 100.001}, {1, 100.004}}, {"100.00", "100.00", "0.00"}},
      {"topsoil", 12, none, false, {{12, 0.3}}, {"0.30", "C=  0.30"}},
      {"settlement", 17, none, false, {{17, 0.05}}, {"0.05", "B=  0.05"}},
      {"zero thickness", 12, none, false, {{12, 0.0}}, {}},
      // b = max(v[N], p): the lower layer above the plan height.
      {"lower above plan", 2, 3, false, {{0, 95.0}, {2, 99.0}, {3, 97.5}}, {"99.00", "97.50", "C=  1.50"}},
      // ... and below it: the plan height bounds the cut.
      {"lower below plan", 2, 3, false, {{0, 98.0}, {2, 99.0}, {3, 97.5}}, {"99.00", "98.00", "C=  1.00"}},
      {"plan shown", 2, 3, true, {{0, 98.0}, {2, 99.0}, {3, 97.5}}, {"99.00", "97.50", "(   98.00)", "C=  1.00"}},
      {"lowest layer shown", 2, none, true, {{0, 98.0}, {2, 99.0}}, {"99.00", "98.00", "C=  1.00"}},
      {"layer below plan", 2, 3, false, {{0, 99.5}, {2, 99.0}, {3, 97.5}}, {}},
      {"layer at plan", 2, none, false, {{0, 99.0}, {2, 99.0}}, {}},
  };
  // One set for every case, as a drawing reuses it from point to point.
  CutHeightLabelSet labels;
  // The set is reused across cases. Because a case that wants no labels follows cases that produce
  // them, the test shows that each call empties the set rather than appending to it.
  for (const FormCase& c : cases) {
    auto p = NoLayersProject();
    GridPointRecord g;
    for (const auto& [item, v] : c.values) g.Value[item] = v;
    CutHeightLabels(*p, c.L, c.N, g, c.planShown, 8, labels);
    EXPECT_EQ(Texts(labels), c.want) << c.what;
  }
}

// Worked for 2 decimals with hx 8: three half characters are 12, less hx / 8 = 1, giving 11. Four
// half characters are 16, less 1, giving 15. With 0 decimals the ends are 0 and one half
// character, 4.
TEST(CutHeightLabels, DecimalPointsLineUp) {
  const double hx = 8.0;
  // 0 decimals: the right end at the place, the parenthesised value one
  // half character further; 2 decimals: three (four) half characters less hx / 8.
  EXPECT_DOUBLE_EQ(CutHeightLabelEnd(0, hx, false), 0.0);
  EXPECT_DOUBLE_EQ(CutHeightLabelEnd(0, hx, true), 4.0);
  EXPECT_DOUBLE_EQ(CutHeightLabelEnd(2, hx, false), 11.0);
  EXPECT_DOUBLE_EQ(CutHeightLabelEnd(2, hx, true), 15.0);
  // The decimal point of "C=  1.75" and of "(   98.00)" falls at the same x.
  const double place = 100.0;
  const double plainEnd = place + CutHeightLabelEnd(2, hx, false);
  const double parenEnd = place + CutHeightLabelEnd(2, hx, true);
  // With the place at 100, 111 − 12 = 99 and 115 − 16 = 99, so both decimal points land at x = 99.
  EXPECT_DOUBLE_EQ(plainEnd - 3 * hx / 2, parenEnd - 4 * hx / 2);
}

// Rock layer 軟 岩 Ⅰ, topsoil and consolidation settlement in use.
std::unique_ptr<Project> GoldenProject(int32_t decimals) {
  auto p = NoLayersProject();
  p->Calc.Decimals[kHeight] = decimals;
  for (int i : {2, 12, 17}) p->SoilLayers.ItemUsed[i] = 1;
  brasko_test::PutHeightGrid(*p);
  brasko_test::AddDrawingFrame(*p, 3, 3);
  return p;
}

TEST(CutHeightDrawingGolden, EverySheetWithPlanShownAndNot) {
  // Four runs in all: decimals 0 and 2, each with the plan shown and not. Each run uses its own
  // temporary folder, and the golden file names encode decimals, plan flag and file index.
  for (int32_t decimals : {0, 2})
    for (bool planShown : {true, false}) {
      auto p = GoldenProject(decimals);
      LayoutModel m;
      m.Reset(0, 10, 8);
      brasko_test::TempFolder dir;
      platform_test::PlatformDoubles doubles;
      kelvaro::PlotRunFiles files(fs::path(dir.path()));
      ASSERT_EQ(RunDrawing(*p, files, CutHeightRunPlan(*p, m, planShown, {1, 0, 1})), kelvaro::PlotRunResult::kPlotted);
      for (int n = 0; n < 5; ++n)
        brasko_test::ExpectGolden(brasko_test::ReadWholeFile(dir.path() + platform::Format("pdata%03d.PLT", n)),
                     platform::Format("khcbdraw_d%d_%s_%d.PLT", decimals, planShown ? "plan" : "noplan", n));
    }
}

// Layouts 0, 1 and 2 give 3, 4 and 2 slots. When the plan is not shown, slot 2 of layout 1 keeps
// its place but has an empty sample and width 0. When it is shown, that slot's sample is the
// ten-character "( 9999.00)" with width 50.
TEST(CutHeightLayout, PreviewSlotsOfEachLayout) {
  auto p = NoLayersProject();
  LayoutModel m;
  m.Reset(0, 10, 8);
  SetCutHeightLayout(*p, m, 0, true);
  EXPECT_EQ(m.params.slotCount, 3);
  EXPECT_EQ(m.slotTable[2].y, 82);
  EXPECT_EQ(m.slotTable[2].sample, "99.00");
  SetCutHeightLayout(*p, m, 1, true);
  EXPECT_EQ(m.params.slotCount, 4);
  EXPECT_EQ(m.slotTable[2].sample, "( 9999.00)");
  EXPECT_EQ(m.slotTable[2].width, 50);
  SetCutHeightLayout(*p, m, 1, false);
  EXPECT_EQ(m.slotTable[2].sample, "");
  EXPECT_EQ(m.slotTable[2].width, 0);
  SetCutHeightLayout(*p, m, 2, false);
  EXPECT_EQ(m.params.slotCount, 2);
  EXPECT_EQ(m.slotTable[1].width, 40);
}

}  // namespace
}  // namespace brasko
