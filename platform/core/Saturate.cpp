/*
 * Converts doubles to int32_t by truncating them towards zero and clamping them to a range, with
 * NaN mapped to 0.
 */
#include "platform/core/Saturate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

int32_t SaturatingTrunc(double value) {
  // NaN must be caught first, because every comparison with it is false.
  if (std::isnan(value)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  // For example, 3e9 gives 2147483647 and -2.7 gives -2.
  return static_cast<int32_t>(std::clamp(std::trunc(value), lo, hi));
}

int32_t SaturatingTrunc(double value, int32_t limit) {
  const int32_t v = SaturatingTrunc(value);
  // With limit 1000, 1234.9 truncates to 1234 and clamps to 1000.
  return std::clamp(v, -limit, limit);
}

}  // namespace platform
