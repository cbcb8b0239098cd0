// The cut-height drawing (切高図): for every frame one sheet of the whole
// site (ground, plan and the cut or fill height at each grid point) and one
// sheet per soil layer in use, telling at each point how much of the layer
// lies above the plan height. The label places are fixed; the decimal points
// of the labels of one column line up.
//
// Sheets k = 1..17 without 15, each with a layer code L and a lower layer N
// (-1 none): k 1 the whole site (L 1); k 2 the top layer (L 1) over the
// first rock or spare layer in use; k 3..14 item L = k - 1 when in use, over
// the next rock or spare layer in use below it (items 2..10); k 16, 17 the
// settlements. A sheet prints in one of three forms:
//   whole       L 1 without a lower layer;
//   thickness   L >= 12 (topsoil, structure, settlements);
//   surface     every other sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brasko/model/Records.h"
#include "brasko/output/DrawingLayout.h"
#include "brasko/output/DrawingRun.h"
#include "brasko/output/GridPointDrawing.h"

namespace brasko {

struct Project;

constexpr int32_t kNoLowerLayer = -1;

struct CutHeightSheet {
  int k = 0;
  int32_t L = 0;
  int32_t N = kNoLowerLayer;
  std::string title;  // UTF-8 printf format taking the frame number
};

// The sheets of one frame, in order.
std::vector<CutHeightSheet> CutHeightSheets(const Project& p);

enum class CutHeightForm { kWhole, kThickness, kSurface };
CutHeightForm CutHeightFormOf(int32_t L, int32_t N);

// One label of a point: its layout place, its text (CP932, held by the
// CutHeightLabelSet it came from) and whether it is the parenthesised plan
// height (aligned one character further right).
struct CutHeightLabel {
  int32_t x = 0, y = 0;
  std::string_view text;
  bool parenthesised = false;
};

// The labels one point prints, their texts formed in rooms of the set's own,
// which a drawing reuses from point to point.
class CutHeightLabelSet {
 public:
  CutHeightLabelSet() = default;
  CutHeightLabelSet(const CutHeightLabelSet&) = delete;
  CutHeightLabelSet& operator=(const CutHeightLabelSet&) = delete;

  int size() const { return count_; }
  const CutHeightLabel* begin() const { return labels_; }
  const CutHeightLabel* end() const { return labels_ + count_; }

  void Clear() { count_ = 0; }
  // Adds prefix, `pad` blanks (none when below 1), value and suffix.
  void Add(int32_t x, int32_t y, std::string_view prefix, int pad, std::string_view value, std::string_view suffix,
           bool parenthesised);

 private:
  static constexpr int kMost = 4;
  static constexpr std::size_t kRoom = 64;
  CutHeightLabel labels_[kMost];
  int count_ = 0;
  char room_[kMost][kRoom];
  std::string spill_[kMost];  // a text longer than its room
};

// The labels one point prints on sheet (L, N) into `out` (cleared first);
// none when nothing is cut.
void CutHeightLabels(const Project& p, int32_t L, int32_t N, const GridPointRecord& point, bool planShown,
                     int32_t digits, CutHeightLabelSet& out);

// The distance from a label's place to the right end of its text: the
// decimal points of a column line up, each text beginning hx / 8 left of the
// place (D the height decimals, hx the character width).
double CutHeightLabelEnd(int32_t decimals, double hx, bool parenthesised);

// Writes one point's labels (character size and digits from m). Returns 0.
int PlotCutHeightValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                        double originY, double factor, int32_t L, int32_t N, const GridPointRecord& point,
                        bool planShown);
// 1 when LegendPosition places no legend (nothing written), else 0.
int PlotCutHeightLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, const LayoutModel& m,
                        int32_t L, int32_t N, bool planShown);

// The preview's slots of layout 0 (全体), 1 (層別(標高)) or 2 (層別(層厚)).
void SetCutHeightLayout(const Project& p, LayoutModel& m, int layout, bool planShown);

// The run: every sheet of every frame, numbered as written; p and m must
// outlive the run plan. Without a live grid point nothing is written.
DrawingRunPlan CutHeightRunPlan(const Project& p, const LayoutModel& m, bool planShown, const FrameLines& lines);

}  // namespace brasko
