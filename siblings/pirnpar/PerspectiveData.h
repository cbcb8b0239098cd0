// parth.dat as the perspective viewer reads it: the header (scale, grid
// axes, point count, mesh widths, frame widths) and one record per grid point
// (I, J, plan height, ground height). The file comes from outside and is
// checked before anything is built from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pirnpar {

struct GridSample {
  int32_t I = 0, J = 0;
  double plan = 0, ground = 0;
};

struct PerspectiveData {
  int32_t plotScale = 0;
  int32_t gridAxes = 0;  // 1 造成, 2 数学, other 測量 (as the main program's grid)
  double meshWidthI = 0, meshWidthJ = 0;
  double frameWidthI = 0, frameWidthJ = 0;
  std::vector<GridSample> points;
};

// Reads the bytes of parth.dat. False with a message (UTF-8) when the file is
// shorter than its header, its count is negative or runs beyond the file, a
// mesh width is not a positive finite number, or a height is not finite.
// Bytes after the last record are ignored.
bool ParsePerspectiveData(std::string_view bytes, PerspectiveData& out, std::string& error);
// The largest parth.dat read: the main program writes one record of 24
// bytes per grid point, at most 64,200 of them after a 44-byte header
// (1,540,844 bytes). A larger file is refused as one that cannot be opened.
constexpr std::uint64_t kLargestPerspectiveFile = std::uint64_t{4} << 20;
// The same for a file.
bool LoadPerspectiveFile(const std::string& path, PerspectiveData& out, std::string& error);

}  // namespace pirnpar
