/*
 * Rounds and prints the editor's outputs with the decimals kept in the section document. Each
 * value category selects a decimal count clamped to 0..kMaxSectionDigits, RoundToDecimals applies
 * the document's rule with a tolerance band around the half, and FormatRoundedValue pads areas so
 * that section and average areas line up. StoreSectionDigits checks the digits dialog's fields and
 * writes them only when every one passes.
 */
#include "tindel/core/SectionRounding.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "tindel/core/SectionDocument.h"

namespace tindel {

namespace {

int ClampDigits(int32_t n) { return std::clamp<int>(n, 0, kMaxSectionDigits); }

// The rounding steps for n decimals (n already clamped).
double RoundToDecimals(double v, int n, int rule) {
  // NaN and infinities come back unchanged; rounding works on |v|, so -2.5 and 2.5 get the same
  // magnitude.
  if (!std::isfinite(v)) return v;
  const double scale = std::pow(10.0, n);
  const double s = v >= 0 ? 1.0 : -1.0;
  const double m = std::fabs(v) * scale;
  const double q = std::floor(m);
  const double f = m - q;
  double r = q;
  // Fractions from 0.499 to 0.501 count as a half, so 2.4999999 rounds like 2.5. Worked with n =
  // 0: 2.5 gives q = 2 and f = 0.5, so rule 1 gives 3 and rule 0 keeps the even 2; 3.5 gives 4
  // under both rules.
  if (f > 0.501) {
    r = q + 1;
  } else if (f >= 0.499) {
    const bool odd = std::fmod(q, 2.0) != 0.0;
    if (rule == 1 || odd) r = q + 1;
  }
  return s * r / scale;
}

}  // namespace

SectionDigits SectionDigits::Of(const SectionDocument& doc) {
  SectionDigits d;
  d.GridElevation = doc.Conversion.GridElevationDigits;
  d.SectionArea = doc.Conversion.SectionAreaDigits;
  d.Volume = doc.Conversion.VolumeDigits;
  d.AverageArea = doc.AverageAreaDigits;
  d.Rule = doc.SectionRoundingRule;
  return d;
}

int SectionDigits::DecimalsOf(SectionValueCategory c) const {
  switch (c) {
    case SectionValueCategory::GridElevation: return ClampDigits(GridElevation);
    case SectionValueCategory::SectionArea: return ClampDigits(SectionArea);
    case SectionValueCategory::AverageArea: return ClampDigits(AverageArea);
    // Volume, and any value outside the named categories, takes the volume decimals.
    case SectionValueCategory::Volume: break;
  }
  return ClampDigits(Volume);
}

double RoundSectionValue(const SectionDigits& d, double v, SectionValueCategory c) {
  return RoundToDecimals(v, d.DecimalsOf(c), d.Rule);
}

double RoundSectionValue(const SectionDocument& doc, double v, SectionValueCategory c) {
  return RoundSectionValue(SectionDigits::Of(doc), v, c);
}

std::string FormatRoundedValue(const SectionDigits& d, double v, SectionValueCategory c) {
  const int n = d.DecimalsOf(c);
  const double x = n >= 1 ? RoundSectionValue(d, v, c) : RoundToDecimals(v, 0, d.Rule);
  std::string text = platform::Format("%*.*f", n + 1, n, x);
  const int area = ClampDigits(d.SectionArea);
  const int average = ClampDigits(d.AverageArea);
  // Worked: area decimals 1 and average decimals 3 give "12.3" two trailing blanks, the width of
  // "12.345"; with the counts reversed, the average areas are padded instead.
  if (c == SectionValueCategory::SectionArea && average > area) text.append(average - area, ' ');
  if (c == SectionValueCategory::AverageArea && average < area) text.append(area - average, ' ');
  return text;
}

std::string FormatRoundedValue(const SectionDocument& doc, double v, SectionValueCategory c) {
  return FormatRoundedValue(SectionDigits::Of(doc), v, c);
}

bool ReformatDigitsField(std::string_view text, std::string& shown) {
  double v = 0;
  // A failed parse leaves shown as it was; "%1.0f" rounds, so "2.7" shows as "3".
  if (!platform::ParseDouble(text, v)) return false;
  shown = platform::Format("%1.0f", v);
  return true;
}

bool StoreSectionDigits(SectionDocument& doc, std::string_view gridElevation, std::string_view volume,
                        std::string_view sectionArea, std::string_view averageArea, int rule,
                        std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + "の桁数は0～9の整数で入力してください。";
    return false;
  };
  int32_t grid = 0, vol = 0, area = 0;
  // Fields are checked in the order grid elevation, volume, section area, average area. The error
  // names the first one that fails, and nothing is stored until the rule passes too.
  if (!platform::ParseInt32(gridElevation, grid) || grid < 0 || grid > kMaxSectionDigits)
    return fail("格子点標高");
  if (!platform::ParseInt32(volume, vol) || vol < 0 || vol > kMaxSectionDigits) return fail("土量");
  if (!platform::ParseInt32(sectionArea, area) || area < 0 || area > kMaxSectionDigits) return fail("断面積");
  // The average-area field is read as a number and truncated.
  double avgValue = 0;
  if (!platform::ParseDouble(averageArea, avgValue)) return fail("平均断面積");
  avgValue = std::trunc(avgValue);
  // So "3.9" is accepted as 3 here, while the three integer fields would refuse it.
  if (avgValue < 0 || avgValue > kMaxSectionDigits) return fail("平均断面積");
  const int32_t avg = static_cast<int32_t>(avgValue);
  if (rule != 0 && rule != 1) {
    if (error) *error = "丸め方法が正しくありません。";
    return false;
  }
  ConversionSettings& c = doc.Conversion;
  // Compared before assigning, so DocumentModified is set only when a value differs; storing equal
  // values leaves it untouched.
  const bool changed = c.GridElevationDigits != grid || c.VolumeDigits != vol || c.SectionAreaDigits != area ||
                       doc.AverageAreaDigits != avg || doc.SectionRoundingRule != rule;
  c.GridElevationDigits = grid;
  c.VolumeDigits = vol;
  c.SectionAreaDigits = area;
  doc.AverageAreaDigits = avg;
  doc.SectionRoundingRule = rule;
  if (changed) doc.DocumentModified = 1;
  return true;
}

}  // namespace tindel
