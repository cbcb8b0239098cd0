/*
 * Builds the print templates and data files of the inter-block haul list. AtPrintTemplates splits
 * the shared haul-list columns once into the source-point group and the rest, adds the remarks
 * column, and derives every rule, caption and field line from that split, so the lines stay
 * aligned. WriteAtPrint writes those templates first, then a data file per output unit. WriteBody
 * gathers the chosen hauls as HaulListRow values for WriteHaulListBody and answers its callback
 * with each row's keys and remarks, found by row index.
 */
#include "brasko/output/InterBlockHaulList.h"

#include <algorithm>

#include "brasko/model/Project.h"
#include "brasko/output/HaulEnds.h"
#include "brasko/output/VolumeList.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// Data-file fields: 30 takes the remarks text, 0 the group number that the manual job line's $00
// shows.
constexpr int kRemarksField = 30;
constexpr int kGroupField = 0;

const char* ReportName(const AtPrintOptions& o) {
  return o.haulKind == kManualHaulList ? "ブロック間手動運土一覧表" : "ブロック間自動運土一覧表";
}
const char* SectionTitle(const AtPrintOptions& o) {
  return o.haulKind == kManualHaulList ? "ブロック間手動運土(%3d工区 )" : "ブロック間自動運土(%3d工区 )";
}

// The source-point cells and the cells after the sink key.
struct SplitColumns {
  std::vector<kelvaro::PrintColumn> source, sink;
};

// The first three columns of HaulListColumns are the source point and the rest follow the sink
// key. The remarks column goes last, on only with remarksOn and twice remarkGlyphs wide, so it
// stays out of the columns handed to the overflow check.
SplitColumns Columns(const Project& p, const AtPrintOptions& o, int glyphs, int remarkGlyphs) {
  std::vector<kelvaro::PrintColumn> all = HaulListColumns(p, o, glyphs, 0);
  SplitColumns c;
  c.source.assign(all.begin(), all.begin() + 3);
  c.sink.assign(all.begin() + 3, all.end());
  c.sink.push_back({5, o.remarksOn, 2 * remarkGlyphs, kelvaro::PrintLiteral("備　　考"), kRemarksField});
  return c;
}

// opening + source cells + middle + sink cells + closing.
std::string RuleLine(const SplitColumns& c, kelvaro::PrintRule rule, const char* open, const char* middle,
                     const char* close) {
  // The source part gets no closing character, so the sink part's middle string joins the two
  // halves and only the sink part closes the line.
  return ReportRuleLine(open, c.source, rule, "") + ReportRuleLine(middle, c.sink, rule, close);
}
std::string FieldLine(const SplitColumns& c, const char* open, const char* middle) {
  return ReportFieldLine(open, c.source, "") + ReportFieldLine(middle, c.sink, "┃");
}

}  // namespace

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> AtPrintTemplates(const Project& p, const AtPrintOptions& o,
                                                                             int glyphs, int remarkGlyphs) {
  using kelvaro::PrintRule;
  const SplitColumns c = Columns(p, o, glyphs, remarkGlyphs);
  const std::string name = kelvaro::PrintLiteral(ReportName(o));
  const std::string sumName = kelvaro::PrintLiteral("ブロック土量合計");
  const std::string title = VolumeListTitle(ReportName(o), o.volumeBasis);
  std::string jobLine = ProjectJobLine(p);
  // Offset 2 puts the group field right after the job line's leading "$D", so each manual head
  // shows its own group.
  if (o.haulKind == kManualHaulList) jobLine.insert(2, " GROUP:$00 ");  // after "$D"
  // The subtotal label row widens field 01 by padding over each shown column (its width plus two)
  // and six further ^, so the label can run across the table rather than one key cell.
  std::string label = kelvaro::PrintLiteral("┃$01^");
  for (const kelvaro::PrintColumn& col : c.source)
    if (col.on) kelvaro::TemplatePad(col.width + 2, label);
  label += "^^^^^^";
  for (const kelvaro::PrintColumn& col : c.sink)
    if (col.on) kelvaro::TemplatePad(col.width + 2, label);
  label += kelvaro::PrintLiteral("┃");
  // Every line comes from the same SplitColumns, so a column switched off drops out of all
  // templates at once. sum2 sets the label row between a closing and an opening thin rule, ahead
  // of the 小計 line.
  return {
      {"head.pfm",
       {name,
        {"", kelvaro::TemplateTitleLine(kelvaro::PrintLiteral(title)), "", jobLine,
         RuleLine(c, PrintRule::kTop, "┏━━", "┳━━", "┓"),
         ReportCaptionLine("┃切土", c.source, "") + ReportCaptionLine("┃盛土", c.sink, "┃")}}},
      {"foot.pfm", {name, {RuleLine(c, PrintRule::kBottom, "┗━━", "┻━━", "┛")}}},
      {"body1.pfm", {name, {RuleLine(c, PrintRule::kThin, "┠──", "╂──", "┨"), FieldLine(c, "┃$01^", "┃$02^")}}},
      {"body2.pfm", {name, {RuleLine(c, PrintRule::kThick, "┣━━", "╋━━", "┫"), FieldLine(c, "┃$01^", "┃$02^")}}},
      {"sum1.pfm", {sumName, {RuleLine(c, PrintRule::kThick, "┣━━", "╋━━", "┫"), FieldLine(c, "┃合計", "┃　　")}}},
      {"sum2.pfm",
       {sumName,
        {RuleLine(c, PrintRule::kSubBottom, "┠──", "┸──", "┨"), label,
         RuleLine(c, PrintRule::kSubTop, "┠──", "┰──", "┨"), FieldLine(c, "┃小計", "┃　　")}}},
      {"length.pfm", {sumName, {RuleLine(c, PrintRule::kThin, "┠──", "╂──", "┨"), FieldLine(c, "┃距離", "┃　　")}}},
  };
}

std::vector<int32_t> ManualGroupsOfSection(const Project& p, int32_t section, int32_t filter) {
  // The stored count is clamped to 0..table size, so a negative or oversized count never reads
  // past the table.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(p.ManualHaulCount, 0)), p.ManualHaulTable.size());
  std::vector<int32_t> groups;
  for (std::size_t k = 0; k < n; ++k) {
    const ManualHaulRecord& r = p.ManualHaulTable[k];
    if (r.Section != section || r.Group < 1 || (filter != 0 && r.Group != filter)) continue;
    // The linear search keeps the order of first appearance: groups 3, 1, 3, 2 in table order give
    // {3, 1, 2}, and with filter 2 only {2}.
    if (std::find(groups.begin(), groups.end(), r.Group) == groups.end()) groups.push_back(r.Group);
  }
  return groups;
}

namespace {

// One list body over the hauls of `table` that `take` accepts.
template <class Rec, class Take>
void WriteBody(const Project& p, const AtPrintOptions& o, int glyphs, const TableArray<Rec>& table, int32_t count,
               bool manual, Take take, kelvaro::PrintDataFile& data) {
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), table.size());
  std::vector<HaulListRow> rows;
  // records runs parallel to rows, so the callback reaches each row's record by its index.
  std::vector<const Rec*> records;
  for (std::size_t k = 0; k < n; ++k) {
    const Rec& r = table[k];
    if (!take(r)) continue;
    HaulListRow row{{r.SourceX, r.SourceY, r.SourceZ, r.SinkX, r.SinkY, r.SinkZ}, r.Distance, r.Slope, r.ItemVolume};
    // A negative source or sink kind marks a virtual end, and the flag tells WriteHaulListBody so.
    row.virtualEnd = r.SourceKind < 0 || r.SinkKind < 0;
    rows.push_back(row);
    records.push_back(&r);
  }
  WriteHaulListBody(
      p, o, glyphs, rows,
      [&](std::size_t row, HaulRowPart part, kelvaro::PrintDataFile& out) {
        const Rec& r = *records[row];
        // The callback is asked per row part: field 1 before the cut cells, field 2 before the
        // fill cells, and any other part writes the remarks, only when they are on.
        if (part == HaulRowPart::kBeforeCut)
          out.Text(1, HaulSourceKey(p, r.SourceKind, r.SourceIndex));
        else if (part == HaulRowPart::kBeforeFill)
          out.Text(2, HaulSinkKey(p, r.SinkKind, r.SinkIndex));
        else if (o.remarksOn)
          out.Text(kRemarksField, HaulRemarks(p, r.SourceKind, r.SourceIndex, r.SinkKind, r.SinkIndex, r.DetourCount,
                                              r.Detour, manual));
      },
      data);
}

}  // namespace

int WriteAtPrint(const Project& p, const AtPrintOptions& o, int glyphs, int remarkGlyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data) {
  // The value columns are noted for the overflow check; the remarks are text.
  if (WriteReportTemplates(files, AtPrintTemplates(p, o, glyphs, remarkGlyphs), HaulListColumns(p, o, glyphs, 0)) != 0)
    return -1;
  for (int unit : ReportOutputUnits(p)) {
    if (o.haulKind != kManualHaulList) {
      // The automatic haul: the real hauls of the section, and those to or
      // from a virtual end, which the engine keeps out of every sum.
      if (WriteReportUnit(files, data, unit, ReportName(o), SectionTitle(o), "foot.pfm", [&] {
            WriteBody(
                p, o, glyphs, p.AutoHaulTable, p.AutoHaulCount, false,
                [&](const AutoHaulRecord& r) { return r.Section >= 0 && r.Section == unit; }, data);
          }) != 0)
        return -1;
      continue;
    }
    // A manual unit with no group to list gets no data file.
    const std::vector<int32_t> groups = ManualGroupsOfSection(p, unit, o.groupFilter);
    if (groups.empty()) continue;
    const std::string title =
        kelvaro::PrintLiteral(unit == 0 ? std::string(ReportName(o)) : platform::Format(SectionTitle(o), unit));
    if (files.OpenData(data, unit, title) != 0) return -1;
    bool first = true;
    for (int32_t group : groups) {
      data.Line("$H  head.pfm");
      data.Text(kGroupField, platform::Format("%3d", group));
      data.Line("$F  foot.pfm");
      // Each group after the first starts on a new page.
      if (!first) data.Line("$R  9999");
      first = false;
      // Each group rescans the whole manual table, so a group's hauls need not be adjacent.
      WriteBody(
          p, o, glyphs, p.ManualHaulTable, p.ManualHaulCount, true,
          [&](const ManualHaulRecord& r) { return r.Section == unit && r.Group == group; }, data);
    }
    data.Line("$H");
    data.Line("$F");
    data.Line("$0  foot.pfm");
    if (files.CloseData(data) != 0) return -1;
  }
  return 0;
}

}  // namespace brasko
