/*
 * Turns the bytes of parth.dat into a PerspectiveData: a fixed 44-byte header read field by field,
 * then 24-byte records of two little-endian int32 and two little-endian doubles.
 * ParsePerspectiveData checks the point count against the file length and the mesh widths before
 * it sizes the point vector, so a huge count never allocates. LoadPerspectiveFile reads the file
 * within the size cap and reports an allocation failure as the same open error.
 */
#include "siblings/pirnpar/PerspectiveData.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/core/InputFile.h"

namespace pirnpar {

namespace {

// Builds the value from the highest byte down, so the file is read little-endian whatever the
// host's order: bytes 01 00 00 00 give 1.
int32_t I32(const char* p) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(p[k]);
  return static_cast<int32_t>(v);
}

// The same little-endian assembly over eight bytes; memcpy then reinterprets the bits as a double
// without breaking aliasing rules.
double F64(const char* p) {
  uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = (u << 8) | static_cast<unsigned char>(p[k]);
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

// Header: three int32 (12 bytes) and four doubles (32 bytes). Record: two int32 (8 bytes) and two
// doubles (16 bytes).
constexpr std::size_t kHeader = 44;
constexpr std::size_t kRecord = 24;

}  // namespace

bool ParsePerspectiveData(std::string_view b, PerspectiveData& out, std::string& error) {
  // Resets out so that no points from an earlier parse survive into this one.
  out = PerspectiveData{};
  if (b.size() < kHeader) {
    error = "parth.dat が短すぎます (" + std::to_string(b.size()) + " バイト)";
    return false;
  }
  const char* p = b.data();
  out.plotScale = I32(p);
  out.gridAxes = I32(p + 4);
  const int32_t n = I32(p + 8);
  out.meshWidthI = F64(p + 12);
  out.meshWidthJ = F64(p + 20);
  out.frameWidthI = F64(p + 28);
  out.frameWidthJ = F64(p + 36);
  if (n < 0) {
    error = "parth.dat の格子点数が負です (" + std::to_string(n) + ")";
    return false;
  }
  // Division instead of n * kRecord, so nothing can overflow. The subtraction cannot wrap because
  // the size is at least kHeader here. Example: 100 bytes leave 56 after the header, which holds 2
  // records, so a count of 3 is refused.
  if (static_cast<uint64_t>(n) > (b.size() - kHeader) / kRecord) {
    error = "parth.dat の格子点数 " + std::to_string(n) + " がファイルの長さを超えています";
    return false;
  }
  if (!std::isfinite(out.meshWidthI) || !std::isfinite(out.meshWidthJ) || out.meshWidthI <= 0 ||
      out.meshWidthJ <= 0) {
    error = "parth.dat のメッシュ幅が正しくありません";
    return false;
  }
  // The vector is sized only after the count has been checked against the bytes actually present.
  out.points.resize(static_cast<std::size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    const char* r = p + kHeader + kRecord * static_cast<std::size_t>(k);
    GridSample& s = out.points[static_cast<std::size_t>(k)];
    s.I = I32(r);
    s.J = I32(r + 4);
    s.plan = F64(r + 8);
    s.ground = F64(r + 16);
    if (!std::isfinite(s.plan) || !std::isfinite(s.ground)) {
      error = "parth.dat の格子点 (" + std::to_string(s.I) + ", " + std::to_string(s.J) + ") の標高が数値ではありません";
      // A bad height discards the points already read, so a failed parse never returns a partial
      // grid.
      out.points.clear();
      return false;
    }
  }
  return true;
}

bool LoadPerspectiveFile(const std::string& path, PerspectiveData& out, std::string& error) {
  // Only a regular file: a folder, a named pipe or a device is refused.
  std::string bytes;
  // The cap is passed to the read, so an oversized file fails here as unopenable.
  if (!platform::ReadWholeFile(path, bytes, kLargestPerspectiveFile)) {
    error = path + " を開けません";
    return false;
  }
  // Resizing the points and building message strings can both throw bad_alloc; it is caught, out
  // is cleared and the failure is reported like any other open error.
  try {
    return ParsePerspectiveData(bytes, out, error);
  } catch (const std::bad_alloc&) {
    out = PerspectiveData{};
    error = path + " を開けません";
    return false;
  }
}

}  // namespace pirnpar
