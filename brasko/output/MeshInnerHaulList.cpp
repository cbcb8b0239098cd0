#include "brasko/output/MeshInnerHaulList.h"

#include <algorithm>

#include "brasko/model/Project.h"

namespace brasko {
namespace {

const HaulListFrame kFrame = {
    kMtPrintReportName,   "メッシュ土量合計", "メッシュ内運土(%3d工区 )", "┏━━┯━━",     "┃ Ｉ │ Ｊ ",
    "┗━━┷━━",       "┠──┼──",     "┣━━┿━━",           "┃$01^│$02^", "┃合計│　　",
    "┠──┴──",       "┃$01^^^^^^^",     "┠──┬──",           "┃小計│　　", "┃距離│　　",
};

}  // namespace

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> MtPrintTemplates(const Project& p, const MtPrintOptions& o,
                                                                             int glyphs) {
  return HaulListTemplates(p, kFrame, o.volumeBasis, HaulListColumns(p, o, glyphs, 0));
}

void WriteMtPrintBody(const Project& p, const MtPrintOptions& o, int glyphs, int32_t section,
                      kelvaro::PrintDataFile& data) {
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(p.MeshInnerHaulCount, 0)), p.MeshInnerHaulTable.size());
  std::vector<HaulListRow> rows;
  std::vector<const MeshInnerHaulRecord*> records;
  for (std::size_t k = 0; k < n; ++k) {
    const MeshInnerHaulRecord& r = p.MeshInnerHaulTable[k];
    if (r.Section < 0 || r.Section != section) continue;
    rows.push_back({{r.Xc, r.Yc, r.Zc, r.Xb, r.Yb, r.Zb}, r.Distance, r.Slope, r.ItemVolume});
    records.push_back(&r);
  }
  const kelvaro::PrintValueFormatter format = ProjectValueFormatter(p);
  WriteHaulListBody(p, o, glyphs, rows,
                    [&](std::size_t row, kelvaro::PrintDataFile& out) {
                      out.Value(records[row]->I, 4, 1, kWholeNumber, format);
                      out.Value(records[row]->J, 4, 2, kWholeNumber, format);
                    },
                    data);
}

int WriteMtPrint(const Project& p, const MtPrintOptions& o, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data) {
  if (WriteReportTemplates(files, MtPrintTemplates(p, o, glyphs)) != 0) return -1;
  for (int unit : ReportOutputUnits(p))
    if (WriteReportUnit(files, data, unit, kFrame.reportName, kFrame.sectionTitle, "foot.pfm",
                        [&] { WriteMtPrintBody(p, o, glyphs, unit, data); }) != 0)
      return -1;
  return 0;
}

}  // namespace brasko
