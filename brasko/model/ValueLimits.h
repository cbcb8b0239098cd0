// The largest magnitude a height, coordinate, width, volume or distance of a
// project may have. No site comes near it; a value beyond it (or one that is
// not a number) in a file is damage, and the readers refuse it before a
// calculation can turn it into an infinite or undefined result.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace brasko {

constexpr double kValueLimit = 1.0e9;

// Finite and within ±kValueLimit (a NaN fails the comparison, an infinity
// lies beyond the limit).
inline bool IsUsableValue(double v) { return std::fabs(v) <= kValueLimit; }

// Grid numbers lie strictly between -kGridNumberLimit and kGridNumberLimit,
// as the CSV files carry them.
constexpr int32_t kGridNumberLimit = 32767;

struct Project;

// The first record of a loaded project that holds a height, coordinate,
// width, volume or distance that is not usable (IsUsableValue), or a grid or
// mesh with grid numbers out of range: the message that names it
// ("格子点(I=5, J=7)に数値でない値か大きすぎる値があります。"), or "" when
// every value is usable. Looked at: the mesh widths and reference point, live
// grid points, the meshes and blocks of every stage, the inner, manual and
// automatic hauls (their work and slope aside), carry-in, carry-out and
// accumulation blocks, sections and frames in use and the points in use of
// every point list.
std::string FindUnusableProjectValue(const Project& p);

}  // namespace brasko
