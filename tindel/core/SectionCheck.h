// The shape check over every section of the document, the repair that stores
// its result, and the column layout of the printed check list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tindel/core/SectionDocument.h"

namespace tindel {

// Shows a progress text (UTF-8) while the check or the repair runs.
using CheckProgressFn = std::function<void(const std::string&)>;

// Finding lines of the check list ("%d" is the layer line).
extern const char* const kFindingSingleCrossing;  // "    現況と計画の交点が１つしかありません(警告)"
extern const char* const kFindingNoCrossing;      // "    現況と計画が交差していません(警告)"
extern const char* const kFindingNegative;        // "    土層(%d)に層厚マイナスがあるため、0.0に修正"
extern const char* const kFindingOverhang;
extern const char* const kFindingLowerHead;
extern const char* const kFindingLowerGap;
extern const char* const kFindingLowerTail;
extern const char* const kFindingUpperGap;
extern const char* const kFindingInverted;
extern const char* const kFindingTooManyPoints;   // a line the repair cannot hold
// A plan line carrying a road thickness below 0 ("%d" is its first row); the
// repair leaves it to the user.
extern const char* const kFindingNegativeRoad;
// The repair refused for a section: "%s" is its name.
extern const char* const kRepairTooManyPointsMessage;

// Repairs one working copy in the fixed order of the check; lFirst and
// lLast receive the first and last crossing of the plan with the ground
// (0.0 when they do not cross). False when a line would pass 1000 points.
bool RepairWorkingShape(SectionWorkingCopy& ws, const ConversionSettings& settings, double& lFirst, double& lLast);

// Checks every section in table order and returns the list: "[name]" per
// section, each followed by its findings (UTF-8). Nothing is stored; the
// working copy holds the current section afterwards, or nothing when there
// is none.
std::vector<std::string> CheckSections(SectionDocument& doc, const CheckProgressFn& progress = {});

// Repairs every section into copies and stores them all only when every one
// succeeded (DocumentModified = 1 then). Otherwise nothing is stored and
// failedName gets the name (CP932) of the first section that failed. The
// working copy holds the current section afterwards, or nothing.
bool RepairSections(SectionDocument& doc, std::string& failedName, const CheckProgressFn& progress = {});

// Where a list line goes on the printed pages.
struct ListLinePlace {
  int Page = 0;
  int X = 0;
  int Y = 0;
};

// The check list in equal columns: n = pageWidth / textWidth columns (at
// least 1) with equal gaps g = (pageWidth - n textWidth) / (n + 1) at both
// edges and between them, top to bottom, no top margin, a new page when the
// columns are full. Empty for a text size of 0 or less.
std::vector<ListLinePlace> LayoutListColumns(int pageWidth, int pageHeight, int textWidth, int textHeight,
                                             int lineCount);

}  // namespace tindel
