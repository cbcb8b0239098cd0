// Rounding and printing of quantities by kind.
//
// Every height, area, volume, distance, coordinate, work and gradient is
// rounded to the decimals the study conditions give its kind
// (CalcConditions::Decimals, indexed by QuantityKind), under the study's
// rounding rule (JIS Z 8401 rule A or B), wherever it is stored, totalled,
// shown or written. A kind outside 0..6 (callers pass kWholeNumber, -1)
// rounds to a whole number.
//
// The magnitude is rounded and the sign put back, so rounding is symmetric
// about zero. A scaled fraction within 0.499..0.501 counts as a half: the
// tolerance absorbs binary representation error (1.005 at two decimals is a
// half), at the price that 2.4995 at no decimals is also a half (3 under
// rule B, 2 under rule A).
//
// Guarantees beyond the arithmetic:
// - Decimals are clamped to 0..kMaxDecimals.
// - A value that rounds to zero is +0, never -0, so it prints as "0.00".
// - A value whose scaled magnitude is 2^52 or more has no fraction left to
//   round and is returned unchanged.
// - A value that is not finite (NaN, infinity) is returned unchanged by
//   RoundValue and never printed: FormatValue gives an empty string for it.
//   Where a value enters the project (CSV readers, dialogs) IsPrintable
//   refuses it first.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "brasko/model/Conditions.h"

namespace brasko {

struct Project;

constexpr int kMaxDecimals = 10;

inline constexpr double kPowersOfTen[kMaxDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
                                                          1e6, 1e7, 1e8, 1e9, 1e10};

// True for a finite value, the only kind that may be stored or printed.
bool IsPrintable(double value);

// The decimals of a kind under these conditions: Decimals[kind] clamped to
// 0..kMaxDecimals for kinds 0..6, 0 for any other kind.
// Inline: the reports ask it for every value they print.
inline int DecimalsOfKind(const CalcConditions& calc, int kind) {
  if (kind < 0 || kind >= kQuantityKinds) return 0;
  const int d = calc.Decimals[kind];
  return d < 0 ? 0 : d > kMaxDecimals ? kMaxDecimals : d;
}

// The rounding itself, for a given number of decimals (clamped as above) and
// rule (1 = rule B, any other value = rule A). Shared with code that keeps
// its own decimals and rule; inline, since the volume calculations round
// millions of values a run.
// RoundToDecimals with the scale 10^decimals already looked up.
inline double RoundScaled(double value, double scale, int32_t rule) {
  const double t = std::fabs(value) * scale;
  // From 2^52 on every double is a whole number: nothing is left to round.
  // A value that is not finite (t NaN or infinite) is returned as it is.
  if (!(t < 4503599627370496.0)) return value;

  // Whole part and fraction of the scaled magnitude. Below 2^52 the
  // conversion to an integer truncates exactly, which for t >= 0 is the
  // floor; the parity of a half is read from the same integer. A half goes
  // away from zero (rule B) or to the even neighbour (rule A). Decided
  // without a branch: the fraction is above or below a half at random.
  const int64_t whole = static_cast<int64_t>(t);
  const double n = static_cast<double>(whole);
  const double f = t - n;
  const bool half = (f >= 0.499) & (f <= 0.501);
  const bool halfUp = (rule == kRoundingRuleB) | ((whole & 1) != 0);
  const double result = n + static_cast<double>((f > 0.501) | (half & halfUp));
  // A result of 0 is -0 for a negative value; adding +0 makes it +0 (no
  // negative zero) and leaves every other result as it is.
  return std::copysign(result, value) / scale + 0.0;
}

inline double RoundToDecimals(double value, int decimals, int32_t rule) {
  return RoundScaled(value, kPowersOfTen[decimals < 0 ? 0 : decimals > kMaxDecimals ? kMaxDecimals : decimals], rule);
}
// "%*.*f" of RoundToDecimals with width decimals + 1 and precision decimals;
// empty for a value that is not finite.
std::string FormatToDecimals(double value, int decimals, int32_t rule);
// The same text written at `at` (room for kRoundedTextRoom bytes), its end
// returned; nullptr, with nothing written, for a value that is not finite
// or too large for the short way (the caller then uses FormatToDecimals).
//
// The short way prints the whole number RoundScaled rounds to, with the
// point put in: below 2^50 that whole number divided by 10^decimals is a
// double within an eighth of a unit of the last decimal from it, so the
// C format, which rounds that double's exact value, gives the same digits.
inline constexpr std::size_t kRoundedTextRoom = 32;
char* RoundedTextTo(char* at, double value, int decimals, int32_t rule);

// The whole number RoundScaled rounds |value| x 10^decimals to (decimals
// 0..kMaxDecimals), decided the same way, for the short way of printing it;
// false for a value that is not finite or whose scaled magnitude is 2^50 or
// more.
inline bool RoundedWhole(double value, int decimals, int32_t rule, uint64_t& n) {
  const double t = std::fabs(value) * kPowersOfTen[decimals];
  if (!(t < 1125899906842624.0)) return false;
  const int64_t whole = static_cast<int64_t>(t);
  const double f = t - static_cast<double>(whole);
  const bool half = (f >= 0.499) & (f <= 0.501);
  const bool halfUp = (rule == kRoundingRuleB) | ((whole & 1) != 0);
  n = static_cast<uint64_t>(whole) + static_cast<uint64_t>((f > 0.501) | (half & halfUp));
  return true;
}

// By quantity kind under a project's conditions and rule.
double RoundValue(const Project& p, double value, int kind);
std::string FormatValue(const Project& p, double value, int kind);
// FormatValue appended to `out` (nothing for a value that is not finite).
void AppendValue(const Project& p, double value, int kind, std::string& out);

// The same under conditions held elsewhere (a dialog's working copy, the
// conditions of another file).
double RoundValue(const CalcConditions& calc, int32_t rule, double value, int kind);
std::string FormatValue(const CalcConditions& calc, int32_t rule, double value, int kind);

// The decimals of every kind and the rule of one project, taken once for a
// loop that rounds many values: Round(v, kind) is RoundValue(p, v, kind).
class KindRounding {
 public:
  explicit KindRounding(const Project& p);
  double Round(double value, int kind) const {
    return RoundScaled(value, kind >= 0 && kind < kQuantityKinds ? scales_[kind] : 1.0, rule_);
  }

 private:
  double scales_[kQuantityKinds] = {};  // 10^decimals by kind
  int32_t rule_ = 0;
};

// The cut centroid (Xc, Yc, Zc) and the fill centroid (Xb, Yb, Zb) of a mesh,
// block or haul record as they are stored: the plan position rounded as
// coordinates, the height as a height.
template <class Record>
void RoundCentroids(const Project& p, Record& r) {
  r.Xc = RoundValue(p, r.Xc, kCoordinate);
  r.Yc = RoundValue(p, r.Yc, kCoordinate);
  r.Xb = RoundValue(p, r.Xb, kCoordinate);
  r.Yb = RoundValue(p, r.Yb, kCoordinate);
  r.Zc = RoundValue(p, r.Zc, kHeight);
  r.Zb = RoundValue(p, r.Zb, kHeight);
}

}  // namespace brasko
