/*
 * Writes the mesh volume list: one row per mesh of a construction section, keyed by Ｉ and Ｊ, with
 * the shared volume-list values and a closing total. MvPrintTemplates builds the templates from
 * the same column set that WriteMvPrint passes to WriteReportTemplates. MeshSlotsOfSection gives a
 * unit's meshes in (I, J) order, and WriteMvPrintBody writes their rows and adds every mesh to the
 * totals, which are written after the sum template. A unit without meshes gets no file.
 */
#include "brasko/output/MeshVolumeList.h"

#include <algorithm>
#include <tuple>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace brasko {
// The templates and WriteReportTemplates both take this one column set, so the rules and fields
// line up.
std::vector<kelvaro::PrintColumn> MvPrintColumns(const Project& p, const MvPrintOptions& o, int glyphs) {
  return VolumeListColumns(p, o, glyphs, 0);
}

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> MvPrintTemplates(const Project& p, const MvPrintOptions& o,
                                                                             int glyphs) {
  using kelvaro::PrintRule;
  const std::vector<kelvaro::PrintColumn> columns = MvPrintColumns(p, o, glyphs);
  const std::string name = kelvaro::PrintLiteral(kMvPrintReportName);
  const std::string sumName = kelvaro::PrintLiteral(kMvPrintSumName);
  const std::string title = VolumeListTitle(kMvPrintReportName, o.volumeBasis);
  // body1 opens a row with a thin rule and body2 with a thick one. foots and sum carry the sum
  // name and close the list with the totals.
  return {
      {"head.pfm", ReportHeadTemplate(p, kMvPrintReportName, title.c_str(), "┏━━┯━━", "┃ Ｉ │ Ｊ ", columns)},
      {"foot.pfm", {name, {ReportRuleLine("┗━━┷━━", columns, PrintRule::kBottom, "┛")}}},
      {"foots.pfm", {sumName, {ReportRuleLine("┗━━━━━", columns, PrintRule::kBottom, "┛")}}},
      {"body1.pfm",
       {name,
        {ReportRuleLine("┠──┼──", columns, PrintRule::kThin, "┨"), ReportFieldLine("┃$01^│$02^", columns, "┃")}}},
      {"body2.pfm",
       {name,
        {ReportRuleLine("┣━━┿━━", columns, PrintRule::kThick, "┫"), ReportFieldLine("┃$01^│$02^", columns, "┃")}}},
      {"sum.pfm",
       {sumName,
        {ReportRuleLine("┣━━┷━━", columns, PrintRule::kThick, "┫"), ReportFieldLine("┃ 合   計  ", columns, "┃")}}},
  };
}

std::vector<int32_t> MeshSlotsOfSection(const Project& p, int32_t section) {
  // MeshIndex lists the slots in (I, J, Section) order: walking it and
  // keeping the section's meshes gives the rows a walk over the section's
  // I and J range with a look-up per cell finds, without visiting the empty
  // cells. An index read out of order is sorted here.
  struct Mesh {
    int32_t I, J, slot;
  };
  // A slot is kept only if it is below the mesh count (a negative count acting as 0) and within
  // all three tables.
  const int32_t slots = static_cast<int32_t>(std::min({static_cast<std::size_t>(std::max(p.MeshCount, 0)),
                                                       p.MeshGroundTable.size(), p.MeshConvertedTable.size(),
                                                       p.MeshAfterHaulTable.size()}));
  // The count is clamped to 0 … Position size, so a bad count neither reads past the index nor
  // loops.
  const int32_t n = std::clamp<int32_t>(p.MeshIndex.Count, 0, static_cast<int32_t>(p.MeshIndex.Position.size()));
  std::vector<Mesh> meshes;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t slot = p.MeshIndex.Position[static_cast<std::size_t>(k)];
    if (slot < 0 || slot >= slots) continue;
    const MeshRecord& r = p.MeshGroundTable[static_cast<std::size_t>(slot)];
    // A negative section never matches, so asking for one gives no meshes.
    if (r.Section >= 0 && r.Section == section) meshes.push_back({r.I, r.J, slot});
  }
  auto byCell = [](const Mesh& a, const Mesh& b) { return std::tie(a.I, a.J) < std::tie(b.I, b.J); };
  // The stable sort keeps index order within a cell, and unique then keeps the first slot of each
  // (I, J). Two slots at (3, 5) list only the earlier one.
  if (!std::is_sorted(meshes.begin(), meshes.end(), byCell)) std::stable_sort(meshes.begin(), meshes.end(), byCell);
  meshes.erase(std::unique(meshes.begin(), meshes.end(),
                           [](const Mesh& a, const Mesh& b) { return a.I == b.I && a.J == b.J; }),
               meshes.end());
  std::vector<int32_t> out;
  out.reserve(meshes.size());
  for (const Mesh& m : meshes) out.push_back(m.slot);
  return out;
}

void WriteMvPrintBody(const Project& p, const MvPrintOptions& o, int glyphs, int32_t section,
                      kelvaro::PrintDataFile& data) {
  const kelvaro::PrintValueFormatter format = ProjectValueFormatter(p);
  VolumeListTotals totals;
  IJRows rows;
  const ItemVolumeBasis basis(p, o.haulStage, o.volumeBasis);
  for (int32_t slot : MeshSlotsOfSection(p, section)) {
    // The key comes from the ground table, while the values come from the mesh converted to the
    // list's basis.
    const MeshRecord& key = p.MeshGroundTable[static_cast<std::size_t>(slot)];
    const MeshRecord r = MeshOnListBasis(p, slot, o, basis);
    rows.Begin(key.I, key.J, data, format);
    // A row is marked as started only when it wrote at least one value, but every mesh counts
    // towards the totals.
    if (WriteVolumeListValues(r, o, glyphs, data, format) > 0) rows.Started();
    totals.Add(r);
  }
  // After the rows, the sum footer and template switch in before the totals are written.
  data.Line("$F  foots.pfm");
  data.Line("$0  sum.pfm");
  WriteVolumeListTotals(totals, o, glyphs, data, format);
}

int WriteMvPrint(const Project& p, const MvPrintOptions& o, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data) {
  // If the templates fail, no unit file is written.
  if (WriteReportTemplates(files, MvPrintTemplates(p, o, glyphs), MvPrintColumns(p, o, glyphs)) != 0) return -1;
  for (int unit : ReportOutputUnits(p)) {
    int32_t maxI, minI, maxJ, minJ;
    if (MeshRange(p, unit, maxI, minI, maxJ, minJ) != 0) continue;  // a unit without meshes gets no file
    // A unit that fails to write stops the run with -1; the units after it are not written.
    if (WriteReportUnit(files, data, unit, kMvPrintReportName, "メッシュ土量(%3d工区 )", "foots.pfm",
                        [&] { WriteMvPrintBody(p, o, glyphs, unit, data); }) != 0)
      return -1;
  }
  return 0;
}

}  // namespace brasko
