// The cross-section editor's own rounding and printing of its outputs: four
// decimal settings and one rounding rule, all kept in the section document and
// independent of Brasko's rounding settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tindel {

class SectionDocument;

// What a value is, which decides its decimals.
enum class SectionValueCategory : int {
  GridElevation = 0,  // grid-point heights in the grid-point CSV
  SectionArea = 1,    // section areas in the reports
  Volume = 2,         // volumes in the mesh-volume CSV and the reports
  AverageArea = 3,    // average section areas in the reports
};

// Decimals are kept within this range wherever they are used.
constexpr int kMaxSectionDigits = 9;

// The settings the rounding reads, taken from the document.
struct SectionDigits {
  int32_t GridElevation = 2;
  int32_t SectionArea = 0;
  int32_t Volume = 0;
  int32_t AverageArea = 0;
  int32_t Rule = 0;  // 0 JIS Z 8401 rule A (half to even), 1 rule B (half up)

  static SectionDigits Of(const SectionDocument& doc);
  // Decimals of a category, clamped to 0..kMaxSectionDigits.
  int DecimalsOf(SectionValueCategory c) const;
};

// Rounds v to the decimals of its category. With m = |v| 10^n, q = floor(m)
// and f = m - q: f < 0.499 gives q, f > 0.501 gives q + 1, and in between (a
// half within the tolerance) rule B goes up and rule A goes to the even q.
// The sign is taken off first, so negative values round symmetrically.
double RoundSectionValue(const SectionDigits& d, double v, SectionValueCategory c);
double RoundSectionValue(const SectionDocument& doc, double v, SectionValueCategory c);

// The rounded value printed with "%*.*f" (width n + 1, n decimals). Section
// areas and average areas get blanks behind them so that both line up when
// their digits differ.
std::string FormatRoundedValue(const SectionDigits& d, double v, SectionValueCategory c);
std::string FormatRoundedValue(const SectionDocument& doc, double v, SectionValueCategory c);

// ---- The digits dialog's logic -------------------------------------------
// Leaving a digits field: the text read as a number and shown again with
// "%1.0f". False (text unchanged) when it is not a number.
bool ReformatDigitsField(std::string_view text, std::string& shown);

// Reads the four fields of the digits dialog (grid elevation, volume, section
// area, average area) and the rule. False, with *error naming the field, when
// a field is not a whole number in 0..kMaxSectionDigits or the rule is not 0 or
// 1; nothing is stored then. On success the values are stored and the
// document is marked modified when any of them changed.
bool StoreSectionDigits(SectionDocument& doc, std::string_view gridElevation, std::string_view volume,
                        std::string_view sectionArea, std::string_view averageArea, int rule,
                        std::string* error = nullptr);

}  // namespace tindel
