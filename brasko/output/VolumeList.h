// What the mesh volume list (TMV_Print) and the block volume list
// (TBV_Print) share: the eighteen cut and fill boxes, the three radio groups
// (volume basis, centroids, stage), the value columns, the values of one row
// and the totals row.
//
// Value columns, each 2w bytes, in groups that each open with the heavy
// separator: the cut centroid (Ｘｃ, Ｙｃ, Ｚｃ as chosen) | the area | the cut
// items 1..13 and the cut total | the fill centroid (Ｘｂ, Ｙｂ, Ｚｂ) | the
// fill items 16..18 and the fill total.
//
// A row shows the record on the chosen stage and basis (VolumeBasis.h); where
// the items are derived the totals are summed again over items 1..14 and
// 16..18. Its cut centroid and cut items are written only when its cut total
// exceeds 1e-7, its fill ones only when its fill total does; the other cells
// stay blank. The totals row sums the rows' values as listed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/model/VolumeBasis.h"
#include "common/PrintFormat.h"

namespace brasko {

constexpr int kVolumeListItems = 18;

// One of CheckBox1 .. CheckBox18.
struct VolumeListItem {
  const char* boxCaption;    // UTF-8
  const char* fixedCaption;  // UTF-8 column caption, or nullptr: ItemName[slot]
  int slot;                  // SoilItemCode: the Volume slot shown
  int field;                 // 03..20
  bool cut;                  // a cut column (else fill)
};
// Box k (0-based: CheckBox1 is 0).
const VolumeListItem& VolumeListItemAt(int k);
// The column caption of box k: its fixed caption, else the item's ItemName (CP932).
std::string VolumeListItemCaption(const Project& p, int k);

// Words of the option blocks after the report head.
constexpr std::size_t kVolumeBasisWord = 33;    // RadioGroup2 土量の種別
constexpr std::size_t kCentroidPrintWord = 34;  // RadioGroup1 重心印刷
constexpr std::size_t kHaulStageWord = 35;      // RadioGroup3 運土前/後

// CentroidPrint values.
constexpr int32_t kNoCentroid = 0;
constexpr int32_t kCentroidXY = 1;
constexpr int32_t kCentroidXYZ = 2;

struct VolumeListOptions {
  std::array<bool, kVolumeListItems> itemOn{};  // CheckBox1 .. CheckBox18
  bool areaOn = false;                          // 面積
  int32_t volumeBasis = 0;                      // 0 地山, 1 換算, 2 運搬中
  int32_t centroidPrint = kNoCentroid;
  int32_t haulStage = kBeforeInnerHaul;
};

// The presets on show: 土砂, 切土計, 盛土 and 盛土計 on, every other item box on
// exactly when its item is in use; the area off; each radio group from its
// stored word, 0 when the word is outside the group.
VolumeListOptions VolumeListPresets(const Project& p, int32_t basisWord, int32_t centroidWord, int32_t stageWord);

// The stored radio value, or 0 when it is not one of `count` items.
int32_t RadioValue(int32_t stored, int32_t count);

// The value columns in column order (group numbers from firstGroup on).
std::vector<kelvaro::PrintColumn> VolumeListColumns(const Project& p, const VolumeListOptions& o, int glyphs,
                                                    int firstGroup);

// The mesh or block record of slot `slot` on the options' stage and basis,
// totals summed again when derived.
MeshRecord MeshOnListBasis(const Project& p, int32_t slot, const VolumeListOptions& o);
BlockRecord BlockOnListBasis(const Project& p, int32_t slot, const VolumeListOptions& o);
// The same with the options' stage and basis taken once for a whole list.
MeshRecord MeshOnListBasis(const Project& p, int32_t slot, const VolumeListOptions& o, const ItemVolumeBasis& basis);
BlockRecord BlockOnListBasis(const Project& p, int32_t slot, const VolumeListOptions& o,
                             const ItemVolumeBasis& basis);

// The area, cut and fill fields of one row. Returns how many were written.
template <class Rec>
int WriteVolumeListValues(const Rec& r, const VolumeListOptions& o, int glyphs, kelvaro::PrintDataFile& data,
                          const kelvaro::PrintValueFormatter& format);

// The running totals of one data file.
struct VolumeListTotals {
  double area = 0;
  double volume[20] = {};
  template <class Rec>
  void Add(const Rec& r) {
    area += r.Area;
    for (int i = 0; i < 20; ++i) volume[i] += r.Volume[i];
  }
};

// The totals row's fields: the area when it is on, the boxes that are on;
// no 1e-7 test and no centroids.
void WriteVolumeListTotals(const VolumeListTotals& t, const VolumeListOptions& o, int glyphs,
                           kelvaro::PrintDataFile& data, const kelvaro::PrintValueFormatter& format);

// The title of head.pfm by volume basis: "<name>（地山）", "（換算）", "（運搬中）".
std::string VolumeListTitle(const char* nameUtf8, int32_t basis);

}  // namespace brasko
