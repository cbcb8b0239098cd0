// The plan view drawn on a canvas: the black picture of the project with its
// grid lines, the one result layer that the display state selects, the
// contour or cut/fill map, the overlays that the display switches select,
// a white frame, and the grid numbers on the two rulers beside it. Also the
// small marks (markers, point numbers, lines, frames) that the click
// handlers and the record dialogs draw on the same picture without a full
// redraw.
//
// The renderer draws on platform canvases and knows no window: the main
// window hands it the image of the plan view and the two ruler images, and
// reads the scroll-bar parameters back from the PlanView after each redraw.
//
// Colours (0x00BBGGRR): red 0x0000FF cut and carry-in blocks, lime 0x00FF00
// fill and carry-out blocks, yellow 0x00FFFF the object being edited, cyan
// 0xFFFF00 grid points and haul arrows, magenta 0xFF00FF obstacles and
// section boundaries, white detour points, plan boundaries, section labels
// and accumulation blocks, silver 0xC0C0C0 blocks of another section, purple
// 0x800080 drawing frames, grey 0x808080 grid lines, blue 0xFF0000 ruler text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brasko/app/PlanView.h"
#include "brasko/model/Records.h"
#include "platform/core/Canvas.h"

namespace brasko {

struct Project;
struct EditorState;
struct TracedPolygon;

// Label kinds of DrawPointNumber.
enum PointLabelKind : int32_t {
  kPlainLabel = 0,       // "%d"
  kObstacleLabel = 1,    // "S%d"
  kDetourLabel = 2,      // "U%d"
  kSectionBoundaryLabel = 3,  // "K%d"
  kPlanBoundaryLabel = 4,     // "P%d"
};

// Kinds of DrawFrameRect.
enum FrameDrawKind : int32_t {
  kFramePlacing = 1,       // yellow exclusive-or rectangle, yellow number (frame being placed or moved)
  kFramePlacingErase = 2,  // the same rectangle again, number in black: removes kind 1
  kFramePicked = 3,        // purple exclusive-or rectangle, purple number
  kFramePickedErase = 4,   // removes kind 3
  kFrameNormal = 5,        // purple rectangle and number (a placed frame)
  kFrameErase = 6,         // black rectangle and number (erases kind 5)
  kFrameNumberYellow = 11,  // the number only
  kFrameNumberErase = 12,
  kFrameNumberPurple = 13,
};

// Modes of DrawManualHaulRecord.
enum ManualHaulDrawMode : int32_t {
  kHaulHighlight = 0,  // everything yellow
  kHaulErase = 1,      // route black, end markers in their own colours
  kHaulNormal = 2,     // route cyan, end markers in their own colours
};

inline constexpr const char* kPlanViewFont = "ＭＳゴシック";
constexpr int kPlanViewFontHeight = 10;

// Above this a volume counts as present on the plan view.
constexpr double kVolumeShown = 1e-7;

// The section passes of the result layers: {0} when no section is
// registered, else every section number >= 1 of SectionTable in slot order
// that no earlier slot carries.
std::vector<int32_t> LayerSectionPasses(const Project& p);
// True when SectionCount is above 0.
bool SectionsRegistered(const Project& p);
// True when `section` is the number (>= 1) of a registered section.
bool IsSectionNumber(const Project& p, int32_t section);

// The text of a point label of the kind.
std::string PointLabelText(int32_t number, int32_t kind);

class PlanViewRenderer {
 public:
  // image: the plan view (its size is the canvas size); the project, view
  // and canvases must outlive the renderer.
  PlanViewRenderer(Project& project, PlanView& view, platform::Canvas& image);

  // The rulers above (grid numbers along x) and left of (along y) the image;
  // either may be null. Their background colour.
  void SetRulers(platform::Canvas* top, platform::Canvas* left) { topRuler_ = top, leftRuler_ = left; }
  void SetRulerColour(platform::TColor colour) { rulerColour_ = colour; }
  // The editor state whose pick mode and closing flag the redraw reads
  // (none: no pick mode, not closing).
  void SetEditorState(const EditorState* editor) { editor_ = editor; }
  // Called by the redraw when no pick mode runs (UpdateMenuStates).
  void SetMenuStateUpdater(std::function<void()> fn) { updateMenuStates_ = std::move(fn); }
  // The contour map (kinds 0 and 1) and the cut/fill map (kind 2) on the
  // image, drawn while the contour map is the layer shown.
  void SetContourPainters(std::function<void()> contours, std::function<void()> cutFillMap) {
    drawContours_ = std::move(contours), drawCutFillMap_ = std::move(cutFillMap);
  }

  Project& project() { return p_; }
  PlanView& view() { return v_; }
  platform::Canvas& image() { return image_; }

  // ---- The whole picture ------------------------------------------------
  // Repaints everything: menu states (outside a pick mode), geometry, grid
  // lines and rulers, the result layer, the contour map, the overlays, the
  // scroll bars and the white frame. 0.
  int RedrawPlanView();
  // Fits the view to the whole project, sets FitScale and redraws. 0.
  int ZoomToFit();
  // ZoomToFit without its drawing: the view fitted to the canvas's size, the
  // menu states refreshed and the scroll bars set, the canvas left as it is. For a window that
  // draws the plan view anyway once it is laid out at its own size.
  int FitViewToCanvas();
  // Zooms into (kind 1) or out by (other kinds) the pixel rectangle and
  // redraws without refreshing the menu states; -1 when refused (nothing
  // changed, nothing drawn).
  int ZoomToRect(int32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Centres the view on the grid point of the two scroll-bar positions
  // (view().ScrollBar1/2.Position) and redraws. 0.
  int ScrollPlanView();

  // Background, rulers and the three sets of grid lines. 0.
  int DrawGridLines();
  // The grid numbers on the two rulers.
  void DrawRulerLabels();

  // ---- Result layers (0, or -1 when their table is empty) ---------------
  int DrawGridPoints();
  int DrawMeshVolumesBefore();
  int DrawMeshVolumesAfter();
  int DrawMeshHauls();
  int DrawBlockVolumesBefore();
  int DrawBlockVolumesAfter();
  int DrawBlockCentres(int32_t source);  // 0 BlockAfterHaulTable, other BlockRemainingTable
  int DrawBlockHauls();
  int DrawAutomaticHauls();
  int DrawManualHauls();
  // The manual haul at the editor's SelectedIndex, highlighted, erased or
  // drawn normally (ManualHaulDrawMode): source marker, route through its
  // detour points with their marks, sink marker and arrow head. -1 when
  // the haul has no source, no sink, or its last leg is off the canvas
  // (what can be drawn is drawn). An end whose index is outside its table
  // is drawn as an end with nothing left; damaged route entries are passed
  // over.
  int DrawManualHaulRecord(int32_t mode);

  // ---- Overlays --------------------------------------------------------
  void DrawObstacles();
  void DrawDetourPoints();
  void DrawSectionBoundaries();
  void DrawPlanBoundaries();
  void DrawSectionLabels();
  void DrawFrames();
  // Carry-in (0), carry-out (1) or accumulation (other) blocks; -1 when the
  // section shown is not a registered one.
  int DrawCarryBlocks(int32_t kind);

  // ---- Primitives (site coordinates) -------------------------------------
  void DrawSquareMarker(double x, double y, platform::TColor colour, int32_t large);
  void DrawCrossMarker(double x, double y, platform::TColor colour);
  void DrawPointNumber(int32_t number, double x, double y, platform::TColor colour, int32_t kind);
  // penMode 4 copy, 14 exclusive or (drawn twice, the line disappears).
  void DrawSolidLine(double x1, double y1, double x2, double y2, int32_t penMode, platform::TColor colour);
  void DrawDottedLine(double x1, double y1, double x2, double y2, int32_t penMode, platform::TColor colour);
  // The closed outline of a traced boundary polygon, solid, copy mode.
  void DrawSectionOutline(const TracedPolygon& polygon, platform::TColor colour);
  void DrawPlanOutline(const TracedPolygon& polygon, platform::TColor colour);
  // One drawing frame whose centre lies near (x, y), snapped to the grid.
  void DrawFrameRect(int32_t number, double x, double y, int32_t kind);

 private:
  struct Px {
    int32_t x, y;
  };
  Px Pixel(double x, double y) const;       // site point
  Px GridPixel(double i, double j) const;   // grid numbers
  bool Visible(Px p) const;                 // 0 <= x <= width, 0 <= y <= height
  double RoundCoordinate(double value) const;
  void Dot(Px p, platform::TColor colour);
  void CellSquare(Px p, platform::TColor colour);
  // A dot with the block number above it (when point numbers are shown).
  void BlockDot(int32_t number, Px dot, platform::TColor colour);
  void Segment(Px a, Px b);
  void ArrowHead(Px a, Px b);
  // A haul from the source through the detour points of its route to the
  // sink; withLastLeg false stops at the last detour point.
  void RoutedHaul(double sx, double sy, double ex, double ey, int32_t detourCount, const int32_t* detour,
                  bool withLastLeg);
  void CarryMarkers(int32_t section);
  // One end of the haul DrawManualHaulRecord draws (source or sink).
  void HaulEndMarker(HaulNodeKind kind, int32_t index, bool source, Px at, bool highlight);
  // A number label at a marker: x = px - n h / 4, y = py - (h + 3), clear brush.
  void MarkerLabel(const std::string& text, Px at, platform::TColor colour);
  void PointListOverlay(int32_t which);
  void DrawDrawingSteps();  // steps 3 to 8 of the redraw
  void DrawOutline(const TracedPolygon& polygon, platform::TColor colour);

  Project& p_;
  PlanView& v_;
  platform::Canvas& image_;
  platform::Canvas* topRuler_ = nullptr;
  platform::Canvas* leftRuler_ = nullptr;
  platform::TColor rulerColour_ = 0xF0F0F0;
  const EditorState* editor_ = nullptr;
  std::function<void()> updateMenuStates_;
  std::function<void()> drawContours_;
  std::function<void()> drawCutFillMap_;
  // Working storage kept between redraws: the pixel points of an outline.
  std::vector<platform::Point> outlinePoints_;
};

}  // namespace brasko
