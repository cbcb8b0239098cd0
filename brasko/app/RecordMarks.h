// What a record dialog draws on the main window's plan view while it is open:
// markers through the window's renderer, shown by a repaint; a full redraw
// where the dialog asks for one. Any member may be empty (tests).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "brasko/app/PlanViewRenderer.h"

namespace brasko {

struct PlanMarks {
  PlanViewRenderer* renderer = nullptr;
  std::function<void()> repaint;  // the picture changed: show it
  std::function<void()> redraw;   // RedrawPlanView

  void Repaint() const {
    if (repaint) repaint();
  }
  void Redraw() const {
    if (redraw) redraw();
  }
};

// Plan-view colours (0x00BBGGRR) the record dialogs use.
constexpr platform::TColor kMarkYellow = 0x00FFFF;
constexpr platform::TColor kMarkCyan = 0xFFFF00;
constexpr platform::TColor kMarkBlack = 0x000000;
constexpr platform::TColor kMarkRed = 0x0000FF;
constexpr platform::TColor kMarkLime = 0x00FF00;
constexpr platform::TColor kMarkWhite = 0xFFFFFF;
constexpr platform::TColor kMarkSilver = 0xC0C0C0;

inline constexpr const char* kNotNumberMessage = "数値を入力して下さい。";
inline constexpr const char* kDeleteRecordQuestion = "ﾃﾞｰﾀを削除します。よろしいですか？";

struct Project;
// A typed whole number read strictly; false after the not-a-number message
// (caption ｴﾗｰ), `value` untouched.
bool ReadTypedInteger(const std::string& text, int32_t& value);

// A typed number read strictly and rounded by quantity kind, held to the
// value limit of what users enter (brasko/model/ValueLimits.h), which is what
// the project file holds. False, `value` untouched, after the not-a-number
// message, or beyond the limit after "<name>の値が大きすぎます。" (caption
// ｴﾗｰ both). `name` is the field as the dialog captions it.
bool ReadTypedValue(const Project& p, const std::string& text, int kind, std::string_view name, double& value);

// A soil item (SoilItemCode 1..13, 16..18) as the record dialogs' messages
// name it: its caption without the blanks ("土砂", "軟岩Ⅰ", "構造残土",
// "踏込沈下", "盛土"); "" for any other code.
const char* SoilItemFieldName(int32_t code);

}  // namespace brasko
