// The plan-view side of manual inter-block haul 運土指定 (pick mode 90).
//
// Add (EditSubMode 0): a left click picks the source (a block with cut, a
// carry-in or accumulation block), further clicks a chain of detour points
// and finally the sink (a block with fill, a carry-out or accumulation
// block); the entry dialog then fixes the volumes and the accepted haul is
// moved into (section, group, order) place. Correct (1) and delete (2): the
// two clicks source and sink name an existing haul of the shown group, which
// is corrected in the entry dialog or, after the question, removed.
// A right click steps back one detour point, then abandons the haul, then
// ends the mode.
//
// The haul being entered lives as the last record of ManualHaulTable from
// the source click until it is accepted or abandoned; Cancel drops it, so
// nothing half-built reaches the save question.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "brasko/app/EditorState.h"
#include "brasko/app/RecordMarks.h"

namespace brasko {

struct Project;

constexpr int32_t kManualHaulPickMode = 90;

inline constexpr const char* kHaulSourcePrompt = "切土/搬入/集積点を指定して下さい。";
inline constexpr const char* kHaulSinkOrDetourPrompt = "盛土/搬出/集積/迂回点を指定して下さい。";
inline constexpr const char* kHaulSinkPrompt = "盛土/搬出/集積点を指定して下さい。";
inline constexpr const char* kHaulCrossesObstacleQuestion = "障害線と交差します。よろしいですか？";
inline constexpr const char* kSameHaulInGroupMessage = "同一ｸﾞﾙｰﾌﾟに同じ切盛点の運土があります。";
inline constexpr const char* kDeleteHaulQuestion = "指定運土を削除します。よろしいですか？";

// The pick radius of sources and sinks (site units).
constexpr double kHaulPickRadius = 9999.9;
// What NearestHaulSink returns for a detour point.
constexpr int32_t kDetourPick = 4;

struct ManualHaulPickContext {
  Project& project;
  EditorState& editor;
  // The record at SelectedIndex is drawn through marks.renderer (none in
  // some tests: then nothing is drawn).
  PlanMarks marks;
  // Shows the entry dialog TFrm_UndSA modally for the record at
  // SelectedIndex with EditSubMode as set; kDialogOk or kDialogCancel.
  std::function<int()> showEntryDialog;
  // Writes the prompt line Lbl_Msg.
  std::function<void(const std::string&)> prompt;
};

// A click of pick mode 90 at the site point (x, y) under the pointer.
void PickManualHaul(ManualHaulPickContext& c, MouseButton button, double x, double y);

// Ends the mode at once: a haul being entered is erased and dropped from
// the table, and PickMode becomes -1.
void CancelManualHaulPick(ManualHaulPickContext& c);

// After the picture was redrawn: the haul being entered in yellow and, in
// add mode, its rubber band to RubberBandEnd.
void RedrawManualHaulFeedback(ManualHaulPickContext& c);

}  // namespace brasko
