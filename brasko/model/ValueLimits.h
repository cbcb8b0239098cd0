// The largest magnitude a height, coordinate, width, volume or distance of a
// project may have. No site comes near it; a value beyond it (or one that is
// not a number) in a file is damage, and the readers refuse it before a
// calculation can turn it into an infinite or undefined result.
#pragma once

#include <cmath>

namespace brasko {

constexpr double kValueLimit = 1.0e9;

// Finite and within ±kValueLimit.
inline bool IsUsableValue(double v) { return std::isfinite(v) && std::fabs(v) <= kValueLimit; }

}  // namespace brasko
