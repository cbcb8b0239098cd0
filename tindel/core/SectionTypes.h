// The pieces a cross-section is made of: points, layer lines and the section
// head, shared by the stored section records and the working copy.
//
// A cross-section (横断) is a set of up to 16 layer lines in a fixed order;
// each line is a polyline of up to 1000 points across the section. Lines 0-11
// are heights (elevations in metres), lines 12-15 thicknesses in metres.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tindel {

// Limits of the document.
constexpr int kMaxSections = 500;        // slots of the section table
constexpr int kLayerLineCount = 16;      // layer lines of a section
constexpr int kWorkingLineSlots = 20;    // lines of the working copy (16-19 spare)
constexpr int kMaxLinePoints = 1000;     // points of one layer line
constexpr int kExtentLineCount = 12;     // lines 0-11 take part in the extents
constexpr std::size_t kSectionNameBytes = 256;  // name field, zero-terminated

// The layer lines, in the order every section, file, CSV and dialog uses.
enum LayerLineIndex : int {
  kPlanLine = 0,             // 計 画 高
  kGroundLine = 1,           // 現 況 高
  kSoftRock1Line = 2,        // 軟 岩 Ⅰ
  kSoftRock2Line = 3,        // 軟 岩 Ⅱ
  kMediumRockLine = 4,       // 中 硬 岩
  kHardRockLine = 5,         // 硬    岩
  kSpare1Line = 6,           // 予 備 １ .. 予 備 ６ are 6-11
  kTopsoilLine = 12,         // 表 土 厚 (thickness)
  kStructureLine = 13,       // 構 造 物 (thickness)
  kTreadSettlementLine = 14, // 踏込沈下 (thickness)
  kConsolidationLine = 15,   // 圧密沈下 (thickness)
};

// True for the lines that hold thicknesses rather than heights.
constexpr bool IsThicknessLine(int line) { return line >= kTopsoilLine && line < kLayerLineCount; }

// Display names of the layer lines (UTF-8), as the table editor lists them.
extern const char* const kLayerLineNames[kLayerLineCount];

// One break point of a layer line.
struct SectionPoint {
  // k + 1 for a valid point at position k, -(k + 1) for one marked invalid:
  // the sign is the validity flag, the magnitude is renumbered.
  int32_t Number = 1;
  double L = 0.0;     // offset across the section (m)
  double DL = 0.0;    // increment of L from the previous point, corrected by Phi
  double H = 0.0;     // height (lines 0-11) or thickness (lines 12-15), m
  double DH = 0.0;    // H minus the previous point's H
  double Phi = 0.0;   // angle in degrees (plan line only)
  double Road = 0.0;  // pavement thickness under the plan line (plan line only)

  bool Valid() const { return Number >= 0; }
  friend bool operator==(const SectionPoint&, const SectionPoint&) = default;
};

// One layer line. It never holds more than kMaxLinePoints points: every call
// that would grow it past the limit is refused and leaves the line unchanged.
class LayerLine {
 public:
  // Carried unchanged between working copy, record and file; the editor
  // creates every line with 1.
  int32_t Reserved = 1;

  int Count() const { return static_cast<int>(points_.size()); }
  bool Empty() const { return points_.empty(); }
  // Room for n more points?
  bool CanAdd(int n) const { return n >= 0 && Count() + n <= kMaxLinePoints; }

  const std::vector<SectionPoint>& Points() const { return points_; }
  SectionPoint& operator[](int k) { return points_[static_cast<std::size_t>(k)]; }
  const SectionPoint& operator[](int k) const { return points_[static_cast<std::size_t>(k)]; }

  // Inserts before position pos (0..Count()). False, and nothing changes,
  // when the line is full or pos is out of range.
  bool Insert(int pos, const SectionPoint& p);
  bool Insert(int pos, const std::vector<SectionPoint>& pts);
  bool Append(const SectionPoint& p) { return Insert(Count(), p); }
  // Replaces all points; false (line unchanged) when there are too many.
  bool Assign(std::vector<SectionPoint> pts);
  // Removes n points from pos; the range is clipped to the line.
  void Erase(int pos, int n = 1);
  // Keeps the first n points (n clipped to 0..Count()).
  void Truncate(int n);
  void Clear() { points_.clear(); }

  friend bool operator==(const LayerLine&, const LayerLine&) = default;

 private:
  std::vector<SectionPoint> points_;
};

// The working copy's lines are layer lines of the same capacity.
using WorkingLine = LayerLine;

// Extent sentinels: a cleared working copy and a recomputation that found no
// point start from different values.
constexpr double kClearedExtentMax = -999999.9;
constexpr double kClearedExtentMin = 999999.9;
constexpr double kEmptyExtentMax = -999999.0;
constexpr double kEmptyExtentMin = 999999.0;
// Heights whose absolute value exceeds this never enter the H extents.
constexpr double kExtentHeightLimit = 9000.0;

// The fields a section record and the working copy share.
struct SectionHead {
  std::string Name;  // CP932 bytes, at most 255 (the file's char[256])
  double Chainage = 0.0;  // 追加距離, metres along the alignment
  double LMax = kClearedExtentMax;
  double LMin = kClearedExtentMin;
  double HMax = kClearedExtentMax;
  double HMin = kClearedExtentMin;
  // The layer line being edited, 0-15; negative = none.
  int32_t CurrentLayer = -1;

  friend bool operator==(const SectionHead&, const SectionHead&) = default;
};

// One stored section. A line with no points is absent.
struct CrossSection : SectionHead {
  std::array<LayerLine, kLayerLineCount> Lines;

  bool HasLine(int j) const { return !Lines[static_cast<std::size_t>(j)].Empty(); }
  friend bool operator==(const CrossSection&, const CrossSection&) = default;
};

// The working copy of the current section: 16 layer lines plus 4 spare
// slots that stay empty.
struct SectionWorkingCopy : SectionHead {
  std::array<WorkingLine, kWorkingLineSlots> Lines;

  friend bool operator==(const SectionWorkingCopy&, const SectionWorkingCopy&) = default;
};

// Renumbers the points of a line (the sign of each number is kept) and
// recomputes dL = (L[k] - L[k-1]) cos(phi[k]) and dH = H[k] - H[k-1]; the first
// point gets 0 for both. Invalid points take part like valid ones.
void RecomputeDeltas(LayerLine& line);

// The position of the first point whose road thickness is below 0, or -1.
// A pavement is never negative: a plan line carrying one would raise the
// deducted formation above the plan and change every area under it.
int FirstNegativeRoad(const LayerLine& line);

}  // namespace tindel
