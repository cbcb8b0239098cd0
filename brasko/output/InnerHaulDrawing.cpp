#include "brasko/output/InnerHaulDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "brasko/model/DrawingVolumes.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/VolumeBasis.h"
#include "brasko/output/CentreDrawing.h"
#include "brasko/output/DrawingLayers.h"
#include "brasko/output/PlotGeometry.h"
#include "brasko/output/VolumeDrawing.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// Arrows a part of an internal haul layer is given at least.
constexpr int32_t kArrowsPerPart = 64;

constexpr double kPresent = 0.0001;
// The block labels show the volumes before the internal haul.
constexpr int32_t kBlockStageBeforeHaul = 0;

// The volume HaulOnBasis gives a haul (its cut items converted and summed
// in the same order), without copying the record.
double HaulVolumeOnBasis(const MeshInnerHaulRecord& h, const ItemVolumeBasis& once) {
  if (!once.Derived()) return h.Volume;
  double cut = 0;
  for (int k = 1; k <= 14; ++k) cut += once(h.ItemVolume[k], k);
  return cut;
}

bool SlotOn(const LayoutModel& m, int i) {
  const LayoutSlot* s = m.Slot(i);
  return s && s->on == 1;
}

// One arrow in units (ux, uy) with the labels of slots `above` and `below`.
void PlotLabelledArrow(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                       double originY, double factor, double ux, double uy, double xc, double yc, double xb, double yb,
                       double distance, double volume, int above, int below) {
  const double cs = m.params.charSize;
  double fx = 0, fy = 0, tx = 0, ty = 0;
  ModelToPlot(p, xc, yc, originX, originY, factor, fx, fy);
  ModelToPlot(p, xb, yb, originX, originY, factor, tx, ty);
  const double s = cs * uy;
  kelvaro::PlotArrow(plot, fx, fy, tx, ty, s, s * 0.5, 10);
  if (fx > tx) {  // the texts read from left to right
    std::swap(fx, tx);
    std::swap(fy, ty);
  }
  // Both labels lie on the same segment; each is formed in a room of its own
  // ("L=" or "V=" and the rounded value), or spilt to a string for a value
  // the short way does not print.
  const SegmentTextPlacer along(fx, fy, tx, ty);
  auto label = [&](char prefix, double value, int kind, double offset) {
    char room[2 + kRoundedTextRoom];
    room[0] = prefix;
    room[1] = '=';
    std::string spill;
    std::string_view text;
    if (const char* end = RoundedTextTo(room + 2, value, DecimalsOfKind(p.Calc, kind), p.RoundingRule)) {
      text = std::string_view(room, static_cast<std::size_t>(end - room));
    } else {
      spill = std::string(room, 2) + FormatValue(p, value, kind);
      text = spill;
    }
    double x = 0, y = 0, angle = 0;
    along.Place(static_cast<int>(text.size()), cs * ux * 0.5, offset, x, y, angle);
    kelvaro::PlotText(plot, x, y, cs * uy, cs * ux, text, angle, 0);
  };
  if (SlotOn(m, above)) label('L', distance, kDistance, cs * uy * 0.2);
  // A volume, with the volume decimals, as the preview's sample shows it.
  if (SlotOn(m, below)) label('V', volume, kVolume, -(cs * uy * 1.2));
}

}  // namespace

namespace {

// The "L=" and "V=" slots' headings and samples.
void SetArrowSlotTexts(const Project& p, LayoutModel& m, int above, int below) {
  m.slotTable[static_cast<std::size_t>(above)].heading = platform::ToCp932("運搬距離");
  m.slotTable[static_cast<std::size_t>(above)].sample = "L=" + FormatValue(p, 99.0, kDistance);
  m.slotTable[static_cast<std::size_t>(below)].heading = platform::ToCp932("運搬土量");
  m.slotTable[static_cast<std::size_t>(below)].sample = "V=" + FormatValue(p, 999999.0, kVolume);
}

}  // namespace

void SetMeshHaulSlotTexts(const Project& p, LayoutModel& m) {
  for (int i = 0; i < kMeshHaulSlots; ++i) {
    LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    s.x = 0;
    s.y = 0;
    s.heading.clear();
    s.sample.clear();
  }
  SetArrowSlotTexts(p, m, 0, 1);
}

void SetBlockHaulSlotTexts(const Project& p, LayoutModel& m) {
  SetBlockCentreSlotTexts(p, m);
  SetArrowSlotTexts(p, m, 3, 4);
}

int PlotMeshCentroids(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                      double factor, const MeshRecord& mesh) {
  double ux = 0, uy = 0, x = 0, y = 0;
  MeshPercentToPlot(p, factor, ux, uy);
  const double size = m.params.charSize * uy;
  if (mesh.CutTotal > kPresent) {
    ModelToPlot(p, mesh.Xc, mesh.Yc, originX, originY, factor, x, y);
    kelvaro::PlotMark(plot, x, y, size, 22);
  }
  if (mesh.FillTotal > kPresent) {
    ModelToPlot(p, mesh.Xb, mesh.Yb, originX, originY, factor, x, y);
    kelvaro::PlotMark(plot, x, y, size, 12);
  }
  return 0;
}

int PlotMeshHaulArrow(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                      double factor, const MeshInnerHaulRecord& haul) {
  double ux = 0, uy = 0;
  MeshPercentToPlot(p, factor, ux, uy);
  PlotLabelledArrow(plot, p, m, originX, originY, factor, ux, uy, haul.Xc, haul.Yc, haul.Xb, haul.Yb, haul.Distance,
                    haul.Volume, 0, 1);
  return 0;
}

int PlotBlockHaulArrow(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                       double originY, double factor, const BlockInnerHaulRecord& haul) {
  double ux = 0, uy = 0;
  BlockPercentToPlot(p, factor, ux, uy);
  PlotLabelledArrow(plot, p, m, originX, originY, factor, ux, uy, haul.Xc, haul.Yc, haul.Xb, haul.Yb, haul.Distance,
                    haul.Volume, 3, 4);
  return 0;
}

DrawingRunPlan MeshInnerHaulRunPlan(const Project& p, const LayoutModel& m, const MeshHaulDrawChoice& c) {
  DrawingRunPlan runPlan = NamedRunPlan("メッシュ内運土", c);
  auto ranges = std::make_shared<MeshRanges>(p);
  runPlan.sectionHasContent = [ranges](int32_t section) { return ranges->Of(section).found == 0; };
  // The meshes' centroids in parts of their rows, then the arrows in parts
  // of their table, the legend after the last.
  const int32_t arrows =
      std::clamp<int32_t>(p.MeshInnerHaulCount, 0, static_cast<int32_t>(p.MeshInnerHaulTable.size()));
  const int meshParts = MeshLayerParts(p);
  const int arrowParts = std::clamp(arrows / kArrowsPerPart, 1, 16);
  runPlan.layerParts = meshParts + arrowParts;
  runPlan.layerPart = [&p, &m, c, ranges, meshParts, arrowParts](kelvaro::PlotWriter& plot, const DrawingPass& pass,
                                                                    int part, int parts) {
    const TwoRunPart run = SplitTwoRuns(part, parts, meshParts, arrowParts);
    const PlotFrameGeometry& g = pass.geometry;
    if (run.first) {
      ForEachMeshInPass(p, *ranges, pass, p.MeshAfterHaulTable, run.firstPart, run.firstOf, [&](int32_t slot) {
        PlotMeshCentroids(plot, p, m, g.originX, g.originY, g.factor,
                          p.MeshAfterHaulTable[static_cast<std::size_t>(slot)]);
      });
      if (!run.second) return;
    }
    // The arrows of the meshes within the section's range and the pass.
    const MeshRanges::Range range = ranges->Of(pass.section);
    CellRange cells;
    if (range.found == 0) {
      cells.Imin = std::max(range.minI, pass.cells.Imin);
      cells.Imax = std::min(range.maxI, pass.cells.Imax);
      cells.Jmin = std::max(range.minJ, pass.cells.Jmin);
      cells.Jmax = std::min(range.maxJ, pass.cells.Jmax);
    }
    const int32_t n = std::clamp<int32_t>(p.MeshInnerHaulCount, 0, static_cast<int32_t>(p.MeshInnerHaulTable.size()));
    const PartShare share = ShareOfPart(n, run.secondPart, run.secondOf);
    const int32_t from = static_cast<int32_t>(share.from), to = static_cast<int32_t>(share.to);
    // The units of a mesh on paper, the same for every arrow of the sheet.
    double ux = 0, uy = 0;
    MeshPercentToPlot(p, g.factor, ux, uy);
    const ItemVolumeBasis once(p, kAfterInnerHaul, c.basis);
    for (int32_t k = from; k < to; ++k) {
      const MeshInnerHaulRecord& h = p.MeshInnerHaulTable[static_cast<std::size_t>(k)];
      if (pass.section >= 0 && h.Section != pass.section) continue;
      if (!cells.ContainsCell(h.I, h.J)) continue;
      PlotLabelledArrow(plot, p, m, g.originX, g.originY, g.factor, ux, uy, h.Xc, h.Yc, h.Xb, h.Yb, h.Distance,
                        HaulVolumeOnBasis(h, once), 0, 1);
    }
    if (run.secondPart == run.secondOf - 1) PlotHaulLegend(plot, p, g, m, kHaulLegendMesh);
  };
  runPlan.layers = [layer = runPlan.layerPart](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    layer(plot, pass, 0, 1);
  };
  return runPlan;
}

DrawingRunPlan BlockInnerHaulRunPlan(const Project& p, const LayoutModel& m, const MeshHaulDrawChoice& c) {
  DrawingRunPlan runPlan = NamedRunPlan("ブロック内運土", c);
  // The blocks in parts of the table, then the arrows in parts of theirs,
  // the legend after the last.
  const int32_t arrows =
      std::clamp<int32_t>(p.BlockInnerHaulCount, 0, static_cast<int32_t>(p.BlockInnerHaulTable.size()));
  const int blockParts = BlockLayerParts(p);
  const int arrowParts = std::clamp(arrows / kArrowsPerPart, 1, 16);
  runPlan.layerParts = blockParts + arrowParts;
  runPlan.layerPart = [&p, &m, c, blockParts, arrowParts](kelvaro::PlotWriter& plot, const DrawingPass& pass, int part,
                                                          int parts) {
    const TwoRunPart run = SplitTwoRuns(part, parts, blockParts, arrowParts);
    const PlotFrameGeometry& g = pass.geometry;
    if (run.first) {
      const ItemVolumeBasis once(p, kBlockStageBeforeHaul, c.basis);
      if (!ForEachBlockInPass(plot, p, pass, run.firstPart, run.firstOf, [&](int32_t b) {
            const BlockRecord copy = BlockForDrawing(p, b, kBlockStageBeforeHaul, c.basis, once);
            PlotBlockCentreLabels(plot, p, m, g.originX, g.originY, g.factor, copy);
          }))
        return;
      if (!run.second) return;
    } else if (!ForEachBlockInPass(plot, p, pass, 0, 0, [](int32_t) {})) {
      return;  // (no block called: the pitch checked)
    }
    const int32_t n = std::clamp<int32_t>(p.BlockInnerHaulCount, 0, static_cast<int32_t>(p.BlockInnerHaulTable.size()));
    const PartShare share = ShareOfPart(n, run.secondPart, run.secondOf);
    const int32_t from = static_cast<int32_t>(share.from), to = static_cast<int32_t>(share.to);
    for (int32_t k = from; k < to; ++k) {
      const BlockInnerHaulRecord& h = p.BlockInnerHaulTable[static_cast<std::size_t>(k)];
      if (pass.section >= 0 && h.Section != pass.section) continue;
      if (!pass.cells.ContainsCells(h.Imin, h.Imax, h.Jmin, h.Jmax)) continue;
      PlotBlockHaulArrow(plot, p, m, g.originX, g.originY, g.factor, HaulOnBasis(p, h, c.basis));
    }
    if (run.secondPart == run.secondOf - 1) PlotHaulLegend(plot, p, g, m, kHaulLegendBlock);
  };
  runPlan.layers = [layer = runPlan.layerPart](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    layer(plot, pass, 0, 1);
  };
  return runPlan;
}

}  // namespace brasko
