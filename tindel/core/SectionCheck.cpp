/*
 * Runs the shape check and the repair over every section of the document, and places the lines of
 * the printed check list. CheckWorkingSection and RepairWorkingShape drive a SectionShaper over
 * the working copy through much the same order of steps, with CleanWorkingLines between most of
 * them: plan/ground crossings, negative thickness, overhang, gap copying from the lower and then
 * the upper layer, inversion, tread settlement and topsoil clipping. The check turns each step
 * that reports a change into a finding line. CheckSections and RepairSections load every section
 * into the document's shared working copy in turn and end by reloading the current one.
 */
#include "tindel/core/SectionCheck.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "tindel/core/SectionShape.h"

namespace tindel {

const char* const kFindingSingleCrossing = "    現況と計画の交点が１つしかありません(警告)";
const char* const kFindingNoCrossing = "    現況と計画が交差していません(警告)";
const char* const kFindingNegative = "    土層(%d)に層厚マイナスがあるため、0.0に修正";
const char* const kFindingOverhang = "    土層(%d)のオーバーハングを修正";
const char* const kFindingLowerHead = "    土層(%d)の先頭に下の土層を部分複写";
const char* const kFindingLowerGap = "    土層(%d)の切れ目に下の土層を部分複写";
const char* const kFindingLowerTail = "    土層(%d)の末尾に下の土層を部分複写";
const char* const kFindingUpperGap = "    土層(%d)の切れ目に上の土層を部分複写";
const char* const kFindingInverted = "    土層(%d)が上の土層と逆転、入れ替え";
const char* const kFindingTooManyPoints = "    土層(%d)の点数が1000点を超えるため修正できません";
const char* const kFindingNegativeRoad = "    計画高の%d行目の路厚がマイナスです(警告)";
const char* const kRepairTooManyPointsMessage = "断面(%s)の土層の点数が1000点を超えるため修正できません。何も登録していません。";

namespace {

std::string Finding(const char* fmt, int a) {
  return platform::Format(fmt, a);
}

void ShowProgress(const CheckProgressFn& progress, const char* fmt, const SectionDocument& doc) {
  if (progress) progress(platform::Format(fmt, platform::ToUtf8(doc.WorkingSection.Name).c_str()));
}

// When the current section cannot be loaded, the working copy is cleared so that it never keeps
// the last section the loop visited.
void RestoreCurrent(SectionDocument& doc) {
  if (doc.LoadWorkingSection(doc.SectionList.CurrentSectionIndex) != 0) doc.ClearWorkingSection();
}

// The check's order: each step works on the result of the one before.
void CheckWorkingSection(SectionDocument& doc, std::vector<std::string>& out) {
  SectionShaper s(doc.WorkingSection, doc.Conversion);
  double lFirst = 0.0;
  double lLast = 0.0;
  if (s.FindPlanGroundCrossings(kGroundLine, lFirst, lLast) == 0) {
    if (std::fabs(lFirst - lLast) < kShapeGapTol) out.push_back(kFindingSingleCrossing);
  } else {
    out.push_back(kFindingNoCrossing);
  }
  const int negativeRoad = FirstNegativeRoad(doc.WorkingSection.Lines[kPlanLine]);
  // FirstNegativeRoad gives a 0-based index, negative when there is none; adding 1 gives the row
  // the user sees, so index 4 is reported as row 5.
  if (negativeRoad >= 0) out.push_back(Finding(kFindingNegativeRoad, negativeRoad + 1));
  s.CleanWorkingLines();
  for (int a = 15; a >= 1; --a) {
    if (s.FixNegativeThickness(a, lFirst, lLast) < 0) out.push_back(Finding(kFindingNegative, a));
  }
  s.CleanWorkingLines();
  for (int a = 0; a <= 11; ++a) {
    if (s.RemoveOverhang(a) != 0) out.push_back(Finding(kFindingOverhang, a));
  }
  s.CleanWorkingLines();
  for (int a = 10; a >= 2; --a) {
    // The result is a bit set, so one layer can produce up to three findings: head, gaps and tail.
    const int bits = s.CopyLowerLayerIntoGaps(a, lFirst, lLast);
    if (bits & kCopiedAtHead) out.push_back(Finding(kFindingLowerHead, a));
    if (bits & kCopiedIntoGaps) out.push_back(Finding(kFindingLowerGap, a));
    if (bits & kCopiedAtTail) out.push_back(Finding(kFindingLowerTail, a));
  }
  s.CleanWorkingLines();
  for (int a = 2; a <= 11; ++a) {
    if (s.CopyUpperLayerIntoGaps(a) != 0) out.push_back(Finding(kFindingUpperGap, a));
  }
  s.CleanWorkingLines();
  for (int a = 2; a <= 11; ++a) {
    if (s.ClipInvertedLayer(a) != 0) out.push_back(Finding(kFindingInverted, a));
  }
  s.CleanWorkingLines();
  s.ApplyTreadSettlement(lFirst, lLast);
  s.CleanWorkingLines();
  s.ClipTopsoilThickness();
  s.CleanWorkingLines();
  // Overflow is read once after every step and gives the offending layer line, or a negative value
  // when none overflowed, so at most one such finding is added per section.
  if (s.Overflow() >= 0) out.push_back(Finding(kFindingTooManyPoints, s.Overflow()));
}

}  // namespace

// Follows the check's order but ignores every step's result. If the crossing search fails, the
// later steps still run with lFirst and lLast as they stand after the call.
bool RepairWorkingShape(SectionWorkingCopy& ws, const ConversionSettings& settings, double& lFirst, double& lLast) {
  SectionShaper s(ws, settings);
  lFirst = 0.0;
  lLast = 0.0;
  s.FindPlanGroundCrossings(kGroundLine, lFirst, lLast);
  for (int a = 15; a >= 1; --a) s.FixNegativeThickness(a, lFirst, lLast);
  for (int a = 0; a <= 11; ++a) s.RemoveOverhang(a);
  s.CleanWorkingLines();
  for (int a = 10; a >= 2; --a) s.CopyLowerLayerIntoGaps(a, lFirst, lLast);
  s.CleanWorkingLines();
  for (int a = 2; a <= 11; ++a) s.CopyUpperLayerIntoGaps(a);
  s.CleanWorkingLines();
  for (int a = 2; a <= 11; ++a) s.ClipInvertedLayer(a);
  s.CleanWorkingLines();
  s.ApplyTreadSettlement(lFirst, lLast);
  s.CleanWorkingLines();
  s.ClipTopsoilThickness();
  s.CleanWorkingLines();
  return s.Overflow() < 0;
}

std::vector<std::string> CheckSections(SectionDocument& doc, const CheckProgressFn& progress) {
  std::vector<std::string> out;
  for (int i = 0; i < doc.SectionList.CrossSectionCount; ++i) {
    if (doc.LoadWorkingSection(i) != 0) continue;
    ShowProgress(progress, "断面(%s)をチェック中です     ", doc);
    out.push_back("[" + platform::ToUtf8(doc.WorkingSection.Name) + "]");
    CheckWorkingSection(doc, out);
  }
  RestoreCurrent(doc);
  return out;
}

bool RepairSections(SectionDocument& doc, std::string& failedName, const CheckProgressFn& progress) {
  // Repaired copies are held back until every section has succeeded. The loop stops at the first
  // failure, so a failure leaves every stored section unchanged.
  std::vector<std::pair<int, SectionWorkingCopy>> repaired;
  bool ok = true;
  for (int i = 0; i < doc.SectionList.CrossSectionCount; ++i) {
    if (doc.LoadWorkingSection(i) != 0) continue;
    ShowProgress(progress, "断面(%s)を修正中です     ", doc);
    double lFirst = 0.0;
    double lLast = 0.0;
    if (!RepairWorkingShape(doc.WorkingSection, doc.Conversion, lFirst, lLast)) {
      failedName = doc.WorkingSection.Name;
      ok = false;
      break;
    }
    repaired.emplace_back(i, doc.WorkingSection);
  }
  if (ok) {
    for (auto& [slot, section] : repaired) {
      // StoreWorkingSection stores from the working copy, so each repaired copy is put back into
      // it first.
      doc.WorkingSection = section;
      doc.StoreWorkingSection(slot);
    }
    if (!repaired.empty()) doc.DocumentModified = 1;
  }
  RestoreCurrent(doc);
  return ok;
}

std::vector<ListLinePlace> LayoutListColumns(int pageWidth, int pageHeight, int textWidth, int textHeight,
                                             int lineCount) {
  std::vector<ListLinePlace> out;
  // This guard also keeps both divisions below away from zero.
  if (textWidth <= 0 || textHeight <= 0) return out;
  const int n = std::max(1, pageWidth / textWidth);
  // Example: pageWidth 1000 and textWidth 300 give n = 3 and g = (1000 - 900) / 4 = 25, so the
  // columns start at x = 25, 350 and 675.
  const int g = std::max(0, (pageWidth - n * textWidth) / (n + 1));
  int page = 0;
  int x = g;
  int y = 0;
  for (int k = 0; k < lineCount; ++k) {
    out.push_back({page, x, y});
    y += textHeight;
    // A column ends when another line would no longer fit. With pageHeight 100 and textHeight 30,
    // lines go at y = 0, 30 and 60; y then becomes 90, which is greater than 70.
    if (y > pageHeight - textHeight) {
      x += textWidth + g;
      y = 0;
      // In the example, x = 675 + 325 = 1000 exceeds 700, so the next line starts a new page at
      // the first column.
      if (x > pageWidth - textWidth) {
        ++page;
        x = g;
      }
    }
  }
  return out;
}

}  // namespace tindel
