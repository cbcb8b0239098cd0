/*
 * Draws the block and mesh centre labels. The slot headings and samples are set into the layout
 * model, and each slot's text is built in a caller's stack buffer, or in a spill string when the
 * short rounding cannot print the value. PlotCentreLabels places the ticked slots around an anchor
 * and then marks the centroids. The run plans walk the blocks or meshes of each pass in parts,
 * build each record on the before-haul stage, and draw the haul legend only after the last part.
 */
#include "brasko/output/CentreDrawing.h"

#include <charconv>
#include <cstring>
#include <string_view>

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

// Only a total above this value gets a centroid mark, so a zero or near-zero total leaves none.
constexpr double kMarkedTotal = 0.0001;
// Centre drawings show the volumes before the internal haul.
constexpr int32_t kStageBeforeHaul = 0;

void SetTotalsSlotTexts(const Project& p, LayoutModel& m) {
  // A six-digit formatted volume is the sample for both the cut and fill slots.
  const std::string sample = FormatValue(p, 999999.0, kVolume);
  m.slotTable[1].heading = platform::ToCp932("切    土");
  m.slotTable[2].heading = platform::ToCp932("盛    土");
  m.slotTable[1].sample = m.slotTable[2].sample = sample;
}

// The text of a total slot formed in `room` (kRoundedTextRoom bytes), or in
// `spill` for a value the short way does not print; empty for other slots.
template <class Rec>
std::string_view TotalTextIn(const Project& p, const Rec& r, int slot, char* room, std::string& spill) {
  if (slot != 1 && slot != 2) return {};
  const double value = slot == 1 ? r.CutTotal : r.FillTotal;
  // RoundedTextTo returns null when it cannot form the text. The value is then formatted into
  // spill, and the returned view points into either room or spill, so both must outlive it.
  if (const char* end = RoundedTextTo(room, value, DecimalsOfKind(p.Calc, kVolume), p.RoundingRule))
    return std::string_view(room, static_cast<std::size_t>(end - room));
  spill = FormatValue(p, value, kVolume);
  return spill;
}

// "%*d" of v at `at`, blanks before it up to `width`; the end returned.
char* WideIntTo(char* at, int32_t v, int width) {
  // 16 bytes hold any int32 (at most 11 characters).
  char digits[16];
  const auto n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
  // Blanks are added only when the number is shorter than width, e.g. 7 at width 4 gives "   7",
  // while 12345 stays "12345".
  for (int k = n; k < width; ++k) *at++ = ' ';
  std::memcpy(at, digits, static_cast<std::size_t>(n));
  return at + n;
}

std::string_view BlockCentreSlotTextIn(const Project& p, const BlockRecord& b, int slot, char* room,
                                       std::string& spill) {
  // Slot 0 is the block number in parentheses; slots 1 and 2 are the cut and fill totals.
  if (slot != 0) return TotalTextIn(p, b, slot, room, spill);
  // "(%4d)"
  char* at = room;
  *at++ = '(';
  at = WideIntTo(at, b.BlockNumber, 4);
  *at++ = ')';
  return std::string_view(room, static_cast<std::size_t>(at - room));
}

std::string_view MeshCentreSlotTextIn(const Project& p, const MeshRecord& r, int slot, char* room,
                                      std::string& spill) {
  if (slot != 0) return TotalTextIn(p, r, slot, room, spill);
  // "(%2d，%2d)" in CP932, the full-width comma converted once.
  static const std::string comma = platform::ToCp932("，");
  char* at = room;
  *at++ = '(';
  at = WideIntTo(at, r.I, 2);
  std::memcpy(at, comma.data(), comma.size());
  at += comma.size();
  at = WideIntTo(at, r.J, 2);
  *at++ = ')';
  return std::string_view(room, static_cast<std::size_t>(at - room));
}

// The ticked slots from the anchor (px, py) in units (ux, uy), then the
// centroid marks, sized by the character height.
template <class Rec, class TextOf>
void PlotCentreLabels(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                      double originY, double factor, const Rec& r, double px, double py, double ux, double uy,
                      const TextOf& textOf) {
  // hx and hy are the character size in plot units; w is digits times hx times 0.5.
  const double hx = m.params.charSize * ux, hy = m.params.charSize * uy;
  const double w = m.params.digits * hx * 0.5;
  char room[kRoundedTextRoom];
  std::string spill;
  // The loop is bounded by both kCentreSlots and the layout's slotCount, so a layout with fewer
  // slots skips the rest.
  for (int i = 0; i < kCentreSlots && i < m.params.slotCount; ++i) {
    const LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    if (s.on == 0) continue;
    const std::string_view text = textOf(i, room, spill);
    const double tx = px + s.x * ux, ty = py - s.y * uy;
    // The x offset from the slot point is w*0.5 minus the byte count times hx*0.5. Example: digits
    // 10, hx 2 and a 6-byte text give w 10 and an offset of 5 − 6 = −1.
    kelvaro::PlotText(plot, tx + w * 0.5 - static_cast<double>(text.size()) * hx * 0.5, ty - hx * 0.5, hy, hx, text,
                      0, 0);
  }
  double mx, my;
  // The cut centroid (Xc, Yc) gets mark 22 and the fill centroid (Xb, Yb) gets mark 12; both are
  // converted from model coordinates and sized by the character height.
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

// The view is copied into a string while room and spill are still alive.
std::string BlockCentreSlotText(const Project& p, const BlockRecord& b, int slot) {
  char room[kRoundedTextRoom];
  std::string spill;
  return std::string(BlockCentreSlotTextIn(p, b, slot, room, spill));
}

std::string MeshCentreSlotText(const Project& p, const MeshRecord& r, int slot) {
  char room[kRoundedTextRoom];
  std::string spill;
  return std::string(MeshCentreSlotTextIn(p, r, slot, room, spill));
}

int PlotBlockCentreLabels(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                          double originY, double factor, const BlockRecord& block) {
  double ux, uy, px, py;
  // BlockAnchor gives both the label anchor and the per-cent units that PlotCentreLabels scales
  // slot positions by.
  BlockAnchor(p, block, originX, originY, factor, px, py, ux, uy);
  PlotCentreLabels(plot, p, m, originX, originY, factor, block, px, py, ux, uy,
                   [&](int i, char* room, std::string& spill) { return BlockCentreSlotTextIn(p, block, i, room, spill); });
  return 0;
}

int PlotMeshCentreLabels(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                         double originY, double factor, const MeshRecord& mesh) {
  double ux, uy, px, py;
  MeshPercentToPlot(p, factor, ux, uy);
  GridToPlotByAxes(p, mesh.I, mesh.J, originX, originY, factor, ux, uy, px, py);
  // Unless GridAxes is 1, the anchor moves 100 per-cent units in y, one whole mesh.
  if (p.Design.GridAxes != 1) py += 100 * uy;
  PlotCentreLabels(plot, p, m, originX, originY, factor, mesh, px, py, ux, uy,
                   [&](int i, char* room, std::string& spill) { return MeshCentreSlotTextIn(p, mesh, i, room, spill); });
  return 0;
}

DrawingRunPlan BlockCentreRunPlan(const Project& p, const LayoutModel& m, const CentreDrawChoice& c) {
  DrawingRunPlan runPlan = NamedRunPlan("ブロック中心点", c);
  // The blocks in parts of the table, the legend after the last.
  runPlan.layerPart = [&p, &m, c](kelvaro::PlotWriter& plot, const DrawingPass& pass, int part, int parts) {
    const PlotFrameGeometry& g = pass.geometry;
    const ItemVolumeBasis once(p, kStageBeforeHaul, c.volumeKind);
    // When ForEachBlockInPass returns false, the part ends without drawing the legend.
    if (!ForEachBlockInPass(plot, p, pass, part, parts, [&](int32_t b) {
          const BlockRecord copy = BlockForDrawing(p, b, kStageBeforeHaul, c.volumeKind, once);
          PlotBlockCentreLabels(plot, p, m, g.originX, g.originY, g.factor, copy);
        }))
      return;
    if (part == parts - 1) PlotHaulLegend(plot, p, g, m, kHaulLegendCentre);
  };
  runPlan.layerParts = BlockLayerParts(p);
  // The layers callback holds a copy of layerPart and runs it as the single part 0 of 1, so it
  // also draws the legend.
  runPlan.layers = [layer = runPlan.layerPart](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    layer(plot, pass, 0, 1);
  };
  return runPlan;
}

DrawingRunPlan MeshCentreRunPlan(const Project& p, const LayoutModel& m, const CentreDrawChoice& c) {
  DrawingRunPlan runPlan = NamedRunPlan("メッシュ中心点", c);
  // The ranges are computed once and held by shared_ptr, so the section test and every part share
  // them after this function returns.
  auto ranges = std::make_shared<MeshRanges>(p);
  runPlan.sectionHasContent = [ranges](int32_t section) { return ranges->Of(section).found == 0; };
  // The meshes in parts of their rows, the legend after the last.
  runPlan.layerPart = [&p, &m, c, ranges](kelvaro::PlotWriter& plot, const DrawingPass& pass, int part, int parts) {
    const PlotFrameGeometry& g = pass.geometry;
    const ItemVolumeBasis once(p, kStageBeforeHaul, c.volumeKind);
    // Meshes are walked in the volume table of the before-haul stage and the chosen kind, each one
    // being rebuilt with the shared basis before it is plotted.
    ForEachMeshInPass(p, *ranges, pass, MeshVolumeTable(p, kStageBeforeHaul, c.volumeKind), part, parts, [&](int32_t slot) {
      const MeshRecord copy = MeshForDrawing(p, slot, kStageBeforeHaul, c.volumeKind, once);
      PlotMeshCentreLabels(plot, p, m, g.originX, g.originY, g.factor, copy);
    });
    if (part == parts - 1) PlotHaulLegend(plot, p, g, m, kHaulLegendCentre);
  };
  runPlan.layerParts = MeshLayerParts(p);
  runPlan.layers = [layer = runPlan.layerPart](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    layer(plot, pass, 0, 1);
  };
  return runPlan;
}

}  // namespace brasko
