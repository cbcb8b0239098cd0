/*
 * Lists mesh-internal hauls through the shared haul-list code. kFrame supplies the report name,
 * titles and box-drawing pieces, and this file adds only the Ｉ and Ｊ keys as fields 01 and 02.
 * WriteMtPrint passes templates, columns and output units to WriteHaulListRun, which calls
 * WriteMtPrintBody for each unit.
 */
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
  std::vector<HaulListRow> rows;
  // The callback picks its record by row number, so records and rows must stay in step.
  const std::vector<const MeshInnerHaulRecord*> records = HaulRecordsOfSection(p.MeshInnerHaulTable, p.MeshInnerHaulCount, section, rows);
  const kelvaro::PrintValueFormatter format = ProjectValueFormatter(p);
  WriteHaulListBody(p, o, glyphs, rows,
                    [&](std::size_t row, HaulRowPart part, kelvaro::PrintDataFile& out) {
                      // The keys are written only in the part before the cut; the other parts of a
                      // row get nothing from here.
                      if (part != HaulRowPart::kBeforeCut) return;
                      // Ｉ and Ｊ are each 4 bytes wide, whole numbers, in fields 1 and 2.
                      out.Value(records[row]->I, 4, 1, kWholeNumber, format);
                      out.Value(records[row]->J, 4, 2, kWholeNumber, format);
                    },
                    data);
}

int WriteMtPrint(const Project& p, const MtPrintOptions& o, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data) {
  return WriteHaulListRun(kFrame, MtPrintTemplates(p, o, glyphs), HaulListColumns(p, o, glyphs, 0),
                          ReportOutputUnits(p), files, data,
                          [&](int unit) { WriteMtPrintBody(p, o, glyphs, unit, data); });
}

}  // namespace brasko
