// The ground-converted volume sheet (土質別地山換算土量計算書, dialog
// TVTBL_Print): per construction section, the converted cut volume of each
// item that the mesh-internal, block-internal, automatic and manual haul
// moved, by class of haul distance or gradient (or all together), turned
// back into ground volume, corrected to the meshes' ground volume, and the
// decided ground volume; then the carry-in, surplus and total blocks. The
// numbers are those of BuildConversionSheet.
//
// Columns: the label column (18 bytes, literal), then three groups: the
// items 1..13 (fields 03..15), the cut total (16), the average haul distance
// (17, 運搬距離). Templates: head.pfm, foot.pfm, body1.pfm (thin rule),
// body2.pfm and sum1.pfm (thick rule), sum2.pfm (a class label across the
// whole table, then the 換算土量－小計 line).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "brasko/calc/VolumeSummary.h"
#include "brasko/output/ReportRun.h"

namespace brasko {

struct Project;

inline constexpr const char* kVtblPrintReportName = "土質別地山換算土量計算書";  // UTF-8

// CheckBox1..13 the items 1..13, CheckBox14 the cut total, CheckBox15 the
// average haul distance.
constexpr int kVtblPrintItems = 15;
// The word of VtblPrintSettings after the report head.
constexpr std::size_t kClassModeWord = 33;

struct VtblPrintOptions {
  std::array<bool, kVtblPrintItems> itemOn{};
  int32_t classMode = kClassAll;  // RadioGroup4 分類区分: 0 分類しない, 1 距離, 2 勾配
};

// Box k (0-based) of the dialog: its caption (UTF-8).
const char* VtblPrintBoxCaption(int k);

std::vector<kelvaro::PrintColumn> VtblPrintColumns(const Project& p, const VtblPrintOptions& o, int glyphs);

// The six templates, by file name, in the order they are written.
std::vector<std::pair<std::string, kelvaro::PrintTemplate>> VtblPrintTemplates(const Project& p,
                                                                               const VtblPrintOptions& o, int glyphs);

// The class and total blocks of one section's file from its sheet: the
// lines between "$F  foot.pfm" and the closing "$H".
void WriteVtblPrintBody(const Project& p, const VtblPrintOptions& o, int glyphs, const ConversionSheet& sheet,
                        kelvaro::PrintDataFile& data);

// The report of one 印刷: the templates and one data file per output unit.
// 0, or -1 when a file could not be written (the run has failed). The
// caller then calls FinishPrintRun.
int WriteVtblPrint(const Project& p, const VtblPrintOptions& o, int glyphs, PrintRunFiles& files,
                   kelvaro::PrintDataFile& data);

}  // namespace brasko
