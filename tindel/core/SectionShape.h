// Shape check and repair of the layer lines of a section's working copy.
//
// Before a section can be measured every line must span it, run left to
// right, keep its layers in order and hold no negative thickness. The
// routines below find where the plan line crosses the existing ground, fill
// layers not in use, clamp negative thicknesses, remove overhangs, patch a
// layer from the layer below or above, lower a layer that rises above the
// layer above, consume the tread settlement, limit the topsoil thickness and
// drop repeated and collinear points. They change only the working copy;
// storing or discarding the result is the caller's decision.
//
// Points travel whole: a point keeps its number (the sign marks an invalid
// point), phi and road thickness wherever the routines move it. A point they
// insert is valid with phi and road thickness 0.0. A line whose repaired form
// would pass 1000 points is left as it was and named in Overflow().
//
// Heights above 9000.0 mark a place where a layer follows the layer above;
// below -9000.0 one where it follows the layer below.
#pragma once

#include <array>
#include <vector>

#include "tindel/core/ConversionSettings.h"
#include "tindel/core/SectionTypes.h"

namespace tindel {

// Tolerances (m).
constexpr double kShapeTol = 1e-7;       // coincident values, strictly inside a range
constexpr double kShapeGapTol = 0.0001;  // a copied point coinciding with the end of a gap
constexpr double kMarkAbove = 9000.0;    // H above: follows the layer above
constexpr double kMarkBelow = -9000.0;   // H below: follows the layer below
constexpr double kUnusedBottomHeight = -9999.0;

// Bits of CopyLowerLayerIntoGaps.
constexpr int kCopiedAtHead = 1;
constexpr int kCopiedIntoGaps = 2;
constexpr int kCopiedAtTail = 4;

class SectionShaper {
 public:
  SectionShaper(SectionWorkingCopy& section, const ConversionSettings& settings)
      : ws_(section), settings_(settings) {}

  // First and last crossing of line a (callers pass 1) with the plan line.
  // 0 when both were found, else 1 with both set to 0.0.
  int FindPlanGroundCrossings(int a, double& lFirst, double& lLast);
  // -1 a negative thickness was set to 0.0 (or a outside 1-15); 0 the line
  // was filled; 1 nothing to do.
  int FixNegativeThickness(int a, double lFirst, double lLast);
  // 1 when an L changed (overhangs become vertical steps), else 0.
  int RemoveOverhang(int a);
  // Bits kCopiedAtHead, kCopiedIntoGaps, kCopiedAtTail; 0 for an empty lower line.
  int CopyLowerLayerIntoGaps(int a, double lFirst, double lLast);
  // 1 when the line held a point above 9000.0 (replaced), else 0.
  int CopyUpperLayerIntoGaps(int a);
  // Line a (2-11) becomes the lower envelope of itself and line a-1; 1 when
  // something changed.
  int ClipInvertedLayer(int a);
  // 0 applied; -1 not applicable.
  int ApplyTreadSettlement(double lFirst, double lLast);
  // 1 nothing cut; 0 some thickness cut; -1 not applicable.
  int ClipTopsoilThickness();
  // Drops repeated and collinear points of every line, renumbers and
  // recomputes the deltas; CurrentLayer is -1 afterwards. Returns 0.
  int CleanWorkingLines();
  // Line a with its crossings with line b inserted, into merge slot s (0, 1).
  // 1 when at least one crossing was inserted. A line of fewer than 2 points
  // is copied unchanged.
  int InsertLineCrossings(int a, int b, int s);
  // Height of merge slot s at L: 0 found, -1 outside the slot's line.
  int MergedLineHeightAt(double l, double& h, int s) const;

  const std::vector<SectionPoint>& MergeLine(int s) const { return merge_[s & 1]; }
  // The first line whose repair was refused for passing 1000 points, or -1.
  int Overflow() const { return overflow_; }

 private:
  WorkingLine& Line(int a) { return ws_.Lines[static_cast<std::size_t>(a)]; }
  // Replaces the points of line a; refused (overflow noted) past the limit.
  bool Replace(int a, std::vector<SectionPoint> pts);

  SectionWorkingCopy& ws_;
  const ConversionSettings& settings_;
  std::array<std::vector<SectionPoint>, 2> merge_;
  int overflow_ = -1;
};

// A point the repair inserts: valid, phi and road thickness 0.0.
SectionPoint InsertedPoint(double l, double h);

// Height at L of the first non-vertical segment of pts that contains L
// within 1e-7 and, when minValue is given, yields at least that value.
bool HeightOnLine(const std::vector<SectionPoint>& pts, double l, double& h,
                  const double* minValue = nullptr);

}  // namespace tindel
