// Editing on the plan view with the mouse: the numbered points of the four
// point lists (obstacle 55, detour 60, section-boundary 50, plan-boundary
// 80), the lines between them (56, 51, 81), construction sections (52) and
// drawing frames (10). One handler serves every list of a kind; they differ
// only by the PointListInfo / LineListInfo of their mode.
//
// The handlers take the click as site coordinates (the read-out's values)
// and draw their feedback through PlanMarks. A right click with nothing in
// progress ends the mode (PickMode -1); Cancel* puts back anything a mode
// holds (a point being moved, a pending add, a frame being placed or moved)
// so that the project can be saved as it was before the pick.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "brasko/app/EditorState.h"
#include "brasko/app/RecordMarks.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Records.h"

namespace brasko {

struct Project;

// What the main window lends the plan-view editing.
struct PlanEditContext {
  Project& project;
  EditorState& editor;
  PlanMarks marks;
  std::function<void(const std::string&)> prompt;     // Lbl_Msg
  std::function<void(bool)> showCoordinateButton;     // Btn_Zahyo shown / hidden
  std::function<int()> showNumberDialog;              // TFrm_Kouku modally: kDialogOk / kDialogCancel
  std::function<void(const SectionBoxEntries&)> sectionBox;  // Cbo_KoukuNo rebuilt

  void Prompt(const std::string& text) const {
    if (prompt) prompt(text);
  }
  void CoordinateButton(bool shown) const {
    if (showCoordinateButton) showCoordinateButton(shown);
  }
};

// ---- Point lists -------------------------------------------------------------

// One point list as the editing sees it.
struct PointListInfo {
  int32_t mode = 0;
  const char* word = "";       // 障害点, 迂回点, 工区境界点, 計画境界点
  int32_t capacity = 0;
  platform::TColor colour = 0;
  int32_t labelKind = 0;       // PointLabelKind
  int32_t* status = nullptr;
  double* x = nullptr;
  double* y = nullptr;
  LineList* lines = nullptr;   // deleted with a point; null for detour points
  int (*nearest)(const Project&, double, double, double) = nullptr;
  int (*freeSlot)(const Project&) = nullptr;

  bool InUse(int32_t k) const { return k >= 0 && k < capacity && status[k] >= 1 && status[k] <= capacity; }
};

bool IsPointMode(int32_t mode);  // 50, 55, 60, 80
// The list of a point mode (IsPointMode).
PointListInfo PointListOf(Project& p, int32_t mode);

// A left (place, pick, move) or right (confirm, end) click at site (x, y).
void PickPoint(PlanEditContext& c, MouseButton button, double x, double y);
// Ends the point mode, putting back a held point or freeing a pending add.
void CancelPointEdit(PlanEditContext& c);

// Draws a point's marker and label (labels only while ShowPointNumbers is 1)
// at its position rounded as a coordinate.
void DrawListPoint(PlanEditContext& c, const PointListInfo& list, int32_t slot, int32_t number,
                   platform::TColor colour);

// How many manual hauls route through the detour point in `slot`.
int32_t HaulsThroughDetour(const Project& p, int32_t slot);

// ---- Lines ---------------------------------------------------------------------

bool IsLineMode(int32_t mode);  // 51, 56, 81

enum class LineAdd { Added, Exists, Full };
// Adds the line between point slots a and b, stored as (smaller, larger) in
// the first free slot (status outside 1..1000, or start equal to end). A
// live line joining the same two points, stored in either order, is found
// first. `slot` gets the new line's slot.
LineAdd AddLine(LineList& lines, int32_t a, int32_t b, int32_t& slot);

// (x, y) picks points and lines; (bandX, bandY) is the rubber band's free end.
void PickLine(PlanEditContext& c, MouseButton button, double x, double y, double bandX, double bandY);
// The rubber band from the held point to RubberBandEnd (exclusive or).
void DrawLineBand(PlanEditContext& c);
void CancelLineEdit(PlanEditContext& c);

// ---- Sections -----------------------------------------------------------------

// 1 + the largest positive section number (1 when none).
int32_t NextSectionNumber(const Project& p);
// Stores number in slot SectionCount (holding the label point) and moves
// it into ascending order after any records of the same number. Returns
// its final slot; -1 when the table is full.
int32_t InsertSection(Project& p, int32_t number);
// Removes record `slot`, later records moving down.
void DeleteSection(Project& p, int32_t slot);

void PickSection(PlanEditContext& c, MouseButton button, double x, double y);
void RedrawSectionFeedback(PlanEditContext& c);
void CancelSectionEdit(PlanEditContext& c);

// ---- Frames ---------------------------------------------------------------------

// Inserts the frame centred on (x, y) at position number - 1 (limited to
// 0..FrameCount); the frames after it are renumbered. Returns the position;
// -1 when 100 frames exist. `renumbered(old position)` is called for each
// frame moved one place up, last first, after it moved.
int32_t InsertFrame(Project& p, int32_t number, double x, double y,
                    const std::function<void(int32_t)>& renumbered = {});
// Removes frame `slot`: the centres of later frames move down one record,
// every record keeping its number.
void DeleteFrame(Project& p, int32_t slot);

void PickDrawingFrame(PlanEditContext& c, MouseButton button, double x, double y);
void CancelFrameEdit(PlanEditContext& c);

// ---- The number dialog (工区登録 / 枠登録) ------------------------------------------

inline constexpr const char* kSectionNumberMessage = "工区番号は正数を指定して下さい。";
inline constexpr const char* kFrameNumberMessage = "枠番号は正数を指定して下さい。";

// The dialog's work on the project: the preview label follows the number,
// OK stores the record, closing without OK erases the preview.
class NumberEntry {
 public:
  explicit NumberEntry(PlanEditContext& c);
  bool IsSection() const;
  int32_t Number() const { return number_; }
  // The typed text read strictly (Edt_KoukuNoExit): false after the
  // not-a-number message, the number unchanged. `shown` gets "%d".
  bool Commit(const std::string& text, std::string& shown);
  // False after the message when the number is 0 or less (or no frame fits).
  bool Ok();
  // Every way of closing: erases the preview unless OK stored.
  void Close();

 private:
  PlanEditContext& c_;
  int32_t number_ = 0;
};

// ---- Typed coordinates (座標入力) -------------------------------------------------

struct TypedCoordinateTexts {
  std::string caption;   // Lbl_Syurui
  std::string warning;   // Label3, empty: GroupBox1 hidden
};
TypedCoordinateTexts TypedCoordinateCaptions(int32_t mode);

// Prepares the typed entry (Btn_ZahyoClick): in add mode the pending slot
// is put at (0, 0) and drawn in yellow.
void BeginTypedCoordinates(PlanEditContext& c);

// The coordinate fields as the refusals name them (the form's captions).
inline constexpr const char* kCoordinateXField = "Ｘ座標";
inline constexpr const char* kCoordinateYField = "Ｙ座標";

class CoordinateEntry {
 public:
  explicit CoordinateEntry(PlanEditContext& c);  // FormShow
  std::string Number() const;
  std::string TextX() const;
  std::string TextY() const;
  // Edt_PXExit / Edt_PYExit: false after the message when the text is not a
  // number or lies beyond the value limit, which the project file cannot
  // hold ("Ｘ座標の値が大きすぎます。"; nothing changes); `shown` gets the
  // value as it should read.
  bool CommitX(const std::string& text, std::string& shown);
  bool CommitY(const std::string& text, std::string& shown);
  // Btn_OkClick after the fields were committed.
  void Ok();
  void Cancel();
  // FormClose: puts back what is not accepted, prompts.
  void Close();

 private:
  bool Commit(const std::string& text, std::string& shown, bool isX);
  PlanEditContext& c_;
  PointListInfo list_;
};

}  // namespace brasko
