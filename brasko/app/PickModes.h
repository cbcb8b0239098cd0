// The mouse pick modes of the plan view as data, and what the main window
// does with them apart from the clicks: entering a mode from its command,
// the read-out of the pointer position and the exclusive-or feedback of the
// mouse moves (crosshair, rubber bands).
//
// Every command that enters a mode is one row of PickModeCommands(): its
// mode value, sub-mode, family (which decides the guard, the display the mode
// forces and the extras), prompt and whether it starts at PickStep 0.
// EnterPickMode runs the one entry pattern over a row:
//   1. guard (section shown must be editable), 2. EditSubMode (or the volume
//   basis and stage of the mesh and block commands), 3. the forced display,
//   redrawn only when it changed, 4. read-out captions and prompt,
//   5. PickMode and PickStep, 6. DisableAllCommands, 7. the family's extras.
// Entering a mode never touches ModifiedFlag.
//
// How a family plugs in (in the main window, next to its click handler):
//
//   w.RegisterPickMode(55, PickModeHandler{.Click = ..., .Cancel = ...});
//   w.ConnectPickModeCommands(55);   // every menu item of mode 55 enters it
//
// A handler's Move may stay empty: the window then runs the standard
// read-out and feedback of PickMouseMove. A mode whose commands are not
// connected is never entered, so no mode can be entered that ignores clicks.
// EnterPickMode(window-side) takes a mode value and sub-mode for code that
// enters a mode without a menu item.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "brasko/app/EditorState.h"
#include "platform/core/Canvas.h"

namespace brasko {

struct Project;
struct PlanView;
class PlanViewRenderer;

enum class PickFamily {
  GridPoints,         // 0: 訂正 / 削除 of grid points
  MeshVolumes,        // 70
  BlockVolumes,       // 75
  CarryBlocks,        // 65, 66, 67
  ObstaclesDetours,   // 55, 56, 60
  SectionEditing,     // 50, 51, 52
  PlanBoundaries,     // 80, 81
  PlanHeights,        // 87, 88, 97, 98
  ManualHaul,         // 90
  Frames,             // 10
};

// Extras after the mode is set.
enum class PickExtra {
  None,
  FreeObstacleSlot,         // SelectedIndex := free slot, 座標入力 shown
  FreeDetourSlot,
  FreeSectionBoundarySlot,
  FreePlanBoundarySlot,
  SectionLabels,            // DrawSectionLabels, SelectedIndex := -1
};

constexpr int32_t kNoSubMode = -1;

struct PickModeCommand {
  const char* item;      // the menu item (CommandIds.h)
  int32_t mode;          // PickMode
  int32_t subMode;       // EditSubMode, kNoSubMode when the family has none
  PickFamily family;
  const char* prompt;    // shown in Lbl_Msg
  bool resetStep;        // PickStep := 0
  PickExtra extra = PickExtra::None;
  int32_t volumeBasis = -1;  // VolumeEditBasis / VolumeEditStage of 70 and 75
  int32_t volumeStage = -1;
};

// Every command that enters a pick mode by the common pattern, in menu order.
std::span<const PickModeCommand> PickModeCommands();
// The row of a menu item, or null.
const PickModeCommand* FindPickModeCommand(const char* item);
// The first row of the mode with the sub-mode (for 70 and 75: the variant
// 0 ground before haul, 1 converted before, 2 converted after), or null.
const PickModeCommand* FindPickModeCommand(int32_t mode, int32_t subMode);

// The command guard of the family (RequireSectionSelected).
bool FamilyIsGuarded(PickFamily family);
// Modes 0, 10 and 20 read out grid numbers, the others site coordinates.
bool ReadsGridNumbers(int32_t mode);

// The display a mode needs, set on the project: the switches of the family
// and the display kind to pass to SetDisplayMode (none: keep the kind).
struct ForcedDisplay {
  bool changed = false;              // the display was not in place: redraw
  std::optional<int32_t> displayKind;
};
// Tests the display of the project against what the command's mode needs
// and, where it differs, sets the switches. ModifiedFlag is left alone.
ForcedDisplay ForcePickDisplay(Project& p, const PickModeCommand& command);

// What the main window lends the entry pattern.
class PickModeWindow {
 public:
  virtual ~PickModeWindow() = default;
  virtual int RequireSectionSelected() = 0;
  virtual void SetDisplayMode(int32_t kind) = 0;
  virtual void RedrawPlanView() = 0;
  virtual void SetReadOutCaptions(bool gridNumbers) = 0;
  virtual void ShowPrompt(const std::string& text) = 0;
  virtual void DisableAllCommands() = 0;
  virtual void ShowCoordinateButton() = 0;  // 座標入力
  virtual PlanViewRenderer& Renderer() = 0;
};

// The message of a frame placement at 100 frames.
inline constexpr const char* kFrameLimitMessage = "配置枠数が最大値( %d )に達しています。これ以上の追加はできません。";

// Runs the entry pattern of the row. False when the mode was not entered
// (guard refused, manual haul switched off, frame table full).
bool EnterPickMode(PickModeWindow& w, Project& p, EditorState& e, const PickModeCommand& command);

// ---- Mouse moves ------------------------------------------------------------

// A fractional grid number as the read-out shows it: ceil(v - 0.5) (an exact
// half goes down), or truncated toward zero in mode 20. Saturates.
int32_t GridReadOut(double v, bool truncate);

// The two read-out texts for the pointer at pixel (x, y): grid numbers "%d"
// (gridNumbers) or site coordinates through FormatValue.
struct ReadOut {
  std::string i, j;
};
ReadOut ReadOutAt(const Project& p, const PlanView& v, int32_t x, int32_t y, bool gridNumbers, bool truncate);

// The read-out kind during an area zoom: with no pick mode the grid numbers
// when the grid-point layer or the contour map is shown; else the mode's own.
bool AreaZoomReadsGridNumbers(const Project& p, int32_t pickMode);

// Modes with a rubber band from the first end of a line: 51, 56, 81, 90.
bool HasRubberBand(int32_t mode);
// The site point a rubber band of the mode starts from: the point
// SelectedIndex of the section-boundary (51), obstacle (56) or plan-boundary
// (81) list, rounded as a coordinate; for 90 the last detour point of the
// manual haul SelectedIndex (rounded), else its source point. Nothing when
// the mode has no band or the index does not name a usable entry.
std::optional<std::pair<double, double>> RubberBandStart(const Project& p, int32_t mode, int32_t selectedIndex);

// The rubber band of a line mode from its start point (RubberBandStart) to
// the site point (ex, ey), yellow exclusive or (dotted in mode 56): drawn
// twice it disappears. Nothing when the band has no start.
void DrawRubberBand(const Project& p, PlanViewRenderer& r, int32_t mode, int32_t selectedIndex, double ex, double ey);

// The standard feedback of a mouse move in a pick mode, drawn with the
// exclusive-or pen: the crosshair of mode 0 (erasing the last one) and the
// rubber band of a line mode's add sub-mode after its first click (erasing
// the last band). Read-out texts are returned for the window to show.
ReadOut PickMouseMove(const Project& p, const PlanView& v, PlanViewRenderer& r, EditorState& e, int32_t x, int32_t y);

// The crosshair of mode 0 through (x, y), full width and height, yellow
// exclusive-or: drawn twice it disappears.
void DrawPickCrosshair(PlanViewRenderer& r, int32_t x, int32_t y);

// The zoom rectangle of an area zoom from (x0, y0) to (x1, y1): the closed
// path through the four corners, yellow, exclusive or.
void DrawZoomRectangle(platform::Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

}  // namespace brasko
