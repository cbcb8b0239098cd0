/*
 * Writes the body of the haul lists. Each HaulListRow's volumes are put on the chosen basis and
 * turned into work (volume times distance, rounded). Rows are filtered and, when a class table
 * applies, grouped by distance or gradient class, each class closing with a subtotal, and a grand
 * total follows. HaulListPresets fills the options; HaulListColumns and HaulListTemplates lay out
 * the columns whose field numbers the body writes. WriteHaulListRun writes the templates once,
 * then one report unit for each entry of units.
 */
#include "brasko/output/HaulList.h"

#include <algorithm>

#include "brasko/calc/HaulClasses.h"
#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/VolumeBasis.h"
#include "brasko/output/ClassLabel.h"
#include "brasko/output/ReportRun.h"
#include "brasko/output/VolumeList.h"
#include "platform/core/Memory.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

// The six centroid columns use fields 21..26; distance, gradient and work follow at 27..29.
constexpr int kCentroidField = 21;  // Xc Yc Zc Xb Yb Zb: 21..26
constexpr int kDistanceField = 27;
constexpr int kGradientField = 28;
constexpr int kWorkField = 29;
// A row is listed only when both its cut total and its fill total reach this amount.
constexpr double kListedVolume = 1e-7;
constexpr double kAveragedVolume = 1e-7;

bool XYOn(const HaulListOptions& o) { return o.centroidPrint == kCentroidXY || o.centroidPrint == kCentroidXYZ; }
bool ZOn(const HaulListOptions& o) { return o.centroidPrint == kCentroidXYZ; }

// Average distance is work divided by volume. For example, work 1500 over volume 300 gives 5.0; a
// volume at or below 1e-7 gives 0 instead of dividing.
double Average(double work, double volume) { return volume > kAveragedVolume ? work / volume : 0.0; }

// Q and work of one row on the report's basis.
struct RowValues {
  double Q[20] = {};
  double work[20] = {};
};

// The basis and the rounding of a list, taken once for all its rows.
struct RowRules {
  // The basis is taken at the after-inner-haul stage, once per list rather than once per row.
  RowRules(const Project& p, int32_t basis) : basis(p, kAfterInnerHaul, basis), rounding(p) {}
  ItemVolumeBasis basis;
  KindRounding rounding;
};

RowValues ValuesOf(const RowRules& rules, const HaulListRow& r) {
  RowValues v;
  const bool derived = rules.basis.Derived();
  // On a derived basis each slot is converted and the totals are summed again from the converted
  // items: cut is slots 1..14, fill is 16+17+18. Otherwise the stored volumes, totals included,
  // are used as they are.
  for (int i = 0; i < 20; ++i) v.Q[i] = derived ? rules.basis(r.volume[i], i) : r.volume[i];
  if (derived) {
    v.Q[kCutTotal] = 0;
    for (int i = 1; i <= 14; ++i) v.Q[kCutTotal] += v.Q[i];
    v.Q[kFillTotal] = v.Q[16] + v.Q[17] + v.Q[18];
  }
  // Each slot's work is rounded on its own. The work totals are then sums of those rounded item
  // works, not a rounding of total volume times distance.
  for (int i = 0; i < 20; ++i) v.work[i] = rules.rounding.Round(v.Q[i] * r.distance, kWork);
  v.work[kCutTotal] = 0;
  for (int i = 1; i <= 14; ++i) v.work[kCutTotal] += v.work[i];
  v.work[kFillTotal] = v.work[16] + v.work[17] + v.work[18];
  return v;
}

struct Sums {
  double V[20] = {};
  double W[20] = {};
  // Totals are added like any slot, so a class or grand total sums the rows' already-rounded
  // works.
  void Add(const RowValues& v) {
    for (int i = 0; i < 20; ++i) {
      V[i] += v.Q[i];
      W[i] += v.work[i];
    }
  }
};

// The 小計 / 合計 values: the volume boxes, the average distance, the work.
void WriteSumValues(const Sums& s, const HaulListOptions& o, int width, kelvaro::PrintDataFile& data,
                    const kelvaro::PrintValueFormatter& format) {
  for (int k = 0; k < kVolumeListItems; ++k) {
    const VolumeListItem& item = VolumeListItemAt(k);
    // Box k of itemOn and VolumeListItemAt(k) share the same index.
    if (o.itemOn[static_cast<std::size_t>(k)]) data.Value(s.V[item.slot], width, item.field, kVolume, format);
  }
  if (o.itemOn[kDistanceBox])
    data.Value(Average(s.W[kCutTotal], s.V[kCutTotal]), width, kDistanceField, kDistance, format);
  if (o.itemOn[kWorkBox]) data.Value(s.W[kCutTotal], width, kWorkField, kWork, format);
}

// The 距離 line: each item's average distance (the totals stay empty).
void WriteItemAverages(const Sums& s, const HaulListOptions& o, int width, kelvaro::PrintDataFile& data,
                       const kelvaro::PrintValueFormatter& format) {
  data.Line("$0  length.pfm");
  for (int k = 0; k < kVolumeListItems; ++k) {
    const VolumeListItem& item = VolumeListItemAt(k);
    // The cut and fill totals get no average on this line; only items whose box is on do.
    if (item.slot == kCutTotal || item.slot == kFillTotal || !o.itemOn[static_cast<std::size_t>(k)]) continue;
    data.Value(Average(s.W[item.slot], s.V[item.slot]), width, item.field, kDistance, format);
  }
}

}  // namespace

HaulListOptions HaulListPresets(const Project& p, int32_t basis, int32_t centroid, int32_t averageDistanceMode,
                                int32_t classMode) {
  HaulListOptions o;
  for (int k = 0; k < kVolumeListItems; ++k) {
    const int slot = VolumeListItemAt(k).slot;
    // The presets turn on sand and the cut total always, layer items 2..13 only when ItemUsed is
    // 1, and every other volume item off.
    o.itemOn[static_cast<std::size_t>(k)] =
        slot == kSand || slot == kCutTotal || (slot >= 2 && slot <= 13 && p.SoilLayers.ItemUsed[slot] == 1);
  }
  o.itemOn[kDistanceBox] = true;
  o.itemOn[kGradientBox] = false;
  o.itemOn[kWorkBox] = true;
  // A basis outside 0..2 falls back to 1.
  o.volumeBasis = basis >= 0 && basis <= 2 ? basis : 1;
  o.centroidPrint = RadioValue(centroid, 3);
  o.averageDistanceMode = RadioValue(averageDistanceMode, 2);
  o.classMode = RadioValue(classMode, 3);
  return o;
}

std::vector<kelvaro::PrintColumn> HaulListColumns(const Project& p, const HaulListOptions& o, int glyphs,
                                                  int firstGroup) {
  std::vector<kelvaro::PrintColumn> columns;
  auto add = [&](int group, bool on, std::string caption, int field) {
    // Groups are offset by firstGroup, so the caller's key columns can take the lower group
    // numbers.
    columns.push_back({firstGroup + group, on, 2 * glyphs, std::move(caption), field});
  };
  const char* centroids[6] = {"Ｘｃ", "Ｙｃ", "Ｚｃ", "Ｘｂ", "Ｙｂ", "Ｚｂ"};
  for (int c = 0; c < 6; ++c)
    add(c / 3, c % 3 == 2 ? ZOn(o) : XYOn(o), kelvaro::PrintLiteral(centroids[c]), kCentroidField + c);
  for (int k = 0; k < kVolumeListItems; ++k) {
    const VolumeListItem& item = VolumeListItemAt(k);
    // Cut items go into group 2 and fill items into group 3; distance, gradient and work below
    // share group 4.
    add(item.cut ? 2 : 3, o.itemOn[static_cast<std::size_t>(k)], VolumeListItemCaption(p, k), item.field);
  }
  add(4, o.itemOn[kDistanceBox], kelvaro::PrintLiteral("距離(ｍ)"), kDistanceField);
  // GradientUnit 1 captions the column in degrees; any other value captions it in percent.
  add(4, o.itemOn[kGradientBox], kelvaro::PrintLiteral(p.Calc.GradientUnit == 1 ? "勾配(度)" : "勾配(％)"),
      kGradientField);
  add(4, o.itemOn[kWorkBox], kelvaro::PrintLiteral("仕 事 量"), kWorkField);
  return columns;
}

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> HaulListTemplates(
    const Project& p, const HaulListFrame& f, int32_t volumeBasis, const std::vector<kelvaro::PrintColumn>& columns) {
  using kelvaro::PrintRule;
  const std::string name = kelvaro::PrintLiteral(f.reportName);
  const std::string sumName = kelvaro::PrintLiteral(f.sumName);
  const std::string title = VolumeListTitle(f.reportName, volumeBasis);
  std::string label = kelvaro::PrintLiteral(f.label);
  for (const kelvaro::PrintColumn& c : columns)
    if (c.on) kelvaro::TemplatePad(c.width + 2, label);
  label += kelvaro::PrintLiteral("┃");
  return {
      {"head.pfm", ReportHeadTemplate(p, f.reportName, title.c_str(), f.top, f.caption, columns)},
      {"foot.pfm", {name, {ReportRuleLine(f.bottom, columns, PrintRule::kBottom, "┛")}}},
      {"body1.pfm",
       {name, {ReportRuleLine(f.thin, columns, PrintRule::kThin, "┨"), ReportFieldLine(f.field, columns, "┃")}}},
      {"body2.pfm",
       {name, {ReportRuleLine(f.thick, columns, PrintRule::kThick, "┫"), ReportFieldLine(f.field, columns, "┃")}}},
      {"sum1.pfm",
       {sumName,
        {ReportRuleLine(f.thick, columns, PrintRule::kThick, "┫"), ReportFieldLine(f.sum1, columns, "┃")}}},
      {"sum2.pfm",
       {sumName,
        {ReportRuleLine(f.subBottom, columns, PrintRule::kSubBottom, "┨"),
         label,
         ReportRuleLine(f.subTop, columns, PrintRule::kSubTop, "┨"),
         ReportFieldLine(f.subTotal, columns, "┃")}}},
      {"length.pfm",
       {sumName,
        {ReportRuleLine(f.thin, columns, PrintRule::kThin, "┨"), ReportFieldLine(f.length, columns, "┃")}}},
  };
}

const ClassTable* HaulClassTable(const Project& p, int32_t classMode) {
  const ClassTable* t = classMode == kClassDistance   ? &p.Classes.DistanceClasses
                        : classMode == kClassGradient ? &p.Classes.GradientClasses
                                                      : nullptr;
  // A class table is used only for the distance or gradient mode and with at least 2 classes,
  // counting at most kClassRows. Otherwise the list is unclassified.
  return t && std::clamp<int32_t>(t->Count, 0, kClassRows) >= 2 ? t : nullptr;
}

void WriteHaulListBody(const Project& p, const HaulListOptions& o, int glyphs, const std::vector<HaulListRow>& rows,
                       const HaulKeyWriter& keys, kelvaro::PrintDataFile& data) {
  const kelvaro::PrintValueFormatter format = ProjectValueFormatter(p);
  const RowRules rules(p, o.volumeBasis);
  const int width = 2 * glyphs;
  const bool perItem = o.averageDistanceMode == kAveragePerItem;

  // The rows listed at all: without classes every row with a cut and a fill
  // and real ends; with them, of those the rows some class holds, each
  // class's members in row order (a row is in each class whose interval
  // holds it). Each listed row's values are computed once.
  std::vector<std::size_t> listable;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const HaulListRow& r = rows[n];
    // The test is written as a negated >=, so a NaN volume also keeps a row out.
    if (!(r.volume[kCutTotal] >= kListedVolume && r.volume[kFillTotal] >= kListedVolume)) continue;
    if (r.virtualEnd) continue;
    listable.push_back(n);
  }
  const ClassTable* classes = HaulClassTable(p, o.classMode);
  const int count = classes ? std::clamp<int32_t>(classes->Count, 0, kClassRows) : 0;
  // Entries are positions in listed, not row numbers. held.size() at push time is the position the
  // row will take.
  std::vector<std::vector<std::size_t>> members(static_cast<std::size_t>(count));  // indices into listed
  if (classes) {
    const HaulClassFinder finder(*classes, count);
    std::vector<std::size_t> held;
    for (const std::size_t n : listable) {
      bool inSome = false;
      // A row joins every class whose interval holds its value; a row held by none is dropped from
      // the list.
      finder.ForEachClassOf(o.classMode == kClassGradient ? rows[n].gradient : rows[n].distance, [&](int k) {
        members[static_cast<std::size_t>(k)].push_back(held.size());
        inSome = true;
      });
      if (inSome) held.push_back(n);
    }
    // After the swap, listable holds only rows some class holds, in the same order the member
    // positions assume.
    listable.swap(held);
  }
  struct Listed {
    std::size_t row;
    RowValues values;
  };
  std::vector<Listed> listed;
  listed.reserve(listable.size());
  platform::PrepareForWriting(listed.data(), listed.capacity() * sizeof(Listed));
  for (const std::size_t n : listable) listed.push_back({n, ValuesOf(rules, rows[n])});

  // withHaul false: a row to or from a virtual end, without the haul fields
  // and the report's fields after them.
  auto writeRow = [&](std::size_t row, const RowValues& values, bool& started, bool withHaul) {
    const HaulListRow& r = rows[row];
    // The first written row uses body2 (thick rule) and later rows body1. started turns true only
    // once a value is put, and it is reset for each class.
    data.Line(started ? "$0  body1.pfm" : "$0  body2.pfm");
    auto put = [&](double v, int field, int kind) {
      data.Value(v, width, field, kind, format);
      started = true;
    };
    for (int c = 0; c < 6; ++c) {
      // The key writer is called before the cut centroids (c 0), before the fill centroids (c 3),
      // and once more after the values.
      if (c % 3 == 0) keys(row, c == 0 ? HaulRowPart::kBeforeCut : HaulRowPart::kBeforeFill, data);
      if (c % 3 == 2 ? ZOn(o) : XYOn(o)) put(r.centroid[c], kCentroidField + c, kCoordinate);
    }
    for (int k = 0; k < kVolumeListItems; ++k) {
      const VolumeListItem& item = VolumeListItemAt(k);
      if (o.itemOn[static_cast<std::size_t>(k)]) put(values.Q[item.slot], item.field, kVolume);
    }
    // Rows with a virtual end stop here, without distance, gradient, work or the trailing keys.
    if (!withHaul) return;
    if (o.itemOn[kDistanceBox]) put(r.distance, kDistanceField, kDistance);
    if (o.itemOn[kGradientBox]) put(r.gradient, kGradientField, kGradient);
    // The work column shows the cut-total work.
    if (o.itemOn[kWorkBox]) put(values.work[kCutTotal], kWorkField, kWork);
    keys(row, HaulRowPart::kAfterValues, data);
  };

  Sums total;
  if (!classes) {
    bool started = false;
    for (const Listed& l : listed) {
      writeRow(l.row, l.values, started, true);
      total.Add(l.values);
    }
  } else {
    for (int k = 0; k < count; ++k) {
      Sums sums;
      bool started = false;
      int n = 0;
      for (std::size_t m : members[static_cast<std::size_t>(k)]) {
        const Listed& l = listed[m];
        writeRow(l.row, l.values, started, true);
        sums.Add(l.values);
        total.Add(l.values);
        ++n;
      }
      // A class with no members writes no subtotal.
      if (n == 0) continue;
      // In per-item average mode, "$R  04" precedes the sum template and the 距離 line follows the
      // sum values.
      if (perItem) data.Line("$R  04");
      data.Line("$0  sum2.pfm");
      // Text field 1 of the subtotal carries the class label.
      data.Text(1, HaulClassLabel(p, o.classMode, k));
      WriteSumValues(sums, o, width, data, format);
      if (perItem) WriteItemAverages(sums, o, width, data, format);
    }
  }
  if (perItem) data.Line("$R  04");
  data.Line("$0  sum1.pfm");
  WriteSumValues(total, o, width, data, format);
  if (perItem) WriteItemAverages(total, o, width, data, format);
  // Classified lists end at the grand total. Only the unclassified list adds virtual-end rows,
  // after the total and not counted in it.
  if (classes) return;
  bool started = false;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const HaulListRow& r = rows[n];
    // The listing threshold still applies. Their values are computed here because these rows are
    // not in listed, and the fresh started gives the first of them the thick rule.
    if (r.virtualEnd && r.volume[kCutTotal] >= kListedVolume && r.volume[kFillTotal] >= kListedVolume)
      writeRow(n, ValuesOf(rules, r), started, false);
  }
}

int WriteHaulListRun(const HaulListFrame& frame,
                     const std::vector<std::pair<std::string, kelvaro::PrintTemplate>>& templates,
                     const std::vector<kelvaro::PrintColumn>& columns, const std::vector<int>& units,
                     PrintRunFiles& files, kelvaro::PrintDataFile& data, const std::function<void(int unit)>& body) {
  if (WriteReportTemplates(files, templates, columns) != 0) return -1;
  // Units are written in order; the first failing unit returns -1 and leaves the remaining units
  // unwritten.
  for (int unit : units)
    if (WriteReportUnit(files, data, unit, frame.reportName, frame.sectionTitle, "foot.pfm",
                        [&] { body(unit); }) != 0)
      return -1;
  return 0;
}

}  // namespace brasko
