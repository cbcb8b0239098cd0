// The two clicks of pick mode 90 that name a haul to correct or delete, on a
// large site: 4,000 blocks, two carry-out blocks and 20,000 manual hauls
// (every block to the first carry-out block in five groups), drawn on a
// 1600 x 1200 software canvas. The source clicked is block 0, whose cut is
// all hauled. Each iteration is a source click and a sink click:
//   - a pair that names no haul (block 0 to the fill of block 1): the lookup
//     walks every haul, then the mark of the source is erased;
//   - the haul of block 0 in correct mode (the dialog stood in for by
//     Cancel), and in delete mode answered No: both leave the table as it
//     was, so the clicks can be repeated.
// The pick answers a click: target well under a millisecond. The yardstick
// is one walk of the haul table comparing each record's ends.
#include <benchmark/benchmark.h>

#include <memory>

#include "brasko/app/EditorState.h"
#include "brasko/app/ManualHaulPick.h"
#include "brasko/app/PickModes.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/app/RecordPicks.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "platform/core/MessageBox.h"
#include "platform/core/RasterCanvas.h"

namespace {

using namespace brasko;

constexpr int kBlocks = 4000;
constexpr int kGroups = 5;

// Answers every box with No.
class AnswerNo : public platform::MessageService {
 public:
  platform::MsgResult Show(std::string_view, std::string_view, platform::MsgButtons, platform::MsgIcon, int) override {
    return platform::MsgResult::No;
  }
};

struct HaulSite {
  Project p;
  PlanView v;
  platform::RasterCanvas image{1600, 1200};
  PlanViewRenderer r{p, v, image};
  EditorState editor;
  AnswerNo no;
  platform::MessageService* before = nullptr;

  HaulSite() {
    DefaultConditions(p);
    for (int i = 0; i <= 321; i += 321)
      for (int j = 0; j <= 200; j += 200) {  // the corners give the view its extent
        GridPointRecord g;
        g.I = i, g.J = j;
        PutGridPoint(p, g);
      }
    const double w = p.Design.MeshWidthI;
    for (int k = 0; k < kBlocks; ++k) {
      BlockRecord b;
      b.BlockNumber = k + 1;
      const int bi = k / 50, bj = k % 50;
      b.Imin = 4 * bi, b.Imax = 4 * bi + 4, b.Jmin = 4 * bj, b.Jmax = 4 * bj + 4;
      b.CutTotal = k == 0 ? 0.0 : 10.0 + k % 11;
      b.FillTotal = 12.0;
      b.Xc = w * (4 * bj + 1), b.Yc = w * (4 * bi + 1);
      b.Xb = w * (4 * bj + 3), b.Yb = w * (4 * bi + 3);
      PutBlock(p, -1, b);
      p.BlockRemainingTable[static_cast<std::size_t>(k)] = b;
    }
    for (int k = 0; k < 2; ++k) {
      CarryBlockRecord c;
      c.X = w * (k == 0 ? -8 : 208), c.Y = w * 100;
      c.Volume = 1e6;
      const int slot = PutCarryOutBlock(p, -1, c);
      p.CarryOutRemainingTable[static_cast<std::size_t>(slot)] = p.CarryOutTable[static_cast<std::size_t>(slot)];
    }
    for (int g = 1; g <= kGroups; ++g)
      for (int k = 0; k < kBlocks; ++k) {
        const BlockRecord& b = p.BlockRemainingTable[static_cast<std::size_t>(k)];
        ManualHaulRecord h;
        h.SourceKind = kBlockNode, h.SourceIndex = k;
        h.SinkKind = kCarryOutNode, h.SinkIndex = 0;
        h.Group = g, h.Order = k + 1;
        h.SourceX = b.Xc, h.SourceY = b.Yc;
        h.SinkX = p.CarryOutTable[0].X, h.SinkY = p.CarryOutTable[0].Y;
        PutManualHaul(p, -1, h);
      }
    p.ViewState.DisplayHaulGroup = 1;
    p.ViewState.LayerFlags[kLayerManualHaul] = 1;
    p.ViewState.ShowPointNumbers = 1;
    r.SetEditorState(&editor);
    r.ZoomToFit();
    editor.PickMode = kManualHaulPickMode;
    before = platform::SetMessages(&no);
  }
  ~HaulSite() { platform::SetMessages(before); }

  void Click(double x, double y) {
    ManualHaulPickContext c{p, editor, PlanMarks{&r, nullptr, nullptr}, [] { return kDialogCancel; }, nullptr};
    PickManualHaul(c, MouseButton::Left, x, y);
  }
  // The two clicks: block 0's cut centroid, then (x, y).
  void Pair(double x, double y) {
    const BlockRecord& b = p.BlockRemainingTable[0];
    Click(b.Xc, b.Yc);
    Click(x, y);
  }
};

// 0: a pair naming no haul (delete mode); 1: the haul, correct mode;
// 2: the haul, delete mode answered No.
void BM_PickHaulToEdit(benchmark::State& state) {
  HaulSite s;
  const int what = static_cast<int>(state.range(0));
  s.editor.EditSubMode = what == 1 ? 1 : 2;
  const BlockRecord& b1 = s.p.BlockRemainingTable[1];
  const double x = what == 0 ? b1.Xb : s.p.CarryOutTable[0].X;
  const double y = what == 0 ? b1.Yb : s.p.CarryOutTable[0].Y;
  for (auto _ : state) {
    s.Pair(x, y);
    benchmark::DoNotOptimize(s.image.Pixel(800, 600));
  }
  if (s.p.ManualHaulCount != kGroups * kBlocks || s.editor.PickStep != 0) state.SkipWithError("the table changed");
  state.SetLabel(what == 0 ? "a pair naming no haul" : what == 1 ? "correct, Cancel" : "delete, No");
}
BENCHMARK(BM_PickHaulToEdit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The yardstick: one walk of the 20,000 hauls comparing their ends.
void BM_Yardstick_WalkHauls(benchmark::State& state) {
  HaulSite s;
  for (auto _ : state) {
    int found = -1;
    for (int i = 0; i < s.p.ManualHaulCount; ++i) {
      const ManualHaulRecord& r = s.p.ManualHaulTable[static_cast<std::size_t>(i)];
      if (r.SourceIndex == 0 && r.SinkIndex == 1 && r.SinkKind == kBlockNode) found = i;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_Yardstick_WalkHauls)->Unit(benchmark::kMicrosecond);

}  // namespace
