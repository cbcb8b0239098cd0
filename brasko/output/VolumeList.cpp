/*
 * Builds the parts the mesh and block volume lists share from one table of eighteen boxes, each
 * giving its Volume slot, print field and cut or fill side. Presets, columns, row values and
 * totals all walk that table in box order, so an item's on flag, caption and field stay together.
 * A row's record comes from the volume table of the chosen stage and basis; on a derived basis
 * every slot is converted and the two totals are summed again. Row writing leaves out a side whose
 * total is not above 1e-7, while the totals row writes every box that is on.
 */
#include "brasko/output/VolumeList.h"

#include <algorithm>

#include "brasko/model/Rounding.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

// Box order is CheckBox1..CheckBox18; fields run 3..20 one by one, and only the first fourteen
// entries are cut columns, which is how the column and value writers split the cut and fill
// groups.
const VolumeListItem kItems[kVolumeListItems] = {
    {"土　　砂", nullptr, kSand, 3, true},
    {"軟 岩 Ⅰ", nullptr, kSoftRock1, 4, true},
    {"軟 岩 Ⅱ", nullptr, kSoftRock2, 5, true},
    {"中 硬 岩", nullptr, kMediumRock, 6, true},
    {"硬　　岩", nullptr, kHardRock, 7, true},
    {"予 備 １", nullptr, 6, 8, true},
    {"予 備 ２", nullptr, 7, 9, true},
    {"予 備 ３", nullptr, 8, 10, true},
    {"予 備 ４", nullptr, 9, 11, true},
    {"予 備 ５", nullptr, 10, 12, true},
    {"予 備 ６", nullptr, 11, 13, true},
    {"表 土 厚", nullptr, kTopsoil, 14, true},
    {"構 造 物", nullptr, kStructure, 15, true},
    {"切 土 計", "切 土 計", kCutTotal, 16, true},
    {"踏込沈下", nullptr, kTreadSettlement, 17, false},
    {"圧密沈下", nullptr, kConsolidation, 18, false},
    {"盛    土", nullptr, kFill, 19, false},
    {"盛 土 計", "盛 土 計", kFillTotal, 20, false},
};

constexpr int kAreaField = 30;
constexpr int kCutCentroidField = 21;   // Xc, Yc, Zc: 21, 22, 23
constexpr int kFillCentroidField = 24;  // Xb, Yb, Zb: 24, 25, 26
// A side whose total is exactly 1e-7 or less, zero and negatives included, stays blank in a row.
constexpr double kPrintedVolume = 1e-7;

// Both the XY and XYZ choices show X and Y; only XYZ adds Z, and kNoCentroid shows no centroid at
// all.
bool XYOn(const VolumeListOptions& o) {
  return o.centroidPrint == kCentroidXY || o.centroidPrint == kCentroidXYZ;
}
bool ZOn(const VolumeListOptions& o) { return o.centroidPrint == kCentroidXYZ; }

template <class Rec>
Rec OnListBasis(const Rec& stored, const ItemVolumeBasis& basis) {
  // On a basis that is not derived, the stored record is returned unchanged as a copy.
  Rec r = stored;
  if (basis.Derived()) {
    // Every slot, the totals 15 and 19 included, converted like an item,
    // then the totals summed again from the items.
    for (int i = 0; i <= 19; ++i) r.Volume[i] = basis(stored.Volume[i], i);
    double cut = 0, fill = 0;
    // Slot 0 and the total slots 15 and 19 stay out of the sums; with only converted items 1 = 10,
    // 2 = 5 and 16 = 3 nonzero, the cut total is 15 and the fill total 3.
    for (int i = 1; i <= 14; ++i) cut += r.Volume[i];
    for (int i = 16; i <= 18; ++i) fill += r.Volume[i];
    // Both the Volume slot and the named total field get the new sum, so a reader of either sees
    // the same value.
    r.Volume[kCutTotal] = r.CutTotal = cut;
    r.Volume[kFillTotal] = r.FillTotal = fill;
  }
  return r;
}

template <class Table>
const auto& SlotOf(const Table& table, int32_t slot) {
  // The slot is cast to size_t, so a negative slot becomes a very large index rather than a low
  // one.
  return table.at(static_cast<std::size_t>(slot));
}

}  // namespace

// An index outside 0..17 is clamped: k = -1 gives 土砂 and k = 20 gives 盛土計.
const VolumeListItem& VolumeListItemAt(int k) { return kItems[std::clamp(k, 0, kVolumeListItems - 1)]; }

std::string VolumeListItemCaption(const Project& p, int k) {
  const VolumeListItem& item = VolumeListItemAt(k);
  // Only the two totals have fixed captions; every other box reads the project's item name,
  // bounded by the size of the ItemName field.
  return item.fixedCaption
             ? kelvaro::PrintLiteral(item.fixedCaption)
             : platform::FieldText(p.SoilLayers.ItemName[item.slot], sizeof p.SoilLayers.ItemName[0]);
}

// For example, stored 3 with count 3 gives 0, and so does -1.
int32_t RadioValue(int32_t stored, int32_t count) { return stored >= 0 && stored < count ? stored : 0; }

VolumeListOptions VolumeListPresets(const Project& p, int32_t basisWord, int32_t centroidWord, int32_t stageWord) {
  VolumeListOptions o;
  for (int k = 0; k < kVolumeListItems; ++k) {
    const int slot = kItems[k].slot;
    // These four boxes are on whatever the project says; every other box is on only when its
    // ItemUsed is exactly 1.
    const bool fixedOn = slot == kSand || slot == kCutTotal || slot == kFill || slot == kFillTotal;
    o.itemOn[k] = fixedOn || p.SoilLayers.ItemUsed[slot] == 1;
  }
  o.areaOn = false;
  o.volumeBasis = RadioValue(basisWord, 3);
  o.centroidPrint = RadioValue(centroidWord, 3);
  o.haulStage = RadioValue(stageWord, 2);
  return o;
}

std::vector<kelvaro::PrintColumn> VolumeListColumns(const Project& p, const VolumeListOptions& o, int glyphs,
                                                    int firstGroup) {
  // Every column is added, on or off, with its flag, so the list always holds 25 columns (3 + 1 +
  // 14 + 3 + 4), each 2 × glyphs bytes wide.
  std::vector<kelvaro::PrintColumn> columns;
  auto add = [&](int group, bool on, std::string caption, int field) {
    columns.push_back({firstGroup + group, on, 2 * glyphs, std::move(caption), field});
  };
  auto itemColumns = [&](int group, bool cut) {
    for (int k = 0; k < kVolumeListItems; ++k) {
      const VolumeListItem& item = kItems[k];
      if (item.cut != cut) continue;
      add(group, o.itemOn[k], VolumeListItemCaption(p, k), item.field);
    }
  };
  add(0, XYOn(o), kelvaro::PrintLiteral("Ｘｃ"), kCutCentroidField);
  add(0, XYOn(o), kelvaro::PrintLiteral("Ｙｃ"), kCutCentroidField + 1);
  add(0, ZOn(o), kelvaro::PrintLiteral("Ｚｃ"), kCutCentroidField + 2);
  add(1, o.areaOn, kelvaro::PrintLiteral("面　　積"), kAreaField);
  itemColumns(2, true);
  add(3, XYOn(o), kelvaro::PrintLiteral("Ｘｂ"), kFillCentroidField);
  add(3, XYOn(o), kelvaro::PrintLiteral("Ｙｂ"), kFillCentroidField + 1);
  add(3, ZOn(o), kelvaro::PrintLiteral("Ｚｂ"), kFillCentroidField + 2);
  itemColumns(4, false);
  return columns;
}

MeshRecord MeshOnListBasis(const Project& p, int32_t slot, const VolumeListOptions& o) {
  // This builds the basis anew on each call; a list of many rows makes it once and uses the
  // four-argument overload.
  return MeshOnListBasis(p, slot, o, ItemVolumeBasis(p, o.haulStage, o.volumeBasis));
}

BlockRecord BlockOnListBasis(const Project& p, int32_t slot, const VolumeListOptions& o) {
  return BlockOnListBasis(p, slot, o, ItemVolumeBasis(p, o.haulStage, o.volumeBasis));
}

MeshRecord MeshOnListBasis(const Project& p, int32_t slot, const VolumeListOptions& o, const ItemVolumeBasis& basis) {
  // The table is picked by stage and basis, and OnListBasis then converts only when the basis is
  // derived.
  return OnListBasis(SlotOf(MeshVolumeTable(p, o.haulStage, o.volumeBasis), slot), basis);
}

BlockRecord BlockOnListBasis(const Project& p, int32_t slot, const VolumeListOptions& o,
                             const ItemVolumeBasis& basis) {
  return OnListBasis(SlotOf(BlockVolumeTable(p, o.haulStage, o.volumeBasis), slot), basis);
}

template <class Rec>
int WriteVolumeListValues(const Rec& r, const VolumeListOptions& o, int glyphs, kelvaro::PrintDataFile& data,
                          const kelvaro::PrintValueFormatter& format) {
  const int width = 2 * glyphs;
  int written = 0;
  // Every written value is counted; e.g. area on, XY centroids, two cut boxes on, cut total 5 and
  // fill total 0 give 1 + 2 + 2 = 5.
  auto put = [&](double v, int field, int kind) {
    data.Value(v, width, field, kind, format);
    ++written;
  };
  auto side = [&](bool cut) {
    if (XYOn(o)) {
      const int field = cut ? kCutCentroidField : kFillCentroidField;
      put(cut ? r.Xc : r.Xb, field, kCoordinate);
      put(cut ? r.Yc : r.Yb, field + 1, kCoordinate);
      if (ZOn(o)) put(cut ? r.Zc : r.Zb, field + 2, kCoordinate);
    }
    for (int k = 0; k < kVolumeListItems; ++k)
      if (kItems[k].cut == cut && o.itemOn[k]) put(r.Volume[kItems[k].slot], kItems[k].field, kVolume);
  };
  // The area is written first and does not depend on either total.
  if (o.areaOn) put(r.Area, kAreaField, kArea);
  if (r.Volume[kCutTotal] > kPrintedVolume) side(true);
  if (r.Volume[kFillTotal] > kPrintedVolume) side(false);
  return written;
}

template int WriteVolumeListValues(const MeshRecord&, const VolumeListOptions&, int, kelvaro::PrintDataFile&,
                                   const kelvaro::PrintValueFormatter&);
template int WriteVolumeListValues(const BlockRecord&, const VolumeListOptions&, int, kelvaro::PrintDataFile&,
                                   const kelvaro::PrintValueFormatter&);

void WriteVolumeListTotals(const VolumeListTotals& t, const VolumeListOptions& o, int glyphs,
                           kelvaro::PrintDataFile& data, const kelvaro::PrintValueFormatter& format) {
  const int width = 2 * glyphs;
  // Unlike a row, this writes no centroids and applies no 1e-7 test, so a box that is on always
  // gets a cell.
  if (o.areaOn) data.Value(t.area, width, kAreaField, kArea, format);
  for (int k = 0; k < kVolumeListItems; ++k)
    if (o.itemOn[k]) data.Value(t.volume[kItems[k].slot], width, kItems[k].field, kVolume, format);
}

std::string VolumeListTitle(const char* nameUtf8, int32_t basis) {
  static const char* const kBases[3] = {"（地山）", "（換算）", "（運搬中）"};
  // A basis outside 0..2 falls back to the 地山 suffix.
  return std::string(nameUtf8) + kBases[RadioValue(basis, 3)];
}

}  // namespace brasko
