/*
 * Prints block and mesh volume values on the volume drawings and builds the run plans that draw
 * them in parts. Set*SlotTexts fill the layout's slot headings and samples. For each record,
 * PlotSlots writes each ticked slot's text at the slot's offset from the record's anchor, and the
 * texts come from VolumeSlotValue. ValuePen caches the text style and formatted coordinates, so
 * one pen can be reused across records. ForEachBlockInPass and ForEachMeshInPass choose the
 * records of a pass and one share of the work; the run plans wrap them, and the last part draws
 * the legend.
 */
#include "brasko/output/VolumeDrawing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "brasko/model/DrawingVolumes.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/output/DrawingLayers.h"
#include "brasko/output/PlotGeometry.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// Mesh drawings use slot 18 for the difference instead.
constexpr int kNumberSlot = 18;  // block drawing only
// Blocks a part of a block layer is given at least.
constexpr std::size_t kBlocksPerPart = 40;
// Meshes a part of a mesh layer is given at least.
constexpr int32_t kMeshesPerPart = 2048;

std::string ItemHeading(const Project& p, int item) {
  return platform::FieldText(p.SoilLayers.ItemName[item], sizeof p.SoilLayers.ItemName[item]);
}

// The volume item of the volume slots both drawings share (0..17), or -1.
int VolumeItemOfSlot(int slot) {
  // Slots 0..12 map to items 1..13, 13 to 15 (cut total), 14..16 to 16..18 and 17 to 19 (fill
  // total); slot 14 gives item 16, and items 0 and 14 are never shown.
  if (slot >= 0 && slot <= 12) return slot + 1;
  if (slot == 13) return 15;
  if (slot >= 14 && slot <= 16) return slot + 2;
  if (slot == 17) return 19;
  return -1;
}

// Slots 0..17: the item headings and the volume sample.
void SetVolumeSlotTexts(const Project& p, LayoutModel& m) {
  // One sample serves all 18 slots, formatted from 999999 as a widest value.
  const std::string volumeSample = FormatValue(p, 999999.0, kVolume);
  for (int i = 0; i <= 17; ++i) {
    LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    const int item = VolumeItemOfSlot(i);
    if (item == 15)
      s.heading = platform::ToCp932("切 土 計");
    else if (item == 19)
      s.heading = platform::ToCp932("盛 土 計");
    else
      s.heading = ItemHeading(p, item);
    s.sample = volumeSample;
  }
}

// Block drawings pass slots 19 and 20, mesh drawings 18 and 19.
void SetDifferenceAndArea(const Project& p, LayoutModel& m, int differenceSlot, int areaSlot) {
  LayoutSlot& d = m.slotTable[static_cast<std::size_t>(differenceSlot)];
  d.heading = platform::ToCp932("切 盛 差");
  d.sample = FormatValue(p, 999999.0, kVolume);
  LayoutSlot& a = m.slotTable[static_cast<std::size_t>(areaSlot)];
  a.heading = platform::ToCp932("面　　積");
  a.sample = FormatValue(p, 999999.0, kArea);
}

// The value a volume slot prints for a record, and its kind; false for a
// slot without one.
template <class Rec>
bool VolumeSlotValue(const Rec& r, int slot, int differenceSlot, int areaSlot, double& value, int& kind) {
  // The item lookup runs first, so slots 0..17 never reach the difference or area tests; the
  // difference is item 15 minus item 19.
  const int item = VolumeItemOfSlot(slot);
  kind = kVolume;
  if (item >= 0)
    value = r.Volume[item];
  else if (slot == differenceSlot)
    value = r.Volume[15] - r.Volume[19];
  else if (slot == areaSlot)
    value = r.Area, kind = kArea;
  else
    return false;
  return true;
}

template <class Rec>
std::string VolumeSlotText(const Project& p, const Rec& r, int slot, int differenceSlot, int areaSlot) {
  double value = 0;
  int kind = 0;
  if (!VolumeSlotValue(r, slot, differenceSlot, areaSlot, value, kind)) return {};
  return FormatValue(p, value, kind);
}

// The same text formed in `room` (kRoundedTextRoom bytes), or in `spill`
// for a value the short way does not print.
template <class Rec>
std::string_view VolumeSlotTextIn(const Project& p, const Rec& r, int slot, int differenceSlot, int areaSlot,
                                  char* room, std::string& spill) {
  double value = 0;
  int kind = 0;
  if (!VolumeSlotValue(r, slot, differenceSlot, areaSlot, value, kind)) return {};
  // A null end falls back to FormatValue into spill; the returned view points into room or spill
  // and lasts only until they are reused.
  if (const char* end = RoundedTextTo(room, value, DecimalsOfKind(p.Calc, kind), p.RoundingRule))
    return std::string_view(room, static_cast<std::size_t>(end - room));
  spill = FormatValue(p, value, kind);
  return spill;
}

// Writes the ticked slots of one record from its anchor (the top-left
// corner of its cell on paper) in units ux, uy.
template <class TextOf>
void PlotSlots(kelvaro::PlotWriter& plot, const LayoutModel& m, double px, double py, double ux, double uy,
               ValuePen& pen, const TextOf& textOf) {
  const double cs = m.params.charSize;
  const double cw = cs * ux, ch = cs * uy;
  // Text is centred on tx + field / 2: with digits 8 and cw 1, field is 4, and a 6-byte text
  // starts at tx - 1.
  const double field = m.params.digits * cw / 2;
  const kelvaro::PlotTextStyle& style = pen.Style(ch, cw);
  char room[kRoundedTextRoom];
  // room and spill are shared by all slots; each view is used by PlotText before the next slot
  // overwrites it.
  std::string spill;
  for (int i = 0; i < m.params.slotCount; ++i) {
    const LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    if (s.on == 0) continue;
    const std::string_view text = textOf(i, room, spill);
    const double n = static_cast<double>(text.size());
    const double tx = px + s.x * ux, ty = py - s.y * uy;
    // pen.Y caches one formatted y per slot index.
    kelvaro::PlotText(plot, pen.X(tx + field / 2 - n * cw / 2), pen.Y(i, ty - cw / 2), style, text);
  }
}

std::size_t TableSlots(int32_t count, std::size_t size) {
  // A negative count gives 0 and a count past the table gives the table size.
  return static_cast<std::size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(size)));
}

// The titles "<name> [%3d枠]" and "<name>-%3d工区 [%3d枠]" and the frame
// options of a volume drawing.
DrawingRunPlan VolumeRunPlan(const std::string& name, const VolumeDrawChoice& c) { return NamedRunPlan(name, c); }

}  // namespace

void SetBlockVolumeSlotTexts(const Project& p, LayoutModel& m) {
  SetVolumeSlotTexts(p, m);
  LayoutSlot& n = m.slotTable[kNumberSlot];
  n.heading = "(B.NO)";
  n.sample = "(9999)";
  SetDifferenceAndArea(p, m, 19, 20);
}

void SetMeshVolumeSlotTexts(const Project& p, LayoutModel& m) {
  SetVolumeSlotTexts(p, m);
  SetDifferenceAndArea(p, m, 18, 19);
}

std::string BlockSlotText(const Project& p, const BlockRecord& b, int slot) {
  if (slot == kNumberSlot) {
    // The 40-byte buffer leaves room for numbers wider than the 4 padded places.
    char text[40];
    text[0] = '(';
    char* end = platform::PaddedIntTo(text + 1, b.BlockNumber, 4);
    *end++ = ')';
    return std::string(text, end);
  }
  return VolumeSlotText(p, b, slot, 19, 20);
}

std::string MeshSlotText(const Project& p, const MeshRecord& r, int slot) {
  return VolumeSlotText(p, r, slot, 18, 19);
}

void BlockAnchor(const Project& p, const BlockRecord& block, double originX, double originY, double factor,
                 double& px, double& py, double& ux, double& uy) {
  MeshPercentToPlot(p, factor, ux, uy);
  // ux and uy must still be mesh units here for GridToPlotByAxes; the next line replaces them with
  // block units for the slot offsets.
  GridToPlotByAxes(p, block.Imin, block.Jmin, originX, originY, factor, ux, uy, px, py);
  BlockPercentToPlot(p, factor, ux, uy);
  // uy is in block units by now, so this shift is one block height.
  if (p.Design.GridAxes != 1) py += 100 * uy;
}

const kelvaro::PlotTextStyle& ValuePen::Style(double h, double w) {
  // Comparing bit patterns means the style is rebuilt only when h or w really changes, and a NaN
  // does not force a rebuild on every call.
  if (!style_ || std::bit_cast<uint64_t>(h) != h_ || std::bit_cast<uint64_t>(w) != w_) {
    style_ = std::make_unique<kelvaro::PlotTextStyle>(h, w, 0, 0);
    h_ = std::bit_cast<uint64_t>(h);
    w_ = std::bit_cast<uint64_t>(w);
  }
  return *style_;
}

const kelvaro::PlotNumber& ValuePen::X(double x) {
  // Two cached numbers alternate: the last used is tried, then the other, and only if neither
  // holds x is the other one re-formed.
  if (x_[lastX_].Holds(x)) return x_[lastX_];
  lastX_ ^= 1;
  if (!x_[lastX_].Holds(x)) x_[lastX_].Form(x);
  return x_[lastX_];
}

const kelvaro::PlotNumber& ValuePen::Y(int slot, double y) {
  // y_ grows to slot + 1 entries.
  if (y_.size() <= static_cast<std::size_t>(slot)) y_.resize(static_cast<std::size_t>(slot) + 1);
  kelvaro::PlotNumber& n = y_[static_cast<std::size_t>(slot)];
  if (!n.Holds(y)) n.Form(y);
  return n;
}

int PlotBlockValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                    double factor, const BlockRecord& block) {
  // Each call gets a fresh pen; the overload taking a pen lets callers keep the cache across
  // records.
  ValuePen pen;
  return PlotBlockValues(plot, p, m, originX, originY, factor, block, pen);
}

int PlotBlockValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                    double factor, const BlockRecord& block, ValuePen& pen) {
  double ux, uy, px, py;
  BlockAnchor(p, block, originX, originY, factor, px, py, ux, uy);
  PlotSlots(plot, m, px, py, ux, uy, pen, [&](int i, char* room, std::string& spill) -> std::string_view {
    // The number text is stored in spill so the returned view outlives the lambda.
    if (i == kNumberSlot) return spill = BlockSlotText(p, block, i);
    return VolumeSlotTextIn(p, block, i, 19, 20, room, spill);
  });
  return 0;
}

int PlotMeshValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                   double factor, const MeshRecord& mesh) {
  ValuePen pen;
  return PlotMeshValues(plot, p, m, originX, originY, factor, mesh, pen);
}

int PlotMeshValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                   double factor, const MeshRecord& mesh, ValuePen& pen) {
  double ux, uy, px, py;
  MeshPercentToPlot(p, factor, ux, uy);
  // Unlike BlockAnchor, ux and uy stay in mesh units for the slot offsets.
  GridToPlotByAxes(p, mesh.I, mesh.J, originX, originY, factor, ux, uy, px, py);
  if (p.Design.GridAxes != 1) py += 100 * uy;
  PlotSlots(plot, m, px, py, ux, uy, pen, [&](int i, char* room, std::string& spill) {
    return VolumeSlotTextIn(p, mesh, i, 18, 19, room, spill);
  });
  return 0;
}

bool ForEachBlockInPass(kelvaro::PlotWriter& plot, const Project& p, const DrawingPass& pass,
                        const std::function<void(int32_t slot)>& fn) {
  return ForEachBlockInPass(plot, p, pass, 0, 1, fn);
}

bool ForEachBlockInPass(kelvaro::PlotWriter& plot, const Project& p, const DrawingPass& pass, int part, int parts,
                        const std::function<void(int32_t slot)>& fn) {
  // The pitch check comes before the part check, so every part fails on a bad pitch.
  if (p.Design.BlockPitchI < 1 || p.Design.BlockPitchJ < 1) {
    plot.Fail("ブロック間隔が１未満のため作図できません。");
    return false;
  }
  const std::size_t n = TableSlots(p.BlockCount, p.BlockGroundTable.size());
  // An out-of-range part draws nothing and still reports success.
  if (parts < 1 || part < 0 || part >= parts) return true;
  const PartShare share = ShareOfPart(static_cast<int64_t>(n), part, parts);
  for (std::size_t b = static_cast<std::size_t>(share.from); b < static_cast<std::size_t>(share.to); ++b) {
    const BlockRecord& g = p.BlockGroundTable[b];
    if (g.Section < 0) continue;
    // A pass section below 0 accepts every section; records with a negative Section are always
    // skipped.
    if (pass.section >= 0 && g.Section != pass.section) continue;
    if (!pass.cells.ContainsCells(g.Imin, g.Imax, g.Jmin, g.Jmax)) continue;
    fn(static_cast<int32_t>(b));
  }
  return true;
}

int BlockLayerParts(const Project& p) {
  const std::size_t n = TableSlots(p.BlockCount, p.BlockGroundTable.size());
  // 40 blocks per part, clamped to 1..16 parts; 500 blocks give 12.
  return static_cast<int>(std::clamp<std::size_t>(n / kBlocksPerPart, 1, 16));
}

PartShare ShareOfPart(int64_t n, int part, int parts) {
  // Floor division makes the shares tile 0..n exactly: n = 10 and parts = 3 give [0,3), [3,6) and
  // [6,10).
  return {n * part / parts, n * (part + 1) / parts};
}

TwoRunPart SplitTwoRuns(int part, int parts, int firstParts, int secondParts) {
  TwoRunPart r;
  if (parts <= 1) return r;
  // The parts split in proportion and each run keeps at least one; parts 16 with 3 and 1 give
  // firstOf 12 and secondOf 4.
  r.firstOf = std::clamp(static_cast<int>(std::lround(double(parts) * firstParts / (firstParts + secondParts))), 1,
                         parts - 1);
  r.secondOf = parts - r.firstOf;
  r.first = part < r.firstOf;
  r.second = !r.first;
  r.firstPart = part;
  r.secondPart = part - r.firstOf;
  return r;
}

MeshRanges::Range MeshRanges::Of(int32_t section) {
  // The mutex guards the map, so each section's range is computed once; a copy is returned.
  std::lock_guard<std::mutex> hold(lock_);
  auto it = bySection_.find(section);
  if (it == bySection_.end()) {
    Range r;
    r.found = MeshRange(p_, section, r.maxI, r.minI, r.maxJ, r.minJ);
    it = bySection_.emplace(section, r).first;
  }
  return it->second;
}

// 2048 meshes per part, clamped to 1..16; 10000 meshes give 4.
int MeshLayerParts(const Project& p) { return std::clamp(std::max(p.MeshIndex.Count, 0) / kMeshesPerPart, 1, 16); }

void ForEachMeshInPass(const Project& p, MeshRanges& ranges, const DrawingPass& pass,
                       const TableArray<MeshRecord>& table, int part, int parts,
                       const std::function<void(int32_t slot)>& fn) {
  const MeshRanges::Range range = ranges.Of(pass.section);
  // A nonzero found means the section has no meshes; sectionHasContent reads found == 0 the same
  // way.
  if (range.found != 0) return;
  const int32_t i0 = std::max(range.minI, pass.cells.Imin), i1 = std::min(range.maxI, pass.cells.Imax);
  const int32_t j0 = std::max(range.minJ, pass.cells.Jmin), j1 = std::min(range.maxJ, pass.cells.Jmax);
  if (i0 > i1) return;
  // Rows i0..i1 in `parts` runs: the meshes are met row by row.
  parts = std::max(parts, 1);
  // The split is by rows, because ForEachFoundMesh walks the meshes row by row.
  const PartShare rows = ShareOfPart(int64_t(i1) - i0 + 1, part, parts);
  ForEachFoundMesh(p, static_cast<int32_t>(i0 + rows.from), static_cast<int32_t>(i0 + rows.to - 1), j0, j1,
                   pass.section, [&](int32_t pos) {
                     if (pos >= p.MeshIndex.Count) return;
                     // The record 8 positions ahead is prefetched only when its slot is inside the
                     // table.
                     if (pos + 8 < p.MeshIndex.Count) {  // large records: fetched some meshes ahead
                       const int32_t ahead = p.MeshIndex.Position[static_cast<std::size_t>(pos) + 8];
                       if (ahead >= 0 && static_cast<std::size_t>(ahead) < table.size())
                         __builtin_prefetch(&table[static_cast<std::size_t>(ahead)]);
                     }
                     const int32_t slot = p.MeshIndex.Position[static_cast<std::size_t>(pos)];
                     // Index slots outside the table are skipped.
                     if (slot < 0 || static_cast<std::size_t>(slot) >= table.size()) return;
                     fn(slot);
                   });
}

DrawingRunPlan BlockVolumeRunPlan(const Project& p, const LayoutModel& m, const VolumeDrawChoice& c) {
  DrawingRunPlan runPlan = VolumeRunPlan("ブロック土量図", c);
  // The blocks in parts of the table, the legend after the last.
  runPlan.layerPart = [&p, &m, c](kelvaro::PlotWriter& plot, const DrawingPass& pass, int part, int parts) {
    // Built once per part and shared by every record copy in that part.
    const ItemVolumeBasis once(p, c.stage, c.basis);
    ValuePen pen;
    if (!ForEachBlockInPass(plot, p, pass, part, parts, [&](int32_t b) {
          const BlockRecord copy = BlockForDrawing(p, b, c.stage, c.basis, once);
          PlotBlockValues(plot, p, m, pass.geometry.originX, pass.geometry.originY, pass.geometry.factor, copy, pen);
        }))
      return;
    // Only the last part draws the legend; layers runs the whole as part 0 of 1, so it draws the
    // legend too.
    if (part == parts - 1) PlotItemLegend(plot, p, pass.geometry, m, kItemLegendPlain);
  };
  runPlan.layerParts = BlockLayerParts(p);
  runPlan.layers = [layer = runPlan.layerPart](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    layer(plot, pass, 0, 1);
  };
  return runPlan;
}

DrawingRunPlan MeshVolumeRunPlan(const Project& p, const LayoutModel& m, const VolumeDrawChoice& c) {
  DrawingRunPlan runPlan = VolumeRunPlan("メッシュ土量図", c);
  // Shared so sectionHasContent and layerPart use one range cache.
  auto ranges = std::make_shared<MeshRanges>(p);
  runPlan.sectionHasContent = [ranges](int32_t section) { return ranges->Of(section).found == 0; };
  // The meshes in parts of their rows, the legend after the last.
  runPlan.layerPart = [&p, &m, c, ranges](kelvaro::PlotWriter& plot, const DrawingPass& pass, int part, int parts) {
    const ItemVolumeBasis once(p, c.stage, c.basis);
    ValuePen pen;
    ForEachMeshInPass(p, *ranges, pass, MeshVolumeTable(p, c.stage, c.basis), part, parts, [&](int32_t slot) {
      const MeshRecord copy = MeshForDrawing(p, slot, c.stage, c.basis, once);
      PlotMeshValues(plot, p, m, pass.geometry.originX, pass.geometry.originY, pass.geometry.factor, copy, pen);
    });
    if (part == parts - 1) PlotItemLegend(plot, p, pass.geometry, m, kItemLegendPlain);
  };
  runPlan.layerParts = MeshLayerParts(p);
  runPlan.layers = [layer = runPlan.layerPart](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    layer(plot, pass, 0, 1);
  };
  return runPlan;
}

}  // namespace brasko
