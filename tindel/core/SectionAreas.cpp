#include "tindel/core/SectionAreas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "tindel/core/SectionShape.h"

namespace tindel {

namespace {

using Points = std::vector<SectionPoint>;
constexpr double kTol = 1e-7;

double Lerp(double l1, double l2, double h1, double h2, double l) { return h1 + (h2 - h1) * (l - l1) / (l2 - l1); }

bool Monotonic(const Points& p) {
  for (std::size_t k = 1; k < p.size(); ++k)
    if (p[k].L < p[k - 1].L) return false;
  return true;
}

// Segments k (points k-1, k) that contain x within the tolerance form one
// run [lo, hi] on a line whose L never falls; other lines offer them all.
std::pair<std::size_t, std::size_t> SegmentsAround(const Points& m, bool monotonic, double x) {
  if (m.size() < 2) return {1, 0};
  if (!monotonic) return {1, m.size() - 1};
  const auto lo = std::upper_bound(m.begin() + 1, m.end(), x - kTol,
                                   [](double v, const SectionPoint& p) { return v < p.L; });
  const auto hi = std::lower_bound(m.begin(), m.end() - 1, x + kTol,
                                   [](const SectionPoint& p, double v) { return p.L < v; });
  return {static_cast<std::size_t>(lo - m.begin()), static_cast<std::size_t>(hi - m.begin())};
}

bool Spans(const Points& m, std::size_t k, double x) {
  return std::fabs(m[k].L - m[k - 1].L) >= kTol && m[k - 1].L - kTol < x && x < m[k].L + kTol;
}

// Height of the merged line at x from the last (backward) or first segment
// that holds it.
bool HeightBackward(const Points& m, bool monotonic, double x, double& h) {
  const auto [lo, hi] = SegmentsAround(m, monotonic, x);
  for (std::size_t k = hi; k >= lo && k >= 1; --k) {
    if (Spans(m, k, x)) {
      h = Lerp(m[k - 1].L, m[k].L, m[k - 1].H, m[k].H, x);
      return true;
    }
  }
  return false;
}

bool HeightForward(const Points& m, bool monotonic, double x, double& h) {
  const auto [lo, hi] = SegmentsAround(m, monotonic, x);
  for (std::size_t k = lo; k <= hi; ++k) {
    if (Spans(m, k, x)) {
      h = Lerp(m[k - 1].L, m[k].L, m[k - 1].H, m[k].H, x);
      return true;
    }
  }
  return false;
}

// `base` with the points of `extra` that lie strictly inside its segments,
// at the height of `base` there.
Points InsertPointsOf(const Points& base, const Points& extra) {
  Points out;
  if (base.empty()) return out;
  const bool mono = Monotonic(extra);
  for (std::size_t k = 0; k + 1 < base.size(); ++k) {
    const SectionPoint& p = base[k];
    const SectionPoint& q = base[k + 1];
    out.push_back(p);
    if (std::fabs(p.L - q.L) < kTol) continue;
    auto inside = [&](const SectionPoint& e) { return p.L + kTol < e.L && e.L < q.L - kTol; };
    std::size_t from = 0;
    if (mono) {
      from = static_cast<std::size_t>(std::upper_bound(extra.begin(), extra.end(), std::min(p.L, q.L) + kTol,
                                                       [](double v, const SectionPoint& e) { return v < e.L; }) -
                                      extra.begin());
    }
    for (std::size_t j = from; j < extra.size(); ++j) {
      if (inside(extra[j])) {
        out.push_back(InsertedPoint(extra[j].L, Lerp(p.L, q.L, p.H, q.H, extra[j].L)));
      } else if (mono && extra[j].L >= std::max(p.L, q.L) - kTol) {
        break;
      }
    }
  }
  out.push_back(base.back());
  return out;
}

// The existing ground lowered by the topsoil thickness at each of its points
// and at the topsoil's own break points.
Points LoweredGround(const Points& ground, const Points& topsoil) {
  Points out = InsertPointsOf(ground, topsoil);
  for (SectionPoint& p : out) {
    for (std::size_t k = 0; k + 1 < topsoil.size(); ++k) {
      const SectionPoint& a = topsoil[k];
      const SectionPoint& b = topsoil[k + 1];
      if (std::fabs(a.L - b.L) >= kTol && a.L - kTol < p.L && p.L < b.L + kTol) {
        p.H -= Lerp(a.L, b.L, a.H, b.H, p.L);
        break;
      }
    }
  }
  return out;
}

// Clips segment (p, q) to [a, b]; false when it lies wholly outside or is
// vertical.
bool Clip(const SectionPoint& p, const SectionPoint& q, double a, double b, double& left, double& hl,
          double& right, double& hr) {
  if (std::fabs(p.L - q.L) < kTol) return false;
  if (p.L < a && q.L < a) return false;
  if (p.L > b && q.L > b) return false;
  left = p.L;
  hl = p.H;
  right = q.L;
  hr = q.H;
  if (p.L < a) {
    left = a;
    hl = Lerp(p.L, q.L, p.H, q.H, a);
  }
  if (q.L > b) {
    right = b;
    hr = Lerp(p.L, q.L, p.H, q.H, b);
  }
  return right - left >= kTol;
}

}  // namespace

void SumItemTotals(ItemValues& v) {
  double cut = 0.0;
  for (int k = 0; k <= kItemStructure; ++k) cut += v[static_cast<std::size_t>(k)];
  v[kItemCutTotal] = cut;
  v[kItemFillTotal] = v[kItemTreadSettlement] + v[kItemConsolidation] + v[kItemFill];
}

bool LayerCounts(const ConversionSettings& s, int j) {
  return j >= 0 && j < kLayerFlagCount && s.LayerFlags[static_cast<std::size_t>(j)] == 1;
}

bool ApplyRoadDeduction(SectionWorkingCopy& ws) {
  const Points& plan = ws.Lines[kPlanLine].Points();
  Points out;
  out.reserve(plan.size() * 2);
  double before = 0.0;
  for (const SectionPoint& p : plan) {
    SectionPoint n = p;
    n.Road = 0.0;
    n.H = p.H - before;
    out.push_back(n);
    if (std::fabs(before - p.Road) > kTol) {
      n.H = p.H - p.Road;
      out.push_back(n);
    }
    before = p.Road;
  }
  return ws.Lines[kPlanLine].Assign(std::move(out));
}

SectionAreaCalculator::SectionAreaCalculator(const SectionWorkingCopy& ws, const ConversionSettings& settings,
                                             const SectionDigits& digits)
    : ws_(ws), settings_(settings), digits_(digits) {
  // The merges run on a copy whose ground may be lowered by the topsoil;
  // the section itself keeps its ground for every later computation.
  SectionWorkingCopy copy = ws;
  const Points& topsoil = ws.Lines[kTopsoilLine].Points();
  const bool lowered = LayerCounts(settings, kTopsoilLine) &&
                       std::any_of(topsoil.begin(), topsoil.end(), [](const SectionPoint& p) { return p.H > kTol; });
  if (lowered) {
    Points g = LoweredGround(ws.Lines[kGroundLine].Points(), topsoil);
    if (!copy.Lines[kGroundLine].Assign(std::move(g))) lowered_ground_overflow_ = true;
  }
  SectionShaper shaper(copy, settings);
  const Points& plan = ws.Lines[kPlanLine].Points();
  for (int i = kGroundLine; i <= kSpare1Line + 5; ++i) {
    if (!LayerCounts(settings, i)) continue;
    shaper.InsertLineCrossings(i, kPlanLine, 0);
    LayerMerge m;
    m.Line = i;
    m.Merged = shaper.MergeLine(0);
    m.Scratch = InsertPointsOf(plan, m.Merged);
    m.MergedMonotonic = Monotonic(m.Merged);
    m.ScratchMonotonic = Monotonic(m.Scratch);
    layers_.push_back(std::move(m));
  }
}

int SectionAreaCalculator::StripAreas(double a, double b, ItemValues& areas, ItemValues* raw) const {
  areas.fill(0.0);
  if (raw) raw->fill(0.0);
  if (b - a < kTol) return -1;
  ItemValues r{};
  // Thickness layers: the integral of the thickness, clipped to [a, b].
  for (int j = kTopsoilLine; j < kLayerLineCount; ++j) {
    if (!LayerCounts(settings_, j)) continue;
    const Points& t = ws_.Lines[static_cast<std::size_t>(j)].Points();
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
      if (t[k].H < kTol && t[k + 1].H < kTol) continue;
      double left, tl, right, tr;
      if (Clip(t[k], t[k + 1], a, b, left, tl, right, tr)) r[static_cast<std::size_t>(j)] += (right - left) * (tl + tr) / 2;
    }
  }
  for (int k = kTopsoilLine; k < kLayerLineCount; ++k) areas[static_cast<std::size_t>(k)] = r[static_cast<std::size_t>(k)];

  // Soil classes: pieces between the plan and each layer line; the cut of a
  // layer is taken off the nearest shallower layer in use (the ground for
  // the first rock layer whatever its flag).
  int shallower = kGroundLine;
  for (const LayerMerge& m : layers_) {
    const std::size_t i = static_cast<std::size_t>(m.Line);
    const bool mono = m.MergedMonotonic;
    const Points& s = m.Scratch;
    // On a plan whose L never falls, the segments before a and after b are
    // passed over without looking at them.
    std::size_t k = 0;
    if (m.ScratchMonotonic && s.size() > 1) {
      k = static_cast<std::size_t>(std::lower_bound(s.begin() + 1, s.end(), a,
                                                    [](const SectionPoint& p, double v) { return p.L < v; }) -
                                   s.begin()) - 1;
    }
    for (; k + 1 < s.size(); ++k) {
      if (m.ScratchMonotonic && s[k].L > b) break;
      double left, pl, right, pr;
      if (!Clip(s[k], s[k + 1], a, b, left, pl, right, pr)) continue;
      double hl = 0.0, hr = 0.0;
      if (!HeightBackward(m.Merged, mono, left, hl) || !HeightForward(m.Merged, mono, right, hr)) continue;
      const double piece = (right - left) * ((pl - hl) + (pr - hr)) / 2;
      if (piece < 0) {
        r[i] -= piece;
      } else if (m.Line == kGroundLine) {
        r[kItemFill] += piece;
      }
    }
    areas[i] = RoundSectionValue(digits_, r[i], SectionValueCategory::SectionArea);
    if (m.Line > kGroundLine) {
      const std::size_t target = static_cast<std::size_t>(m.Line == kSoftRock1Line ? kGroundLine : shallower);
      areas[target] -= areas[i];
      if (raw) (*raw)[target] -= r[i];
    }
    if (raw) (*raw)[i] += r[i];
    if (m.Line >= kSoftRock1Line) shallower = m.Line;
  }
  areas[kItemFill] = RoundSectionValue(digits_, r[kItemFill], SectionValueCategory::SectionArea);
  SumItemTotals(areas);
  if (raw) {
    for (int k = kTopsoilLine; k < kLayerLineCount; ++k) (*raw)[static_cast<std::size_t>(k)] = r[static_cast<std::size_t>(k)];
    (*raw)[kItemFill] = r[kItemFill];
    SumItemTotals(*raw);
  }
  return 0;
}

}  // namespace tindel
