#include "brasko/output/FrameBase.h"

#include <algorithm>
#include <cmath>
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
      for (int64_t i = ia; i <= ib; ++i)
        for (int64_t j = ja; j <= jb; ++j) cells_[(i - i0_) * nj_ + (j - j0_)] = 1;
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

int PlotFrameBase(kelvaro::PlotWriter& plot, const Project& p, int frame, int gridLines, int meshLines,
                  int blockLines, PlotFrameGeometry& geometry, int section) {
  const DesignConditions& d = p.Design;
  const DrawingConditions& dc = p.Drawing;
  const int32_t formula = p.Calc.VolumeFormula;
  const int32_t mode = dc.GridSquareMode;

  if (frame < 0 || frame >= p.FrameCount || frame >= kFrameSlots) {
    plot.Fail("作図枠がありません。");
    return -1;
  }
  if (!(d.MeshWidthI > 0) || !(d.MeshWidthJ > 0) || !Finite(d.MeshWidthI) || !Finite(d.MeshWidthJ)) {
    plot.Fail("メッシュ幅が0以下のため作図できません。");
    return -1;
  }

  // A frame larger than this is no drawing (only a damaged file holds one),
  // and its loops would run for hours.
  if (dc.FrameMeshesI > kMaxFrameMeshes || dc.FrameMeshesJ > kMaxFrameMeshes) {
    plot.Fail(platform::Format("作図枠の大きさが %d メッシュを超えるため作図できません。", kMaxFrameMeshes));
    return -1;
  }

  // 1. Which lines.
  bool grid = gridLines == 1, mesh = meshLines == 1, block = blockLines == 1;
  int gridPattern = 1;
  if (formula == 1) {
    if (grid && mesh) gridPattern = 2;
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
  const int blockWeight = (grid || mesh) ? 3 : 1;

  // 2. The centre, snapped; the extent.
  const FrameRecord& fr = p.FrameTable[frame];
  double ic = 0, jc = 0;
  if (ModelToGrid(d, fr.X, fr.Y, ic, jc) != 0 || !Finite(ic) || !Finite(jc)) {
    plot.Fail("作図枠の中心が数値ではないため作図できません。");
    return -1;
  }
  const double cI = SnapFrameCentre(ic, dc.FrameMeshesI, formula);
  const double cJ = SnapFrameCentre(jc, dc.FrameMeshesJ, formula);
  const double Imin = cI - dc.FrameMeshesI / 2.0, Imax = cI + dc.FrameMeshesI / 2.0;
  const double Jmin = cJ - dc.FrameMeshesJ / 2.0, Jmax = cJ + dc.FrameMeshesJ / 2.0;

  // 3. Millimetres per metre (a scale of 0 stands for 1:1000).
  const double scale = dc.PlotScale == 0 ? 1000.0 : static_cast<double>(dc.PlotScale);
  const double factor = 1000.0 / scale;

  // 4. The paper origin: the frame's lower-left corner, whatever the axes.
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
  const PlotFrameGeometry& g = geometry;

  auto segment = [&](double ia, double ja, double ib, double jb, double dash, double gap, int pattern,
                     int weight) {
    double ax, ay, bx, by;
    FrameGridToPlot(p, g, ia, ja, ax, ay);
    FrameGridToPlot(p, g, ib, jb, bx, by);
    kelvaro::PlotLine(plot, ax, ay, bx, by, dash, gap, pattern, weight);
  };

  // 5. The outline (mode 1), or the loops widened by a mesh (modes 2, 3).
  double LImin = Imin, LImax = Imax, LJmin = Jmin, LJmax = Jmax;
  if (mode == 1) {
    segment(Imin, Jmin, Imin, Jmax, 1.0, 0, 1, 3);  // C4 -> C1
    segment(Imin, Jmax, Imax, Jmax, 1.0, 0, 1, 3);  // C1 -> C2
    segment(Imax, Jmax, Imax, Jmin, 1.0, 0, 1, 3);  // C2 -> C3
    segment(Imax, Jmin, Imin, Jmin, 1.0, 0, 1, 3);  // C3 -> C4
  } else {
    LImin = Imin - 1;
    LImax = Imax + 1;
    LJmin = Jmin - 1;
    LJmax = Jmax + 1;
  }
  const bool check = mode == 2;

  auto pointExists = [&](double I, double J) {
    GridPointRecord rec;
    return GetGridPoint(p, static_cast<int32_t>(I), static_cast<int32_t>(J), rec) >= 0;
  };
  auto meshExists = [&](double I, double J) {
    return FindMesh(p, static_cast<int32_t>(I), static_cast<int32_t>(J), section < 0 ? -1 : section) >= 0;
  };

  // The lines of the formulas other than the one-point formula: along J at
  // every I of (LImin, LImax), then along I at every J of (LJmin, LJmax).
  // `along` decides for a line through (I, J) whether it is drawn.
  auto cornerLines = [&](auto&& drawAlongJ, auto&& drawAlongI, int pattern, int weight, double dash,
                         double gap) {
    for (double I = std::ceil(LImin + kEdge); I < LImax - kEdge; ++I)
      for (double J = std::ceil(Jmin - kEdge); J < Jmax - kEdge; ++J)
        if (drawAlongJ(I, J)) segment(I, J, I, J + 1, dash, gap, pattern, weight);
    for (double J = std::ceil(LJmin + kEdge); J < LJmax - kEdge; ++J)
      for (double I = std::ceil(Imin - kEdge); I < Imax - kEdge; ++I)
        if (drawAlongI(I, J)) segment(I, J, I + 1, J, dash, gap, pattern, weight);
  };
  // The mesh edges of the one-point formula, half a mesh beside the points.
  auto centredEdges = [&](auto&& drawAtI, auto&& drawAtJ, int weight) {
    for (double I = std::ceil(LImin + kEdge); I < LImax - 1 - kEdge; ++I)
      for (double J = std::ceil(Jmin + kEdge); J < Jmax - kEdge; ++J)
        if (drawAtI(I, J)) segment(I + 0.5, J - 0.5, I + 0.5, J + 0.5, 1.0, 0, 1, weight);
    for (double J = std::ceil(LJmin + kEdge); J < LJmax - 1 - kEdge; ++J)
      for (double I = std::ceil(Imin + kEdge); I < Imax - kEdge; ++I)
        if (drawAtJ(I, J)) segment(I - 0.5, J + 0.5, I + 0.5, J + 0.5, 1.0, 0, 1, weight);
  };

  // 7. Grid lines.
  if (grid && mode != 3) {
    if (formula == 1) {
      for (double I = std::ceil(Imin + kEdge); I < Imax - kEdge; ++I)
        for (double J = std::ceil(Jmin + kEdge); J < Jmax - kEdge; ++J)
          if (!check || pointExists(I, J)) segment(I, J - 0.5, I, J + 0.5, 2.0, 1.0, gridPattern, 1);
      for (double J = std::ceil(Jmin + kEdge); J < Jmax - kEdge; ++J)
        for (double I = std::ceil(Imin + kEdge); I < Imax - kEdge; ++I)
          if (!check || pointExists(I, J)) segment(I - 0.5, J, I + 0.5, J, 2.0, 1.0, gridPattern, 1);
    } else {
      cornerLines([&](double I, double J) { return !check || pointExists(I, J) || pointExists(I - 1, J); },
                  [&](double I, double J) { return !check || pointExists(I, J) || pointExists(I, J - 1); },
                  1, 1, 1.0, 0);
    }
  }

  // 8. Mesh lines.
  if (mesh && mode != 3) {
    if (formula == 1) {
      centredEdges([&](double I, double J) { return !check || meshExists(I, J) || meshExists(I + 1, J); },
                   [&](double I, double J) { return !check || meshExists(I, J) || meshExists(I, J + 1); }, 1);
    } else {
      cornerLines([&](double I, double J) { return !check || meshExists(I, J) || meshExists(I - 1, J); },
                  [&](double I, double J) { return !check || meshExists(I, J) || meshExists(I, J - 1); },
                  1, 1, 1.0, 0);
    }
  }

  // 9. Block lines: mesh edges that are block edges.
  if (block && mode != 3) {
    const int32_t startI = d.BlockRange[0], startJ = d.BlockRange[1];
    const int32_t pitchI = d.BlockPitchI, pitchJ = d.BlockPitchJ;
    BlockCells cells(p, section, LImin, LImax, LJmin, LJmax);
    if (formula == 1) {
      centredEdges(
          [&](double I, double J) {
            return OnBlockLine(I, startI, pitchI, pitchI - 1) &&
                   (!check || cells.Has(I, J) || cells.Has(I + 1, J));
          },
          [&](double I, double J) {
            return OnBlockLine(J, startJ, pitchJ, pitchJ - 1) &&
                   (!check || cells.Has(I, J) || cells.Has(I, J + 1));
          },
          blockWeight);
    } else {
      cornerLines(
          [&](double I, double J) {
            return OnBlockLine(I, startI, pitchI, 0) && (!check || cells.Has(I, J) || cells.Has(I - 1, J));
          },
          [&](double I, double J) {
            return OnBlockLine(J, startJ, pitchJ, 0) && (!check || cells.Has(I, J) || cells.Has(I, J - 1));
          },
          1, blockWeight, 1.0, 0);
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
    for (double I = std::ceil(Imin + kEdge); I < Imax - kEdge; ++I) {
      number(I, Jmin, I, true, false);
      number(I, Jmax, I, true, true);
    }
    for (double J = std::ceil(Jmin + kEdge); J < Jmax - kEdge; ++J) {
      number(Imin, J, J, false, false);
      number(Imax, J, J, false, true);
    }
  }
  return plot.Failed() ? -1 : 0;
}

}  // namespace brasko
