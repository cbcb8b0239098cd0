#include "brasko/calc/PlanHeightModels.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>

#include "brasko/calc/VolumeSums.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Format.h"
#include "platform/core/Progress.h"
#include "platform/core/Workers.h"

namespace brasko {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The slots of the listed region points that name a record of the table.
std::vector<int32_t> RegionSlots(const Project& p) {
  std::vector<int32_t> slots;
  const int32_t limit = std::min<int32_t>(p.GridPointCount, int32_t(p.GridPointTable.size()));
  const int32_t n = std::clamp<int32_t>(p.PlanRegionPoints.Count, 0, int32_t(p.PlanRegionPoints.Position.size()));
  slots.reserve(std::size_t(n));
  for (int32_t k = 0; k < n; ++k) {
    const int32_t s = p.PlanRegionPoints.Position[std::size_t(k)];
    if (s >= 0 && s < limit) slots.push_back(s);
  }
  return slots;
}

bool Flagged(const std::vector<int32_t>& flags, int32_t slot) {
  return slot >= 0 && std::size_t(slot) < flags.size() && flags[std::size_t(slot)] == 1;
}

// The slot of the point (I, J) when it is flagged, else -1.
int32_t FlaggedSlot(const Project& p, const std::vector<int32_t>& flags, int32_t I, int32_t J) {
  const int32_t pos = FindGridPoint(p, I, J);
  if (pos < 0 || pos >= p.GridIndex.Count || std::size_t(pos) >= p.GridIndex.Position.size()) return -1;
  const int32_t slot = p.GridIndex.Position[std::size_t(pos)];
  return Flagged(flags, slot) ? slot : -1;
}

}  // namespace

double SlopePerMetre(int32_t gradientUnit, double slope) {
  if (gradientUnit == 1) return std::sin(slope * kDegree);
  return slope / std::sqrt(slope * slope + 10000.0);
}

double GridDirection(int32_t gridAxes, double direction) {
  if (gridAxes == kAxesConstruction) return -direction;
  if (gridAxes == kAxesMath) return direction;
  return 90.0 - direction;
}

InclinationTerms ComputeInclination(const Project& p, double direction, double gradient) {
  const double a = GridDirection(p.Design.GridAxes, direction) * kDegree;
  const double t = SlopePerMetre(p.Calc.GradientUnit, gradient);
  return InclinationTerms{t * p.Design.MeshWidthI * std::sin(a), t * p.Design.MeshWidthJ * std::cos(a)};
}

std::vector<int32_t> MakeRegionPointFlags(const Project& p) {
  std::vector<int32_t> flags(std::size_t(std::max<int32_t>(p.GridPointCount, 0)) + 1, 0);
  for (int32_t s : RegionSlots(p)) flags[std::size_t(s)] = 1;
  return flags;
}

std::vector<double> SavePlanHeights(const Project& p) {
  const int32_t limit = std::min<int32_t>(p.GridPointCount, int32_t(p.GridPointTable.size()));
  const int32_t n = std::clamp<int32_t>(p.PlanRegionPoints.Count, 0, int32_t(p.PlanRegionPoints.Position.size()));
  std::vector<double> saved(std::size_t(n), 0.0);
  for (int32_t k = 0; k < n; ++k) {
    const int32_t s = p.PlanRegionPoints.Position[std::size_t(k)];
    if (s >= 0 && s < limit) saved[std::size_t(k)] = p.GridPointTable[std::size_t(s)].Value[0];
  }
  return saved;
}

void RestorePlanHeights(Project& p, const std::vector<double>& saved) {
  const int32_t limit = std::min<int32_t>(p.GridPointCount, int32_t(p.GridPointTable.size()));
  const std::size_t n = std::min(saved.size(), std::size_t(std::max<int32_t>(p.PlanRegionPoints.Count, 0)));
  for (std::size_t k = 0; k < n && k < p.PlanRegionPoints.Position.size(); ++k) {
    const int32_t s = p.PlanRegionPoints.Position[k];
    if (s >= 0 && s < limit) p.GridPointTable[std::size_t(s)].Value[0] = saved[k];
  }
}

int32_t ApplyGradientPlane(Project& p, double direction, double gradient) {
  const InclinationTerms k = ComputeInclination(p, direction, gradient);
  for (int32_t s : RegionSlots(p)) {
    GridPointRecord& r = p.GridPointTable[std::size_t(s)];
    r.Value[0] = RoundValue(p, 1000.0 - r.I * k.kI - r.J * k.kJ, kHeight);
  }
  return 0;
}

int32_t RelaxWaterColumn(Project& p, const std::vector<int32_t>& flags, double tolerance, int32_t maxSweeps,
                         int32_t* sweeps) {
  if (sweeps) *sweeps = 0;
  if (!(tolerance > 0)) return kRelaxBadTolerance;
  const double wI = p.Design.MeshWidthI, wJ = p.Design.MeshWidthJ;
  if (!(wI > 0) || !(wJ > 0)) return kRelaxBadWidths;
  const double u = SlopePerMetre(p.Calc.GradientUnit, tolerance);
  const double dI = u * wI, dJ = u * wJ, dD = std::sqrt(wI * wI + wJ * wJ) * dI / wI;

  // The flagged points in the order of I, then J, each with its flagged
  // neighbours and their allowed differences, found once.
  std::vector<int32_t> slots = RegionSlots(p);
  slots.erase(std::remove_if(slots.begin(), slots.end(), [&](int32_t s) { return !Flagged(flags, s); }),
              slots.end());
  std::sort(slots.begin(), slots.end(), [&](int32_t a, int32_t b) {
    const GridPointRecord &ra = p.GridPointTable[std::size_t(a)], &rb = p.GridPointTable[std::size_t(b)];
    return ra.I != rb.I ? ra.I < rb.I : ra.J < rb.J;
  });
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  std::vector<int32_t> localOf(flags.size(), -1);
  for (std::size_t k = 0; k < slots.size(); ++k) localOf[std::size_t(slots[k])] = int32_t(k);
  struct Neighbour {
    int32_t local;
    double allowed;
  };
  std::vector<std::vector<Neighbour>> neighbours(slots.size());
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const GridPointRecord& r = p.GridPointTable[std::size_t(slots[k])];
    for (int32_t I2 = r.I - 1; I2 <= r.I + 1; ++I2) {
      for (int32_t J2 = r.J - 1; J2 <= r.J + 1; ++J2) {
        if (I2 == r.I && J2 == r.J) continue;
        const int32_t s = FlaggedSlot(p, flags, I2, J2);
        if (s < 0 || localOf[std::size_t(s)] < 0) continue;
        const double d = I2 == r.I ? dJ : (J2 == r.J ? dI : dD);
        neighbours[k].push_back(Neighbour{localOf[std::size_t(s)], d});
      }
    }
  }

  std::vector<double> start(slots.size()), h(slots.size());
  for (std::size_t k = 0; k < slots.size(); ++k) start[k] = h[k] = p.GridPointTable[std::size_t(slots[k])].Value[0];
  platform::ProgressSink& progress = platform::Progress();
  int32_t moving = 0, n = 0;
  do {
    if (n >= maxSweeps) {
      for (std::size_t k = 0; k < slots.size(); ++k) p.GridPointTable[std::size_t(slots[k])].Value[0] = start[k];
      if (sweeps) *sweeps = n;
      return kRelaxNotSettled;
    }
    ++n;
    moving = 0;
    for (std::size_t k = 0; k < slots.size(); ++k) {
      double delta = 0;
      int32_t count = 0;
      for (const Neighbour& nb : neighbours[k]) {
        const double hn = h[std::size_t(nb.local)];
        if (hn + nb.allowed < h[k]) {
          ++count;
          delta += std::sqrt(h[k] - hn) / 32.0;
        } else if (h[k] + nb.allowed < hn) {
          ++count;
          delta -= std::sqrt(hn - h[k]) / 32.0;
        }
      }
      if (count > 0) ++moving;
      p.GridPointTable[std::size_t(slots[k])].Value[0] -= delta;
    }
    for (std::size_t k = 0; k < slots.size(); ++k) h[k] = p.GridPointTable[std::size_t(slots[k])].Value[0];
    progress.SetLine1(platform::Format("疑似水柱モデル：残り点数= %d 点", moving));
    progress.Refresh();
  } while (moving > 0);
  if (sweeps) *sweeps = n;
  return kRelaxSettled;
}

int32_t ApplyPseudoWaterColumn(Project& p, const std::vector<int32_t>& flags, double direction, double gradient,
                               double tolerance, int32_t maxSweeps) {
  if (!(tolerance > 0)) return kRelaxBadTolerance;
  const std::vector<double> before = SavePlanHeights(p);
  const InclinationTerms k = ComputeInclination(p, direction, gradient);
  const std::vector<int32_t> slots = RegionSlots(p);
  for (int32_t s : slots) {
    GridPointRecord& r = p.GridPointTable[std::size_t(s)];
    r.Value[0] = RoundValue(p, r.Value[1] + r.I * k.kI + r.J * k.kJ, kHeight);
  }
  const int32_t result = RelaxWaterColumn(p, flags, tolerance, maxSweeps);
  if (result != kRelaxSettled) {
    RestorePlanHeights(p, before);
    return result;
  }
  for (int32_t s : slots) {
    GridPointRecord& r = p.GridPointTable[std::size_t(s)];
    r.Value[0] = RoundValue(p, r.Value[0] - r.I * k.kI - r.J * k.kJ, kHeight);
  }
  return kRelaxSettled;
}

int32_t BalanceCutFill(Project& p, const PlanRegionVolumes& region, int32_t* sumCount, VolumeSums* current) {
  const std::vector<int32_t> slots = RegionSlots(p);
  double previous = 999999.0;
  int32_t steps = 0;
  VolumeSums sums;
  bool sumsCurrent = false;  // whether `sums` is of the heights as they stand
  // The step test ends the loop; the bound only guards against a step that
  // shrinks forever without vanishing.
  for (int32_t round = 0; round < 1000; ++round) {
    if (sumCount) ++*sumCount;
    sumsCurrent = true;
    if (region.Sum(sums) < 0 || !(sums.Area > 0)) break;
    const double step = RoundValue(p, (sums.ConvertedCut - sums.ConvertedFill) / sums.Area, kHeight);
    if (!std::isfinite(step) || std::fabs(step) < 1e-7) break;
    for (int32_t s : slots) p.GridPointTable[std::size_t(s)].Value[0] += step;
    sumsCurrent = false;
    ++steps;
    if (std::fabs(step) >= previous) break;
    previous = std::fabs(step);
  }
  if (current) {
    if (!sumsCurrent) {
      if (sumCount) ++*sumCount;
      region.Sum(sums);
    }
    *current = sums;
  }
  return steps;
}

int32_t BalanceCutFill(Project& p, double x, double y) {
  const PlanRegionVolumes region(p, x, y);
  return BalanceCutFill(p, region);
}

double SearchGradientStep(double K) {
  if (K < 5.0001) return 0.1;
  if (K < 10.0001) return 0.2;
  if (K < 25.0001) return 0.5;
  if (K < 50.0001) return 1.0;
  return 2.0;
}

namespace {

// How many of the steps n = 0, 1, 2, ... satisfy n * step < limit, counted
// as the search loops count them (the products never fall as n grows).
int64_t StepsBelow(double step, double limit) {
  if (!(0.0 * step < limit)) return 0;
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(limit)) return std::numeric_limits<int64_t>::max();
  const double estimate = std::floor(limit / step);
  if (!(estimate < 4e18)) return std::numeric_limits<int64_t>::max();
  int64_t n = std::max<int64_t>(0, int64_t(estimate));
  while (n > 0 && !(double(n - 1) * step < limit)) --n;
  while (double(n) * step < limit) ++n;
  return n;
}

int64_t SaturatingProduct(int64_t a, int64_t b) {
  if (a == 0 || b == 0) return 0;
  if (a > std::numeric_limits<int64_t>::max() / b) return std::numeric_limits<int64_t>::max();
  return a * b;
}

// The trials of a search in the order they are tried: direction d = di H
// (outer), gradient g = gi gs (inner; the water column has the one K).
struct TrialGrid {
  double H = 10, gs = 0, K = 0;
  bool gradientModel = true;
  int64_t directions = 0, gradients = 0;

  explicit TrialGrid(const LeastCutSearch& search)
      : H(search.directionStep <= 0.0001 ? 10.0 : search.directionStep),
        gs(SearchGradientStep(search.maxGradient)),
        K(search.maxGradient),
        gradientModel(search.gradientModel) {
    if (K == 0) return;
    gradients = gradientModel ? StepsBelow(gs, K + 0.0001) : 1;
    directions = gradients > 0 ? StepsBelow(H, 360) : 0;
  }
  int64_t Count() const { return SaturatingProduct(directions, gradients); }
  double Direction(int64_t t) const { return double(t / gradients) * H; }
  double Gradient(int64_t t) const { return gradientModel ? double(t % gradients) * gs : K; }
};

// What one trial left: whether its relaxation settled, the region sums it
// ran and the converted cut it ended with.
struct TrialOutcome {
  bool settled = false;
  int32_t sums = 0;
  double cut = 0;
};

// Runs one trial on `p`, leaving its balanced plan heights in the region.
TrialOutcome RunTrial(Project& p, const PlanRegionVolumes& region, const std::vector<int32_t>& flags,
                      const LeastCutSearch& search, double d, double g) {
  TrialOutcome out;
  if (search.gradientModel) {
    ApplyGradientPlane(p, d, g);
  } else if (ApplyPseudoWaterColumn(p, flags, d, search.maxGradient, search.tolerance) != kRelaxSettled) {
    return out;
  }
  out.settled = true;
  VolumeSums sums;
  BalanceCutFill(p, region, &out.sums, &sums);
  out.cut = sums.ConvertedCut;
  return out;
}

// A worker's own copy of the project, so that trials run side by side. Every
// trial sets the region's plan heights from scratch (the plane, or the
// ground tilted and relaxed), so its outcome does not depend on which trials
// the copy ran before.
struct TrialWorker {
  Project copy;
  std::unique_ptr<PlanRegionVolumes> region;
  TrialWorker(const Project& p, double x, double y) : copy(p), region(std::make_unique<PlanRegionVolumes>(copy, x, y)) {}
};

int WorkerCount(const LeastCutSearch& search, int64_t trials) {
  const int64_t wanted = search.workers > 0 ? search.workers : std::max(1u, std::thread::hardware_concurrency());
  return int(std::clamp<int64_t>(std::min<int64_t>(trials / 8, wanted), 1, 64));
}

}  // namespace

int64_t LeastCutTrialCount(const LeastCutSearch& search) { return TrialGrid(search).Count(); }

std::string ManyTrialsQuestion(int64_t trials) {
  const std::string digits = std::to_string(trials);
  std::string grouped;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    const std::size_t left = digits.size() - k;  // digits from here to the end
    if (k > 0 && left % 3 == 0 && digits[k - 1] != '-') grouped.push_back(',');
    grouped.push_back(digits[k]);
  }
  return "探索の試行回数は" + grouped + "回です。計算に時間がかかりますが、探索しますか？";
}

LeastCutResult FindLeastCutInclination(Project& p, const std::vector<int32_t>& flags, double x, double y,
                                       const LeastCutSearch& search) {
  LeastCutResult result;
  const TrialGrid grid(search);
  if (grid.K == 0) return result;
  result.searched = true;
  result.gradient = grid.K;
  const int64_t total = grid.Count();
  platform::ProgressScope progress(search.gradientModel ? "勾配指定モデル最小土量の計算中です"
                                                        : "疑似水柱モデル最小土量の計算中です");
  // Trials are spread over the workers, each taking the next trial not yet
  // taken, a chunk of trials at a time (so that the outcomes held stay few
  // however many trials there are); the outcomes are then taken in trial
  // order, so the first least cut wins as it would in a search one trial
  // after another. The progress line names a trial about every `shownEvery`
  // trials, as the calling thread (worker 0) takes them.
  const int workers = WorkerCount(search, total);
  std::vector<std::unique_ptr<TrialWorker>> pool(static_cast<std::size_t>(workers));
  const int64_t shownEvery = int64_t(workers) * 16;
  const int64_t kChunk = search.chunk > 0 ? search.chunk : int64_t(1) << 16;
  auto showTrial = [&](int64_t t) {
    progress.SetLine2(search.gradientModel
                          ? platform::Format("方向=%5.4f　勾配%5.4f　[%lld/%lld回]", grid.Direction(t),
                                             grid.Gradient(t), static_cast<long long>(t + 1),
                                             static_cast<long long>(total))
                          : platform::Format("方向=%5.4f　[%lld/%lld回]", grid.Direction(t),
                                             static_cast<long long>(t + 1), static_cast<long long>(total)));
  };
  std::vector<TrialOutcome> outcomes;
  double best = 9999999999999.0;
  int64_t lastSettled = -1;
  // The first trial is named at once; worker 0 may start late, after making
  // its copy of the project.
  int64_t shown = 0;
  if (total > 0) showTrial(0);
  for (int64_t first = 0; first < total; first += kChunk) {
    const int64_t n = std::min(kChunk, total - first);
    outcomes.assign(std::size_t(n), TrialOutcome{});
    std::atomic<int64_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&](int w) {
      try {
        if (!pool[std::size_t(w)]) pool[std::size_t(w)] = std::make_unique<TrialWorker>(p, x, y);
        TrialWorker& worker = *pool[std::size_t(w)];
        for (int64_t k; (k = next.fetch_add(1)) < n;) {
          const int64_t t = first + k;
          if (w == 0 && t >= shown + shownEvery) {
            shown = t - t % shownEvery;
            showTrial(shown);
          }
          outcomes[std::size_t(k)] =
              RunTrial(worker.copy, *worker.region, flags, search, grid.Direction(t), grid.Gradient(t));
        }
      } catch (...) {
        std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = std::current_exception();
        next = n;
      }
    };
    platform::RunOnWorkers(workers, work);
    if (failure) std::rethrow_exception(failure);
    for (int64_t k = 0; k < n; ++k) {
      const TrialOutcome& o = outcomes[std::size_t(k)];
      const int64_t t = first + k;
      ++result.trials;
      result.sums += o.sums;
      if (!o.settled) {
        ++result.skipped;
        continue;
      }
      lastSettled = t;
      if (o.cut < best) {
        best = o.cut;
        result.found = true;
        result.direction = grid.Direction(t);
        if (search.gradientModel) result.gradient = grid.Gradient(t);
      }
    }
  }
  // The region is left as the last trial that settled left it.
  if (lastSettled >= 0) {
    const PlanRegionVolumes region(p, x, y);
    RunTrial(p, region, flags, search, grid.Direction(lastSettled), grid.Gradient(lastSettled));
  }
  return result;
}

}  // namespace brasko
