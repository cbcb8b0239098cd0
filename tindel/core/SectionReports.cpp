/*
 * Writes the print data for the volume reports and the shape check list. PrintSectionReports
 * clears earlier reports and stores the chosen order into the conversion settings. It then checks
 * negative road thickness, begins a run, and writes the lists under a progress window before
 * finishing the run. Both writers load each chosen section into the working copy in turn, and then
 * reload the current section.
 */
#include "tindel/core/SectionReports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

#include "common/AtomicFile.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/ProgramRunner.h"
#include "platform/core/Progress.h"
#include "platform/core/MessageBox.h"
#include "tindel/core/ConversionChoices.h"
#include "tindel/core/SectionConversion.h"
#include "tindel/core/SectionShape.h"

namespace fs = std::filesystem;
using kelvaro::PrintColumn;
using kelvaro::PrintLiteral;
using kelvaro::PrintRule;

namespace tindel {

namespace {

// Report n, from 1 to 3, uses entry n - 1 of both arrays.
constexpr std::array<const char*, 3> kReportFiles = {"OdanVol1.PDT", "OdanVol2.PDT", "OdanVol3.PDT"};
constexpr std::array<const char*, 3> kReportNames = {"平均断面法土量計算書(地山)", "平均断面法土量計算書(換算)",
                                                     "平均断面法土量計算書(運搬中)"};
// Items 1 to 13 print under the cut group and items 14 to 16 under the fill group.
constexpr int kCutGroup = 0;
constexpr int kFillGroup = 1;
constexpr int kFirstCutItem = 1;
constexpr int kLastCutItem = 13;
constexpr int kLastFillItem = 16;

// Field bases of the body and sum rows: item k takes base + k, the cut total
// base + 18 and the fill total base + 19.
constexpr int kAreaRow = 10;
// For example, the average of item 5 fills field 35, and its volume fills field 55.
constexpr int kAverageRow = 30;
constexpr int kVolumeRow = 50;
constexpr int kSumRow = 0;

// TemplateName("vhead", 2) gives "vhead2.pfm". With the stem "$H  vhead" it builds the data line
// naming that template.
std::string TemplateName(const char* stem, int report) { return platform::Format("%s%d.pfm", stem, report); }

bool ItemOn(const ConversionSettings& s, int k) { return s.LayerInUse(k); }

// The value columns of a report in their order, with the fields of one row.
std::vector<PrintColumn> VolumeColumns(const SectionDocument& doc, int w, int rowBase) {
  // Only the items in use get columns, each captioned with the layer name of index k - 1. The cut
  // and fill totals are always added, after the items of their group.
  std::vector<PrintColumn> cols;
  auto add = [&](int group, int k, const std::string& caption) {
    cols.push_back(PrintColumn{group, true, w, caption, rowBase + k});
  };
  for (int k = kFirstCutItem; k <= kLastCutItem; ++k) {
    if (ItemOn(doc.Conversion, k)) add(kCutGroup, k, doc.SoilLayers.LayerName[static_cast<std::size_t>(k - 1)]);
  }
  add(kCutGroup, kItemCutTotal, PrintLiteral("切 土 計"));
  for (int k = kLastCutItem + 1; k <= kLastFillItem; ++k) {
    if (ItemOn(doc.Conversion, k)) add(kFillGroup, k, doc.SoilLayers.LayerName[static_cast<std::size_t>(k - 1)]);
  }
  add(kFillGroup, kItemFillTotal, PrintLiteral("盛 土 計"));
  return cols;
}

// One rule line: the left and key literals, a rule cell per column, then the right literal.
std::string Rule(const std::vector<PrintColumn>& cols, PrintRule rule, const char* left, const char* key,
                 const char* right) {
  std::string line = PrintLiteral(left) + PrintLiteral(key);
  kelvaro::WriteRuleCells(cols, rule, line);
  return line + PrintLiteral(right);
}

// Without text, the columns are copied with empty captions, so the blank row keeps the same cell
// layout as the caption row.
std::string Captions(const std::vector<PrintColumn>& cols, const char* left, const char* key, bool withText) {
  std::string line = PrintLiteral(left) + PrintLiteral(key);
  if (withText) {
    kelvaro::WriteCaptionCells(cols, line);
  } else {
    std::vector<PrintColumn> blank = cols;
    for (PrintColumn& c : blank) c.caption.clear();
    kelvaro::WriteCaptionCells(blank, line);
  }
  return line + PrintLiteral("┃");
}

std::string Fields(const std::vector<PrintColumn>& cols, const char* left, const char* key) {
  std::string line = PrintLiteral(left) + PrintLiteral(key);
  kelvaro::WriteFieldCells(cols, line);
  return line + PrintLiteral("┃");
}

constexpr const char* kLabelBlank = "┃　　　　　　　　　　";

// Called after LoadWorkingSection, so the name shown is that of the section now being worked on.
void Progress(const ReportProgressFn& progress, const char* fmt, const SectionDocument& doc) {
  if (progress) progress(platform::Format(fmt, platform::ToUtf8(doc.WorkingSection.Name).c_str()));
}

// The report loops overwrite the working copy with each chosen section. This puts the current
// section back, or empties the working copy when it cannot be loaded.
void ReloadCurrent(SectionDocument& doc) {
  if (doc.LoadWorkingSection(doc.SectionList.CurrentSectionIndex) != 0) doc.ClearWorkingSection();
}

}  // namespace

// Gives an empty name for a report number outside 1 to 3.
const char* VolumeReportFile(int report) {
  return (report >= 1 && report <= 3) ? kReportFiles[static_cast<std::size_t>(report - 1)] : "";
}

// ---- SectionReportFiles ---------------------------------------------------------

SectionReportFiles::SectionReportFiles(fs::path folder) : kelvaro::PrintFileSet(std::move(folder)) {}

// After the earlier runs are removed, the fixed report names are deleted only when this run has
// not recorded them. With a relative folder, these fixed names are left alone.
void SectionReportFiles::RemoveStale() {
  RemoveEarlierRuns();
  if (!Folder().is_absolute()) return;
  for (const char* name : {kReportFiles[0], kReportFiles[1], kReportFiles[2], kShapeCheckListFile}) {
    const fs::path p = Folder() / name;
    bool ours = false;
    for (const fs::path& r : RunFiles()) ours = ours || r == p;
    if (!ours) Remove(p);
  }
}

// The fixed names are removed only under an absolute folder. The recorded files are deleted either
// way.
void SectionReportFiles::DeleteReports() {
  if (Folder().is_absolute()) {
    for (const char* name : {kReportFiles[0], kReportFiles[1], kReportFiles[2], kShapeCheckListFile}) {
      Remove(Folder() / name);
    }
  }
  DeleteRecorded();
}

// ---- Line writers -------------------------------------------------------------------

std::string TemplateNumberedRule(int v, int field) {
  // A field number, two spaces, then v rule glyphs. It marks the fields that the first section
  // cannot fill.
  std::string line = kelvaro::PrintFieldNumber(field) + "  ";
  const std::string glyph = PrintLiteral("─");
  for (int i = 0; i < v; ++i) line += glyph;
  return line;
}

int VolumeColumnHalfWidth(int printWidth) {
  // Halves the width, rounding up, with a floor of 4. For example, 9 gives 5 (column width 10),
  // while 5 gives 3, raised to 4, and any negative width gives 4.
  const int v = (printWidth + 1) / 2;
  return v < 4 ? 4 : v;
}

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> VolumeTemplates(const SectionDocument& doc, int report,
                                                                             int v) {
  // The column width is always even: twice the half-width.
  const int w = 2 * v;
  const std::string name = PrintLiteral(kReportNames[static_cast<std::size_t>(report - 1)]);
  const std::vector<PrintColumn> plain = VolumeColumns(doc, w, kAreaRow);
  std::vector<std::pair<std::string, kelvaro::PrintTemplate>> out;

  kelvaro::PrintTemplate head{name, {}};
  // One blank caption row serves above and below the caption row, and again around the sum.
  const std::string emptyCaptions = Captions(plain, kLabelBlank, "│　　　", false);
  head.lines = {"", kelvaro::TemplateTitleLine(name), "", Rule(plain, PrintRule::kTop, "┏━━━━━━━━━━", "┯━━━", "┓"),
                emptyCaptions, Captions(plain, "┃　　測　　　点　　　", "│項　目", true), emptyCaptions};
  out.emplace_back(TemplateName("vhead", report), head);

  const std::string bottom = Rule(plain, PrintRule::kBottom, "┗━━━━━━━━━━", "┷━━━", "┛");
  out.emplace_back(TemplateName("vfoot", report), kelvaro::PrintTemplate{name, {bottom}});

  const std::string thick = Rule(plain, PrintRule::kThick, "┣━━━━━━━━━━", "┿━━━", "┫");
  kelvaro::PrintTemplate body{name, {}};
  // Three field rows (area, average, volume), each with its own field base, separated by thin
  // rules.
  body.lines = {thick,
                Fields(VolumeColumns(doc, w, kAreaRow), kLabelBlank, "│断面積"),
                Rule(plain, PrintRule::kThin, "┃$01^^^^^^^^^^^^^^^^^", "├───", "┨"),
                Fields(VolumeColumns(doc, w, kAverageRow), kLabelBlank, "│平　均"),
                Rule(plain, PrintRule::kThin, "┃ $02^^^^^^^^^^^^^^^^", "├───", "┨"),
                Fields(VolumeColumns(doc, w, kVolumeRow), kLabelBlank, "│立　積")};
  out.emplace_back(TemplateName("vbody", report), body);

  kelvaro::PrintTemplate sum{name, {}};
  sum.lines = {thick, emptyCaptions, Fields(VolumeColumns(doc, w, kSumRow), "┃　　　合　　　計　　", "│立　積"),
               emptyCaptions, bottom};
  out.emplace_back(TemplateName("vsum", report), sum);
  return out;
}

// Both crossings are reset to 0, then taken from where the plan meets the ground line. They are
// passed into each later repair step that takes them. The steps run in this fixed order, each loop
// over layers in its own direction.
void RepairForVolumeReport(SectionWorkingCopy& ws, const ConversionSettings& s, double& lFirst, double& lLast) {
  SectionShaper shaper(ws, s);
  lFirst = 0.0;
  lLast = 0.0;
  shaper.FindPlanGroundCrossings(kGroundLine, lFirst, lLast);
  for (int n = 15; n >= 1; --n) shaper.FixNegativeThickness(n, lFirst, lLast);
  for (int n = 0; n <= 11; ++n) shaper.RemoveOverhang(n);
  for (int n = 10; n >= 1; --n) shaper.CopyLowerLayerIntoGaps(n, lFirst, lLast);
  for (int n = 2; n <= 11; ++n) shaper.CopyUpperLayerIntoGaps(n);
  for (int n = 2; n <= 11; ++n) shaper.ClipInvertedLayer(n);
  shaper.ApplyTreadSettlement(lFirst, lLast);
  shaper.ClipTopsoilThickness();
}

// ---- Volume reports ----------------------------------------------------------------------

int WriteVolumeReports(SectionDocument& doc, SectionReportFiles& files, int printWidth, int ground, int converted,
                       int inTransit, const ReportProgressFn& progress) {
  const ConversionSettings& s = doc.Conversion;
  // With no chosen section, nothing is written and no file is opened.
  if (s.ChosenCount <= 0) return 0;
  const int v = VolumeColumnHalfWidth(printWidth);
  const int w = 2 * v;
  // A report is on only when its argument is exactly 1.
  const std::array<bool, 3> on = {ground == 1, converted == 1, inTransit == 1};
  const SectionDigits digits = SectionDigits::Of(doc);
  // The formatter receives the value category as an int and rounds by the document's digits for
  // that category.
  const kelvaro::PrintValueFormatter format = [&digits](double value, int kind, std::string& out) {
    out += FormatRoundedValue(digits, value, static_cast<SectionValueCategory>(kind));
  };
  auto round = [&digits](double value, SectionValueCategory c) { return RoundSectionValue(digits, value, c); };

  // The templates of every enabled report are written before any data file opens. The first
  // failure returns -1.
  for (int n = 1; n <= 3; ++n) {
    if (!on[static_cast<std::size_t>(n - 1)]) continue;
    for (const auto& [fileName, t] : VolumeTemplates(doc, n, v)) {
      if (files.WriteTemplate(fileName, t) != 0) return -1;
    }
  }
  std::array<kelvaro::PrintDataFile, 3> data;
  for (int n = 1; n <= 3; ++n) {
    if (!on[static_cast<std::size_t>(n - 1)]) continue;
    kelvaro::PrintDataFile& f = data[static_cast<std::size_t>(n - 1)];
    // Each data file names its report's header and footer templates, for example "$H  vhead2.pfm".
    if (files.OpenData(f, kReportFiles[static_cast<std::size_t>(n - 1)],
                       PrintLiteral(kReportNames[static_cast<std::size_t>(n - 1)])) != 0) {
      return -1;
    }
    f.Line(TemplateName("$H  vhead", n));
    f.Line(TemplateName("$F  vfoot", n));
  }

  // There is one running sum per report. prev and prevTd hold the areas and chainage of the last
  // section that loaded.
  std::array<ItemValues, 3> sums{};
  ItemValues prev{};
  double prevTd = 0.0;
  for (int p = 0; p < s.ChosenCount; ++p) {
    // A section that fails to load is skipped. prev then stays at the last loaded section, so the
    // next distance spans the gap.
    if (doc.LoadWorkingSection(s.ChosenSlots[static_cast<std::size_t>(p)]) != 0) continue;
    Progress(progress, "断面(%s)を土量計算しています     ", doc);
    SectionWorkingCopy& ws = doc.WorkingSection;
    double l1 = 0.0;
    double l2 = 0.0;
    // When the road deduction cannot be applied, the failure is recorded and the loop stops. The
    // data files are still finished below.
    if (!ApplyRoadDeduction(ws)) {
      files.Fail(platform::Format("断面(%s)の点が多すぎるため土量を計算できません。",
                                  platform::ToUtf8(ws.Name).c_str()));
      break;
    }
    RepairForVolumeReport(ws, s, l1, l2);
    // This is the chainage stored with the chosen order, not read from the section itself.
    const double td = s.ChosenChainages[static_cast<std::size_t>(p)];
    ItemValues cur{};
    SectionAreaCalculator(ws, s, digits).StripAreas(l1, l2, cur);

    for (int n = 1; n <= 3; ++n) {
      if (!on[static_cast<std::size_t>(n - 1)]) continue;
      kelvaro::PrintDataFile& f = data[static_cast<std::size_t>(n - 1)];
      f.Line(TemplateName("$0  vbody", n));
      f.Text(1, ws.Name);
      // From the second section on, the distance is printed. For example, td 40 and prevTd 20
      // print "単距離 =    20.00".
      if (p >= 1) f.Line(PrintLiteral(platform::Format("02   単距離 =%9.2f", td - prevTd)));
      for (int k = 1; k <= kLastFillItem; ++k) {
        if (ItemOn(s, k)) f.Value(cur[k], w, kAreaRow + k, static_cast<int>(SectionValueCategory::SectionArea), format);
      }
      // The first section has no neighbour to average with. Its average and volume fields get rule
      // lines instead, and continue skips the volumes, but prev is still set below.
      if (p == 0) {
        for (int k = 1; k <= kLastFillItem; ++k) {
          if (!ItemOn(s, k)) continue;
          f.Line(TemplateNumberedRule(v, kAverageRow + k));
          f.Line(TemplateNumberedRule(v, kVolumeRow + k));
        }
        f.Line(TemplateNumberedRule(v, kVolumeRow + kItemCutTotal));
        f.Line(TemplateNumberedRule(v, kVolumeRow + kItemFillTotal));
        continue;
      }
      ItemValues vol{};
      ItemValues avg{};
      // For example, areas 10 and 14 average to 12, and over 20 m that is 240. In report 2 with a
      // rate of 0.9 it becomes 216, rounded again. Item 0 is never scaled, and item l takes rate
      // index l - 1.
      for (int l = 0; l < kVolumeItemCount; ++l) {
        avg[l] = round((prev[l] + cur[l]) * 0.5, SectionValueCategory::AverageArea);
        vol[l] = round(avg[l] * (td - prevTd), SectionValueCategory::Volume);
        if (l >= 1 && n > 1) {
          const double rate = n == 2 ? doc.SoilLayers.RateAfterHaul[static_cast<std::size_t>(l - 1)]
                                     : doc.SoilLayers.RateInHaul[static_cast<std::size_t>(l - 1)];
          vol[l] = round(vol[l] * rate, SectionValueCategory::Volume);
        }
      }
      // Called after every item volume is rounded and scaled by its rate.
      SumItemTotals(vol);
      for (int k = 1; k <= kLastFillItem; ++k) {
        if (ItemOn(s, k)) f.Value(avg[k], w, kAverageRow + k, static_cast<int>(SectionValueCategory::AverageArea), format);
      }
      for (int k = 1; k <= kLastFillItem; ++k) {
        if (ItemOn(s, k)) f.Value(vol[k], w, kVolumeRow + k, static_cast<int>(SectionValueCategory::Volume), format);
      }
      f.Value(vol[kItemCutTotal], w, kVolumeRow + kItemCutTotal, static_cast<int>(SectionValueCategory::Volume), format);
      f.Value(vol[kItemFillTotal], w, kVolumeRow + kItemFillTotal, static_cast<int>(SectionValueCategory::Volume),
              format);
      ItemValues& sum = sums[static_cast<std::size_t>(n - 1)];
      // Sums up to the last fill item. The totals of the sum are formed again by SumItemTotals
      // before printing.
      for (int l = 0; l <= kLastFillItem; ++l) sum[l] += vol[l];
    }
    prev = cur;
    prevTd = td;
  }

  int written = 0;
  for (int n = 1; n <= 3; ++n) {
    if (!on[static_cast<std::size_t>(n - 1)]) continue;
    kelvaro::PrintDataFile& f = data[static_cast<std::size_t>(n - 1)];
    ItemValues& sum = sums[static_cast<std::size_t>(n - 1)];
    SumItemTotals(sum);
    f.Line("$R  06");
    f.Line(n == 3 ? "$F" : "$F  ");
    f.Line(TemplateName("$0  vsum", n));
    const int volume = static_cast<int>(SectionValueCategory::Volume);
    for (int k = 1; k <= kLastFillItem; ++k) {
      if (ItemOn(s, k)) f.Value(sum[k], w, kSumRow + k, volume, format);
    }
    f.Value(sum[kItemCutTotal], w, kSumRow + kItemCutTotal, volume, format);
    f.Value(sum[kItemFillTotal], w, kSumRow + kItemFillTotal, volume, format);
    // Only the data files that close without error are counted.
    if (files.CloseData(f) == 0) ++written;
  }
  // Reached after a failed section as well, so the working copy is restored in every case past the
  // opening steps.
  ReloadCurrent(doc);
  // Any recorded failure gives -1, even when some files were written.
  return files.Failed() ? -1 : written;
}

// ---- Shape check list ----------------------------------------------------------------

int WriteShapeCheckList(SectionDocument& doc, SectionReportFiles& files, const ReportProgressFn& progress) {
  const ConversionSettings& s = doc.Conversion;
  if (s.ChosenCount <= 0) return 0;
  kelvaro::PrintDataFile f;
  if (files.OpenData(f, kShapeCheckListFile, PrintLiteral("横断形状チェックリスト")) != 0) return -1;
  const std::string rule = PrintLiteral("────");
  for (int p = 0; p < s.ChosenCount; ++p) {
    if (doc.LoadWorkingSection(s.ChosenSlots[static_cast<std::size_t>(p)]) != 0) continue;
    Progress(progress, "断面(%s)の形状リストを作成しています     ", doc);
    const SectionWorkingCopy& ws = doc.WorkingSection;
    for (int r = 0; r < kLayerLineCount; ++r) {
      const WorkingLine& line = ws.Lines[static_cast<std::size_t>(r)];
      // Lines up to the ground line are listed whenever they hold points. Layer lines above it are
      // listed only when in use.
      if (line.Empty() || (r > kGroundLine && !s.LayerInUse(r))) continue;
      f.Line("$H  odanhead.pfm");
      f.Text(1, ws.Name);
      if (r == 0) {
        f.Line(PrintLiteral("02  計 画 高"));
      } else if (r == kGroundLine) {
        f.Line(PrintLiteral("02  地 盤 高"));
      } else {
        f.Text(2, doc.SoilLayers.LayerName[static_cast<std::size_t>(r - 1)]);
      }
      f.Line("$F  odanfoot.pfm");
      for (int i = 0; i < line.Count(); ++i) {
        const SectionPoint& pt = line[i];
        // The first point of a line starts with a different body marker from the points after it.
        f.Line(i == 0 ? "$1  odanbody.pfm" : "$0  odanbody.pfm");
        f.Line(platform::Format("01  %4d", pt.Number));
        f.Line(platform::Format("02  %8.3f", pt.L));
        f.Line(platform::Format("03  %8.3f", pt.DL));
        f.Line(platform::Format("04  %8.3f", pt.H));
        f.Line(platform::Format("05  %8.3f", pt.DH));
        if (r == 0) {
          f.Line(platform::Format("06  %8.3f", pt.Phi));
          f.Line(platform::Format("07  %8.3f", pt.Road));
        } else {
          f.Line("06  " + rule);
          f.Line("07  " + rule);
        }
      }
      f.Line("$H");
      f.Line("$F");
      f.Line("$0  odanfoot.pfm");
    }
  }
  ReloadCurrent(doc);
  // 1 when the list closes without error, otherwise -1.
  return files.CloseData(f) == 0 ? 1 : -1;
}

kelvaro::RunEnd FinishSectionReportRun(SectionReportFiles& files, kelvaro::PrintDataFile& open) {
  // Closes a data file that the caller left open, so its data is finished before the run ends.
  if (open.IsOpen()) files.CloseData(open);
  // The path file is written only under an absolute folder, and is replaced atomically. A failure
  // fills error and returns -1.
  auto writeDirPath = [](const fs::path& folder, std::string_view name, std::string* error) {
    const fs::path path = folder / kelvaro::kDirPathFileName;
    if (!folder.is_absolute() || !kelvaro::WriteFileAtomically(path.string(), kelvaro::DirPathBytes(folder, name))) {
      if (error) *error = "DirPath.inf を書き込めません: " + path.string();
      return -1;
    }
    return 0;
  };
  return files.FinishRun("印刷するデータがありません。", writeDirPath, "ViewQuor.exe /PDTOPEN");
}

// ---- 印刷 --------------------------------------------------------------------------

const char* const kBadReportSectionMessage = "印刷する断面に不正な断面が含まれています。";
const char* const kPrintDoubtsQuestion = "このまま印刷しますか？";

namespace {

// Text that does not parse, and values that are not finite, both count as 0.
double NumberOrZero(std::string_view text) {
  double v = 0.0;
  return platform::ParseDouble(text, v) && std::isfinite(v) ? v : 0.0;
}

}  // namespace

// Resolves the chosen names to slots first. An unknown name changes nothing in the document.
bool StoreReportOrder(SectionDocument& doc, const ReportOrder& order, std::string* error) {
  std::vector<int> slots;
  if (!ResolveChosenNames(doc.SectionNames(), order.Chosen, slots)) {
    if (error) *error = kBadReportSectionMessage;
    return false;
  }
  ConversionSettings& s = doc.Conversion;
  s.ChosenCount = static_cast<int32_t>(slots.size());
  const double start = NumberOrZero(order.Start);
  const double interval = NumberOrZero(order.Interval);
  // The working copy is stored first, so its edits are in the section before the chainages are
  // rewritten.
  if (order.Renumber) doc.StoreWorkingSection(doc.SectionList.CurrentSectionIndex);
  for (std::size_t p = 0; p < slots.size(); ++p) {
    CrossSection* c = doc.Section(slots[p]);
    s.ChosenSlots[p] = slots[p];
    // For example, start 100 and interval 20 give 100, 120, 140 in the chosen order.
    if (order.Renumber) c->Chainage = start + static_cast<double>(p) * interval;
    // The chainage is copied here, so later reports use the values as they stood now.
    s.ChosenChainages[p] = c->Chainage;
  }
  if (order.Renumber) {
    // Reloaded so that the working copy shows its renumbered chainage.
    ReloadCurrent(doc);
    doc.DocumentModified = 1;
  }
  return true;
}

kelvaro::RunEnd PrintSectionReports(SectionDocument& doc, const ReportOrder& order, SectionReportFiles& files,
                                    const kelvaro::PrintTime& time) {
  // Earlier reports are deleted before any check, so a refused run leaves none of them behind.
  files.DeleteReports();
  std::string error;
  if (!StoreReportOrder(doc, order, &error)) {
    platform::ShowMessage(error, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
    return kelvaro::RunEnd::kFailed;
  }
  // A negative road thickness changes every volume the reports print: the
  // user is told of each, as before a conversion, and いいえ prints nothing.
  const bool volumes = order.Ground || order.Converted || order.InTransit;
  if (volumes && !GoOnDespiteDoubts(NegativeRoadDoubts(doc), kPrintDoubtsQuestion)) return kelvaro::RunEnd::kFailed;
  files.BeginRun(time, doc.Files.CurrentFileName);
  // Clamped to ±100 before narrowing to int. Text that does not parse gives 0, which
  // VolumeColumnHalfWidth raises to 4.
  const int width = static_cast<int>(std::clamp(NumberOrZero(order.PrintWidth), -100.0, 100.0));
  {
    platform::ProgressScope window("");
    const ReportProgressFn progress = [&window](const std::string& text) { window.SetLine1(text); };
    // The return values of both writers are not used here.
    if (order.ShapeList) WriteShapeCheckList(doc, files, progress);
    if (order.Ground || order.Converted || order.InTransit) {
      WriteVolumeReports(doc, files, width, order.Ground ? 1 : 0, order.Converted ? 1 : 0, order.InTransit ? 1 : 0,
                         progress);
    }
  }
  // A data file never opened through files, passed where the run finish expects one.
  kelvaro::PrintDataFile none;
  return FinishSectionReportRun(files, none);
}

// Values outside 8 to 100 snap to the nearer end, and text that does not parse becomes 8. For
// example, 150 gives "100" and 12.6 prints as "13".
std::string ReformatPrintWidth(std::string_view text) {
  double v = NumberOrZero(text);
  if (v < 8.0 || v > 100.0) v = v > 100.0 ? 100.0 : 8.0;
  return platform::Format("%1.0f", v);
}

// Printed with one decimal. For example, "12.345" gives "12.3", and empty text gives "0.0".
std::string ReformatChainageField(std::string_view text) { return platform::Format("%2.1f", NumberOrZero(text)); }

}  // namespace tindel
