/*
 * Backs the drawing conditions dialog: DrawingFormOf fills the fields from the stored settings,
 * the exit and label functions tidy fields and show ground lengths while the user types, and
 * StoreDrawingConditions checks a copy of the settings before anything is stored. Every field is
 * addressed by its DrawingField index through FieldsOf, so the enum order and the pointer order
 * must match.
 */
#include "tindel/core/DrawingConditions.h"

#include <cmath>

#include "platform/core/Format.h"

namespace tindel {

const char* const kDrawingNumberMessage = "数値を入力してください。";
const char* const kDrawingAreaMessage = "作図領域サイズには０より大きい数値を入力してください。";

namespace {

// The stored value behind each field.
std::array<double*, kDrawingFieldCount> FieldsOf(DrawingSettings& d) {
  return {&d.HorizontalScale, &d.VerticalScale, &d.GridL,        &d.GridH,
          &d.AreaWidth,       &d.AreaHeight,    &d.NameTextSize, &d.LegendTextSize};
}

bool IsScaleField(int k) { return k == kFieldHorizontalScale || k == kFieldVerticalScale; }

}  // namespace

DrawingForm DrawingFormOf(const SectionDocument& doc) {
  // A copy, so that showing the dialog never changes the document.
  DrawingSettings d = doc.Drawing;
  // The display settings keep the ratio; the vertical scale follows it.
  const double ratio = doc.View.VerticalRatio;
  // Horizontal 500 with ratio 5 gives vertical 100; a ratio of zero, below zero or not finite
  // keeps the stored vertical scale.
  if (std::isfinite(ratio) && ratio > 0.0 && std::isfinite(d.HorizontalScale / ratio))
    d.VerticalScale = d.HorizontalScale / ratio;
  DrawingForm form;
  // The unrounded value, so that an untouched Edit2 can be stored exactly on 決定.
  form.VerticalScale = d.VerticalScale;
  const std::array<double*, kDrawingFieldCount> values = FieldsOf(d);
  for (int k = 0; k < kDrawingFieldCount; ++k)
    form.Entries.Fields[k] = platform::Format(IsScaleField(k) ? "%1.0f" : "%2.1f", *values[k]);
  for (int k = 0; k < kDrawingLineTypeBoxes; ++k) {
    const int type = d.LineTypes[static_cast<std::size_t>(k)];
    // A stored type outside the list shows as no selection.
    form.Entries.LineTypes[k] = type >= 0 && type < kLineTypeCount ? type : -1;
  }
  return form;
}

double FieldValue(const std::string& text) {
  double v = 0.0;
  return platform::ParseDouble(text, v) ? v : 0.0;
}

std::string ScaleFieldExit(const std::string& text) {
  double s = 0.0;
  if (!platform::ParseDouble(text, s)) return text;
  // "0.05" becomes "1", and "250.4" becomes "250".
  if (s < kMinDrawingScale) s = 1.0;
  return platform::Format("%1.0f", s);
}

std::string LengthFieldExit(const std::string& text) {
  double v = 0.0;
  return platform::ParseDouble(text, v) ? platform::Format("%3.1f", v) : text;
}

std::string GroundLengthLabel(const std::string& lengthField, const std::string& scaleField) {
  // A 10 mm grid at scale 500 gives 10 x 500 x 0.001 = "→    5.0 m".
  return platform::Format("→%7.1f m", FieldValue(lengthField) * FieldValue(scaleField) * 0.001);
}

std::array<std::string, kGroundLabelCount> GroundLengthLabels(const DrawingEntries& e) {
  const std::string& h = e.Fields[kFieldHorizontalScale];
  const std::string& v = e.Fields[kFieldVerticalScale];
  return {GroundLengthLabel(e.Fields[kFieldGridL], h), GroundLengthLabel(e.Fields[kFieldGridH], v),
          GroundLengthLabel(e.Fields[kFieldAreaWidth], h), GroundLengthLabel(e.Fields[kFieldAreaHeight], v)};
}

int StoreDrawingConditions(SectionDocument& doc, const DrawingForm& shown, const DrawingEntries& entries, int* badField,
                           const char** message) {
  auto refuse = [&](int field, const char* text) {
    if (badField) *badField = field;
    if (message) *message = text;
    return -1;
  };
  // Work on a copy so that a refused field leaves the document as it was.
  DrawingSettings d = doc.Drawing;
  // Starts from the shown vertical scale, the one derived from the ratio, not the one last stored
  // in the drawing.
  d.VerticalScale = shown.VerticalScale;
  const std::array<double*, kDrawingFieldCount> values = FieldsOf(d);
  for (int k = 0; k < kDrawingFieldCount; ++k) {
    if (entries.Fields[k] == shown.Entries.Fields[k]) continue;  // untouched: the stored value stays
    double v = 0.0;
    if (!platform::ParseDouble(entries.Fields[k], v)) return refuse(k, kDrawingNumberMessage);
    *values[k] = v;
  }
  for (int k : {kFieldHorizontalScale, kFieldVerticalScale})
    if (!(*values[k] >= kMinDrawingScale) || !std::isfinite(*values[k])) return refuse(k, kDrawingScaleMessage);
  for (int k : {kFieldAreaWidth, kFieldAreaHeight})
    if (!(*values[k] > 0.0)) return refuse(k, kDrawingAreaMessage);
  for (int k = 0; k < kDrawingLineTypeBoxes; ++k)
    if (entries.LineTypes[k] >= 0 && entries.LineTypes[k] < kLineTypeCount)
      d.LineTypes[static_cast<std::size_t>(k)] = entries.LineTypes[k];
  if (DrawingGridLineCount(d) > kMaxDrawingGridLines) {
    // Blames the direction whose area-over-interval count is larger; GridH when GridL is not above
    // about 1.
    const bool alongL = d.GridL > 0.999999 && d.AreaWidth / d.GridL >= d.AreaHeight / d.GridH;
    return refuse(alongL ? kFieldGridL : kFieldGridH, kTooManyGridLinesMessage);
  }
  doc.Drawing = d;
  // Scales 500 and 100 give a ratio of 5, which the display settings then show.
  doc.View.VerticalRatio = d.HorizontalScale / d.VerticalScale;
  doc.DocumentModified = 1;
  return 0;
}

}  // namespace tindel
