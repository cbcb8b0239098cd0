// Fitting the edited layer line onto another layer line of the section
// (擦り付け), three mouse-editing commands:
// - 鉛直点追加 (states 231/232): a new point vertically above or below a
//   chosen point, on the other line;
// - 交点へ移動 (241/242): one end of a chosen segment moves to where the
//   segment, or its extension, crosses the other line;
// - 断面のコピー (251/252/253): the stretch between two chosen points is
//   replaced by the other line's points in between.
// The geometry below works on lines and returns results; the controller
// marks the picks and draws the target line in yellow.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tindel/core/MouseEditing.h"

namespace tindel {

enum FitPickState : int32_t {
  kPickFitPoint = 231,
  kPickFitPointTarget = 232,
  kPickFitSegment = 241,
  kPickFitSegmentTarget = 242,
  kPickRangeStart = 251,
  kPickRangeEnd = 252,
  kPickRangeSource = 253,
};

extern const char* const kPromptFitPoint;
extern const char* const kPromptFitSegment;
extern const char* const kPromptRangeStart;
extern const char* const kPromptFitTarget;
extern const char* const kPromptRangeEnd;
extern const char* const kPromptRangeSource;
extern const char* const kFitPointFailed;    // "点を擦り付けることができません。"
extern const char* const kFitSegmentFailed;  // "線を擦り付けることができません。"
extern const char* const kFitRangeFailed;    // "断面を擦り付けることができません。"
extern const char* const kAskFitPoint;
extern const char* const kAskFitSegment;
extern const char* const kAskFitRange;

// A point takes part in the fits when it is valid and |L| <= 9000.0.
bool TakesPart(const SectionPoint& p);

// The foot of P on AB: 0 on the segment, 1 on its extension, -1 for a
// segment shorter than 1e-5 (no foot).
int ProjectPointOnSegment(double al, double ah, double bl, double bh, double pl, double ph, double& footL,
                          double& footH);
// First point of the segment of `line` nearest to (L, H), or -1.
int NearestSegment(const LayerLine& line, double l, double h);
// The layer line 0-11 other than `current` holding the nearest segment, or -1.
int NearestLayerLine(const SectionWorkingCopy& ws, int current, double l, double h);
// Height of `line` at Lp nearest to Hp: 1 found, -1 none.
int VerticalIntersection(const LayerLine& line, double lp, double hp, double& h);
// Where segment seg of `current` (or its extension) crosses `target`, the
// crossing nearest to point `picked` of `current`: 1 found, -1 none.
int SegmentLineIntersection(const LayerLine& target, const LayerLine& current, int seg, int picked, double& l,
                            double& h);
// The points of `source` strictly between La and Lb: 0 found, -1 none.
int SpliceLineRange(const LayerLine& source, double la, double lb, int& first, int& last);

class LineFitting {
 public:
  LineFitting(SectionDocument& doc, SectionViewRenderer& view, PickController& picks, MouseEditing& edit,
              std::function<void(const std::string&)> setPrompt);

  int32_t PickedPoint2 = -1;
  int32_t FitLayer = -1;

  void StartPointFit();    // P_FitClick
  void StartSegmentFit();  // L_FitClick
  void StartRangeCopy();   // D_FitClick

  int PickPointToFit(int32_t x, int32_t y);
  int InsertVerticalFitPoint(int32_t x, int32_t y);
  int StepBackPointFit();
  int PickSegmentToFit(int32_t x, int32_t y);
  int FitSegmentEnd(int32_t x, int32_t y);
  int StepBackSegmentFit();
  int PickRangeStart(int32_t x, int32_t y);
  int PickRangeEnd(int32_t x, int32_t y);
  int CopyRangeFromLine(int32_t x, int32_t y);
  int StepBackRangeStart();
  int StepBackRangeEnd();

 private:
  WorkingLine* CurrentLine();
  void MarkPoint(int k, platform::TColor colour);
  void DrawTarget(int layer);
  void StepBack(int32_t state, const char* prompt);

  SectionDocument& doc_;
  SectionViewRenderer& view_;
  PickController& picks_;
  MouseEditing& edit_;
  std::function<void(const std::string&)> setPrompt_;
};

}  // namespace tindel
