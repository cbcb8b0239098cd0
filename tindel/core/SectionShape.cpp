/*
 * Repairs the lines of a section's working copy: finding where a line crosses the plan line,
 * filling marked or invalid points of a layer from the line below (a + 1) or above (a - 1), moving
 * points that fold back in L, lowering a layer where it rises over the one above, subtracting
 * tread settlement from the ground, capping topsoil to the ground-to-soft-rock gap and dropping
 * redundant points. Several steps write whole point lists through Replace, which keeps in
 * overflow_ the first line whose Assign refused. InsertLineCrossings fills one of two merge_
 * buffers that MergedLineHeightAt reads, so ClipInvertedLayer fills both before walking them. New
 * points come from InsertedPoint and keep only L and H.
 */
#include "tindel/core/SectionShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Geometry2D.h"

namespace tindel {

namespace {

using Points = std::vector<SectionPoint>;

// Every caller reaches this only where p.L and q.L differ, so the divisor is never zero.
double Interp(const SectionPoint& p, const SectionPoint& q, double l) {
  return p.H + (l - p.L) * (q.H - p.H) / (q.L - p.L);
}

// The segment test with a bounding-box rejection first: segments whose boxes
// lie apart cannot cross, so the result is the same as the full test.
bool CrossOnBoth(const SectionPoint& p1, const SectionPoint& p2, const SectionPoint& p3,
                 const SectionPoint& p4, double& l, double& h) {
  // The slack sends boxes that only touch on to the exact test; a rejected pair leaves l and h
  // untouched.
  constexpr double kSlack = 1e-6;
  if (std::max(p1.L, p2.L) + kSlack < std::min(p3.L, p4.L) ||
      std::max(p3.L, p4.L) + kSlack < std::min(p1.L, p2.L) ||
      std::max(p1.H, p2.H) + kSlack < std::min(p3.H, p4.H) ||
      std::max(p3.H, p4.H) + kSlack < std::min(p1.H, p2.H)) {
    return false;
  }
  return platform::IntersectSegments(p1.L, p1.H, p2.L, p2.H, p3.L, p3.H, p4.L, p4.H, l, h) ==
         platform::kCrossOnBoth;
}

// The segments of a line that can meet an L range. For a line whose L never
// falls the range is found by binary search; other lines offer every
// segment. Segments left out could not pass the box test, so callers find
// the same crossings in the same order.
class SegmentWindow {
 public:
  explicit SegmentWindow(const Points& b) : b_(b) {
    for (std::size_t k = 1; k < b.size() && monotonic_; ++k) monotonic_ = b[k - 1].L <= b[k].L;
  }
  // Segments j (first point) in [begin, end) that may touch [lo, hi].
  std::pair<int, int> Range(double lo, double hi) const {
    const int n = static_cast<int>(b_.size()) - 1;
    if (n <= 0) return {0, 0};
    if (!monotonic_) return {0, n};
    constexpr double kSlack = 1e-6;
    // Worked: with points at L 0, 10, 20, 30 and the range [12, 18], the first point from index 1
    // at or past 12 is index 2, so from = 1. The first of points 0..2 beyond 18 is also index 2,
    // so to = 2, leaving only the segment from 10 to 20.
    const auto first = std::lower_bound(b_.begin() + 1, b_.end(), lo - kSlack,
                                        [](const SectionPoint& p, double v) { return p.L < v; });
    const auto last = std::upper_bound(b_.begin(), b_.end() - 1, hi + kSlack,
                                       [](double v, const SectionPoint& p) { return v < p.L; });
    const int from = static_cast<int>(first - b_.begin()) - 1;
    const int to = static_cast<int>(last - b_.begin());
    return {from, std::max(from, to)};
  }

 private:
  const Points& b_;
  bool monotonic_ = true;
};

bool Usable(const Points& b, std::size_t k) { return b[k].H >= kMarkBelow && b[k + 1].H >= kMarkBelow; }

// Appends the stretch of `src` from g0 to g1 to `out`, as the gap copies do.
// `lowerRules` adds the usable-segment test and the end when a segment
// reaches g1.
void CopyStretch(const Points& src, double g0, double g1, bool lowerRules, Points& out) {
  bool started = false;
  for (std::size_t k = 0; k + 1 < src.size(); ++k) {
    if (lowerRules && !Usable(src, k)) continue;
    const SectionPoint& p = src[k];
    const SectionPoint& q = src[k + 1];
    // Until the stretch has started, a point at g0 (within kShapeGapTol) or an interpolated point
    // at g0 opens it, and a g1 inside the same segment closes it at once.
    if (!started) {
      if (std::fabs(p.L - g0) < kShapeGapTol) {
        out.push_back(InsertedPoint(p.L, p.H));
        started = true;
      } else if (p.L < g0 && g0 < q.L) {
        out.push_back(InsertedPoint(g0, Interp(p, q, g0)));
        started = true;
      }
      if (p.L < g1 && g1 < q.L) {
        out.push_back(InsertedPoint(g1, Interp(p, q, g1)));
        return;
      }
    } else {
      out.push_back(InsertedPoint(p.L, p.H));
      if (std::fabs(p.L - g1) < kShapeGapTol) return;
      if (p.L < g1 && g1 < q.L) {
        out.push_back(InsertedPoint(g1, Interp(p, q, g1)));
        return;
      }
    }
    // The lower rules also end the copy once a segment reaches g1, so it never runs past g1.
    if (lowerRules && g1 <= q.L) return;
  }
}

// `base` with the points of `extra` that lie strictly inside one of its
// segments inserted, at base's interpolated value.
Points MergeBreaks(const Points& base, const Points& extra) {
  Points out;
  for (std::size_t i = 0; i + 1 < base.size(); ++i) {
    out.push_back(base[i]);
    for (const SectionPoint& e : extra) {
      if (base[i].L + kShapeTol < e.L && e.L < base[i + 1].L - kShapeTol) {
        out.push_back(InsertedPoint(e.L, Interp(base[i], base[i + 1], e.L)));
      }
    }
  }
  out.push_back(base.back());
  return out;
}

}  // namespace

SectionPoint InsertedPoint(double l, double h) {
  SectionPoint p;
  p.Number = 1;
  p.L = l;
  p.H = h;
  return p;
}

// The first segment in line order that spans l and meets *minValue wins. Near-vertical segments
// are skipped, and since p.L is read as the left end, only segments running toward larger L match.
// h is untouched when the result is false.
bool HeightOnLine(const Points& pts, double l, double& h, const double* minValue) {
  for (std::size_t j = 0; j + 1 < pts.size(); ++j) {
    const SectionPoint& p = pts[j];
    const SectionPoint& q = pts[j + 1];
    if (std::fabs(p.L - q.L) < kShapeTol) continue;
    if (!(p.L - kShapeTol < l && l < q.L + kShapeTol)) continue;
    const double v = Interp(p, q, l);
    if (minValue && v < *minValue) continue;
    h = v;
    return true;
  }
  return false;
}

bool SectionShaper::Replace(int a, Points pts) {
  if (Line(a).Assign(std::move(pts))) return true;
  if (overflow_ < 0) overflow_ = a;
  return false;
}

int SectionShaper::FindPlanGroundCrossings(int a, double& lFirst, double& lLast) {
  const Points& g = Line(a).Points();
  const Points& p = Line(kPlanLine).Points();
  const int ng = static_cast<int>(g.size());
  bool first = false;
  bool last = false;
  double h = 0.0;
  const SegmentWindow plan(p);
  // Line a is searched from its start for lFirst and from its end for lLast, taking the first plan
  // segment hit in each direction; a single crossing gives lFirst == lLast.
  for (int i = 0; i + 1 < ng && !first; ++i) {
    const auto [from, to] = plan.Range(std::min(g[i].L, g[i + 1].L), std::max(g[i].L, g[i + 1].L));
    for (int j = from; j < to; ++j) {
      if (CrossOnBoth(g[i], g[i + 1], p[j], p[j + 1], lFirst, h)) {
        first = true;
        break;
      }
    }
  }
  for (int i = ng - 2; i >= 0 && !last; --i) {
    const auto [from, to] = plan.Range(std::min(g[i].L, g[i + 1].L), std::max(g[i].L, g[i + 1].L));
    for (int j = to - 1; j >= from; --j) {
      if (CrossOnBoth(g[i], g[i + 1], p[j], p[j + 1], lLast, h)) {
        last = true;
        break;
      }
    }
  }
  // When a first crossing exists, the backward search finds one too, so 1 means no crossing at
  // all, and both values are zeroed.
  if (first && last) return 0;
  lFirst = lLast = 0.0;
  return 1;
}

int SectionShaper::FixNegativeThickness(int a, double lFirst, double lLast) {
  if (a < 1 || a > kConsolidationLine) return -1;
  WorkingLine& line = Line(a);
  if (settings_.LayerFlags[static_cast<std::size_t>(a)] == 1 && line.Count() >= 2) {
    if (a <= 11) return 1;
    bool changed = false;
    for (int k = 0; k < line.Count(); ++k) {
      if (line[k].H < 0.0) {
        line[k].H = 0.0;
        changed = true;
      }
    }
    return changed ? -1 : 1;
  }
  // Otherwise the line is rebuilt: up to 10 as a copy of the line below, 11 flat at
  // kUnusedBottomHeight, and higher lines flat at 0, both from lFirst to lLast.
  if (a <= 10) {
    line = Line(a + 1);
  } else {
    const double h = a == 11 ? kUnusedBottomHeight : 0.0;
    Replace(a, {InsertedPoint(lFirst, h), InsertedPoint(lLast, h)});
  }
  return 0;
}

int SectionShaper::RemoveOverhang(int a) {
  WorkingLine& line = Line(a);
  const int n = line.Count();
  bool changed = false;
  auto setL = [&](int k, double l) {
    if (line[k].L != l) {
      line[k].L = l;
      changed = true;
    }
  };
  // First pass: a point with |H| over kMarkAbove that steps back in L is moved. The first point
  // goes to the smallest L after it, and any other point goes to the largest L before it.
  for (int i = 0; i < n; ++i) {
    if (std::fabs(line[i].H) <= kMarkAbove) continue;
    if (i == 0) {
      if (n >= 2 && line[1].L < line[0].L - kShapeTol) {
        double m = line[1].L;
        for (int k = 2; k < n; ++k) m = std::min(m, line[k].L);
        setL(0, m);
      }
    } else if (line[i].L + kShapeTol < line[i - 1].L) {
      double m = line[0].L;
      for (int k = 1; k < i; ++k) m = std::max(m, line[k].L);
      setL(i, m);
    }
  }
  // Second pass, on the values as already moved: at a step back where H rises, earlier points past
  // the smallest L from j on are pulled back to it; otherwise, later points short of the largest L
  // before j are pushed out to it. Worked: L 0, 10, 8, 20 with H 0, 1, 2, 3 becomes L 0, 8, 8, 20.
  for (int j = 1; j < n; ++j) {
    if (!(line[j].L + kShapeTol < line[j - 1].L)) continue;
    if (line[j].H > line[j - 1].H) {
      double m = line[j].L;
      for (int k = j + 1; k < n; ++k) m = std::min(m, line[k].L);
      for (int k = 0; k < j; ++k) {
        if (line[k].L > m) setL(k, m);
      }
    } else {
      double m = line[0].L;
      for (int k = 1; k < j; ++k) m = std::max(m, line[k].L);
      for (int k = j; k < n; ++k) {
        if (line[k].L < m) setL(k, m);
      }
    }
  }
  return changed ? 1 : 0;
}

int SectionShaper::CopyLowerLayerIntoGaps(int a, double lFirst, double lLast) {
  const Points& b = Line(a + 1).Points();
  if (b.empty()) return 0;
  Points cur = Line(a).Points();
  if (cur.empty()) return 0;
  int bits = 0;

  // Head: the lower layer's course up to the layer's first L.
  const double x0 = cur.front().L;
  // A head is added only when lFirst lies left of the layer's start and the lower line starts
  // further left. It takes the lower line's usable segment starts up to x0, closed at x0 when x0
  // falls inside a segment.
  if (lFirst < x0 && b.front().L + kShapeTol < x0) {
    Points head;
    for (std::size_t k = 0; k + 1 < b.size(); ++k) {
      if (!Usable(b, k)) continue;
      head.push_back(InsertedPoint(b[k].L, b[k].H));
      if (std::fabs(b[k].L - x0) < kShapeGapTol) break;
      if (b[k].L < x0 && x0 < b[k + 1].L) {
        head.push_back(InsertedPoint(x0, Interp(b[k], b[k + 1], x0)));
        break;
      }
      if (x0 <= b[k + 1].L) break;
    }
    if (!head.empty()) {
      cur.insert(cur.begin(), head.begin(), head.end());
      bits |= kCopiedAtHead;
    }
  }

  // Gaps: an invalid or lower-marked interior point is replaced by the lower
  // layer's stretch between its neighbours.
  Points out;
  out.push_back(cur.front());
  // Only interior points are replaced, and both ends stay. Each stretch spans the neighbours' L as
  // they were before this pass.
  for (std::size_t i = 1; i + 1 < cur.size(); ++i) {
    if (!cur[i].Valid() || cur[i].H < kMarkBelow) {
      bits |= kCopiedIntoGaps;
      CopyStretch(b, cur[i - 1].L, cur[i + 1].L, true, out);
    } else {
      out.push_back(cur[i]);
    }
  }
  if (cur.size() >= 2) out.push_back(cur.back());

  // Tail: the lower layer's course from the layer's last L.
  const double x1 = out.back().L;
  // The tail starts at the first usable, non-vertical lower segment that ends past x1. It adds an
  // interpolated point at x1 unless that segment starts there, then copies every remaining lower
  // point, usable or not.
  if (x1 < lLast && x1 < b.back().L) {
    std::size_t k = 0;
    bool found = false;
    for (; k + 1 < b.size(); ++k) {
      if (Usable(b, k) && std::fabs(b[k].L - b[k + 1].L) >= kShapeTol && b[k + 1].L >= x1 + kShapeTol) {
        found = true;
        break;
      }
    }
    if (found) {
      std::size_t start = k;
      if (std::fabs(b[k].L - x1) >= kShapeGapTol) {
        out.push_back(InsertedPoint(x1, Interp(b[k], b[k + 1], x1)));
        start = k + 1;
      }
      for (std::size_t m = start; m < b.size(); ++m) out.push_back(InsertedPoint(b[m].L, b[m].H));
      bits |= kCopiedAtTail;
    }
  }
  Replace(a, std::move(out));
  return bits;
}

int SectionShaper::CopyUpperLayerIntoGaps(int a) {
  const Points& a0 = Line(a).Points();
  const Points& u = Line(a - 1).Points();
  Points out;
  int result = 0;
  for (std::size_t i = 0; i < a0.size(); ++i) {
    // Points at or below kMarkAbove are kept. Each point above it is replaced by the upper line's
    // stretch between its neighbours, or dropped when the upper line is empty.
    if (a0[i].H <= kMarkAbove) {
      out.push_back(a0[i]);
      continue;
    }
    result = 1;
    if (u.empty()) continue;
    // A mark at an end has no neighbour there: the upper line's end stands in.
    const double g0 = i > 0 ? a0[i - 1].L : u.front().L;
    const double g1 = i + 1 < a0.size() ? a0[i + 1].L : u.back().L;
    CopyStretch(u, g0, g1, false, out);
  }
  if (result) Replace(a, std::move(out));
  return result;
}

int SectionShaper::InsertLineCrossings(int a, int b, int s) {
  const Points& la = Line(a).Points();
  const Points& lb = Line(b).Points();
  Points& out = merge_[s & 1];
  out.clear();
  if (la.size() < 2) {
    out = la;
    return 0;
  }
  int result = 0;
  const SegmentWindow window(lb);
  for (std::size_t i = 0; i + 1 < la.size(); ++i) {
    out.push_back(la[i]);
    const auto [from, to] = window.Range(std::min(la[i].L, la[i + 1].L), std::max(la[i].L, la[i + 1].L));
    for (std::size_t j = static_cast<std::size_t>(from); j < static_cast<std::size_t>(to); ++j) {
      double l = 0.0;
      double h = 0.0;
      // Crossings within kShapeTol of a segment end of line a are not added; several crossings in
      // one segment follow line b's segment order.
      if (CrossOnBoth(la[i], la[i + 1], lb[j], lb[j + 1], l, h) && std::fabs(l - la[i].L) >= kShapeTol &&
          std::fabs(l - la[i + 1].L) >= kShapeTol) {
        out.push_back(InsertedPoint(l, h));
        result = 1;
      }
    }
  }
  out.push_back(la.back());
  return result;
}

int SectionShaper::MergedLineHeightAt(double l, double& h, int s) const {
  const Points& m = merge_[s & 1];
  for (std::size_t k = 0; k + 1 < m.size(); ++k) {
    if (m[k].L <= l && l <= m[k + 1].L) {
      h = std::fabs(m[k + 1].L - m[k].L) < kShapeTol ? m[k].H : Interp(m[k], m[k + 1], l);
      return 0;
    }
  }
  return -1;
}

int SectionShaper::ClipInvertedLayer(int a) {
  if (a < 2 || a > 11) return 0;
  InsertLineCrossings(a, a - 1, 0);
  InsertLineCrossings(a - 1, a, 1);
  const Points& s0 = merge_[0];
  const Points& s1 = merge_[1];
  Points out;
  int result = 0;
  std::size_t i = 0;
  std::size_t j = 0;
  // The two lists are walked together by L. A point of line a above the upper line there is
  // lowered to it, so (5, 3.0) under an upper height of 2.0 becomes (5, 2.0), and an upper point
  // lying below line a is inserted. Points of a beyond the upper list stay as they are.
  while (i < s0.size()) {
    if (j >= s1.size()) {
      out.push_back(s0[i++]);
      continue;
    }
    const SectionPoint& p0 = s0[i];
    const SectionPoint& p1 = s1[j];
    if (std::fabs(p0.L - p1.L) < kShapeTol) {
      SectionPoint p = p0;
      if (p1.H + kShapeTol <= p0.H) {
        p.H = p1.H;
        result = 1;
      }
      out.push_back(p);
      ++i;
      ++j;
    } else if (p0.L < p1.L) {
      SectionPoint p = p0;
      double hu = 0.0;
      if (MergedLineHeightAt(p0.L, hu, 1) == 0 && hu + kShapeTol <= p0.H) {
        p.H = hu;
        result = 1;
      }
      out.push_back(p);
      ++i;
    } else {
      double ha = 0.0;
      if (MergedLineHeightAt(p1.L, ha, 0) == 0 && p1.H + kShapeTol < ha) {
        out.push_back(InsertedPoint(p1.L, p1.H));
        result = 1;
      }
      ++j;
    }
  }
  if (result) Replace(a, std::move(out));
  return result;
}

int SectionShaper::ApplyTreadSettlement(double lFirst, double lLast) {
  const Points& g = Line(kGroundLine).Points();
  const Points& t = Line(kTreadSettlementLine).Points();
  // Nothing changes (-1) unless the tread line is on, the option is set, both lines have two
  // points and some tread value exceeds kShapeTol.
  if (settings_.LayerFlags[kTreadSettlementLine] != 1 || settings_.TreadSettlementOption == 0) return -1;
  if (g.size() < 2 || t.size() < 2) return -1;
  if (std::none_of(t.begin(), t.end(), [](const SectionPoint& p) { return p.H > kShapeTol; })) return -1;
  Points merged = MergeBreaks(g, t);
  const double minThickness = kShapeTol;
  for (SectionPoint& p : merged) {
    double th = 0.0;
    // Worked: ground at H 10.0 where the tread line reads 0.3 becomes 9.7. Where every spanning
    // tread segment reads under kShapeTol, nothing is subtracted.
    if (HeightOnLine(t, p.L, th, &minThickness)) p.H -= th;
  }
  if (!Replace(kGroundLine, std::move(merged))) return -1;
  // A tread line of zeros makes a later call stop at the check above with -1, so the settlement is
  // not subtracted twice.
  Replace(kTreadSettlementLine, {InsertedPoint(lFirst, 0.0), InsertedPoint(lLast, 0.0)});
  return 0;
}

int SectionShaper::ClipTopsoilThickness() {
  const Points& s = Line(kTopsoilLine).Points();
  const Points& g = Line(kGroundLine).Points();
  const Points& r = Line(kSoftRock1Line).Points();
  if (settings_.LayerFlags[kTopsoilLine] != 1 || s.size() < 2) return -1;
  if (std::none_of(s.begin(), s.end(), [](const SectionPoint& p) { return p.H > kShapeTol; })) return -1;
  Points out = MergeBreaks(MergeBreaks(s, g), r);
  int result = 1;
  for (SectionPoint& p : out) {
    double h1 = 0.0;
    double h2 = 0.0;
    // Worked: ground at 12.0 over soft rock at 11.5 caps a topsoil value of 0.8 to 0.5. The result
    // is 0 when anything was capped and 1 when nothing was.
    if (HeightOnLine(g, p.L, h1) && HeightOnLine(r, p.L, h2) && h1 - h2 < p.H) {
      p.H = h1 - h2;
      result = 0;
    }
  }
  if (!Replace(kTopsoilLine, std::move(out))) return -1;
  return result;
}

int SectionShaper::CleanWorkingLines() {
  for (int c = 0; c <= kLayerLineCount; ++c) {
    WorkingLine& line = Line(c);
    if (line.Count() >= 2) {
      Points kept;
      for (const SectionPoint& p : line.Points()) {
        if (!kept.empty() && std::fabs(p.L - kept.back().L) < kShapeTol &&
            std::fabs(p.H - kept.back().H) < kShapeTol) {
          continue;
        }
        kept.push_back(p);
      }
      Points out;
      out.push_back(kept.front());
      for (std::size_t m = 1; m + 1 < kept.size(); ++m) {
        const SectionPoint& q = kept[m - 1];
        const SectionPoint& p = kept[m];
        const SectionPoint& r = kept[m + 1];
        const double run = std::fabs(r.L - q.L);
        // A middle point is dropped when it lies within kShapeTol of the line through its
        // neighbours in kept, read before any drop, and that stretch is longer than it is tall. So
        // (0,0), (5,1), (10,2) loses (5,1), while (0,0), (1,5), (2,10) keeps it.
        const bool drop = run > std::fabs(r.H - q.H) && run > kShapeTol &&
                          std::fabs(p.H - (q.H + (p.L - q.L) * (r.H - q.H) / (r.L - q.L))) < kShapeTol;
        if (!drop) out.push_back(p);
      }
      out.push_back(kept.back());
      line.Assign(std::move(out));
    }
    // The line at index kLayerLineCount is cleaned but gets no RecomputeDeltas.
    if (c < kLayerLineCount) RecomputeDeltas(line);
  }
  ws_.CurrentLayer = -1;
  return 0;
}

}  // namespace tindel
