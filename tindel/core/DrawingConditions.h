// The logic of the drawing conditions dialog: the two scales, the drawing
// area, the grid intervals, the text sizes and the line type of every layer
// line, of the grid and of the road-deduction line.
//
// The dialog shows the stored values (the vertical scale as the horizontal
// scale over the view's vertical ratio, which the display settings may have
// changed), tidies a field when it is left, and stores on 決定 only after
// every field has been checked. A field the user did not change keeps its
// stored value to the last bit, never re-read from its rounded display.
#pragma once

#include <array>
#include <string>

#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionDrawing.h"

namespace tindel {

// Edit1 .. Edit8.
enum DrawingField : int {
  kFieldHorizontalScale = 0,  // 作図スケール(横) 1/
  kFieldVerticalScale,        // 作図スケール(縦) 1/
  kFieldGridL,                // グリッド間隔 横 (mm)
  kFieldGridH,                // グリッド間隔 縦
  kFieldAreaWidth,            // 作図領域サイズ 横 (mm)
  kFieldAreaHeight,           // 作図領域サイズ 縦
  kFieldNameSize,             // 文字サイズ 測点名称
  kFieldLegendSize,           // 文字サイズ 凡例
  kDrawingFieldCount
};

// Label8, Label9, Label17, Label18: the grid intervals and the area in
// metres on the ground.
constexpr int kGroundLabelCount = 4;

extern const char* const kDrawingNumberMessage;  // a field that is not a number
extern const char* const kDrawingAreaMessage;    // an area not above zero

struct DrawingEntries {
  std::array<std::string, kDrawingFieldCount> Fields;
  std::array<int, kDrawingLineTypeBoxes> LineTypes{};  // item index, -1 none
  friend bool operator==(const DrawingEntries&, const DrawingEntries&) = default;
};

// What the dialog shows when it opens, and the vertical scale behind Edit2.
struct DrawingForm {
  DrawingEntries Entries;
  double VerticalScale = 0.0;
};
DrawingForm DrawingFormOf(const SectionDocument& doc);

// A field read for the lengths on the ground: text that is not a number is 0.
double FieldValue(const std::string& text);
// Leaving a scale field: "%1.0f", a value below 0.1 becoming 1. Text that is
// not a number stays as it is, for 決定 to refuse.
std::string ScaleFieldExit(const std::string& text);
// Leaving any other field: "%3.1f"; text that is not a number stays.
std::string LengthFieldExit(const std::string& text);
// "→%7.1f m" of length (mm on paper) x scale x 0.001.
std::string GroundLengthLabel(const std::string& lengthField, const std::string& scaleField);
// Label8, Label9, Label17, Label18 for the entries.
std::array<std::string, kGroundLabelCount> GroundLengthLabels(const DrawingEntries& entries);

// 決定. Checks every field (a number; scales at least 0.1; an area above
// zero; a grid of at most 10,000 lines) and stores nothing when one fails:
// then -1 with *badField the field to correct and *message the text to show.
// Otherwise stores the settings, sets the view's vertical ratio to
// horizontal / vertical scale, marks the document modified and returns 0.
int StoreDrawingConditions(SectionDocument& doc, const DrawingForm& shown, const DrawingEntries& entries, int* badField,
                           const char** message);

}  // namespace tindel
