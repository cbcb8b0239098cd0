/*
 * Logic for the drawing conditions dialog. Its combo list and field descriptions are
 * function-local statics, built once on first use. ShowDrawingConditions fills the form from the
 * project's Drawing block. ApplyDrawingConditions first checks the two text fields, then stores
 * each value that differs from the block. It sets ModifiedFlag when anything changed and asks for
 * a redraw only for a frame change. FrameMillimetres gives the paper size shown beside the frame
 * boxes.
 */
#include "brasko/app/DrawingConditions.h"

#include <cmath>
#include <limits>

#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {

const ComboList& LegendComboList() {
  static const ComboList comboList{{"左上", "左下", "右上", "右下", "作図しない"},
                              {0, 1, 2, 3, 4},
                              "凡例作図位置は、選択肢から選択して下さい。",
                              "作図しない"};
  return comboList;
}

const NumericField& TextSizeField() {
  static const NumericField f = DoubleField("文字ｻｲｽﾞ", "%.1f");
  return f;
}

const NumericField& LegendOffsetField() {
  static const NumericField f = IntField("離れ");
  return f;
}

const NumericField& FrameMeshesField() {
  static const NumericField f = IntField("枠ｻｲｽﾞ");
  return f;
}

const NumericField& PlotScaleField() {
  static const NumericField f = IntField("作図ｽｹｰﾙ");
  return f;
}

std::optional<int32_t> FrameMillimetres(int32_t meshes, double meshWidth, int32_t scale) {
  if (scale == 0) return std::nullopt;
  // For example, 10 meshes of width 20 at scale 1000 give 10 x 20 x 1000 / 1000 = 200.
  const double mm = static_cast<double>(meshes) * meshWidth * 1000.0 / static_cast<double>(scale);
  if (!std::isfinite(mm)) return std::nullopt;
  const double t = std::trunc(mm);
  // The range is checked before the cast, because converting an out-of-range double to int32_t is
  // undefined.
  if (t > std::numeric_limits<int32_t>::max() || t < std::numeric_limits<int32_t>::min()) return std::nullopt;
  return static_cast<int32_t>(t);
}

int32_t IntOfText(std::string_view utf8) {
  // The plot scale field's rules serve every whole-number box read while typing.
  const NumericExitResult r = NumericExit(utf8, PlotScaleField());
  return r.accepted ? static_cast<int32_t>(r.value) : 0;
}

DrawingConditionsForm ShowDrawingConditions(Project& p) {
  DrawingConditions& d = p.Drawing;
  if (d.PlotScale == 0) d.PlotScale = kDefaultPlotScale;
  DrawingConditionsForm f;
  f.scale = d.PlotScale;
  f.textSize = platform::Format("%.1f", d.PlotTextSize);
  f.frameMeshesI = d.FrameMeshesI;
  f.frameMeshesJ = d.FrameMeshesJ;
  f.legend = ComboTextOfCode(LegendComboList(), d.LegendPosition);
  f.legendOffset = platform::Format("%d", d.LegendOffset);
  // Mode 2 maps to radio 1 and mode 3 to radio 2. Mode 1 and any other value map to radio 0.
  f.gridIndex = d.GridSquareMode == 2 ? 1 : d.GridSquareMode == 3 ? 2 : 0;
  f.gridIndexAtShow = f.gridIndex;
  return f;
}

ConditionsApplied ApplyDrawingConditions(Project& p, const DrawingConditionsForm& form) {
  ConditionsApplied r;
  const NumericExitResult size = NumericExit(form.textSize, TextSizeField());
  const NumericExitResult offset = NumericExit(form.legendOffset, LegendOffsetField());
  // The text size is checked before the offset; the first refused field is reported.
  for (const auto& [field, e] : {std::pair{kDrawingTextSize, size}, std::pair{kDrawingLegendOffset, offset}}) {
    if (!e.accepted) {
      r.code = -1;
      r.refusedField = field;
      r.message = e.message;
      return r;
    }
  }
  DrawingConditions& d = p.Drawing;
  // The lambda returns whether the value changed, so the frame stores can feed the redraw
  // decision.
  auto store = [&](auto& field, auto value) {
    if (field == value) return false;
    field = value;
    r.changed = true;
    return true;
  };
  store(d.PlotScale, form.scale == 0 ? kDefaultPlotScale : form.scale);
  store(d.PlotTextSize, size.value);
  bool frame = store(d.FrameMeshesI, form.frameMeshesI);
  frame |= store(d.FrameMeshesJ, form.frameMeshesJ);
  store(d.LegendPosition, ComboCodeOfText(LegendComboList(), form.legend));
  store(d.LegendOffset, static_cast<int32_t>(offset.value));
  // The radio is stored only when it was moved, so a stored mode outside
  // 1..3 survives an OK that leaves it alone.
  if (form.gridIndex != form.gridIndexAtShow && form.gridIndex >= 0) {
    d.GridSquareMode = form.gridIndex + 1;
    r.changed = true;
  }
  if (r.changed) p.ModifiedFlag = 1;
  // Other changes set only changed; a redraw is requested just for a changed frame size while
  // frames are shown.
  r.redraw = frame && p.ViewState.ShowFrames == 1;
  return r;
}

}  // namespace brasko
