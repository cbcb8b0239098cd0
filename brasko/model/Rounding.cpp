#include "brasko/model/Rounding.h"

#include <cmath>

#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

constexpr double kPowersOfTen[kMaxDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
                                                   1e6, 1e7, 1e8, 1e9, 1e10};

// From 2^52 on every double is a whole number: nothing is left to round.
constexpr double kNoFractionLeft = 4503599627370496.0;

int ClampDecimals(int decimals) {
  if (decimals < 0) return 0;
  if (decimals > kMaxDecimals) return kMaxDecimals;
  return decimals;
}

}  // namespace

bool IsPrintable(double value) { return std::isfinite(value); }

int DecimalsOfKind(const CalcConditions& calc, int kind) {
  if (kind < 0 || kind >= kQuantityKinds) return 0;
  return ClampDecimals(calc.Decimals[kind]);
}

double RoundToDecimals(double value, int decimals, int32_t rule) {
  if (!std::isfinite(value)) return value;
  const double scale = kPowersOfTen[ClampDecimals(decimals)];
  const double sign = value < 0 ? -1.0 : 1.0;
  const double t = std::fabs(value) * scale;
  if (!(t < kNoFractionLeft)) return value;

  // Whole part and fraction of the scaled magnitude, in doubles: work values
  // scaled by their decimals pass any 32-bit range.
  const double n = std::floor(t);
  const double f = t - n;
  double result;
  if (f < 0.499) {
    result = n;
  } else if (f > 0.501) {
    result = n + 1.0;
  } else if (rule == kRoundingRuleB) {
    result = n + 1.0;  // a half goes away from zero
  } else {
    result = std::fmod(n, 2.0) == 0.0 ? n : n + 1.0;  // a half goes to the even neighbour
  }
  if (result == 0.0) return 0.0;  // no negative zero
  return sign * result / scale;
}

std::string FormatToDecimals(double value, int decimals, int32_t rule) {
  if (!std::isfinite(value)) return std::string();
  const int p = ClampDecimals(decimals);
  return platform::Format("%*.*f", p + 1, p, RoundToDecimals(value, p, rule));
}

double RoundValue(const CalcConditions& calc, int32_t rule, double value, int kind) {
  return RoundToDecimals(value, DecimalsOfKind(calc, kind), rule);
}

std::string FormatValue(const CalcConditions& calc, int32_t rule, double value, int kind) {
  return FormatToDecimals(value, DecimalsOfKind(calc, kind), rule);
}

double RoundValue(const Project& p, double value, int kind) {
  return RoundValue(p.Calc, p.RoundingRule, value, kind);
}

std::string FormatValue(const Project& p, double value, int kind) {
  return FormatValue(p.Calc, p.RoundingRule, value, kind);
}

}  // namespace brasko
