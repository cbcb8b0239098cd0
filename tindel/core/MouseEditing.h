// Mouse editing of the break points of one layer line (UiMode 200): move a
// point, add a point next to a chosen one, delete a point. The picks are
// states of the view's PickController; a click turns into (L, H) through the
// view's transform. Every edit changes the working copy only; the end of the
// mode stores it into its record or reloads it.
//
// A move or an addition is previewed from SavedWorkingSection as often as the
// user clicks; the confirmation applies the (L, H) of the last preview.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Canvas.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionPick.h"
#include "tindel/core/SectionView.h"

namespace tindel {

// Pick states of the mouse editing.
enum MousePickState : int32_t {
  kPickMoveSource = 201,
  kPickMoveTarget = 202,
  kPickAddReference = 211,
  kPickAddTarget = 212,
  kPickDelete = 221,
};

// Prompts and questions.
extern const char* const kPromptMoveSource;
extern const char* const kPromptMoveTarget;
extern const char* const kPromptMoveAgain;
extern const char* const kPromptAddReference;
extern const char* const kPromptAddTarget;
extern const char* const kPromptAddAgain;
extern const char* const kPromptDelete;
extern const char* const kAskMove;    // "点を移動してよろしいですか？"
extern const char* const kAskAdd;     // "点を追加してよろしいですか？"
extern const char* const kAskDelete;  // "点を削除してよろしいですか？"
extern const char* const kAskKeepMouseEdits;

// Index of the point of `line` nearest to (L, H) in metres, among the points
// that take part (valid, |L| <= 9000.0); a tie keeps the lower index. -1 when
// none takes part.
int NearestPoint(const LayerLine& line, double l, double h);

// Where an addition goes: after the reference point when the click lies to
// its right, else before it.
int InsertPosition(const LayerLine& line, int reference, double clickL);

class MouseEditing {
 public:
  MouseEditing(SectionDocument& doc, SectionViewRenderer& view, PickController& picks,
               std::function<void(const std::string&)> setPrompt);

  int32_t PickedPoint = -1;
  // 0 nothing marked, 1 the first pick is marked, 2 a target is shown.
  int32_t MarkState = 0;

  // ---- The mode -------------------------------------------------------------
  // False (nothing changes) when no section is current.
  bool BeginMode();
  // Asks whether the edits are kept when there were any: Yes stores, No
  // reloads, Cancel keeps the mode (false). Any pick ends.
  bool EndMode();
  // Another layer line was chosen: a pick in progress ends.
  void LayerChanged();

  // ---- Commands (nothing happens when the current line has no points) -------
  void StartMove();    // P_MoveClick
  void StartAdd();     // P_AddClick
  void StartDelete();  // P_DelClick

  // ---- Picks: 0, or -1 when the pick gave up ----------------------------------
  int PickSourcePoint(int32_t x, int32_t y);
  int PreviewPointTarget(int32_t x, int32_t y);
  int ConfirmPointMoveOrAdd(int32_t x, int32_t y);
  int DeletePickedPoint(int32_t x, int32_t y);
  int CancelMouseOperation();
  // A 5-pixel circle of width 2 at (x, y); its pixel is kept in the first
  // corner of the pick rectangle.
  void MarkPickedPoint(int32_t x, int32_t y, platform::TColor colour);

  // The (L, H) of the last preview.
  double PreviewL() const { return previewL_; }
  double PreviewH() const { return previewH_; }

 private:
  WorkingLine* CurrentLine();
  bool StartCommand(int32_t state, const char* prompt);
  // Applies the move or addition at (l, h) to the working copy.
  bool ApplyTarget(bool adding, double l, double h);

  SectionDocument& doc_;
  SectionViewRenderer& view_;
  PickController& picks_;
  std::function<void(const std::string&)> setPrompt_;
  double previewL_ = 0.0;
  double previewH_ = 0.0;
};

}  // namespace tindel
