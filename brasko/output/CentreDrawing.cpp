#include "brasko/output/CentreDrawing.h"

#include <charconv>

#include "brasko/model/DrawingVolumes.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/output/DrawingLayers.h"
#include "brasko/output/PlotGeometry.h"
#include "brasko/output/VolumeDrawing.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

constexpr double kMarkedTotal = 0.0001;
// Centre drawings show the volumes before the internal haul.
constexpr int32_t kStageBeforeHaul = 0;

void SetTotalsSlotTexts(const Project& p, LayoutModel& m) {
  const std::string sample = FormatValue(p, 999999.0, kVolume);
  m.slotTable[1].heading = platform::ToCp932("切    土");
  m.slotTable[2].heading = platform::ToCp932("盛    土");
  m.slotTable[1].sample = m.slotTable[2].sample = sample;
}

template <class Rec>
std::string TotalText(const Project& p, const Rec& r, int slot) {
  if (slot == 1) return FormatValue(p, r.CutTotal, kVolume);
  if (slot == 2) return FormatValue(p, r.FillTotal, kVolume);
  return {};
}

// The ticked slots from the anchor (px, py) in units (ux, uy), then the
// centroid marks, sized by the character height.
template <class Rec, class TextOf>
void PlotCentreLabels(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                      double originY, double factor, const Rec& r, double px, double py, double ux, double uy,
                      const TextOf& textOf) {
  const double hx = m.params.charSize * ux, hy = m.params.charSize * uy;
  const double w = m.params.digits * hx * 0.5;
  for (int i = 0; i < kCentreSlots && i < m.params.slotCount; ++i) {
    const LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    if (s.on == 0) continue;
    const std::string text = textOf(i);
    const double tx = px + s.x * ux, ty = py - s.y * uy;
    kelvaro::PlotText(plot, tx + w * 0.5 - static_cast<double>(text.size()) * hx * 0.5, ty - hx * 0.5, hy, hx, text,
                      0, 0);
  }
  double mx, my;
  if (r.CutTotal > kMarkedTotal) {
    ModelToPlot(p, r.Xc, r.Yc, originX, originY, factor, mx, my);
    kelvaro::PlotMark(plot, mx, my, hy, 22);
  }
  if (r.FillTotal > kMarkedTotal) {
    ModelToPlot(p, r.Xb, r.Yb, originX, originY, factor, mx, my);
    kelvaro::PlotMark(plot, mx, my, hy, 12);
  }
}

}  // namespace

void SetBlockCentreSlotTexts(const Project& p, LayoutModel& m) {
  m.slotTable[0].heading = "(B.NO)";
  m.slotTable[0].sample = "(9999)";
  SetTotalsSlotTexts(p, m);
}

void SetMeshCentreSlotTexts(const Project& p, LayoutModel& m) {
  m.slotTable[0].heading = platform::ToCp932("(Ｉ，Ｊ)");
  m.slotTable[0].sample = platform::ToCp932("(99，99)");
  SetTotalsSlotTexts(p, m);
}

std::string BlockCentreSlotText(const Project& p, const BlockRecord& b, int slot) {
  if (slot == 0) return platform::Format("(%4d)", b.BlockNumber);
  return TotalText(p, b, slot);
}

std::string MeshCentreSlotText(const Project& p, const MeshRecord& r, int slot) {
  if (slot == 0) {
    // "(%2d，%2d)" in CP932, the full-width comma converted once.
    static const std::string comma = platform::ToCp932("，");
    auto twoWide = [](std::string& out, int32_t v) {
      char digits[16];
      const auto n = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
      if (n < 2) out += ' ';
      out.append(digits, n);
    };
    std::string text = "(";
    twoWide(text, r.I);
    text += comma;
    twoWide(text, r.J);
    text += ')';
    return text;
  }
  return TotalText(p, r, slot);
}

int PlotBlockCentreLabels(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                          double originY, double factor, const BlockRecord& block) {
  double ux, uy, px, py;
  BlockAnchor(p, block, originX, originY, factor, px, py, ux, uy);
  PlotCentreLabels(plot, p, m, originX, originY, factor, block, px, py, ux, uy,
                   [&](int i) { return BlockCentreSlotText(p, block, i); });
  return 0;
}

int PlotMeshCentreLabels(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                         double originY, double factor, const MeshRecord& mesh) {
  double ux, uy, px, py;
  MeshPercentToPlot(p, factor, ux, uy);
  GridToPlotByAxes(p, mesh.I, mesh.J, originX, originY, factor, ux, uy, px, py);
  if (p.Design.GridAxes != 1) py += 100 * uy;
  PlotCentreLabels(plot, p, m, originX, originY, factor, mesh, px, py, ux, uy,
                   [&](int i) { return MeshCentreSlotText(p, mesh, i); });
  return 0;
}

DrawingRunPlan BlockCentreRunPlan(const Project& p, const LayoutModel& m, const CentreDrawChoice& c) {
  DrawingRunPlan runPlan = NamedRunPlan("ブロック中心点", c);
  runPlan.layers = [&p, &m, c](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    const PlotFrameGeometry& g = pass.geometry;
    if (!ForEachBlockInPass(plot, p, pass, [&](int32_t b) {
          const BlockRecord copy = BlockForDrawing(p, b, kStageBeforeHaul, c.volumeKind);
          PlotBlockCentreLabels(plot, p, m, g.originX, g.originY, g.factor, copy);
        }))
      return;
    PlotHaulLegend(plot, p, g, m, kHaulLegendCentre);
  };
  return runPlan;
}

DrawingRunPlan MeshCentreRunPlan(const Project& p, const LayoutModel& m, const CentreDrawChoice& c) {
  DrawingRunPlan runPlan = NamedRunPlan("メッシュ中心点", c);
  runPlan.sectionHasContent = [&p](int32_t section) { return SectionHasMeshes(p, section); };
  runPlan.layers = [&p, &m, c](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    const PlotFrameGeometry& g = pass.geometry;
    const std::size_t tableSize = MeshVolumeTable(p, kStageBeforeHaul, c.volumeKind).size();
    ForEachMeshInPass(p, pass, tableSize, [&](int32_t slot) {
      const MeshRecord copy = MeshForDrawing(p, slot, kStageBeforeHaul, c.volumeKind);
      PlotMeshCentreLabels(plot, p, m, g.originX, g.originY, g.factor, copy);
    });
    PlotHaulLegend(plot, p, g, m, kHaulLegendCentre);
  };
  return runPlan;
}

}  // namespace brasko
