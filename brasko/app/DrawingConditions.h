// The logic of the drawing conditions dialog (作図条件設定, TFrm_EnvZ): the
// scale, text size, frame size in meshes with its size on paper, the legend
// and the grid squares of the drawings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brasko/app/ConditionFields.h"

namespace brasko {

struct Project;

inline constexpr int32_t kDefaultPlotScale = 1000;

const ComboList& LegendComboList();
const NumericField& TextSizeField();     // "%.1f"
const NumericField& LegendOffsetField();  // "%d"
const NumericField& FrameMeshesField();   // "%d"
const NumericField& PlotScaleField();     // "%d"

// The frame size on paper in mm: meshes x mesh width x 1000 / scale,
// truncated toward zero. None when the scale is 0 or the result is no
// number or beyond the int range (the label then keeps its last text).
std::optional<int32_t> FrameMillimetres(int32_t meshes, double meshWidth, int32_t scale);

// What Edt_SclChange and Edt_SzIChange read while the text is typed: the
// whole number the text holds, 0 for text that is not one.
int32_t IntOfText(std::string_view utf8);

// What the controls hold, and the dialog's own values.
struct DrawingConditionsForm {
  int32_t scale = kDefaultPlotScale;  // EnvZScale
  std::string textSize;               // Edt_Size
  int32_t frameMeshesI = 0;           // EnvZFrameMeshesI
  int32_t frameMeshesJ = 0;           // EnvZFrameMeshesJ
  std::string legend;                 // Cbo_Hnrei
  std::string legendOffset;           // Edt_Hanare
  int gridIndex = 0;                  // Rdo_Grid
  int gridIndexAtShow = 0;            // EnvZGridIndexAtShow
};

// FormShow: a stored scale of 0 becomes 1000 in the block itself (without
// marking the project modified); then the controls.
DrawingConditionsForm ShowDrawingConditions(Project& p);

// The fields OK checks, numbered for refusedField.
enum DrawingField : int { kDrawingTextSize = 0, kDrawingLegendOffset = 1 };

// Btn_OkClick: a scale of 0 stores 1000; the text size and the legend
// offset must be numbers (refused otherwise, nothing stored). Redraws when
// the frame size changed while frames are shown.
ConditionsApplied ApplyDrawingConditions(Project& p, const DrawingConditionsForm& form);

}  // namespace brasko
