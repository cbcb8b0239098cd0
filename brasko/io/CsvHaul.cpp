/*
 * Writes the four haul lists as CSV files. Each public writer builds its column names (its own
 * leading columns plus AppendHaulColumns), picks the title for the basis, and gives WriteHaulList
 * a lambda that formats one record. WriteHaulList goes through the table once per section pass and
 * keeps only records that Listed accepts. It converts each kept record onto the basis with
 * ConvertHaul and writes the line the lambda returns; lines the lambda refuses are counted in
 * leftOut. Inter-block ends are formatted by EndLabel, and the target file is replaced only when
 * CsvFileWriter::Commit succeeds.
 */
#include "brasko/io/CsvHaul.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "brasko/io/CsvLine.h"
#include "brasko/model/SectionPasses.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {

namespace {

// Each title array holds one title per basis and is indexed by basis only after ValidBasis has
// accepted it.
const char* const kMeshInnerTitles[3] = {"メッシュ内運土一覧表（地山）", "メッシュ内運土一覧表（換算）",
                                         "メッシュ内運土一覧表（運搬中）"};
const char* const kBlockInnerTitles[3] = {"ブロック内運土一覧表（地山）", "ブロック内運土一覧表（換算）",
                                          "ブロック内運土一覧表（運搬中）"};
const char* const kManualTitles[3] = {"ブロック間手動運土一覧表（地山）", "ブロック間手動運土一覧表（換算）",
                                      "ブロック間手動運土一覧表（運搬中）"};
const char* const kAutoTitles[3] = {"ブロック間自動運土一覧表（地山）", "ブロック間自動運土一覧表（換算）",
                                    "ブロック間自動運土一覧表（運搬中）"};

// Every writer checks the basis here before it indexes a title array or converts a volume.
bool ValidBasis(int32_t basis) { return basis >= kGroundBasis && basis <= kInTransitBasis; }

// The columns after the leading ones.
void AppendHaulColumns(const Project& p, bool interBlock, std::vector<std::string>& columns) {
  // The byte size of the fixed name field is passed along so that the text is read within that
  // field.
  auto name = [&](int item) {
    return platform::FieldText(p.SoilLayers.ItemName[item], sizeof p.SoilLayers.ItemName[item]);
  };
  // This column order has to match AppendVolumes: items 1..13, the cut total (item 15), items
  // 16..18, then the fill total.
  for (int item = 1; item <= 13; ++item) columns.push_back(name(item));
  columns.push_back(platform::ToCp932("切 土 計"));
  for (int item = 16; item <= 18; ++item) columns.push_back(name(item));
  // The gradient column name follows the unit setting: degrees when GradientUnit is 1, percent for
  // any other value.
  for (auto& c : CsvColumnNames({"盛 土 計", "距離(ｍ)", p.Calc.GradientUnit == 1 ? "勾配(度)" : "勾配(％)",
                                 "仕 事 量"}))
    columns.push_back(c);
  // The route has only this one column name, although AppendRoute may add several fields after it.
  if (interBlock) columns.push_back(platform::ToCp932("迂回経由点"));
}

// A copy of a haul record on the basis, with items re-rounded, totals
// re-summed, the distance rounded and the works formed from it.
template <class Rec>
Rec ConvertHaul(const Project& p, const Rec& src, int32_t basis) {
  const double* after = p.SoilLayers.ChangeRateAfterHaul;
  const double* inHaul = p.SoilLayers.ChangeRateInHaul;
  Rec r = src;
  // For basis 1 (converted) this loop changes nothing. For example, v = 120 with an after-haul
  // rate of 1.2 gives 100 on the ground basis; with an in-haul rate of 1.1 it gives 110 in
  // transit.
  for (int i = 0; i <= 19; ++i) {
    const double v = src.ItemVolume[i];
    if (basis == kGroundBasis)
      r.ItemVolume[i] = after[i] >= 1e-7 ? RoundValue(p, v / after[i], kVolume) : 0.0;
    else if (basis == kInTransitBasis)
      r.ItemVolume[i] = after[i] >= 1e-7 ? RoundValue(p, v * inHaul[i] / after[i], kVolume) : 0.0;
  }
  double cut = 0, fill = 0;
  // Items are rounded again even on basis 1, and each rounded value is stored as it is added, so
  // the totals are sums of the rounded items. Volume is the cut total.
  for (int i = 1; i <= 13; ++i) cut += r.ItemVolume[i] = RoundValue(p, r.ItemVolume[i], kVolume);
  for (int i = 16; i <= 18; ++i) fill += r.ItemVolume[i] = RoundValue(p, r.ItemVolume[i], kVolume);
  r.ItemVolume[15] = cut;
  r.ItemVolume[19] = fill;
  r.Volume = cut;

  // Each work value uses the rounded distance. For example, distance 50.0 × volume 100 gives work
  // 5000 after rounding as work; the totals sum the rounded item works, and Work is the cut total.
  r.Distance = RoundValue(p, src.Distance, kDistance);
  for (int i = 0; i <= 19; ++i) r.ItemWork[i] = RoundValue(p, r.Distance * r.ItemVolume[i], kWork);
  double cutWork = 0, fillWork = 0;
  for (int i = 1; i <= 13; ++i) cutWork += r.ItemWork[i];
  for (int i = 16; i <= 18; ++i) fillWork += r.ItemWork[i];
  r.ItemWork[15] = cutWork;
  r.ItemWork[19] = fillWork;
  r.Work = cutWork;
  return r;
}

// The test uses the stored record before conversion. A negative section is never listed, and both
// the stored cut total and fill total must reach 1e-7.
template <class Rec>
bool Listed(const Rec& r, int32_t section) {
  return r.Section >= 0 && r.Section == section && r.ItemVolume[15] >= 1e-7 && r.ItemVolume[19] >= 1e-7;
}

// The comma comes before the value, so every line has to start with a field already written
// (CsvLineOfIntegers or a label).
void Put(const Project& p, std::string& line, double v, int kind) {
  line += ',';
  AppendValue(p, v, kind, line);
}

template <class Rec>
void AppendVolumes(const Project& p, const Rec& r, std::string& line) {
  for (int i = 1; i <= 13; ++i) Put(p, line, r.ItemVolume[i], kVolume);
  Put(p, line, r.ItemVolume[15], kVolume);
  for (int i = 16; i <= 18; ++i) Put(p, line, r.ItemVolume[i], kVolume);
  Put(p, line, r.ItemVolume[19], kVolume);
}

template <class Rec>
void AppendDistanceSlopeWork(const Project& p, const Rec& r, std::string& line) {
  Put(p, line, r.Distance, kDistance);
  Put(p, line, r.Slope, kGradient);
  Put(p, line, r.Work, kWork);
}

template <class Rec>
void AppendRoute(const Rec& r, std::string& line) {
  // The count is clamped to 0..kHaulRouteSlots so that a negative or oversized DetourCount never
  // reads beyond Detour. Point numbers are written 1-based, so index 0 is written as 1.
  const int32_t n = std::clamp<int32_t>(r.DetourCount, 0, kHaulRouteSlots);
  for (int32_t k = 0; k < n; ++k) {
    line += ',';
    platform::AppendInt(line, int64_t(r.Detour[k]) + 1);
  }
}

// The index has to be below both the live count and the table's actual size.
template <class Rec>
bool InTable(const TableArray<Rec>& table, int32_t count, int32_t index) {
  return index >= 0 && index < count && std::size_t(index) < table.size();
}

// The label of one end of an inter-block haul, with its coordinates unless
// it is virtual; nothing when the end names no block of its table.
std::optional<std::string> EndLabel(const Project& p, int32_t kind, int32_t index, bool source, double x,
                                    double y, double z) {
  std::string label;
  switch (kind) {
    case kVirtualNode:
      // A virtual source is written as "不足" and a virtual sink as "残土". The three commas leave the
      // coordinate fields empty, and no coordinates follow.
      return source ? CsvQuotedText("不足").insert(0, ",") + ",,," : CsvQuotedText("残土").insert(0, ",") + ",,,";
    case kBlockNode:
      if (!InTable(p.BlockGroundTable, p.BlockCount, index)) return std::nullopt;
      // The width pads the number: block 7 becomes ",   7", and carry-in block 7 becomes ",H  7".
      label = platform::Format(",%4d", p.BlockGroundTable[std::size_t(index)].BlockNumber);
      break;
    case kCarryInNode:
      if (!InTable(p.CarryInTable, p.CarryInCount, index)) return std::nullopt;
      label = platform::Format(",H%3d", p.CarryInTable[std::size_t(index)].BlockNumber);
      break;
    case kCarryOutNode:
      if (!InTable(p.CarryOutTable, p.CarryOutCount, index)) return std::nullopt;
      label = platform::Format(",H%3d", p.CarryOutTable[std::size_t(index)].BlockNumber);
      break;
    case kAccumulationNode:
      if (!InTable(p.AccumulationTable, p.AccumulationCount, index)) return std::nullopt;
      label = platform::Format(",S%3d", p.AccumulationTable[std::size_t(index)].BlockNumber);
      break;
    default:
      // An unknown end kind gives nothing, so the whole haul is left out and counted.
      return std::nullopt;
  }
  // Every non-virtual label is followed by its x, y and z coordinates.
  Put(p, label, x, kCoordinate);
  Put(p, label, y, kCoordinate);
  Put(p, label, z, kCoordinate);
  return label;
}

// Writes one list: for every section pass, the listed records in table
// order; line(record) gives the line of a converted record, or nothing to
// leave it out.
template <class Rec, class Line>
int32_t WriteHaulList(const Project& p, const std::string& path, const char* title,
                      const std::vector<std::string>& columns, const TableArray<Rec>& table, int32_t count,
                      int32_t basis, int32_t* leftOut, Line line) {
  // The count is reset first so that it reads 0 on every early return.
  if (leftOut) *leftOut = 0;
  // The basis is checked before the count, so an invalid basis returns -1 even when the table is
  // empty.
  if (!ValidBasis(basis)) return -1;
  // An empty table returns here, before any file is opened.
  if (count <= 0) return 0;
  CsvFileWriter w;
  if (!w.Open(path)) return -1;
  w.Title(title);
  w.Columns(columns);
  // The loop is bounded by the table size so that a count larger than the table cannot read past
  // it.
  const int32_t n = std::min<int32_t>(count, int32_t(table.size()));
  // The whole table is scanned once per pass, and each pass writes only the records whose section
  // equals that pass, so the lines come out grouped by pass.
  for (int32_t section : CsvSectionPasses(p)) {
    for (int32_t i = 0; i < n; ++i) {
      const Rec& src = table[std::size_t(i)];
      if (!Listed(src, section)) continue;
      // The lambda receives the converted record, so its volumes, distance and work are those of
      // the requested basis.
      const std::optional<std::string> text = line(ConvertHaul(p, src, basis));
      if (!text) {
        if (leftOut) ++*leftOut;
        continue;
      }
      w.Line(*text);
    }
  }
  // Any failed write or rename returns -1. Success returns 0, not the number of lines.
  if (!w.Commit()) return -1;
  return 0;
}

}  // namespace

int32_t WriteMeshInnerHaulCsv(const Project& p, const std::string& path, int32_t basis) {
  std::vector<std::string> columns =
      CsvColumnNames({"工区番号", "Ｉ", "Ｊ", "Ｘｃ", "Ｙｃ", "Ｚｃ", "Ｘｂ", "Ｙｂ", "Ｚｂ"});
  AppendHaulColumns(p, false, columns);
  // An invalid basis passes an empty title, but WriteHaulList returns -1 before it writes any
  // title.
  return WriteHaulList(p, path, ValidBasis(basis) ? kMeshInnerTitles[basis] : "", columns, p.MeshInnerHaulTable,
                       p.MeshInnerHaulCount, basis, nullptr, [&](const MeshInnerHaulRecord& r) {
                         std::string line = CsvLineOfIntegers({r.Section, r.I, r.J});
                         for (double c : {r.Xc, r.Yc, r.Zc, r.Xb, r.Yb, r.Zb}) Put(p, line, c, kCoordinate);
                         AppendVolumes(p, r, line);
                         AppendDistanceSlopeWork(p, r, line);
                         return std::optional<std::string>(line);
                       });
}

int32_t WriteBlockInnerHaulCsv(const Project& p, const std::string& path, int32_t basis) {
  std::vector<std::string> columns = CsvColumnNames(
      {"工区番号", "B.No", "Imin", "Jmin", "Imax", "Jmax", "Ｘｃ", "Ｙｃ", "Ｚｃ", "Ｘｂ", "Ｙｂ", "Ｚｂ"});
  AppendHaulColumns(p, false, columns);
  return WriteHaulList(p, path, ValidBasis(basis) ? kBlockInnerTitles[basis] : "", columns,
                       p.BlockInnerHaulTable, p.BlockInnerHaulCount, basis, nullptr,
                       [&](const BlockInnerHaulRecord& r) {
                         std::string line =
                             CsvLineOfIntegers({r.Section, r.BlockNumber, r.Imin, r.Jmin, r.Imax, r.Jmax});
                         for (double c : {r.Xc, r.Yc, r.Zc, r.Xb, r.Yb, r.Zb}) Put(p, line, c, kCoordinate);
                         AppendVolumes(p, r, line);
                         AppendDistanceSlopeWork(p, r, line);
                         return std::optional<std::string>(line);
                       });
}

int32_t WriteManualHaulCsv(const Project& p, const std::string& path, int32_t basis, int32_t* leftOut) {
  std::vector<std::string> columns = CsvColumnNames(
      {"工区番号", "ｸﾞﾙｰﾌﾟ番号", "切土番号", "Ｘｃ", "Ｙｃ", "Ｚｃ", "盛土番号", "Ｘｂ", "Ｙｂ", "Ｚｂ"});
  AppendHaulColumns(p, true, columns);
  return WriteHaulList(
      p, path, ValidBasis(basis) ? kManualTitles[basis] : "", columns, p.ManualHaulTable, p.ManualHaulCount,
      basis, leftOut, [&](const ManualHaulRecord& r) -> std::optional<std::string> {
        // The end kinds come from ManualHaulSourceKind and ManualHaulSinkKind, while the automatic
        // list reads them straight from the record.
        const auto source = EndLabel(p, ManualHaulSourceKind(r), r.SourceIndex, true, r.SourceX, r.SourceY, r.SourceZ);
        const auto sink = EndLabel(p, ManualHaulSinkKind(r), r.SinkIndex, false, r.SinkX, r.SinkY, r.SinkZ);
        // Both ends have to resolve to a block in their table; otherwise the haul is left out and
        // counted in leftOut.
        if (!source || !sink) return std::nullopt;
        std::string line = CsvLineOfIntegers({r.Section, r.Group});
        line += *source;
        line += *sink;
        AppendVolumes(p, r, line);
        AppendDistanceSlopeWork(p, r, line);
        // Manual lines always carry distance, slope, work and route, even when an end is virtual.
        AppendRoute(r, line);
        return line;
      });
}

int32_t WriteAutoHaulCsv(const Project& p, const std::string& path, int32_t basis, int32_t* leftOut) {
  std::vector<std::string> columns =
      CsvColumnNames({"工区番号", "切土番号", "Ｘｃ", "Ｙｃ", "Ｚｃ", "盛土番号", "Ｘｂ", "Ｙｂ", "Ｚｂ"});
  AppendHaulColumns(p, true, columns);
  return WriteHaulList(
      p, path, ValidBasis(basis) ? kAutoTitles[basis] : "", columns, p.AutoHaulTable, p.AutoHaulCount, basis,
      leftOut, [&](const AutoHaulRecord& r) -> std::optional<std::string> {
        const auto source = EndLabel(p, r.SourceKind, r.SourceIndex, true, r.SourceX, r.SourceY, r.SourceZ);
        const auto sink = EndLabel(p, r.SinkKind, r.SinkIndex, false, r.SinkX, r.SinkY, r.SinkZ);
        if (!source || !sink) return std::nullopt;
        std::string line = CsvLineOfIntegers({r.Section});
        line += *source;
        line += *sink;
        AppendVolumes(p, r, line);
        // An automatic line with a virtual end stops after the fill total, without distance,
        // slope, work or route.
        if (r.SourceKind != kVirtualNode && r.SinkKind != kVirtualNode) {
          AppendDistanceSlopeWork(p, r, line);
          AppendRoute(r, line);
        }
        return line;
      });
}

}  // namespace brasko
