/*
 * Logic for the display options dialog. ShowDisplayOptions takes a snapshot of the ViewState into
 * DisplayOptionsShown. ApplyDisplayOptions later compares the user's choice with that snapshot and
 * with the project, and writes back only what changed. Scale text and slider position convert on a
 * log10 scale of 100 steps per decade, so scales 0.1 to 100 map to positions -100 to 200. The
 * section and manual-haul group lists come from the section box entries and the manual haul table.
 */
#include "brasko/app/DisplayOptions.h"

#include <algorithm>
#include <cmath>

#include "brasko/io/CsvLine.h"
#include "brasko/model/Project.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

double ClampViewScale(double scale) { return std::clamp(scale, kMinViewScale, kMaxViewScale); }

void ShowError(const char* text) {
  platform::ShowMessage(text, platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

}  // namespace

int32_t DisplayOptionLayerOf(const Project& p) {
  const int32_t* f = p.ViewState.LayerFlags;
  const int32_t order[9] = {kLayerGridPoints,   kLayerMeshesBefore,   kLayerMeshInnerHaul,
                            kLayerMeshesAfter,  kLayerBlocksBefore,   kLayerBlockInnerHaul,
                            kLayerBlocksAfter,  kLayerManualHaul,     kLayerAutoHaul};
  // The position in order is the item number 0..8, and the first layer whose flag is nonzero wins.
  for (int32_t item = 0; item < 9; ++item)
    if (f[order[item]] != 0) return item;
  // With no layer flag set, the item is the contour map (9) when it is shown, else grid points
  // (0).
  return p.ContourMapShown != 0 ? 9 : 0;
}

int32_t DisplayKindOfOptionLayer(int32_t item, bool pointNumbers) {
  switch (item) {
    case 1: return pointNumbers ? kShowMeshesBeforeNumbered : kShowMeshesBefore;
    case 2: return kShowMeshInnerHaul;
    case 3: return kShowMeshesAfter;
    case 4: return pointNumbers ? kShowBlocksBeforeNumbered : kShowBlocksBefore;
    case 5: return kShowBlockInnerHaul;
    case 6: return kShowBlocksAfter;
    case 7: return kShowManualHaul;
    case 8: return kShowAutoHaul;
    case 9: return kShowContourMap;
    // This covers item 0 and any item outside 1..9.
    default: return kShowGridPoints;
  }
}

std::string ViewScaleText(double scale) {
  // A scale that is no number (a damaged file) shows the smallest one.
  return platform::Format("%.2f", std::isfinite(scale) ? ClampViewScale(scale) : kMinViewScale);
}

int32_t ScaleSliderPosition(double scale) {
  const double s = std::isfinite(scale) ? ClampViewScale(scale) : kMinViewScale;
  // For example, 2.0 gives log10 0.30103, times 100 is 30.103, truncated to 30. 0.5 gives -30.103,
  // which truncates toward zero to -30.
  return static_cast<int32_t>(std::trunc(100.0 * std::log10(s)));
}

// Position 30 gives 10^0.3 = 1.995, written as "2.00".
std::string ScaleTextOfSlider(int32_t position) { return platform::Format("%.2f", std::pow(10.0, position / 100.0)); }

std::optional<int32_t> SliderPositionOfText(const std::string& text) {
  double v = 0;
  // Unlike CheckViewScaleText, an out-of-range number here gives no position rather than a clamped
  // one.
  if (!platform::ParseDouble(text, v) || v < kMinViewScale || v > kMaxViewScale) return std::nullopt;
  return static_cast<int32_t>(std::trunc(100.0 * std::log10(v)));
}

ScaleExitResult CheckViewScaleText(const std::string& text) {
  ScaleExitResult r;
  double v = 0;
  if (!platform::ParseDouble(text, v)) {
    r.accepted = false;
    r.message = true;
    return r;
  }
  // Out of range still counts as accepted: "250" shows the message and is written back as
  // "100.00".
  if (v < kMinViewScale || v > kMaxViewScale) r.message = true;
  r.text = platform::Format("%.2f", ClampViewScale(v));
  return r;
}

SectionBoxEntries DisplayOptionSections(const Project& p) { return SectionBoxOf(p); }

int32_t SectionOfEntry(const std::string& entry) {
  int32_t v = 0;
  return platform::ParseInt32(entry, v) ? v : 0;
}

bool HaulGroupChoiceAvailable(const Project& p, int32_t section) {
  // Without sections, a group may always be chosen.
  if (p.SectionCount <= 0) return true;
  const SectionBoxEntries box = SectionBoxOf(p);
  // Starting at 1 skips entry 0, the whole-site entry, so section 0 never matches here.
  for (std::size_t k = 1; k < box.entries.size(); ++k)
    if (SectionOfEntry(box.entries[k]) == section) return true;
  return false;
}

std::vector<std::string> HaulGroupEntries(const Project& p, int32_t section) {
  std::vector<std::string> groups;
  // The count is clamped to the table size, so a count larger than the table reads only the
  // records that exist.
  const int32_t n = std::clamp<int32_t>(p.ManualHaulCount, 0, static_cast<int32_t>(p.ManualHaulTable.size()));
  bool any = false;
  int32_t last = 0;
  for (int32_t k = 0; k < n; ++k) {
    const ManualHaulRecord& r = p.ManualHaulTable[static_cast<std::size_t>(k)];
    // Only a group larger than the last one taken is kept. Groups 1, 3, 2, 5 in table order give
    // 1, 3, 5.
    if (r.Section != section || (any && r.Group <= last)) continue;
    groups.push_back(platform::Format("%d", r.Group));
    last = r.Group;
    any = true;
  }
  // The sort compares text, so "10" comes before "2".
  std::sort(groups.begin(), groups.end());
  return groups;
}

DisplayOptionsShown ShowDisplayOptions(const Project& p) {
  const ViewState& v = p.ViewState;
  DisplayOptionsShown s;
  s.layer = DisplayOptionLayerOf(p);
  s.scaleText = ViewScaleText(v.ViewScale);
  s.sliderPosition = ScaleSliderPosition(v.ViewScale);
  s.sections = DisplayOptionSections(p);
  s.section = SectionOfEntry(s.sections.entries[static_cast<std::size_t>(s.sections.selected)]);
  s.groupAvailable = HaulGroupChoiceAvailable(p, s.section);
  if (s.groupAvailable) {
    s.groups = HaulGroupEntries(p, s.section);
    // This shows the stored group even when it is not in the list.
    s.groupText = platform::Format("%d", v.DisplayHaulGroup);
  }
  s.pointNumbers = v.ShowPointNumbers == 1 ? 1 : 0;
  // Any stored value other than 1 shows as unticked.
  for (std::size_t k = 0; k < kGridSwitches.size(); ++k) s.switches[k] = v.*kGridSwitches[k] == 1 ? 1 : 0;
  return s;
}

DisplayOptionsResult ApplyDisplayOptions(Project& p, const DisplayOptionsShown& shown,
                                         const DisplayOptionsChoice& c) {
  DisplayOptionsResult r;
  // Checks first: a refused text stores nothing.
  std::optional<int32_t> group;
  // A hidden group box is not read, and DisplayHaulGroup keeps its value.
  if (c.groupVisible) {
    std::string text = c.groupText;
    TrimBoth(text);
    int32_t g = 0;
    if (!platform::ParseInt32(text, g)) {
      ShowError(kHaulGroupNotNumberMessage);
      r.code = -1;
      r.refused = DisplayOptionsField::Group;
      return r;
    }
    // A group of zero or below is stored as 1.
    group = g <= 0 ? 1 : g;
  }
  std::optional<double> scale;
  // The text is parsed only when it was edited. An untouched box keeps the stored scale even if
  // that lies outside the range the box displayed clamped.
  if (c.scaleText != shown.scaleText) {
    double v = 0;
    if (!platform::ParseDouble(c.scaleText, v)) {
      ShowError(kViewScaleRangeMessage);
      r.code = -1;
      r.refused = DisplayOptionsField::Scale;
      return r;
    }
    // Out-of-range values are clamped here without a message; the message belongs to leaving the
    // scale box.
    scale = ClampViewScale(v);
  }

  ViewState& vs = p.ViewState;
  auto changed = [&] {
    p.ModifiedFlag = 1;
    r.changed = true;
  };
  // Changing point numbers also re-sets the layer flags below, because the before-haul layers have
  // separate numbered kinds.
  const bool numbersChanged = c.pointNumbers != (vs.ShowPointNumbers == 1 ? 1 : 0);
  if (numbersChanged) {
    vs.ShowPointNumbers = c.pointNumbers;
    changed();
  }
  if (c.layer != shown.layer || numbersChanged) {
    const int32_t kind = DisplayKindOfOptionLayer(c.layer, c.pointNumbers == 1);
    SetDisplayFlags(vs, p.ContourMapShown, kind);
    r.displayKind = kind;
    changed();
  }
  if (group && *group != vs.DisplayHaulGroup) {
    vs.DisplayHaulGroup = *group;
    changed();
  }
  if (scale && *scale != vs.ViewScale) {
    vs.ViewScale = *scale;
    changed();
  }
  const int32_t section = SectionOfEntry(c.sectionText);
  // sectionEntry is set only when the section changes, so the main window reselects its box only
  // then.
  if (section != vs.DisplaySection) {
    vs.DisplaySection = section;
    r.sectionEntry = c.sectionEntry;
    changed();
  }
  for (std::size_t k = 0; k < kGridSwitches.size(); ++k) {
    int32_t& sw = vs.*kGridSwitches[k];
    // A stored value other than 0 or 1 compares as unticked, so leaving that box unticked keeps
    // the odd value.
    if (c.switches[k] != (sw == 1 ? 1 : 0)) {
      sw = c.switches[k];
      changed();
    }
  }
  return r;
}

}  // namespace brasko
