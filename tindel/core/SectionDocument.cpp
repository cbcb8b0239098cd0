/*
 * Keeps the table of cross-section records and the single working copy that editing and conversion
 * act on. LoadWorkingSection copies a record into WorkingSection and recomputes its extents and
 * line deltas; StoreWorkingSection copies the copy back into a fresh record. Slots are referred to
 * by index from the conversion's chosen list and from SectionList.CurrentSectionIndex, so deleting
 * and sorting rewrite those indices.
 */
#include "tindel/core/SectionDocument.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tindel {

const char* const kStaleConversionSectionMessage = "変換する断面に不正な断面が含まれています。";
const char* const kStalePrintSectionMessage = "印刷する断面に不正な断面が含まれています。";
const char* const kLinePointLimitMessage = "1本の線の点数は1000点までです。これ以上追加できません。";

namespace {

bool InTable(int index) { return index >= 0 && index < kMaxSections; }

}  // namespace

SectionDocument::SectionDocument() { ClearWorkingSection(); }

int SectionDocument::InitDocument() {
  Files.CurrentFileName.clear();

  SectionList = SectionListBlock{};
  for (auto& slot : CrossSectionTable) slot.reset();

  // The image size stays as the last redraw recorded it; the highlight
  // cache is emptied.
  View.Scale = 1.0;
  View.VerticalRatio = 1.0;
  View.CentreH = 0.0;
  View.CentreL = 0.0;
  View.HighlightCount = 0;
  View.Colours = SectionViewSettings::DefaultColours();

  Conversion = ConversionSettings{};
  SoilLayers = SoilLayerSettings{};

  // The drawing block's spare bytes are left as they are.
  const auto spare = Drawing.SpareBytes;
  Drawing = DrawingSettings{};
  Drawing.SpareBytes = spare;

  Tablet = TabletSettings{};
  FourPoint = FourPointCorrection{};
  ArbitraryPoints = ArbitraryPointSettings{};
  // Must follow the reset of Conversion, since it takes the fresh default digits.
  AverageAreaDigits = Conversion.SectionAreaDigits;
  SectionRoundingRule = 0;
  return 0;
}

// Uses the cleared-extent sentinels, not the empty-extent ones that RecomputeWorkingExtents leaves
// when no point qualifies.
int SectionDocument::ClearWorkingSection() {
  SectionWorkingCopy& w = WorkingSection;
  w.Name.clear();
  w.Chainage = 0.0;
  w.LMax = w.HMax = kClearedExtentMax;
  w.LMin = w.HMin = kClearedExtentMin;
  w.CurrentLayer = -1;
  for (int j = 0; j < kLayerLineCount; ++j) {
    w.Lines[j].Clear();
    w.Lines[j].Reserved = 1;
  }
  return 0;
}

// Only the first kExtentLineCount lines in use count. A point with |H| beyond kExtentHeightLimit
// still widens the L range but not the H range.
void SectionDocument::RecomputeWorkingExtents() {
  SectionWorkingCopy& w = WorkingSection;
  w.LMax = w.HMax = kEmptyExtentMax;
  w.LMin = w.HMin = kEmptyExtentMin;
  for (int j = 0; j < kExtentLineCount; ++j) {
    const LayerLine& line = w.Lines[j];
    if (line.Empty() || !Conversion.LayerInUse(j)) continue;
    for (const SectionPoint& p : line.Points()) {
      if (p.L > w.LMax) w.LMax = p.L;
      if (p.L < w.LMin) w.LMin = p.L;
      if (std::fabs(p.H) <= kExtentHeightLimit) {
        if (p.H > w.HMax) w.HMax = p.H;
        if (p.H < w.HMin) w.HMin = p.H;
      }
    }
  }
}

// Extents are recomputed first so the stored head carries them; only non-empty lines are copied,
// and any earlier record in the slot is replaced.
int SectionDocument::StoreWorkingSection(int index) {
  if (!InTable(index)) return -1;
  RecomputeWorkingExtents();
  auto record = std::make_unique<CrossSection>();
  static_cast<SectionHead&>(*record) = static_cast<const SectionHead&>(WorkingSection);
  for (int j = 0; j < kLayerLineCount; ++j) {
    const LayerLine& line = WorkingSection.Lines[j];
    if (!line.Empty()) record->Lines[j] = line;
  }
  CrossSectionTable[index] = std::move(record);
  return 0;
}

// Returns -1 for an empty or out-of-range slot and leaves the working copy untouched; lines the
// record lacks are cleared.
int SectionDocument::LoadWorkingSection(int index) {
  const CrossSection* record = Section(index);
  if (!record) return -1;
  static_cast<SectionHead&>(WorkingSection) = static_cast<const SectionHead&>(*record);
  for (int j = 0; j < kLayerLineCount; ++j) {
    if (record->HasLine(j)) {
      WorkingSection.Lines[j] = record->Lines[j];
    } else {
      WorkingSection.Lines[j].Clear();
      WorkingSection.Lines[j].Reserved = 1;
    }
  }
  RecomputeWorkingExtents();
  RecomputeAllLineDeltas();
  return 0;
}

int SectionDocument::FreeSection(int index) {
  if (InTable(index)) CrossSectionTable[index].reset();
  return 0;
}

int SectionDocument::DeleteSection(int index) {
  if (!InTable(index)) return -1;
  // An already empty slot returns 0 without touching the chosen list or the current index.
  if (!CrossSectionTable[index]) return 0;
  FreeSection(index);
  DropChosenSlot(index);
  if (SectionList.CurrentSectionIndex == index) {
    // The working copy held the deleted section: nothing may be stored
    // back from it any more.
    ClearWorkingSection();
    SectionList.CurrentSectionIndex = -1;
  }
  DocumentModified = 1;
  return 0;
}

// Compacts the chosen list in order and resets the vacated tail to -1 and 0. Slots {3,5,3} with 3
// dropped become {5,-1,-1} and a count of 1. The count is written back only when it was in range.
void SectionDocument::DropChosenSlot(int slot) {
  ConversionSettings& c = Conversion;
  const int count = std::clamp<int>(c.ChosenCount, 0, kMaxSections);
  int out = 0;
  for (int p = 0; p < count; ++p) {
    if (c.ChosenSlots[p] == slot) continue;
    c.ChosenSlots[out] = c.ChosenSlots[p];
    c.ChosenChainages[out] = c.ChosenChainages[p];
    ++out;
  }
  for (int p = out; p < count; ++p) {
    c.ChosenSlots[p] = -1;
    c.ChosenChainages[p] = 0.0;
  }
  if (c.ChosenCount >= 0 && c.ChosenCount <= kMaxSections) c.ChosenCount = out;
}

int SectionDocument::FreeAllSections() {
  for (int i = 0; i < kMaxSections; ++i) FreeSection(i);
  for (int j = 0; j < kLayerLineCount; ++j) WorkingSection.Lines[j].Clear();
  return 0;
}

int SectionDocument::FindFreeSectionSlot() const {
  for (int i = 0; i < kMaxSections; ++i)
    if (!CrossSectionTable[i]) return i;
  return -1;
}

// Moves occupied slots to the front by chainage and empty ones to the end, tracking the moves in
// origin. Slots {A at 30, empty, B at 10} become {B, A, empty} with origin {2,0,1}, so newSlot
// maps A's slot 0 to 1. newSlot then remaps keep and the chosen slots.
int SectionDocument::SortSectionsByChainage(int keep) {
  // origin[p]: the slot whose content (section or emptiness) now stands at p.
  std::array<int, kMaxSections> origin;
  std::iota(origin.begin(), origin.end(), 0);
  auto& t = CrossSectionTable;
  for (int i = 0; i < kMaxSections - 1; ++i) {
    for (int j = i + 1; j < kMaxSections; ++j) {
      if (!t[j]) continue;
      if (!t[i] || t[i]->Chainage > t[j]->Chainage) {
        std::swap(t[i], t[j]);
        std::swap(origin[i], origin[j]);
      }
    }
  }
  std::array<int, kMaxSections> newSlot;
  for (int p = 0; p < kMaxSections; ++p) newSlot[origin[p]] = p;

  if (InTable(keep)) keep = newSlot[keep];
  ConversionSettings& c = Conversion;
  const int chosen = std::clamp<int>(c.ChosenCount, 0, kMaxSections);
  for (int p = 0; p < chosen; ++p) {
    int s = c.ChosenSlots[p];
    if (InTable(s)) c.ChosenSlots[p] = newSlot[s];
  }

  // The count is the run of occupied slots from the front; a keep outside it leaves no current
  // section.
  int count = 0;
  while (count < kMaxSections && t[count]) ++count;
  SectionList.CrossSectionCount = count;
  SectionList.CurrentSectionIndex = (keep >= 0 && keep < count) ? keep : -1;
  return keep;
}

int SectionDocument::RecomputeLineDeltas() {
  const int c = WorkingSection.CurrentLayer;
  // Returns 1 when no layer is current.
  if (c < 0 || c >= kLayerLineCount) return 1;
  RecomputeDeltas(WorkingSection.Lines[c]);
  return 0;
}

// CurrentLayer is borrowed for each line and left at -1.
int SectionDocument::RecomputeAllLineDeltas() {
  for (int c = 0; c < kLayerLineCount; ++c) {
    WorkingSection.CurrentLayer = c;
    RecomputeLineDeltas();
  }
  WorkingSection.CurrentLayer = -1;
  return 0;
}

const CrossSection* SectionDocument::Section(int slot) const {
  return InTable(slot) ? CrossSectionTable[slot].get() : nullptr;
}

CrossSection* SectionDocument::Section(int slot) {
  return InTable(slot) ? CrossSectionTable[slot].get() : nullptr;
}

std::vector<std::string> SectionDocument::SectionNames() const {
  std::vector<std::string> names;
  // Stops at the first empty slot, so names follow the sorted, packed table.
  for (int i = 0; i < kMaxSections && CrossSectionTable[i]; ++i) names.push_back(CrossSectionTable[i]->Name);
  return names;
}

// Returns the chosen position of the first slot that is out of range, beyond CrossSectionCount or
// empty. It returns 0 when ChosenCount itself is out of range and -1 when every slot is sound.
int SectionDocument::FirstStaleChosenSection() const {
  const ConversionSettings& c = Conversion;
  if (c.ChosenCount < 0 || c.ChosenCount > kMaxSections) return 0;
  for (int p = 0; p < c.ChosenCount; ++p) {
    int s = c.ChosenSlots[p];
    if (s < 0 || s >= SectionList.CrossSectionCount || !CrossSectionTable[s]) return p;
  }
  return -1;
}

}  // namespace tindel
