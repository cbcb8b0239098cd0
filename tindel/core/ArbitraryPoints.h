// The arbitrary-point files for the outside terrain program: the existing
// ground of every chosen section as numbered points in site coordinates
// (.axy, "number,X,Y,Z") and the links between consecutive points of one
// section (.aln, "from,to,2"), both CP932 text with CR LF line ends.
#pragma once

#include <string>
#include <vector>

#include "tindel/core/SectionConversion.h"
#include "tindel/core/SectionDocument.h"

namespace tindel {

// Drops repeated points of the ground line (L and H within 1e-7) and the
// points lying on the straight line through their neighbours when that line
// is flatter than 45 degrees. A single point left is kept twice; a line of
// fewer than 2 points is left alone.
void CleanGroundLine(SectionWorkingCopy& ws);

// The positions 0..n-1 of the points ordered by L (a comb sort; two entries
// swap when the first L exceeds the second by 1e-10 or more).
std::vector<int> SortPointsByL(const std::vector<SectionPoint>& pts);

// The height of point i under the vertical-step rule, taking the valid
// points at the same L (within 1e-7) into account; `order` is the sorted
// order and `place` the position of i in it.
double StepHeightAt(const std::vector<SectionPoint>& pts, int i, int place, const std::vector<int>& order,
                    int verticalStepRule);

// Appends the points and links of the ground line in ws, whose point at
// base L lies at (x0, y0); `counter` numbers the points and runs on.
void SectionArbitraryPoints(const SectionWorkingCopy& ws, const ConversionSettings& s, double x0, double y0,
                            long& counter, std::string& points, std::string& links);

// The link file beside a point file: the same name with extension .aln.
std::string LinkFilePath(const std::string& pointPath);

// Writes both files for the chosen sections. False with *error (UTF-8)
// when the settings are refused or a file cannot be written; then neither
// file of this run is left behind. The working copy holds the current
// section again afterwards.
bool WriteArbitraryPoints(SectionDocument& doc, const std::string& pointPath, std::string* error,
                          const ConversionProgressFn& progress = {});

}  // namespace tindel
