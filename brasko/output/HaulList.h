// What the haul lists share (the mesh-internal list TMT_Print, the
// block-internal list TBT_Print): the options, the value columns, the
// templates around the key columns, and the class engine that lists the
// rows, the class subtotals, the average haul distances and the totals.
//
// Value columns, each 2w bytes, in groups that each open with the heavy
// separator: the cut centroid (Ｘｃ Ｙｃ Ｚｃ as chosen) | the fill centroid
// (Ｘｂ Ｙｂ Ｚｂ) | the cut items 1..13 and the cut total | the fill items
// 16..18 and the fill total | 距離(ｍ), 勾配, 仕事量.
//
// A row's volumes Q[i] are the stored (converted, after the haul) volumes on
// the chosen basis, the totals summed again where the items are derived; its
// work is R(Q[i] x distance) per item, the totals summed from the items.
//
// Classified (分類区分 by distance or gradient over a class table of 2 rows
// or more), the engine makes one pass per class row and lists the rows with
// from <= v < to, each in every class that holds it; after a class that
// listed a row comes its subtotal block: ["$R  04"], sum2.pfm with the class
// label (ClassLabel.h) and the 小計 values, [length.pfm with the per-item
// average distances]. A row outside every class is listed nowhere and is not
// in 合計. Unclassified, one pass lists every row and writes no subtotal.
// 合計 (sum1.pfm [+ length.pfm]) always closes the body. An average distance
// is the work sum over the volume sum, 0 when that volume is 1e-7 or less.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "brasko/model/Conditions.h"
#include "brasko/model/DialogSettings.h"
#include "brasko/model/Records.h"
#include "common/PrintFormat.h"

namespace brasko {

struct Project;

// Words of the haul lists' option blocks after the report head.
constexpr std::size_t kHaulBasisWord = 33;            // RadioGroup2 土量の種別
constexpr std::size_t kHaulCentroidWord = 34;         // RadioGroup1 重心印刷
constexpr std::size_t kAverageDistanceModeWord = 35;  // RadioGroup3 平均運搬距離
constexpr std::size_t kHaulClassModeWord = 36;            // RadioGroup4 分類区分

// The boxes of the value columns: [0..17] the eighteen volume boxes of
// VolumeList.h, then 運搬距離, 運搬勾配 and 仕事量.
constexpr int kHaulListBoxes = 21;
constexpr int kDistanceBox = 18;
constexpr int kGradientBox = 19;
constexpr int kWorkBox = 20;

// AverageDistanceMode values.
constexpr int32_t kOverallAverageOnly = 0;  // 全体のみ
constexpr int32_t kAveragePerItem = 1;      // 土層別

struct HaulListOptions {
  std::array<bool, kHaulListBoxes> itemOn{};
  int32_t volumeBasis = 1;  // 0 地山, 1 換算, 2 運搬中
  int32_t centroidPrint = 0;
  int32_t averageDistanceMode = kOverallAverageOnly;
  int32_t classMode = 0;  // 0 none, 1 by distance, 2 by gradient
};

// Where an option block keeps the four radio groups.
struct HaulListWords {
  std::size_t basis, centroid, averageDistanceMode, classMode;
};
inline constexpr HaulListWords kHaulListWords{kHaulBasisWord, kHaulCentroidWord, kAverageDistanceModeWord,
                                              kHaulClassModeWord};

// The presets on show: 土砂 and 切土計 on, items 2..13 on when in use, the
// fill boxes off, 運搬距離 and 仕事量 on, 運搬勾配 off; the radio groups from
// the block (土量の種別 1 when out of range, the others 0).
template <std::size_t N>
HaulListOptions HaulListPresets(const Project& p, const OptionBlock<N>& block, const HaulListWords& words) {
  return HaulListPresets(p, block.Word(words.basis), block.Word(words.centroid), block.Word(words.averageDistanceMode),
                         block.Word(words.classMode));
}
HaulListOptions HaulListPresets(const Project& p, int32_t basis, int32_t centroid, int32_t averageDistanceMode,
                                int32_t classMode);

// The value columns in column order (group numbers from firstGroup on).
std::vector<kelvaro::PrintColumn> HaulListColumns(const Project& p, const HaulListOptions& o, int glyphs,
                                                  int firstGroup);

// The openings of the key columns of each template line (UTF-8).
struct HaulListFrame {
  const char* reportName;    // name line of head, foot, body1, body2
  const char* sumName;       // name line of sum1, sum2, length
  const char* sectionTitle;  // data-file title of a section ("%3d")
  const char* top;
  const char* caption;
  const char* bottom;
  const char* thin;
  const char* thick;
  const char* field;
  const char* sum1;
  const char* subBottom;  // sum2's rule above the label
  const char* label;      // sum2's label line: field 01 over the key cells
  const char* subTop;     // sum2's rule under the label
  const char* subTotal;
  const char* length;
};

// The seven templates (head, foot, body1, body2, sum1, sum2, length). The
// columns are the key-side columns (such as a range column) followed by
// HaulListColumns.
std::vector<std::pair<std::string, kelvaro::PrintTemplate>> HaulListTemplates(
    const Project& p, const HaulListFrame& frame, int32_t volumeBasis,
    const std::vector<kelvaro::PrintColumn>& columns);

// One row the engine may list: what the haul record holds.
struct HaulListRow {
  double centroid[6] = {};  // Xc, Yc, Zc, Xb, Yb, Zb
  double distance = 0;
  double gradient = 0;
  const double* volume = nullptr;  // the stored volumes by SoilItemCode, 0..19 read
  // A haul from or to a virtual end (the automatic haul's shortage or
  // surplus): in no class and no sum; an unclassified list writes it after
  // 合計, without distance, gradient, work and what follows them.
  bool virtualEnd = false;
};

// Where in a row the report writes its own fields: before the cut centroid
// (the keys), before the fill centroid, after the values.
enum class HaulRowPart { kBeforeCut, kBeforeFill, kAfterValues };

// Writes the report's own fields of row `row` (the index into the rows given)
// at `part`.
using HaulKeyWriter = std::function<void(std::size_t row, HaulRowPart part, kelvaro::PrintDataFile& data)>;

// The class table the options classify by, or nullptr when the list is
// unclassified (ClassMode 0, or the table holds fewer than 2 rows).
const ClassTable* HaulClassTable(const Project& p, int32_t classMode);

// The body of one data file (or haul group): the rows of `rows` whose
// stored cut and fill totals are both 1e-7 or more, in the class passes, the
// subtotals and the totals, then in an unclassified list the rows to or from
// a virtual end.
void WriteHaulListBody(const Project& p, const HaulListOptions& o, int glyphs, const std::vector<HaulListRow>& rows,
                       const HaulKeyWriter& keys, kelvaro::PrintDataFile& data);

// The records of `section` among the first `count` of a haul table (mesh-
// or block-internal), in table order, and their rows.
template <class Rec>
std::vector<const Rec*> HaulRecordsOfSection(const TableArray<Rec>& table, int32_t count, int32_t section,
                                             std::vector<HaulListRow>& rows) {
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), table.size());
  std::vector<const Rec*> records;
  for (std::size_t k = 0; k < n; ++k) {
    const Rec& r = table[k];
    if (r.Section < 0 || r.Section != section) continue;
    rows.push_back({{r.Xc, r.Yc, r.Zc, r.Xb, r.Yb, r.Zb}, r.Distance, r.Slope, r.ItemVolume});
    records.push_back(&r);
  }
  return records;
}

class PrintRunFiles;

// One 印刷 of a haul list: its templates (with its value columns), then one
// data file per output unit with what body(unit) writes. 0, or -1 when a
// file could not be written.
int WriteHaulListRun(const HaulListFrame& frame,
                     const std::vector<std::pair<std::string, kelvaro::PrintTemplate>>& templates,
                     const std::vector<kelvaro::PrintColumn>& columns, const std::vector<int>& units,
                     PrintRunFiles& files, kelvaro::PrintDataFile& data, const std::function<void(int unit)>& body);

}  // namespace brasko
