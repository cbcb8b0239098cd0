// Small builders for section documents used across the editor's core tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Cp932.h"
#include "tindel/core/SectionDocument.h"

namespace tindel::testing {

// A line of n points with L = l0 + k, H = h0 + k/2 and a few set extras.
inline std::vector<SectionPoint> MakePoints(int n, double l0 = -10.0, double h0 = 100.0) {
  std::vector<SectionPoint> pts;
  for (int k = 0; k < n; ++k) {
    SectionPoint p;
    p.Number = (k % 3 == 2) ? -(k + 1) : k + 1;
    p.L = l0 + k;
    p.H = h0 + 0.5 * k;
    p.Phi = (k % 4 == 1) ? 30.0 : 0.0;
    p.Road = 0.05 * (k % 2);
    pts.push_back(p);
  }
  return pts;
}

// A line of valid points at the given (L, H), numbered 1, 2, ...
inline std::vector<SectionPoint> LinePoints(const std::vector<std::pair<double, double>>& lh) {
  std::vector<SectionPoint> out;
  int n = 1;
  for (auto [l, h] : lh) {
    SectionPoint p;
    p.Number = n++;
    p.L = l;
    p.H = h;
    out.push_back(p);
  }
  return out;
}

// Fills the working copy with a section and stores it into a free slot;
// returns the slot. Lines not listed stay empty.
inline int AddSection(SectionDocument& doc, const std::string& utf8Name, double chainage,
                      std::vector<int> lines = {0, 1}, int points = 3) {
  doc.ClearWorkingSection();
  doc.WorkingSection.Name = platform::ToCp932(utf8Name);
  doc.WorkingSection.Chainage = chainage;
  for (int j : lines) {
    doc.WorkingSection.Lines[j].Assign(MakePoints(points, -10.0 + j, 100.0 - j));
    RecomputeDeltas(doc.WorkingSection.Lines[j]);
  }
  const int slot = doc.FindFreeSectionSlot();
  doc.StoreWorkingSection(slot);
  return slot;
}

// Section names in slot order, as UTF-8.
inline std::vector<std::string> Names(const SectionDocument& doc) {
  std::vector<std::string> out;
  for (const std::string& n : doc.SectionNames()) out.push_back(platform::ToUtf8(n));
  return out;
}

// The names of the chosen sections, in the chosen order ("?" for a stale slot).
inline std::vector<std::string> ChosenNames(const SectionDocument& doc) {
  std::vector<std::string> out;
  for (int p = 0; p < doc.Conversion.ChosenCount; ++p) {
    const CrossSection* s = doc.Section(doc.Conversion.ChosenSlots[p]);
    out.push_back(s ? platform::ToUtf8(s->Name) : "?");
  }
  return out;
}

inline void Choose(SectionDocument& doc, const std::vector<int>& chosen) {
  doc.Conversion.ChosenCount = static_cast<int32_t>(chosen.size());
  for (std::size_t p = 0; p < chosen.size(); ++p) {
    doc.Conversion.ChosenSlots[p] = chosen[p];
    doc.Conversion.ChosenChainages[p] = 1000.0 + static_cast<double>(p);
  }
}

}  // namespace tindel::testing
