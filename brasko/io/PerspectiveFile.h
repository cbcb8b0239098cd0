// parth.dat: the grid handed to the perspective viewer.
//
// Binary, little-endian, written anew by every export:
//   int32 PlotScale (0 or less written as 1000), int32 GridAxes, int32 n,
//   float64 MeshWidthI, float64 MeshWidthJ,
//   float64 frame width I on paper (mm), float64 frame width J (mm),
//   n records of { int32 I, int32 J, float64 plan height, float64 ground height }
// The records follow the grid index (by I, then J); deleted points are left
// out. 44 + 24 n bytes in all.
#pragma once

#include <cstdint>
#include <string>

namespace brasko {

struct Project;

inline constexpr const char* kPerspectiveFileName = "parth.dat";
inline constexpr std::size_t kPerspectiveHeaderSize = 44;
inline constexpr std::size_t kPerspectiveRecordSize = 24;

// The drawing scale the frame widths are computed with: PlotScale, or 1000
// when it is 0 or less (the drawing conditions store 0 as 1000).
int32_t PerspectiveScale(const Project& p);

// The bytes of parth.dat for the project.
std::string EncodePerspectiveFile(const Project& p);

}  // namespace brasko
