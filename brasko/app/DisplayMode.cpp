/*
 * Links display kinds to the main window's controls and handles the display-layer menu commands.
 * SelectDisplayLayer matches the command's item name against the menu ids. It decides whether that
 * layer is already shown in the form asked for. If not, it turns on the grid switches the layer
 * needs, sets the layer flags through SetDisplayFlags and marks the project modified. The kind it
 * returns is what the caller passes to ControlsForDisplayKind before redrawing.
 */
#include "brasko/app/DisplayMode.h"

#include <cstring>

#include "brasko/app/CommandIds.h"
#include "brasko/model/Project.h"

namespace brasko {

DisplayModeControls ControlsForDisplayKind(int32_t kind) {
  // Indexed by kind. The plain and numbered forms share one item: kinds 1 and 7 both check the
  // meshes-before item, and kinds 2 and 8 the blocks-before item.
  static constexpr const char* kChecked[kDisplayKindCount] = {
      kMnu_DspK,  kMnu_DspMB, kMnu_DspBB, kMnu_DspMU, kMnu_DspBU, kMnu_DspSU,
      kMnu_DspTU, kMnu_DspMB, kMnu_DspBB, kMnu_DspMA, kMnu_DspBA, kMnu_DspC};
  DisplayModeControls c;
  // A kind outside the table leaves checkedItem null, so no item is checked.
  if (kind >= 0 && kind < kDisplayKindCount) c.checkedItem = kChecked[kind];
  if (kind == kShowGridPoints) {
    c.sectionBoxVisible = true;
    c.sectionBoxEnabled = false;
  } else {
    c.sectionBoxEnabled = true;
    c.sectionBoxVisible = kind != kShowContourMap;
  }
  return c;
}

int32_t SelectDisplayLayer(Project& p, const char* item) {
  ViewState& v = p.ViewState;
  // With point numbers on, the before-haul layers count as shown only when their flag is 2, the
  // numbered form. For example, a flag of 1 with numbers on is not "shown", so the command
  // switches to the numbered kind.
  const bool numbers = v.ShowPointNumbers == 1;
  const bool sections = v.ShowSectionBoundaries == 1;
  // Items are matched by their text, not by pointer identity.
  auto is = [item](const char* name) { return std::strcmp(item, name) == 0; };

  bool shown = false;
  int32_t kind = -2;
  // Each branch fills at most two of these; the unused slots stay null and are skipped below.
  int32_t* switches[3] = {nullptr, nullptr, nullptr};
  if (is(kMnu_DspK)) {
    shown = v.LayerFlags[kLayerGridPoints] == 1;
    switches[0] = &v.ShowGridPointGrid;
    kind = kShowGridPoints;
  } else if (is(kMnu_DspMB)) {
    shown = v.LayerFlags[kLayerMeshesBefore] == (numbers ? 2 : 1);
    switches[0] = &v.ShowMeshGrid;
    kind = numbers ? kShowMeshesBeforeNumbered : kShowMeshesBefore;
  } else if (is(kMnu_DspMU)) {
    // The haul layers count as shown only while section boundaries are on. So with boundaries off,
    // the command turns them on even though the layer flag is already set.
    shown = sections && v.LayerFlags[kLayerMeshInnerHaul] == 1;
    switches[0] = &v.ShowSectionBoundaries, switches[1] = &v.ShowMeshGrid;
    kind = kShowMeshInnerHaul;
  } else if (is(kMnu_DspMA)) {
    shown = sections && v.LayerFlags[kLayerMeshesAfter] == 1;
    switches[0] = &v.ShowSectionBoundaries, switches[1] = &v.ShowMeshGrid;
    kind = kShowMeshesAfter;
  } else if (is(kMnu_DspBB)) {
    shown = v.LayerFlags[kLayerBlocksBefore] == (numbers ? 2 : 1);
    switches[0] = &v.ShowBlockGrid;
    kind = numbers ? kShowBlocksBeforeNumbered : kShowBlocksBefore;
  } else if (is(kMnu_DspBU)) {
    shown = sections && v.LayerFlags[kLayerBlockInnerHaul] == 1;
    switches[0] = &v.ShowSectionBoundaries, switches[1] = &v.ShowBlockGrid;
    kind = kShowBlockInnerHaul;
  } else if (is(kMnu_DspBA)) {
    shown = sections && v.LayerFlags[kLayerBlocksAfter] == 1;
    switches[0] = &v.ShowSectionBoundaries, switches[1] = &v.ShowBlockGrid;
    kind = kShowBlocksAfter;
  } else if (is(kMnu_DspSU)) {
    shown = sections && v.LayerFlags[kLayerManualHaul] == 1;
    switches[0] = &v.ShowSectionBoundaries, switches[1] = &v.ShowBlockGrid;
    kind = kShowManualHaul;
  } else if (is(kMnu_DspTU)) {
    shown = sections && v.LayerFlags[kLayerAutoHaul] == 1;
    switches[0] = &v.ShowSectionBoundaries, switches[1] = &v.ShowBlockGrid;
    kind = kShowAutoHaul;
  } else if (is(kMnu_DspC)) {
    // The contour map is judged by the project's ContourMapShown, not by the layer flags.
    shown = p.ContourMapShown == 1;
    switches[0] = &v.ShowGridPointGrid;
    kind = kShowContourMap;
  } else {
    return -2;
  }
  if (shown) return -1;
  // Switches are only ever turned on here, never off.
  for (int32_t* s : switches)
    if (s) *s = 1;
  SetDisplayFlags(v, p.ContourMapShown, kind);
  p.ModifiedFlag = 1;
  return kind;
}

}  // namespace brasko
