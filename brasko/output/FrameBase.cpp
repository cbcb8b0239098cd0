#include "brasko/output/FrameBase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/output/PlotGeometry.h"
#include "common/PlotWriter.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// Half-open integer loops "I from ceil(a) while I < b" over doubles, so that
// no value is ever converted to int before it is known to be finite.
constexpr double kEdge = 0.0001;
constexpr int32_t kMaxFrameMeshes = 5000;

bool Finite(double v) { return std::isfinite(v); }

// Cells covered by the blocks of one section (any section when < 0), over a
// window of the grid: what the mode-2 block lines look up for every segment.
class BlockCells {
 public:
  BlockCells(const Project& p, int section, double iFrom, double iTo, double jFrom, double jTo)
      : i0_(static_cast<int64_t>(std::floor(iFrom)) - 2),
        j0_(static_cast<int64_t>(std::floor(jFrom)) - 2),
        ni_(static_cast<int64_t>(std::ceil(iTo)) + 2 - i0_ + 1),
        nj_(static_cast<int64_t>(std::ceil(jTo)) + 2 - j0_ + 1),
        cells_(static_cast<std::size_t>(std::max<int64_t>(0, ni_) * std::max<int64_t>(0, nj_)), 0) {
    const int32_t count = std::min<int32_t>(p.BlockCount, static_cast<int32_t>(p.BlockGroundTable.size()));
    for (int32_t k = 0; k < count; ++k) {
      const BlockRecord& b = p.BlockGroundTable[k];
      if (b.Section < 0) continue;
      if (section >= 0 && b.Section != section) continue;
      const int64_t ia = std::max<int64_t>(b.Imin, i0_), ib = std::min<int64_t>(b.Imax, i0_ + ni_ - 1);
      const int64_t ja = std::max<int64_t>(b.Jmin, j0_), jb = std::min<int64_t>(b.Jmax, j0_ + nj_ - 1);
      if (ja > jb) continue;
      for (int64_t i = ia; i <= ib; ++i)
        std::fill_n(cells_.begin() + ((i - i0_) * nj_ + (ja - j0_)), jb - ja + 1, char{1});
    }
  }
  bool Has(double I, double J) const {
    const int64_t i = static_cast<int64_t>(I) - i0_, j = static_cast<int64_t>(J) - j0_;
    if (i < 0 || j < 0 || i >= ni_ || j >= nj_) return false;
    return cells_[i * nj_ + j] != 0;
  }

 private:
  int64_t i0_, j0_, ni_, nj_;
  std::vector<char> cells_;
};

// Which cells of a window of the grid hold a record of a sorted table, read
// once from the table's index instead of one binary search per line
// segment. It answers what the search would: the table is walked in index
// order, and only when the index is in order by key (a damaged project's may
// not be) and every position names a record; otherwise, and for cells
// outside the window, every question goes to `slow`, the search itself.
class CellFlags {
 public:
  using Slow = std::function<bool(int32_t I, int32_t J)>;

  CellFlags(double iFrom, double iTo, double jFrom, double jTo, Slow slow) : slow_(std::move(slow)) {
    if (!(iFrom > -1e9 && iTo < 1e9 && jFrom > -1e9 && jTo < 1e9)) return;
    i0_ = static_cast<int64_t>(std::floor(iFrom)) - 2;
    j0_ = static_cast<int64_t>(std::floor(jFrom)) - 2;
    ni_ = static_cast<int64_t>(std::ceil(iTo)) + 2 - i0_ + 1;
    nj_ = static_cast<int64_t>(std::ceil(jTo)) + 2 - j0_ + 1;
    if (ni_ <= 0 || nj_ <= 0 || ni_ * nj_ > (int64_t(1) << 26)) ni_ = nj_ = 0;
  }

  // Marks the cell (I, J) as holding a record; ignored outside the window.
  void Mark(int32_t I, int32_t J) {
    const int64_t i = int64_t(I) - i0_, j = int64_t(J) - j0_;
    if (i >= 0 && j >= 0 && i < ni_ && j < nj_) cells_[std::size_t(i * nj_ + j)] = 1;
  }
  // Starts the table over (all cells empty); false when the window is unusable.
  bool Begin() {
    if (ni_ <= 0) return false;
    cells_.assign(std::size_t(ni_ * nj_), 0);
    return true;
  }
  void Ready() { ready_ = true; }

  bool Has(double I, double J) const {
    if (ready_) {
      const double di = I - static_cast<double>(i0_), dj = J - static_cast<double>(j0_);
      if (di >= 0 && dj >= 0 && di < static_cast<double>(ni_) && dj < static_cast<double>(nj_))
        return cells_[std::size_t(static_cast<int64_t>(di) * nj_ + static_cast<int64_t>(dj))] != 0;
    }
    return slow_(static_cast<int32_t>(I), static_cast<int32_t>(J));
  }

 private:
  Slow slow_;
  int64_t i0_ = 0, j0_ = 0, ni_ = 0, nj_ = 0;
  std::vector<char> cells_;
  bool ready_ = false;
};

// Live grid points, as GetGridPoint finds them.
void MarkLiveGridPoints(const Project& p, CellFlags& flags) {
  if (!flags.Begin()) return;
  const bool usable = ForEachGridPointInKeyOrder(p, [&](const GridPointRecord& r) {
    if (r.Status >= 0) flags.Mark(r.I, r.J);
  });
  if (usable) flags.Ready();
}

// Meshes as FindMesh finds them: any record of the cell (section < 0), or
// the record of the cell and that section.
void MarkMeshes(const Project& p, int section, CellFlags& flags) {
  const SortedIndex& index = p.MeshIndex;
  const int32_t n = index.Count;
  if (n < 0 || n != p.MeshCount || std::size_t(n) > index.Position.size() ||
      std::size_t(n) > p.MeshGroundTable.size() || !flags.Begin())
    return;
  int32_t lastI = 0, lastJ = 0, lastS = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t slot = index.Position[std::size_t(k)];
    if (slot < 0 || slot >= n) return;
    // Large records read for their keys only: fetched some records ahead.
    if (k + 8 < n) {
      const int32_t ahead = index.Position[std::size_t(k) + 8];
      if (ahead >= 0 && ahead < n) __builtin_prefetch(&p.MeshGroundTable[std::size_t(ahead)]);
    }
    const MeshRecord& r = p.MeshGroundTable[std::size_t(slot)];
    if (k > 0 && (r.I < lastI || (r.I == lastI && (r.J < lastJ || (r.J == lastJ && r.Section <= lastS))))) return;
    lastI = r.I;
    lastJ = r.J;
    lastS = r.Section;
    if (section < 0 || r.Section == section) flags.Mark(r.I, r.J);
  }
  flags.Ready();
}

// The numbers of the frame's nodes, each formed once. The grid runs with
// the paper whatever its axes: paper x of a grid position is worked out from
// its J alone (I alone on a survey grid) and paper y from the other, so a
// number is kept by the value of the one grid axis it follows, in a table of
// half-mesh steps, and formed only when its place holds no number of that
// value (a place is only where a number is looked for first: a value rounded
// into the next place costs a forming, never a wrong number).
class NodeNumbers {
 public:
  NodeNumbers(const Project& p, const PlotFrameGeometry& g, double iFrom, double iTo, double jFrom, double jTo)
      : p_(p), g_(g) {
    const int32_t axes = p.Design.GridAxes;
    xFollowsJ_ = axes == kAxesConstruction || axes == kAxesMath;
    if (!(iFrom > -1e9 && iTo < 1e9 && jFrom > -1e9 && jTo < 1e9 && iFrom <= iTo && jFrom <= jTo)) return;
    i0_ = static_cast<int64_t>(std::floor(iFrom * 2)) - 4;
    j0_ = static_cast<int64_t>(std::floor(jFrom * 2)) - 4;
    byI_.resize(static_cast<std::size_t>(static_cast<int64_t>(std::ceil(iTo * 2)) + 4 - i0_ + 1));
    byJ_.resize(static_cast<std::size_t>(static_cast<int64_t>(std::ceil(jTo * 2)) + 4 - j0_ + 1));
  }

  // The numbers of the paper point of grid position (I, J), valid until
  // the next call.
  void Get(double I, double J, const kelvaro::PlotNumber*& x, const kelvaro::PlotNumber*& y) {
    Entry* byI = At(byI_, I, i0_, spareI_);
    Entry* byJ = At(byJ_, J, j0_, spareJ_);
    const uint64_t iBits = std::bit_cast<uint64_t>(I), jBits = std::bit_cast<uint64_t>(J);
    if (!byI->Holds(iBits) || !byJ->Holds(jBits)) {
      double px = 0, py = 0;
      FrameGridToPlot(p_, g_, I, J, px, py);
      byI->Form(iBits, xFollowsJ_ ? py : px);
      byJ->Form(jBits, xFollowsJ_ ? px : py);
    }
    x = xFollowsJ_ ? &byJ->number : &byI->number;
    y = xFollowsJ_ ? &byI->number : &byJ->number;
  }

  // The number of the paper coordinate that follows I alone (J alone),
  // at I (J).
  kelvaro::PlotNumber FollowingI(double I) const {
    double px = 0, py = 0;
    FrameGridToPlot(p_, g_, I, g_.Jmin, px, py);
    kelvaro::PlotNumber n;
    n.Form(xFollowsJ_ ? py : px);
    return n;
  }
  kelvaro::PlotNumber FollowingJ(double J) const {
    double px = 0, py = 0;
    FrameGridToPlot(p_, g_, g_.Imin, J, px, py);
    kelvaro::PlotNumber n;
    n.Form(xFollowsJ_ ? px : py);
    return n;
  }
  bool XFollowsJ() const { return xFollowsJ_; }

 private:
  struct Entry {
    uint64_t key = 0;
    bool formed = false;
    kelvaro::PlotNumber number;
    bool Holds(uint64_t bits) const { return formed && key == bits; }
    void Form(uint64_t bits, double value) {
      key = bits;
      formed = true;
      number.Form(value);  // one that cannot be formed keeps its bits: the line writes the value itself
    }
  };
  static Entry* At(std::vector<Entry>& table, double v, int64_t from, Entry& spare) {
    const double d = v * 2 - static_cast<double>(from);
    if (d >= 0 && d < static_cast<double>(table.size())) return &table[static_cast<std::size_t>(d)];
    spare.formed = false;
    return &spare;
  }

  const Project& p_;
  const PlotFrameGeometry& g_;
  bool xFollowsJ_ = true;
  int64_t i0_ = 0, j0_ = 0;
  std::vector<Entry> byI_, byJ_;
  Entry spareI_, spareJ_;  // a value outside the tables
};

// (value - start) is a whole number of pitches plus `remainder`.
bool OnBlockLine(double value, int32_t start, int32_t pitch, int32_t remainder) {
  const int64_t d = static_cast<int64_t>(value) - start;
  const int64_t r = ((d % pitch) + pitch) % pitch;
  return r == remainder;
}

}  // namespace

double SnapFrameCentre(double centre, int32_t meshes, int32_t volumeFormula) {
  const bool odd = meshes % 2 != 0;
  if (volumeFormula == 1) return odd ? std::ceil(centre - 0.5) : std::ceil(centre) - 0.5;
  return odd ? std::ceil(centre) - 0.5 : std::ceil(centre - 0.5);
}

void FrameGridToPlot(const Project& p, const PlotFrameGeometry& g, double I, double J, double& px,
                     double& py) {
  double x = 0, y = 0;
  GridToModel(p.Design, I, J, x, y);
  ModelToPlot(p, x, y, g.originX, g.originY, g.factor, px, py);
}

bool FrameGeometry(const Project& p, int frame, PlotFrameGeometry& geometry, std::string& why) {
  const DesignConditions& d = p.Design;
  const DrawingConditions& dc = p.Drawing;
  const int32_t formula = p.Calc.VolumeFormula;

  if (frame < 0 || frame >= p.FrameCount || frame >= kFrameSlots) {
    why = "作図枠がありません。";
    return false;
  }
  if (!(d.MeshWidthI > 0) || !(d.MeshWidthJ > 0) || !Finite(d.MeshWidthI) || !Finite(d.MeshWidthJ)) {
    why = "メッシュ幅が0以下のため作図できません。";
    return false;
  }

  // A frame larger than this is no drawing (only a damaged file holds one),
  // and its loops would run for hours.
  if (dc.FrameMeshesI > kMaxFrameMeshes || dc.FrameMeshesJ > kMaxFrameMeshes) {
    why = platform::Format("作図枠の大きさが %d メッシュを超えるため作図できません。", kMaxFrameMeshes);
    return false;
  }

  // The centre, snapped; the extent.
  const FrameRecord& fr = p.FrameTable[frame];
  double ic = 0, jc = 0;
  if (ModelToGrid(d, fr.X, fr.Y, ic, jc) != 0 || !Finite(ic) || !Finite(jc)) {
    why = "作図枠の中心が数値ではないため作図できません。";
    return false;
  }
  const double cI = SnapFrameCentre(ic, dc.FrameMeshesI, formula);
  const double cJ = SnapFrameCentre(jc, dc.FrameMeshesJ, formula);
  const double Imin = cI - dc.FrameMeshesI / 2.0, Imax = cI + dc.FrameMeshesI / 2.0;
  const double Jmin = cJ - dc.FrameMeshesJ / 2.0, Jmax = cJ + dc.FrameMeshesJ / 2.0;

  // Millimetres per metre (a scale of 0 stands for 1:1000).
  const double scale = dc.PlotScale == 0 ? 1000.0 : static_cast<double>(dc.PlotScale);
  const double factor = 1000.0 / scale;

  // The paper origin: the frame's lower-left corner, whatever the axes.
  double x1, y1, x3, y3, up1, right1, up3, right3;
  GridToModel(d, Imin, Jmax, x1, y1);
  GridToModel(d, Imax, Jmin, x3, y3);
  ModelToViewAxes(d, x1, y1, up1, right1);
  ModelToViewAxes(d, x3, y3, up3, right3);
  geometry.Imin = Imin;
  geometry.Imax = Imax;
  geometry.Jmin = Jmin;
  geometry.Jmax = Jmax;
  geometry.originX = std::min(right1, right3);
  geometry.originY = std::min(up1, up3);
  geometry.factor = factor;
  return true;
}

// Everything a frame's base is formed from, worked out once for all its
// parts; read only while the parts are formed.
struct FrameBaseParts::State {
  State(const Project& project, int sectionDrawn) : p(project), section(sectionDrawn) {}
  const Project& p;
  int section;
  PlotFrameGeometry g;
  int32_t formula = 0, mode = 0;
  bool grid = false, mesh = false, block = false, check = false;
  int gridPattern = 1, blockWeight = 1;
  double LImin = 0, LImax = 0, LJmin = 0, LJmax = 0;
  std::unique_ptr<CellFlags> points, meshes;
  std::unique_ptr<BlockCells> cells;
  int64_t work = 0;  // the weight of all rows (see RowSpan)
};

namespace {

// Which rows of the base one part forms. The base is a run of rows (a line
// of segments, a frame edge's numbers), each with a weight of about the
// records it writes; a part forms the rows that begin inside its share of
// the whole weight, and a pass that only counts forms none.
class RowSpan {
 public:
  RowSpan(int64_t from, int64_t to, bool counting) : from_(from), to_(to), counting_(counting) {}
  // Whether this part forms the next row, of `weight` (at least 1).
  bool Take(int64_t weight) {
    const int64_t start = at_;
    at_ += std::max<int64_t>(weight, 1);
    return !counting_ && start >= from_ && start < to_;
  }
  int64_t Weight() const { return at_; }
  bool Counting() const { return counting_; }

 private:
  int64_t from_, to_, at_ = 0;
  bool counting_;
};

// A text costs about as much as this many line segments.
constexpr int64_t kTextWeight = 4;

// Forms the rows of the base that `span` takes into plot (with a counting
// span, plot is never written).
void FormFrameBase(kelvaro::PlotWriter& plot, const FrameBaseParts::State& s, RowSpan& span) {
  const Project& p = s.p;
  const DesignConditions& d = p.Design;
  const DrawingConditions& dc = p.Drawing;
  const int32_t formula = s.formula;
  const int32_t mode = s.mode;
  const PlotFrameGeometry& g = s.g;
  const double Imin = g.Imin, Imax = g.Imax, Jmin = g.Jmin, Jmax = g.Jmax;
  const double LImin = s.LImin, LImax = s.LImax, LJmin = s.LJmin, LJmax = s.LJmax;
  const bool grid = s.grid, mesh = s.mesh, block = s.block, check = s.check;
  // The segments of a row along J (along I), with its own weight.
  const int64_t alongJ = 1 + static_cast<int64_t>(Jmax - Jmin), alongI = 1 + static_cast<int64_t>(Imax - Imin);

  // The lines run on from node to node, so a segment mostly starts where
  // the one before ended: that end's numbers are taken over. (A start is
  // copied before the end is looked up, which may form over the place it
  // was found in.)
  // (A pass that only counts forms no number: its tables are left empty.)
  const double none = std::nan("");
  NodeNumbers numbers(p, g, span.Counting() ? none : Imin - 1, Imax + 1, Jmin - 1, Jmax + 1);
  uint64_t lastI = 0, lastJ = 0;
  kelvaro::PlotNumber startX, startY;
  const kelvaro::PlotNumber *endX = nullptr, *endY = nullptr;
  auto segment = [&](double ia, double ja, double ib, double jb, const kelvaro::PlotLineStyle& style) {
    // Bit for bit: -0 and 0 are positions of their own.
    if (!endX || std::bit_cast<uint64_t>(ia) != lastI || std::bit_cast<uint64_t>(ja) != lastJ)
      numbers.Get(ia, ja, endX, endY);
    startX = *endX;
    startY = *endY;
    numbers.Get(ib, jb, endX, endY);
    lastI = std::bit_cast<uint64_t>(ib);
    lastJ = std::bit_cast<uint64_t>(jb);
    kelvaro::PlotLine(plot, startX, startY, *endX, *endY, style);
  };

  // 5. The outline (mode 1).
  if (mode == 1 && span.Take(4)) {
    const kelvaro::PlotLineStyle outline(1.0, 0, 1, 3);
    segment(Imin, Jmin, Imin, Jmax, outline);  // C4 -> C1
    segment(Imin, Jmax, Imax, Jmax, outline);  // C1 -> C2
    segment(Imax, Jmax, Imax, Jmin, outline);  // C2 -> C3
    segment(Imax, Jmin, Imin, Jmin, outline);  // C3 -> C4
  }

  auto pointExists = [&](double I, double J) { return s.points->Has(I, J); };
  auto meshExists = [&](double I, double J) { return s.meshes->Has(I, J); };

  // The lines of the formulas other than the one-point formula: along J at
  // every I of (LImin, LImax), then along I at every J of (LJmin, LJmax).
  // `along` decides for a line through (I, J) whether it is drawn; `row`
  // whether a whole line (all of one I, or of one J) may have any segment,
  // so that the rows of no block edge are passed over whole.
  auto anyRow = [](double) { return true; };
  auto cornerLines = [&](auto&& rowAlongJ, auto&& drawAlongJ, auto&& rowAlongI, auto&& drawAlongI, int pattern,
                         int weight, double dash, double gap) {
    const kelvaro::PlotLineStyle style(dash, gap, pattern, weight);
    // A line along J joins (I, J) and (I, J + 1): the number that follows I
    // is the line's own, formed once for it, and those that follow J are
    // formed once for all the lines (the same the other way round), when
    // the part has a line to write.
    std::vector<kelvaro::PlotNumber> along;
    auto line = [&](const kelvaro::PlotNumber& own, std::size_t k, bool ownIsX) {
      if (ownIsX)
        kelvaro::PlotLine(plot, own, along[k], own, along[k + 1], style);
      else
        kelvaro::PlotLine(plot, along[k], own, along[k + 1], own, style);
    };
    bool formed = false;
    for (double I = std::ceil(LImin + kEdge); I < LImax - kEdge; ++I)
      if (rowAlongJ(I) && span.Take(alongJ)) {
        if (!formed) {
          for (double J = std::ceil(Jmin - kEdge);; ++J) {
            along.push_back(numbers.FollowingJ(J));
            if (!(J < Jmax - kEdge)) break;
          }
          formed = true;
        }
        const kelvaro::PlotNumber own = numbers.FollowingI(I);
        std::size_t k = 0;
        for (double J = std::ceil(Jmin - kEdge); J < Jmax - kEdge; ++J, ++k)
          if (drawAlongJ(I, J)) line(own, k, !numbers.XFollowsJ());
      }
    along.clear();
    formed = false;
    for (double J = std::ceil(LJmin + kEdge); J < LJmax - kEdge; ++J)
      if (rowAlongI(J) && span.Take(alongI)) {
        if (!formed) {
          for (double I = std::ceil(Imin - kEdge);; ++I) {
            along.push_back(numbers.FollowingI(I));
            if (!(I < Imax - kEdge)) break;
          }
          formed = true;
        }
        const kelvaro::PlotNumber own = numbers.FollowingJ(J);
        std::size_t k = 0;
        for (double I = std::ceil(Imin - kEdge); I < Imax - kEdge; ++I, ++k)
          if (drawAlongI(I, J)) line(own, k, numbers.XFollowsJ());
      }
  };
  // The mesh edges of the one-point formula, half a mesh beside the points.
  auto centredEdges = [&](auto&& rowAtI, auto&& drawAtI, auto&& rowAtJ, auto&& drawAtJ, int weight) {
    const kelvaro::PlotLineStyle style(1.0, 0, 1, weight);
    for (double I = std::ceil(LImin + kEdge); I < LImax - 1 - kEdge; ++I)
      if (rowAtI(I) && span.Take(alongJ))
        for (double J = std::ceil(Jmin + kEdge); J < Jmax - kEdge; ++J)
          if (drawAtI(I, J)) segment(I + 0.5, J - 0.5, I + 0.5, J + 0.5, style);
    for (double J = std::ceil(LJmin + kEdge); J < LJmax - 1 - kEdge; ++J)
      if (rowAtJ(J) && span.Take(alongI))
        for (double I = std::ceil(Imin + kEdge); I < Imax - kEdge; ++I)
          if (drawAtJ(I, J)) segment(I - 0.5, J + 0.5, I + 0.5, J + 0.5, style);
  };

  // 7. Grid lines.
  if (grid && mode != 3) {
    if (formula == 1) {
      const kelvaro::PlotLineStyle style(2.0, 1.0, s.gridPattern, 1);
      for (double I = std::ceil(Imin + kEdge); I < Imax - kEdge; ++I)
        if (span.Take(alongJ))
          for (double J = std::ceil(Jmin + kEdge); J < Jmax - kEdge; ++J)
            if (!check || pointExists(I, J)) segment(I, J - 0.5, I, J + 0.5, style);
      for (double J = std::ceil(Jmin + kEdge); J < Jmax - kEdge; ++J)
        if (span.Take(alongI))
          for (double I = std::ceil(Imin + kEdge); I < Imax - kEdge; ++I)
            if (!check || pointExists(I, J)) segment(I - 0.5, J, I + 0.5, J, style);
    } else {
      cornerLines(anyRow, [&](double I, double J) { return !check || pointExists(I, J) || pointExists(I - 1, J); },
                  anyRow, [&](double I, double J) { return !check || pointExists(I, J) || pointExists(I, J - 1); },
                  1, 1, 1.0, 0);
    }
  }

  // 8. Mesh lines.
  if (mesh && mode != 3) {
    if (formula == 1) {
      centredEdges(anyRow, [&](double I, double J) { return !check || meshExists(I, J) || meshExists(I + 1, J); },
                   anyRow, [&](double I, double J) { return !check || meshExists(I, J) || meshExists(I, J + 1); }, 1);
    } else {
      cornerLines(anyRow, [&](double I, double J) { return !check || meshExists(I, J) || meshExists(I - 1, J); },
                  anyRow, [&](double I, double J) { return !check || meshExists(I, J) || meshExists(I, J - 1); },
                  1, 1, 1.0, 0);
    }
  }

  // 9. Block lines: mesh edges that are block edges.
  if (block && mode != 3) {
    const int32_t startI = d.BlockRange[0], startJ = d.BlockRange[1];
    const int32_t pitchI = d.BlockPitchI, pitchJ = d.BlockPitchJ;
    const BlockCells& cells = *s.cells;
    if (formula == 1) {
      centredEdges([&](double I) { return OnBlockLine(I, startI, pitchI, pitchI - 1); },
                   [&](double I, double J) { return !check || cells.Has(I, J) || cells.Has(I + 1, J); },
                   [&](double J) { return OnBlockLine(J, startJ, pitchJ, pitchJ - 1); },
                   [&](double I, double J) { return !check || cells.Has(I, J) || cells.Has(I, J + 1); },
                   s.blockWeight);
    } else {
      cornerLines([&](double I) { return OnBlockLine(I, startI, pitchI, 0); },
                  [&](double I, double J) { return !check || cells.Has(I, J) || cells.Has(I - 1, J); },
                  [&](double J) { return OnBlockLine(J, startJ, pitchJ, 0); },
                  [&](double I, double J) { return !check || cells.Has(I, J) || cells.Has(I, J - 1); },
                  1, s.blockWeight, 1.0, 0);
    }
  }

  // 10. Grid line numbers just outside the frame.
  if (dc.PlotTextSize >= 1.0 && mode == 1) {
    const double T = dc.PlotTextSize;
    const int axes = d.GridAxes == kAxesConstruction ? 1 : d.GridAxes == kAxesMath ? 2 : 3;
    auto number = [&](double I, double J, double value, bool iNumber, bool atMax) {
      const std::string text = platform::Format("%1.0f", value + 0.0);  // never "-0"
      const double n = static_cast<double>(text.size());
      double px, py;
      FrameGridToPlot(p, g, I, J, px, py);
      // Beside a line that runs across the paper: left or right of its end.
      auto beside = [&](bool right) {
        return right ? std::pair{px + T / 2, py - T / 2} : std::pair{px - T * n / 2 - T / 2, py - T / 2};
      };
      // At the end of a line that runs up the paper: centred above or below.
      auto atEnd = [&](bool above) {
        return above ? std::pair{px - T * n / 4, py + T / 2} : std::pair{px - T * n / 4, py - 1.5 * T};
      };
      std::pair<double, double> at;
      if (iNumber) {
        at = axes == 3 ? atEnd(atMax) : beside(atMax);
      } else if (axes == 1) {
        at = atEnd(!atMax);  // I grows downwards: Imin is the top edge
      } else if (axes == 2) {
        at = atEnd(atMax);
      } else {
        at = beside(atMax);
      }
      kelvaro::PlotText(plot, at.first, at.second, T, T, text, 0, 0);
    };
    for (double I = std::ceil(Imin + kEdge); I < Imax - kEdge; ++I)
      if (span.Take(2 * kTextWeight)) {
        number(I, Jmin, I, true, false);
        number(I, Jmax, I, true, true);
      }
    for (double J = std::ceil(Jmin + kEdge); J < Jmax - kEdge; ++J)
      if (span.Take(2 * kTextWeight)) {
        number(Imin, J, J, false, false);
        number(Imax, J, J, false, true);
      }
  }
}

}  // namespace

FrameBaseParts::FrameBaseParts() = default;
FrameBaseParts::~FrameBaseParts() = default;

bool FrameBaseParts::Prepare(const Project& p, int frame, int gridLines, int meshLines, int blockLines, int section,
                             std::string& why) {
  state_.reset();
  auto s = std::make_unique<State>(p, section);
  if (!FrameGeometry(p, frame, s->g, why)) return false;
  const DesignConditions& d = p.Design;
  s->formula = p.Calc.VolumeFormula;
  s->mode = p.Drawing.GridSquareMode;

  // Which lines.
  bool grid = gridLines == 1, mesh = meshLines == 1, block = blockLines == 1;
  if (s->formula == 1) {
    if (grid && mesh) s->gridPattern = 2;
  } else if (grid && mesh) {
    if (p.Calc.FourPointMinCorners == 1)
      grid = false;
    else
      mesh = false;
  }
  if (block && (d.BlockPitchI <= 1 || d.BlockPitchJ <= 1)) {
    block = false;
    mesh = true;
  }
  s->grid = grid;
  s->mesh = mesh;
  s->block = block;
  s->blockWeight = (grid || mesh) ? 3 : 1;

  // The loops widened by a mesh (modes 2, 3) beyond the outline's (mode 1).
  const PlotFrameGeometry& g = s->g;
  s->LImin = g.Imin, s->LImax = g.Imax, s->LJmin = g.Jmin, s->LJmax = g.Jmax;
  if (s->mode != 1) {
    s->LImin = g.Imin - 1;
    s->LImax = g.Imax + 1;
    s->LJmin = g.Jmin - 1;
    s->LJmax = g.Jmax + 1;
  }
  s->check = s->mode == 2;

  s->points = std::make_unique<CellFlags>(s->LImin, s->LImax, s->LJmin, s->LJmax, [&p](int32_t I, int32_t J) {
    return LiveGridPointSlot(p, I, J) >= 0;
  });
  s->meshes = std::make_unique<CellFlags>(s->LImin, s->LImax, s->LJmin, s->LJmax, [&p, section](int32_t I, int32_t J) {
    return FindMesh(p, I, J, section < 0 ? -1 : section) >= 0;
  });
  if (s->check && grid && s->mode != 3) MarkLiveGridPoints(p, *s->points);
  if (s->check && mesh && s->mode != 3) MarkMeshes(p, section, *s->meshes);
  if (block && s->mode != 3) s->cells = std::make_unique<BlockCells>(p, section, s->LImin, s->LImax, s->LJmin, s->LJmax);

  kelvaro::PlotWriter none;  // never written: the pass only counts
  RowSpan counting(0, 0, true);
  FormFrameBase(none, *s, counting);
  s->work = counting.Weight();
  state_ = std::move(s);
  return true;
}

const PlotFrameGeometry& FrameBaseParts::Geometry() const { return state_->g; }

double FrameBaseParts::Work() const { return state_ ? static_cast<double>(state_->work) : 0.0; }

void FrameBaseParts::Form(kelvaro::PlotWriter& plot, int k, int count) const {
  if (!state_ || count < 1 || k < 0 || k >= count) return;
  const int64_t w = state_->work;
  // The shares' bounds, without overflow for any weight a frame can have.
  auto bound = [&](int64_t part) {
    return part >= count ? w : static_cast<int64_t>(static_cast<double>(w) * part / count);
  };
  RowSpan span(bound(k), bound(k + 1), false);
  FormFrameBase(plot, *state_, span);
}

int PlotFrameBase(kelvaro::PlotWriter& plot, const Project& p, int frame, int gridLines, int meshLines,
                  int blockLines, PlotFrameGeometry& geometry, int section) {
  FrameBaseParts base;
  std::string why;
  if (!base.Prepare(p, frame, gridLines, meshLines, blockLines, section, why)) {
    plot.Fail(why);
    return -1;
  }
  geometry = base.Geometry();
  base.Form(plot, 0, 1);
  return plot.Failed() ? -1 : 0;
}

}  // namespace brasko
