// Sections with one kind of shape finding each, for the check's tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Cp932.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionShape.h"

namespace tindel::testing {

using LH = std::vector<std::pair<double, double>>;

inline void Set(SectionDocument& doc, int a, const LH& pts) {
  std::vector<SectionPoint> v;
  for (const auto& [l, h] : pts) v.push_back(InsertedPoint(l, h));
  doc.WorkingSection.Lines[a].Assign(v);
  RecomputeDeltas(doc.WorkingSection.Lines[a]);
}

// A sound section: the plan crosses the ground twice, layers 2-11 flat and in
// order below it, thicknesses 0.
inline void Stack(SectionDocument& doc, const std::string& name, double chainage) {
  doc.ClearWorkingSection();
  doc.WorkingSection.Name = platform::ToCp932(name);
  doc.WorkingSection.Chainage = chainage;
  Set(doc, 0, {{-20, 0}, {20, 0}});
  Set(doc, 1, {{-20, -5}, {0, 1}, {20, -5}});
  for (int a = 2; a <= 11; ++a) Set(doc, a, {{-20, -a - 5.0}, {20, -a - 5.0}});
  for (int a = 12; a <= 15; ++a) Set(doc, a, {{-20, 0}, {20, 0}});
}

inline void Store(SectionDocument& doc) {
  doc.StoreWorkingSection(doc.FindFreeSectionSlot());
  doc.SectionList.CrossSectionCount++;
}

// One section per kind of finding.
inline void AddFindingSections(SectionDocument& doc, bool withCrossingWarnings) {
  if (withCrossingWarnings) {
    Stack(doc, "S1", 0);
    Set(doc, 1, {{-20, -5}, {20, 5}});
    Store(doc);
    Stack(doc, "S2", 20);
    Set(doc, 1, {{-20, 5}, {20, 5}});
    Set(doc, 13, {{-20, 0.5}, {0, -0.2}, {20, 0.3}});
    Store(doc);
  }
  Stack(doc, "S3", 40);
  Set(doc, 3, {{-20, -8}, {5, -8.5}, {3, -8.2}, {20, -8}});
  Store(doc);
  Stack(doc, "S4", 60);
  Set(doc, 4, {{0, -9}, {20, -9}});
  Set(doc, 6, {{-20, -11}, {0, -11.5}, {20, -11}});
  doc.WorkingSection.Lines[6][1].Number = -2;  // marked invalid: a gap
  Set(doc, 8, {{-20, -13}, {0, -13}});
  Store(doc);
  Stack(doc, "S5", 80);
  Set(doc, 10, {{-20, -15}, {0, 9999}, {20, -15}});
  Set(doc, 5, {{-20, -10}, {0, -6}, {20, -10}});
  Store(doc);
}

// The check list of AddFindingSections(doc, true).
inline std::vector<std::string> AllFindingsList() {
  return {
      "[S1]",
      "    現況と計画の交点が１つしかありません(警告)",
      "[S2]",
      "    現況と計画が交差していません(警告)",
      "    土層(13)に層厚マイナスがあるため、0.0に修正",
      "[S3]",
      "    土層(3)のオーバーハングを修正",
      "[S4]",
      "    土層(8)の末尾に下の土層を部分複写",
      "    土層(6)の切れ目に下の土層を部分複写",
      "    土層(4)の先頭に下の土層を部分複写",
      "[S5]",
      "    土層(10)の切れ目に上の土層を部分複写",
      "    土層(5)が上の土層と逆転、入れ替え",
  };
}

}  // namespace tindel::testing
