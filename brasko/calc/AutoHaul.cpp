#include "brasko/calc/AutoHaul.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "brasko/calc/AutoHaulDistances.h"
#include "brasko/calc/AutoHaulRecords.h"
#include "brasko/calc/AutoHaulSolver.h"
#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/model/ConditionChecks.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

template <typename Record>
int32_t InUse(const TableArray<Record>& table, int32_t count) {
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(table.size())));
}

// The nodes without the progress text; shared by the size check.
int BuildHaulNodes(const Project& p, int32_t s, AutoHaulProblem& pr) {
  pr = AutoHaulProblem();
  auto vol = [&](double v) { return RoundValue(p, v, kVolume); };
  auto coord = [&](double v) { return RoundValue(p, v, kCoordinate); };
  auto node = [](int32_t kind, int32_t index, double volume, double x, double y) {
    HaulNode n;
    n.kind = kind;
    n.index = index;
    n.reserved = -1;
    n.volume = volume;
    n.X = x;
    n.Y = y;
    return n;
  };
  // One side's nodes from the remaining tables: the blocks in the section
  // with volume item `item` (the cut total for sources, the fill total for
  // sinks) at their centre (x, y), then the carry blocks of that side (kind
  // `carryKind`), then the accumulation blocks by the same item.
  auto addSide = [&](std::vector<HaulNode>& nodes, int item, double BlockRecord::*x, double BlockRecord::*y,
                     int32_t carryKind, const TableArray<CarryBlockRecord>& carries, int32_t carryCount) {
    for (int32_t k = 0, n = InUse(p.BlockRemainingTable, p.BlockCount); k < n; ++k) {
      const BlockRecord& b = p.BlockRemainingTable[k];
      if (b.Section == s && b.Volume[item] > 0) nodes.push_back(node(kBlockNode, k, b.Volume[item], b.*x, b.*y));
    }
    for (int32_t k = 0, n = InUse(carries, carryCount); k < n; ++k) {
      const CarryBlockRecord& c = carries[k];
      const double v = vol(c.Volume);
      if (c.Section == s && v > 0) nodes.push_back(node(carryKind, k, v, coord(c.X), coord(c.Y)));
    }
    for (int32_t k = 0, n = InUse(p.AccumulationRemainingTable, p.AccumulationCount); k < n; ++k) {
      const AccumulationBlockRecord& a = p.AccumulationRemainingTable[k];
      const double v = vol(a.ItemVolume[item]);
      if (a.Section == s && v > 0) nodes.push_back(node(kAccumulationNode, k, v, coord(a.X), coord(a.Y)));
    }
  };
  addSide(pr.HaulSources, kCutTotal, &BlockRecord::Xc, &BlockRecord::Yc, kCarryInNode, p.CarryInRemainingTable,
          p.CarryInCount);
  if (pr.HaulSources.empty()) return -1;
  addSide(pr.HaulSinks, kFillTotal, &BlockRecord::Xb, &BlockRecord::Yb, kCarryOutNode, p.CarryOutRemainingTable,
          p.CarryOutCount);
  if (pr.HaulSinks.empty()) return -1;

  // Whole units of the volume decimals.
  const double scale = std::pow(10.0, DecimalsOfKind(p.Calc, kVolume));
  auto wholeUnits = [&](std::vector<HaulNode>& nodes) {
    double total = 0;
    for (HaulNode& n : nodes) {
      n.volume = std::ceil(n.volume * scale - 0.5);
      total += n.volume;
    }
    return total;
  };
  double supply = wholeUnits(pr.HaulSources);
  double demand = wholeUnits(pr.HaulSinks);
  // A virtual source or sink takes up the difference.
  if (demand - 1e-6 > supply || supply - 1e-6 > demand) {
    HaulNode v = node(kVirtualNode, 0, std::fabs(demand - supply), 0, 0);
    v.reserved = 0;
    (demand > supply ? pr.HaulSources : pr.HaulSinks).push_back(v);
    supply = demand = std::max(supply, demand);
  }
  pr.HaulSupplyTotal = supply;
  pr.HaulDemandTotal = demand;
  return 0;
}

std::string ClockText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16] = {};
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

}  // namespace

std::vector<int32_t> AutoHaulSectionPasses(const Project& p) {
  const int32_t count = std::clamp<int32_t>(p.SectionCount, 0, kSectionSlots);
  if (count == 0) return {0};
  std::vector<int32_t> passes;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t s = p.SectionTable[k].SectionNumber;
    if (s <= 0 || std::find(passes.begin(), passes.end(), s) != passes.end()) continue;
    passes.push_back(s);
  }
  return passes;
}

int SetupHaulNodes(const Project& p, int32_t section, AutoHaulProblem& problem) {
  platform::Progress().SetLine1("切盛土量の確認と仮想ブロックの追加");
  platform::Progress().Refresh();
  return BuildHaulNodes(p, section, problem);
}

int CalcAutoHaul(Project& p, int mode) {
  if (p.Calc.AutoHaulOn != 1) return -1;
  // A weight of 0 or less would make hauls free or pay for them.
  const std::string classProblem = CheckClassTables(p.Classes);
  if (!classProblem.empty()) {
    platform::ShowMessage(classProblem, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return -1;
  }
  if (mode == kAutoHaulHighPrecision &&
      platform::ShowMessage("自動運土計算(高精度)は計算時間が掛かります。よろしいですか？", platform::kCaptionConfirm,
                            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::MsgResult::Yes) {
    return 0;
  }

  // A haul's work is its volume times its distance, and the node that takes
  // up the difference of supply and demand holds their whole sum: with
  // values near the file's limit either can leave it, and the run is undone.
  BlockResultsGuard guard(p, kRemainingTables | kAutoHaulTable);
  // Soil already moved by hand must not be hauled a second time.
  RecomputeManualHaul(p);
  if (!guard.AcceptOrRestore(p, "自動運土計算")) return kRunUndone;

  const std::vector<int32_t> passes = AutoHaulSectionPasses(p);
  {
    AutoHaulProblem probe;
    for (const int32_t s : passes) {
      if (BuildHaulNodes(p, s, probe) != 0) continue;
      const double cells = double(probe.HaulSourceCount()) * double(probe.HaulSinkCount());
      if (cells > kMaxHaulCells) {
        platform::ShowMessage(
            platform::Format("工区%dの運土の組み合わせ（%d×%d）が多すぎるため、自動運土を計算できません。"
                             "ブロックを大きくして下さい。",
                             s, probe.HaulSourceCount(), probe.HaulSinkCount()),
            platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
        return -1;
      }
    }
  }

  const std::string start = ClockText();
  {
    platform::ProgressScope progress("自動運土の計算中です");
    p.AutoHaulCount = 0;
    HaulTableCopies copies = CopyRemainingTables(p);
    for (const int32_t s : passes) {
      AutoHaulProblem problem;
      if (SetupHaulNodes(p, s, problem) != 0) continue;
      problem.AllocateMatrices();
      SetHaulDistances(p, problem);
      problem.HaulRawDistances = problem.HaulCosts;
      CorrectHaulDistances(p, copies, problem);
      InitHaulVolumes(problem);
      if (mode == kAutoHaulNormal) {
        ImproveHaulByPairs(problem);
      } else if (mode == kAutoHaulHighSpeed) {
        ImproveHaulByPairsFast(problem);
      } else {
        ImproveHaulByTriples(problem);
      }
      problem.HaulCosts = problem.HaulRawDistances;
      progress.SetLine1("自動運土データを登録しています");
      WriteAutoHaulRecords(p, problem, copies, s);
      problem.ReleaseMatrices();
    }
    platform::Progress().SetLine1("");
    platform::Progress().SetLine2("");
  }
  if (!guard.AcceptOrRestore(p, "自動運土計算")) return kRunUndone;
  const std::string end = ClockText();
  platform::ShowMessage("Start=" + start + "  End=" + end + "      ", platform::kCaptionConfirm,
                        platform::MsgButtons::Ok, platform::MsgIcon::Question);
  return 0;
}

}  // namespace brasko
