// Conversions from real numbers to pixels and scroll positions that never
// overflow: a value beyond the range of int32_t ends at its limit and NaN
// becomes 0, where a plain cast would be undefined.
#pragma once

#include <cstdint>

namespace platform {

// The value truncated towards zero and clamped to the range of int32_t.
int32_t SaturatingTrunc(double value);

// The value truncated towards zero and clamped to [-limit, limit].
int32_t SaturatingTrunc(double value, int32_t limit);

}  // namespace platform
