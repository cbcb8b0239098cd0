/*
 * Moves the inter-block haul table's settings between AtTableSettings, the dialog's controls and
 * the drawing options. AtTablePresets fills the controls, and AtTableOptionsOf turns them into
 * HaulTableOptions for the size labels and the drawing. StoreAtTableControls writes back each
 * field that reads and differs from what is stored.
 */
#include "brasko/app/HaulTableSettings.h"

#include "brasko/app/DrawingDialogModel.h"
#include "brasko/model/HaulDrawSettings.h"
#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

constexpr const char* kNumberMessage = "数値を正しく入力して下さい。";

}  // namespace

AtTableControls AtTablePresets(const Project& p) {
  const AtTableView v(p.DialogSettings.AtTableSettings);
  AtTableControls c;
  // An out-of-range basis falls back to 1 and an out-of-range haul kind to 0. The item boxes keep
  // their struct defaults, since the stored item states are not read here.
  c.basis = v.VolumeBasis() >= 0 && v.VolumeBasis() <= 2 ? v.VolumeBasis() : 1;
  c.haulKind = v.HaulKind() >= 0 && v.HaulKind() <= 2 ? v.HaulKind() : 0;
  c.digitsText = platform::Format("%d", v.Digits());
  c.textSizeText = platform::Format("%.1f", v.TextSize());
  c.spacingText = platform::Format("%.1f", v.Spacing());
  c.rowsText = platform::Format("%d", v.Rows());
  c.maxColumnsText = platform::Format("%d", v.MaxColumns());
  return c;
}

bool AtTableOptionsOf(const AtTableControls& c, HaulTableOptions& o, std::string& message) {
  for (int i = 0; i < kHaulTableItems; ++i) o.items[i] = c.items[i] ? 1 : 0;
  // Any basis or haul kind other than 0 or 1 is taken as 2.
  o.volumeBasis = c.basis == 0 || c.basis == 1 ? c.basis : 2;
  o.haulKind = c.haulKind == 0 || c.haulKind == 1 ? c.haulKind : 2;
  // The first box that does not read stops the parsing, leaving the later options as they were.
  if (!ParseLayoutNumber(c.digitsText, o.digits) || !ParseLayoutNumber(c.rowsText, o.rows) ||
      !ParseLayoutNumber(c.maxColumnsText, o.maxColumns) || !platform::ParseDouble(c.textSizeText, o.textSize) ||
      !platform::ParseDouble(c.spacingText, o.spacing)) {
    message = kNumberMessage;
    return false;
  }
  if (o.digits < kMinHaulTableDigits) o.digits = kMinHaulTableDigits;
  return true;
}

HaulTableSizeTexts HaulTableSizeLabels(const HaulTableOptions& o) {
  const double w = o.ColumnWidth();
  // E.g. 5 columns of 20.0 mm with 2.0 mm spacing give a width of 98.0 mm.
  return {platform::Format("縦 %6.1f mm", o.Height()), platform::Format("横 %6.1f mm", o.maxColumns * w - o.spacing),
          platform::Format("(%5.1f mm/列)", w)};
}

std::string TidyWholeNumberText(const std::string& text) {
  int32_t n = 0;
  return ParseLayoutNumber(text, n) ? platform::Format("%d", n) : text;
}

std::string TidyDecimalText(const std::string& text) {
  double v = 0;
  return platform::ParseDouble(text, v) ? platform::Format("%.1f", v) : text;
}

bool StoreAtTableControls(Project& p, const AtTableControls& c) {
  AtTableView v(p.DialogSettings.AtTableSettings);
  ChangedFields f;
  for (int i = 0; i < kHaulTableItems; ++i)
    f.Put(v.ItemState(i), int32_t{c.items[i] ? 1 : 0}, [&](int32_t x) { v.SetItemState(i, x); });
  f.Put(v.HaulKind(), c.haulKind, [&](int32_t x) { v.SetHaulKind(x); });
  f.Put(v.VolumeBasis(), c.basis, [&](int32_t x) { v.SetVolumeBasis(x); });
  int32_t n = 0;
  // A box that does not read keeps the stored value. Basis and haul kind are stored as given,
  // without the clamping AtTableOptionsOf applies.
  if (ParseLayoutNumber(c.digitsText, n)) f.Put(v.Digits(), n, [&](int32_t x) { v.SetDigits(x); });
  if (ParseLayoutNumber(c.rowsText, n)) f.Put(v.Rows(), n, [&](int32_t x) { v.SetRows(x); });
  if (ParseLayoutNumber(c.maxColumnsText, n)) f.Put(v.MaxColumns(), n, [&](int32_t x) { v.SetMaxColumns(x); });
  double d = 0;
  if (platform::ParseDouble(c.textSizeText, d)) f.Put(v.TextSize(), d, [&](double x) { v.SetTextSize(x); });
  if (platform::ParseDouble(c.spacingText, d)) f.Put(v.Spacing(), d, [&](double x) { v.SetSpacing(x); });
  if (f.changed) p.ModifiedFlag = 1;
  return f.changed;
}

}  // namespace brasko
