/*
 * Implements the out-of-line rounding and printing of quantities by kind. Text comes first from
 * the short way (RoundedWhole, then platform::DecimalTo); only when that declines is the rounded
 * double formatted by platform::FormatFixed or AppendFixed. The Project and CalcConditions
 * overloads all resolve a kind to its decimals and pass the rule through to the same helpers.
 * KindRounding takes each kind's scale once so later rounding skips the lookup.
 */
#include "brasko/model/Rounding.h"

#include <cmath>

#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

int ClampDecimals(int decimals) {
  if (decimals < 0) return 0;
  if (decimals > kMaxDecimals) return kMaxDecimals;
  return decimals;
}

}  // namespace

bool IsPrintable(double value) { return std::isfinite(value); }

std::string FormatToDecimals(double value, int decimals, int32_t rule) {
  char text[kRoundedTextRoom];
  // The short way declines, returning nullptr, for a value that is not finite or whose scaled
  // magnitude is 2^50 or more.
  if (char* end = RoundedTextTo(text, value, decimals, rule)) return std::string(text, end);
  if (!std::isfinite(value)) return std::string();
  // RoundToDecimals clamps on its own, but the precision passed to the format must be the same
  // clamped count; decimals 12 gives 10 in both.
  const int p = ClampDecimals(decimals);
  return platform::FormatFixed(RoundToDecimals(value, p, rule), p, p + 1);
}

char* RoundedTextTo(char* at, double value, int decimals, int32_t rule) {
  // RoundedWhole indexes kPowersOfTen without clamping, so the count must be clamped here first.
  const int d = ClampDecimals(decimals);
  uint64_t n = 0;
  // Not finite, or 2^50 and above: the long way.
  if (!RoundedWhole(value, d, rule, n)) return nullptr;
  // A value rounding to 0 prints without a sign. The width (d + 1) never
  // pads: the text is never shorter.
  char* p = at;
  *p = '-';
  // The sign is written every time but kept only for a nonzero result. For example, -0.004 at two
  // decimals scales to 0.4, rounds to n = 0 and prints with no '-'.
  p += (n != 0 && std::signbit(value)) ? 1 : 0;
  return platform::DecimalTo(p, n, d);
}

double RoundValue(const CalcConditions& calc, int32_t rule, double value, int kind) {
  return RoundToDecimals(value, DecimalsOfKind(calc, kind), rule);
}

std::string FormatValue(const CalcConditions& calc, int32_t rule, double value, int kind) {
  return FormatToDecimals(value, DecimalsOfKind(calc, kind), rule);
}

KindRounding::KindRounding(const Project& p) : rule_(p.RoundingRule) {
  // DecimalsOfKind clamps to 0..kMaxDecimals, so the index always falls inside kPowersOfTen.
  for (int k = 0; k < kQuantityKinds; ++k) scales_[k] = kPowersOfTen[DecimalsOfKind(p.Calc, k)];
}

double RoundValue(const Project& p, double value, int kind) {
  return RoundValue(p.Calc, p.RoundingRule, value, kind);
}

std::string FormatValue(const Project& p, double value, int kind) {
  return FormatValue(p.Calc, p.RoundingRule, value, kind);
}

void AppendValue(const Project& p, double value, int kind, std::string& out) {
  // Appends nothing, just as FormatValue gives an empty string for such a value.
  if (!std::isfinite(value)) return;
  const int d = DecimalsOfKind(p.Calc, kind);
  char text[kRoundedTextRoom];
  if (char* end = RoundedTextTo(text, value, d, p.RoundingRule)) {
    out.append(text, static_cast<std::size_t>(end - text));
    return;
  }
  platform::AppendFixed(out, RoundToDecimals(value, d, p.RoundingRule), d, d + 1);
}

}  // namespace brasko
