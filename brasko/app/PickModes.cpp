/*
 * Binds each pick-mode menu item to its mode, sub-mode, family of picked things, prompt and
 * extras, and holds the code that enters a mode from such a row and follows the mouse while the
 * mode is active. EnterPickMode checks the family's preconditions and stores the sub-mode or
 * volume basis. It then forces the needed layers through ForcePickDisplay, redraws, sets PickMode
 * and disables the commands. While a mode is active, PickMouseMove returns the coordinate read-out
 * and updates XOR feedback, either the crosshair of mode 0 or the rubber band of the line modes
 * and mode 90. Each drawing is erased by drawing it again at its previous place.
 */
#include "brasko/app/PickModes.h"

#include <array>
#include <cmath>
#include <cstring>

#include "brasko/app/CommandIds.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/model/BoundaryTrace.h"
#include "brasko/model/Pickers.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Canvas.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

using F = PickFamily;
using X = PickExtra;

// Shared by the four plan-height commands, which have no sub-mode.
constexpr const char* kRegionPrompt = "計画高を設定/変更する領域の中心を指定して下さい。";
// The first prompt of all three manual-haul rows (add, correct, single delete).
constexpr const char* kHaulPrompt = "切土点/集積点を指定して下さい。";

// Fields in order: item, mode, subMode, family, prompt, resetStep, then optionally extra,
// volumeBasis and volumeStage. Each (mode, subMode) pair occurs once, so the lookup by pair finds
// a single row. The mesh and block rows set basis and stage; MA and BA use stage 1, which marks
// the after-haul variant.
constexpr std::array kCommands{
    // 編集 > 格子点
    PickModeCommand{kMnu_KTei, 0, 1, F::GridPoints, "訂正する格子点を指定して下さい。", false},
    PickModeCommand{kMnu_KDel, 0, 2, F::GridPoints, "削除する格子点を指定して下さい。", false},
    // 編集 > ﾒｯｼｭ, ﾌﾞﾛｯｸ (the sub-mode column numbers the basis/stage variant)
    PickModeCommand{kMnu_MB, 70, 0, F::MeshVolumes, "訂正するﾒｯｼｭ土量を指定して下さい。", false, X::None, 0, 0},
    PickModeCommand{kMnu_MU, 70, 1, F::MeshVolumes, "訂正するﾒｯｼｭ土量を指定して下さい。", false, X::None, 1, 0},
    PickModeCommand{kMnu_MA, 70, 2, F::MeshVolumes, "訂正するﾒｯｼｭ土量を指定して下さい。", false, X::None, 1, 1},
    PickModeCommand{kMnu_BB, 75, 0, F::BlockVolumes, "訂正するﾌﾞﾛｯｸ土量を指定して下さい。", false, X::None, 0, 0},
    PickModeCommand{kMnu_BU, 75, 1, F::BlockVolumes, "訂正するﾌﾞﾛｯｸ土量を指定して下さい。", false, X::None, 1, 0},
    PickModeCommand{kMnu_BA, 75, 2, F::BlockVolumes, "訂正するﾌﾞﾛｯｸ土量を指定して下さい。", false, X::None, 1, 1},
    // 編集 > 搬入, 搬出, 集積ﾌﾞﾛｯｸ
    PickModeCommand{kMnu_HIAdd, 65, 0, F::CarryBlocks, "追加する搬入ﾌﾞﾛｯｸの位置を指定して下さい。", false},
    PickModeCommand{kMnu_HITei, 65, 1, F::CarryBlocks, "訂正する搬入ﾌﾞﾛｯｸを指定して下さい。", false},
    PickModeCommand{kMnu_HIDel, 65, 2, F::CarryBlocks, "削除する搬入ﾌﾞﾛｯｸを指定して下さい。", false},
    PickModeCommand{kMnu_HOAdd, 66, 0, F::CarryBlocks, "追加する搬出ﾌﾞﾛｯｸの位置を指定して下さい。", false},
    PickModeCommand{kMnu_HOTei, 66, 1, F::CarryBlocks, "訂正する搬出ﾌﾞﾛｯｸを指定して下さい。", false},
    PickModeCommand{kMnu_HODel, 66, 2, F::CarryBlocks, "削除する搬出ﾌﾞﾛｯｸを指定して下さい。", false},
    PickModeCommand{kMnu_SAdd, 67, 0, F::CarryBlocks, "追加する集積ﾌﾞﾛｯｸの位置を指定して下さい。", false},
    PickModeCommand{kMnu_STei, 67, 1, F::CarryBlocks, "訂正する集積ﾌﾞﾛｯｸを指定して下さい。", false},
    PickModeCommand{kMnu_SDel, 67, 2, F::CarryBlocks, "削除する集積ﾌﾞﾛｯｸを指定して下さい。", false},
    // 運土
    PickModeCommand{kMnu_SyoPA, 55, 0, F::ObstaclesDetours, "追加する障害点の位置を指定して下さい。", true,
                    X::FreeObstacleSlot},
    PickModeCommand{kMnu_SyoPM, 55, 1, F::ObstaclesDetours, "移動する障害点を指定して下さい。", true},
    PickModeCommand{kMnu_SyoPD, 55, 2, F::ObstaclesDetours, "削除する障害点を指定して下さい。", false},
    PickModeCommand{kMnu_SyoLA, 56, 0, F::ObstaclesDetours, "障害線(始点)を指定して下さい。", true},
    PickModeCommand{kMnu_SyoLD, 56, 1, F::ObstaclesDetours, "削除する障害線を指定して下さい。", false},
    PickModeCommand{kMnu_UkaPA, 60, 0, F::ObstaclesDetours, "追加する迂回点の位置を指定して下さい。", true,
                    X::FreeDetourSlot},
    PickModeCommand{kMnu_UkaPM, 60, 1, F::ObstaclesDetours, "移動する迂回点を指定して下さい。", true},
    PickModeCommand{kMnu_UkaPD, 60, 2, F::ObstaclesDetours, "削除する迂回点を指定して下さい。", false},
    PickModeCommand{kMnu_UndoSA, 90, 0, F::ManualHaul, kHaulPrompt, true},
    PickModeCommand{kMnu_UndoST, 90, 1, F::ManualHaul, kHaulPrompt, true},
    PickModeCommand{kMnu_UndoSDS, 90, 2, F::ManualHaul, kHaulPrompt, true},
    // 工区
    PickModeCommand{kMnu_KyoPA, 50, 0, F::SectionEditing, "追加する工区境界点の位置を指定して下さい。", true,
                    X::FreeSectionBoundarySlot},
    PickModeCommand{kMnu_KyoPM, 50, 1, F::SectionEditing, "移動する工区境界点を指定して下さい。", true},
    PickModeCommand{kMnu_KyoPD, 50, 2, F::SectionEditing, "削除する工区境界点を指定して下さい。", false},
    PickModeCommand{kMnu_KyoLA, 51, 0, F::SectionEditing, "工区境界線(始点)を指定して下さい。", true},
    PickModeCommand{kMnu_KyoLD, 51, 1, F::SectionEditing, "削除する工区境界線を指定して下さい。", false},
    PickModeCommand{kMnu_KyoTA, 52, 0, F::SectionEditing, "登録する工区の中心を指定して下さい。", false,
                    X::SectionLabels},
    PickModeCommand{kMnu_KyoTD, 52, 1, F::SectionEditing, "削除する工区の中心を指定して下さい。", false,
                    X::SectionLabels},
    PickModeCommand{kMnu_KyoTK, 52, 2, F::SectionEditing, "確認する工区の中心を指定して下さい。", false,
                    X::SectionLabels},
    // 計画高
    PickModeCommand{kMnu_KekPA, 80, 0, F::PlanBoundaries, "追加する計画境界点の位置を指定して下さい。", true,
                    X::FreePlanBoundarySlot},
    PickModeCommand{kMnu_KekPM, 80, 1, F::PlanBoundaries, "移動する計画境界点を指定して下さい。", true},
    PickModeCommand{kMnu_KekPD, 80, 2, F::PlanBoundaries, "削除する計画境界点を指定して下さい。", false},
    PickModeCommand{kMnu_KekLA, 81, 0, F::PlanBoundaries, "計画境界線(始点)を指定して下さい。", true},
    PickModeCommand{kMnu_KekLD, 81, 1, F::PlanBoundaries, "削除する計画境界線を指定して下さい。", false},
    PickModeCommand{kMnu_KekSK, 97, kNoSubMode, F::PlanHeights, kRegionPrompt, false},
    PickModeCommand{kMnu_KekSS, 98, kNoSubMode, F::PlanHeights, kRegionPrompt, false},
    PickModeCommand{kMnu_KekCA, 87, kNoSubMode, F::PlanHeights, kRegionPrompt, false},
    PickModeCommand{kMnu_KekCR, 88, kNoSubMode, F::PlanHeights, kRegionPrompt, false},
    // 図面設定 > 枠配置
    PickModeCommand{kMnu_ZAdd, 10, 0, F::Frames, "配置する枠の中心を指定して下さい。", true},
    PickModeCommand{kMnu_ZMov, 10, 1, F::Frames, "移動する枠の中心を指定して下さい。", true},
    PickModeCommand{kMnu_ZDel, 10, 2, F::Frames, "削除する枠の中心を指定して下さい。", false},
};

// XOR colour for the crosshair, zoom rectangle and rubber band; drawing the same shape twice
// restores the picture.
constexpr platform::TColor kYellow = 0x00FFFF;
constexpr platform::TColor kMagenta = 0xFF00FF;
// Pen argument passed to both rubber-band line calls.
constexpr int32_t kXorPen = 14;

// Only a flag of exactly 1 counts as shown.
bool GridLayerShown(const Project& p) { return p.ViewState.LayerFlags[kLayerGridPoints] == 1; }

// True only for the MA and BA rows.
bool IsVolumeAfterHaul(const PickModeCommand& c) { return c.volumeStage == 1; }

}  // namespace

std::span<const PickModeCommand> PickModeCommands() { return kCommands; }

// Returns the first row whose item matches by content, or nullptr.
const PickModeCommand* FindPickModeCommand(const char* item) {
  for (const PickModeCommand& c : kCommands)
    if (std::strcmp(c.item, item) == 0) return &c;
  return nullptr;
}

// Rows with kNoSubMode match only when subMode is kNoSubMode too.
const PickModeCommand* FindPickModeCommand(int32_t mode, int32_t subMode) {
  for (const PickModeCommand& c : kCommands)
    if (c.mode == mode && c.subMode == subMode) return &c;
  return nullptr;
}

// These families need a selected section before EnterPickMode will start them.
bool FamilyIsGuarded(PickFamily family) {
  switch (family) {
    case F::MeshVolumes:
    case F::BlockVolumes:
    case F::CarryBlocks:
    case F::PlanHeights:
    case F::ManualHaul:
      return true;
    default:
      return false;
  }
}

// Modes 0, 10 and 20 read out grid numbers instead of site coordinates.
bool ReadsGridNumbers(int32_t mode) { return mode == 0 || mode == 10 || mode == 20; }

// Tests whether the layers a family needs are already shown. If they are not, it sets the needed
// view flags and reports the display kind to switch to. Each case calls force at most once, so out
// reflects a single test. Frames never change anything here.
ForcedDisplay ForcePickDisplay(Project& p, const PickModeCommand& c) {
  ViewState& v = p.ViewState;
  const int32_t* flags = v.LayerFlags;
  ForcedDisplay out;
  // Returns true when the flags must be set. With a nullopt kind, as for obstacles, changed is
  // still set but displayKind stays empty, so only a redraw follows.
  auto force = [&](bool inPlace, std::optional<int32_t> kind) {
    out.changed = !inPlace;
    if (!inPlace) out.displayKind = kind;
    return !inPlace;
  };
  switch (c.family) {
    case F::GridPoints:
      if (force(GridLayerShown(p), kShowGridPoints)) v.ShowGridPointGrid = 1;
      break;
    case F::MeshVolumes:
      if (!IsVolumeAfterHaul(c)) {
        if (force(flags[kLayerMeshesBefore] == 1, kShowMeshesBefore)) v.ShowMeshGrid = 1;
      } else if (force(v.ShowSectionBoundaries == 1 && flags[kLayerMeshesAfter] == 1, kShowMeshesAfter)) {
        v.ShowSectionBoundaries = 1;
        v.ShowMeshGrid = 1;
      }
      break;
    case F::BlockVolumes:
      if (!IsVolumeAfterHaul(c)) {
        if (force(flags[kLayerBlocksBefore] == 1, kShowBlocksBefore)) v.ShowBlockGrid = 1;
      } else if (force(v.ShowSectionBoundaries == 1 && flags[kLayerBlocksAfter] == 1, kShowBlocksAfter)) {
        v.ShowSectionBoundaries = 1;
        v.ShowBlockGrid = 1;
      }
      break;
    case F::CarryBlocks:
      if (force(v.ShowSectionBoundaries == 1 && flags[kLayerBlocksAfter] == 1, kShowBlocksAfter)) {
        v.ShowSectionBoundaries = 1;
        v.ShowBlockGrid = 1;
      }
      break;
    case F::ObstaclesDetours:
      // Obstacle editing needs the section boundaries off. With boundaries at 1 the test fails,
      // and they are set to 0 together with obstacle lines, detour points and the block grid.
      if (force(v.ShowSectionBoundaries == 0 && v.ShowObstacleLines == 1 && v.ShowDetourPoints == 1,
                std::nullopt)) {
        v.ShowSectionBoundaries = 0;
        v.ShowObstacleLines = 1;
        v.ShowDetourPoints = 1;
        v.ShowBlockGrid = 1;
      }
      break;
    case F::SectionEditing:
      // Section editing needs the grid layer and the boundaries shown and the obstacle lines
      // hidden.
      if (force(GridLayerShown(p) && v.ShowSectionBoundaries == 1 && v.ShowObstacleLines == 0, kShowGridPoints)) {
        v.ShowGridPointGrid = 1;
        v.ShowSectionBoundaries = 1;
        v.ShowObstacleLines = 0;
      }
      break;
    case F::PlanBoundaries:
      if (force(GridLayerShown(p), kShowGridPoints)) v.ShowGridPointGrid = 1;
      break;
    case F::PlanHeights:
      // Plan heights need the section boundaries anything but 1; when forced they become 0.
      if (force(GridLayerShown(p) && v.ShowSectionBoundaries != 1, kShowGridPoints)) {
        v.ShowGridPointGrid = 1;
        v.ShowSectionBoundaries = 0;
      }
      break;
    case F::ManualHaul: {
      // Correct and delete ask what the manual-haul display command asks;
      // add also wants the obstacles and detour points.
      const bool shown = v.ShowSectionBoundaries == 1 && flags[kLayerManualHaul] == 1;
      // For example, correct (sub-mode 1) with boundaries 1 and manual-haul layer 1 is in place
      // even with obstacle lines at 0. Add (sub-mode 0) in the same view forces kShowManualHaul
      // and turns obstacles and detours on.
      const bool inPlace = c.subMode == 0 ? shown && v.ShowObstacleLines == 1 && v.ShowDetourPoints == 1 : shown;
      if (force(inPlace, kShowManualHaul)) {
        v.ShowSectionBoundaries = 1;
        v.ShowBlockGrid = 1;
        if (c.subMode == 0) {
          v.ShowObstacleLines = 1;
          v.ShowDetourPoints = 1;
        }
      }
      break;
    }
    case F::Frames:
      // ShowFrames is handled by EnterPickMode itself.
      break;
  }
  return out;
}

namespace {

// The magenta outline of the section shown, around its label point.
void DrawDisplayedSectionOutline(const Project& p, PlanViewRenderer& r) {
  const int32_t shown = p.ViewState.DisplaySection;
  // Zero or negative means no section is displayed, so nothing is outlined.
  if (shown <= 0) return;
  // Bounded by both SectionCount and kSectionSlots. Every record with a matching number is
  // outlined, not only the first.
  for (int32_t k = 0; k < p.SectionCount && k < kSectionSlots; ++k) {
    const SectionRecord& s = p.SectionTable[k];
    if (s.SectionNumber != shown) continue;
    TracedPolygon ring;
    // Traced from the record's label point; a non-positive result draws nothing.
    if (TraceSectionPolygon(p, s.X, s.Y, ring) > 0) r.DrawSectionOutline(ring, kMagenta);
  }
}

// Preselects the free slot for an add command. A negative slot (the list is full) leaves
// SelectedIndex and the coordinate button unchanged.
void TakeFreeSlot(PickModeWindow& w, EditorState& e, int slot) {
  if (slot < 0) return;  // the click handler refuses the full list
  e.SelectedIndex = slot;
  w.ShowCoordinateButton();
}

}  // namespace

// Returns false before any editor state is touched when a guard fails: a guarded family with no
// section selected, manual haul while ManualHaulOn is not 1, or frame add with all kFrameSlots
// used. Only the frame guard shows its message here.
bool EnterPickMode(PickModeWindow& w, Project& p, EditorState& e, const PickModeCommand& c) {
  if (FamilyIsGuarded(c.family) && w.RequireSectionSelected() != 0) return false;
  if (c.family == F::ManualHaul && p.Calc.ManualHaulOn != 1) return false;
  if (c.family == F::Frames && c.subMode == 0 && p.FrameCount >= kFrameSlots) {
    platform::ShowMessage(platform::Format(kFrameLimitMessage, kFrameSlots), platform::kCaptionError,
                          platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    return false;
  }
  // Volume rows store basis and stage in the project and leave EditSubMode unchanged. Other rows
  // store their sub-mode, and the plan-height rows store neither.
  if (c.volumeBasis >= 0) {
    p.Calc.VolumeEditBasis = c.volumeBasis;
    p.Calc.VolumeEditStage = c.volumeStage;
  } else if (c.subMode != kNoSubMode) {
    e.EditSubMode = c.subMode;
  }

  const ForcedDisplay d = ForcePickDisplay(p, c);
  // The view is redrawn only when layers were forced; the display mode is switched only when a
  // kind was reported.
  if (d.changed) {
    if (d.displayKind) w.SetDisplayMode(*d.displayKind);
    w.RedrawPlanView();
  }
  // Drawn after a possible redraw so that it lands on the fresh picture.
  if (c.family == F::PlanBoundaries || c.family == F::PlanHeights) w.Renderer().DrawPlanBoundaries();
  if (c.family == F::PlanHeights) DrawDisplayedSectionOutline(p, w.Renderer());

  w.SetReadOutCaptions(ReadsGridNumbers(c.mode));
  w.ShowPrompt(c.prompt);
  e.PickMode = c.mode;
  // Only rows with resetStep restart the step. The line adds rely on this, since their rubber band
  // is drawn at step 10.
  if (c.resetStep) e.PickStep = 0;
  // -1 tells PickMouseMove that there is no earlier crosshair to erase.
  if (c.family == F::GridPoints) e.CrosshairX = -1;
  w.DisableAllCommands();

  switch (c.extra) {
    case X::FreeObstacleSlot: TakeFreeSlot(w, e, FreeObstaclePointSlot(p)); break;
    case X::FreeDetourSlot: TakeFreeSlot(w, e, FreeDetourPointSlot(p)); break;
    case X::FreeSectionBoundarySlot: TakeFreeSlot(w, e, FreeSectionBoundaryPointSlot(p)); break;
    case X::FreePlanBoundarySlot: TakeFreeSlot(w, e, FreePlanBoundaryPointSlot(p)); break;
    case X::SectionLabels:
      // Labels are drawn and nothing is preselected, because these commands pick a section by its
      // centre.
      w.Renderer().DrawSectionLabels();
      e.SelectedIndex = -1;
      break;
    case X::None: break;
  }
  // Frame commands always turn the frames on and draw them if they were hidden.
  if (c.family == F::Frames && p.ViewState.ShowFrames != 1) {
    p.ViewState.ShowFrames = 1;
    w.Renderer().DrawFrames();
  }
  return true;
}

// ---- Mouse moves ------------------------------------------------------------

int32_t GridReadOut(double v, bool truncate) { return SaturatingTrunc(truncate ? std::trunc(v) : std::ceil(v - 0.5)); }

// The last PixelToModel argument is 1 for grid numbers. Grid values go through GridReadOut, which
// either truncates toward zero or takes ceil(v - 0.5): 2.5 reads 2, 2.6 reads 3, and -2.5 reads
// -3. Otherwise both values are formatted as coordinates.
ReadOut ReadOutAt(const Project& p, const PlanView& v, int32_t x, int32_t y, bool gridNumbers, bool truncate) {
  double a = 0, b = 0;
  PixelToModel(p, v, x, y, a, b, gridNumbers ? 1 : 0);
  if (gridNumbers)
    return {platform::Format("%d", GridReadOut(a, truncate)), platform::Format("%d", GridReadOut(b, truncate))};
  return {FormatValue(p, a, kCoordinate), FormatValue(p, b, kCoordinate)};
}

// With no pick mode (negative), grid numbers are read when the grid layer or the contour map is
// shown. Otherwise any mode below 50 reads them, so 10 does and 50 does not.
bool AreaZoomReadsGridNumbers(const Project& p, int32_t pickMode) {
  if (pickMode < 0) return GridLayerShown(p) || p.ContourMapShown == 1;
  return pickMode < 50;
}

// Section boundary lines, obstacle lines, plan boundary lines and manual haul.
bool HasRubberBand(int32_t mode) { return mode == 51 || mode == 56 || mode == 81 || mode == 90; }

// k indexes the point list for the line modes, or the haul record for mode 90; an out-of-range k
// yields nullopt. A haul starts at its last detour point when DetourCount is 1..kHaulRouteSlots
// and that index is valid. For example, DetourCount 2 with Detour[1] = 7 starts at detour point 7,
// rounded.
std::optional<std::pair<double, double>> RubberBandStart(const Project& p, int32_t mode, int32_t k) {
  auto rounded = [&](double x, double y) {
    return std::make_pair(RoundValue(p, x, kCoordinate), RoundValue(p, y, kCoordinate));
  };
  auto listPoint = [&](const BoundaryPointList& list) -> std::optional<std::pair<double, double>> {
    if (k < 0 || k >= BoundaryPointList::kSlots) return std::nullopt;
    return rounded(list.X[k], list.Y[k]);
  };
  switch (mode) {
    case 51: return listPoint(p.SectionBoundaryPoints);
    case 56: return listPoint(p.ObstaclePoints);
    case 81: return listPoint(p.PlanBoundaryPoints);
    case 90: {
      // Checked against both the count and the vector size before indexing.
      if (k < 0 || k >= p.ManualHaulCount || k >= static_cast<int32_t>(p.ManualHaulTable.size())) return std::nullopt;
      const ManualHaulRecord& h = p.ManualHaulTable[static_cast<std::size_t>(k)];
      if (h.DetourCount > 0 && h.DetourCount <= kHaulRouteSlots) {
        const int32_t d = h.Detour[h.DetourCount - 1];
        if (d >= 0 && d < kDetourPointSlots) return rounded(p.DetourPoints.X[d], p.DetourPoints.Y[d]);
      }
      // The source point is returned as stored, without rounding.
      return std::make_pair(h.SourceX, h.SourceY);
    }
    default: return std::nullopt;
  }
}

// XOR crosshair across the whole canvas; drawing it again at the same pixel removes it.
void DrawPickCrosshair(PlanViewRenderer& r, int32_t x, int32_t y) {
  platform::Canvas& c = r.image();
  c.SetPen(kYellow, 1, platform::PenStyle::Solid, platform::PenMode::Xor);
  c.MoveTo(0, y);
  c.LineTo(c.Width(), y);
  c.MoveTo(x, 0);
  c.LineTo(x, c.Height());
}

// Five points close the rectangle; XOR lets the same call erase it.
void DrawZoomRectangle(platform::Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  c.SetPen(kYellow, 1, platform::PenStyle::Solid, platform::PenMode::Xor);
  const platform::Point path[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  c.Polyline(path);
}

void DrawRubberBand(const Project& p, PlanViewRenderer& r, int32_t mode, int32_t selectedIndex, double ex, double ey) {
  const auto start = RubberBandStart(p, mode, selectedIndex);
  if (!start) return;
  // Obstacle lines are previewed dotted; every other mode draws a solid band.
  if (mode == 56) r.DrawDottedLine(start->first, start->second, ex, ey, kXorPen, kYellow);
  else r.DrawSolidLine(start->first, start->second, ex, ey, kXorPen, kYellow);
}

// Mode 20 truncates its grid read-out, while the other grid modes round.
ReadOut PickMouseMove(const Project& p, const PlanView& v, PlanViewRenderer& r, EditorState& e, int32_t x,
                      int32_t y) {
  const int32_t mode = e.PickMode;
  const bool grid = ReadsGridNumbers(mode);
  ReadOut out = ReadOutAt(p, v, x, y, grid, mode == 20);
  if (mode == 0) {
    // Erases the previous crosshair before drawing the new one, then remembers the new pixel.
    if (e.CrosshairX >= 0) DrawPickCrosshair(r, e.CrosshairX, e.CrosshairY);
    DrawPickCrosshair(r, x, y);
    e.CrosshairX = x;
    e.CrosshairY = y;
  } else if (HasRubberBand(mode) && e.EditSubMode == 0 && e.PickStep == 10) {
    if (RubberBandStart(p, mode, e.SelectedIndex)) {
      double sx = 0, sy = 0;
      // Flag 0 yields site coordinates, which RubberBandEnd stores.
      PixelToModel(p, v, x, y, sx, sy, 0);
      // Redrawing at the stored end erases the old band. This relies on RubberBandEnd holding
      // where the last band was drawn.
      DrawRubberBand(p, r, mode, e.SelectedIndex, e.RubberBandEndX, e.RubberBandEndY);
      DrawRubberBand(p, r, mode, e.SelectedIndex, sx, sy);
      e.RubberBandEndX = sx;
      e.RubberBandEndY = sy;
    }
  }
  return out;
}

}  // namespace brasko
