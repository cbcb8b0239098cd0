// The block volume drawing (ブロック土量図) and the mesh volume drawing
// (メッシュ土量図): for every block (mesh) wholly inside a frame its
// volumes by soil item, the cut and fill totals, the cut-minus-fill
// difference, its area (and a block's number), each at the place the label
// layout gives it, on the frame base, with the item legend beside the frame.
//
// Block slots (21): 0..12 soil items 1..13, 13 切土計 (item 15), 14..16
// items 16..18, 17 盛土計 (item 19), 18 the block number "(%4d)", 19 切盛差,
// 20 面積. Mesh slots (20): as the block's without the number: 18 切盛差,
// 19 面積.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "brasko/model/Records.h"
#include "brasko/output/DrawingLayout.h"
#include "brasko/output/DrawingRun.h"

namespace brasko {

struct Project;

// The options of a run, from the dialog.
struct VolumeDrawChoice {
  int32_t stage = 0;  // 0 before, 1 after the internal haul
  int32_t basis = 0;  // 0 地山, 1 換算, 2 運搬中
  int gridLines = 0, meshLines = 0, blockLines = 0;
  bool sectionBoundaries = false;
};

// The headings and samples of the slots (CP932).
void SetBlockVolumeSlotTexts(const Project& p, LayoutModel& m);
void SetMeshVolumeSlotTexts(const Project& p, LayoutModel& m);

// The text a slot writes for a record (CP932), empty for a slot without one.
std::string BlockSlotText(const Project& p, const BlockRecord& b, int slot);
std::string MeshSlotText(const Project& p, const MeshRecord& r, int slot);

// Writes the ticked values of one record (already on its basis) into the
// open file. A block is measured in per cent of a block (the block pitch
// times a mesh), a mesh in per cent of a mesh. Returns 0.
int PlotBlockValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                    double factor, const BlockRecord& block);
int PlotMeshValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                   double factor, const MeshRecord& mesh);

// What the values of the many records of one drawing share, kept by its
// layer from record to record: the text style of their size, and the paper
// numbers of their places as last formed (a slot's row is the same for all
// the records of a row; values of one length stand at one x).
class ValuePen {
 public:
  // The style of texts h high and w wide, formed anew when they change.
  const kelvaro::PlotTextStyle& Style(double h, double w);
  // The numbers of x (of any slot) and of slot i's y.
  const kelvaro::PlotNumber& X(double x);
  const kelvaro::PlotNumber& Y(int slot, double y);

 private:
  uint64_t h_ = 0, w_ = 0;
  std::unique_ptr<kelvaro::PlotTextStyle> style_;
  kelvaro::PlotNumber x_[2];
  int lastX_ = 0;
  std::vector<kelvaro::PlotNumber> y_;
};

// The same bytes as the above, with the pen's numbers and style.
int PlotBlockValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                    double factor, const BlockRecord& block, ValuePen& pen);
int PlotMeshValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX, double originY,
                   double factor, const MeshRecord& mesh, ValuePen& pen);

// The upper-left corner on paper of a block, in every grid system, and the
// paper length of 1 % of a block along x (ux) and y (uy).
void BlockAnchor(const Project& p, const BlockRecord& block, double originX, double originY, double factor,
                 double& px, double& py, double& ux, double& uy);

// Calls fn(table slot) for each live block of the pass's section wholly
// inside its frame, in table order. A block pitch below 1 fails the plot
// (nothing called, false).
bool ForEachBlockInPass(kelvaro::PlotWriter& plot, const Project& p, const DrawingPass& pass,
                        const std::function<void(int32_t slot)>& fn);
// The same for part `part` of `parts` of the block table (table slots in
// shares of about equal size): the parts in turn call fn for every block
// the whole does, in the same order. With no parts (parts < 1) nothing is
// called: only the pitch is checked.
bool ForEachBlockInPass(kelvaro::PlotWriter& plot, const Project& p, const DrawingPass& pass, int part, int parts,
                        const std::function<void(int32_t slot)>& fn);
// Parts a block layer of the project is formed in: a few tens of blocks
// each, at most 16.
int BlockLayerParts(const Project& p);
// Of n items cut in `parts` shares of about equal size, in order, the
// items [from, to) of share `part`.
struct PartShare {
  int64_t from = 0, to = 0;
};
PartShare ShareOfPart(int64_t n, int part, int parts);
// A layer drawn in two runs (say its blocks, then its arrows), formed in
// `parts` parts: the first run takes a share of them as of `firstParts` to
// `secondParts`, leaving the second at least one. Part `part` is then part
// firstPart of firstOf of the first run, or secondPart of secondOf of the
// second; one part (parts <= 1) is the whole layer, both runs.
struct TwoRunPart {
  bool first = true, second = true;
  int firstPart = 0, firstOf = 1;
  int secondPart = 0, secondOf = 1;
};
TwoRunPart SplitTwoRuns(int part, int parts, int firstParts, int secondParts);
// The mesh range of each section (MeshRange: a pass over every mesh),
// looked for once and kept for a run, whose sheets and layer parts, formed
// on several threads, ask for it again.
class MeshRanges {
 public:
  struct Range {
    int32_t found = -1, maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  };
  explicit MeshRanges(const Project& p) : p_(p) {}
  // MeshRange's answer for the section (-1 all): found is 0 when it holds a
  // mesh, with the extremes.
  Range Of(int32_t section);

 private:
  const Project& p_;
  std::mutex lock_;
  std::map<int32_t, Range> bySection_;
};
// Calls fn(table slot) for each mesh of the pass's section inside its
// frame, I then J ascending, skipping slots beyond the table (read some meshes ahead); of the
// pass's rows only part `part` of `parts` runs: the parts in order meet the
// meshes the whole pass meets, in its order.
void ForEachMeshInPass(const Project& p, MeshRanges& ranges, const DrawingPass& pass,
                       const TableArray<MeshRecord>& table, int part, int parts,
                       const std::function<void(int32_t slot)>& fn);
// Parts a mesh layer of the project is formed in: a few thousand meshes
// each, at most 16.
int MeshLayerParts(const Project& p);

// The runs. The runPlan refers to p and m, which must outlive it.
DrawingRunPlan BlockVolumeRunPlan(const Project& p, const LayoutModel& m, const VolumeDrawChoice& c);
DrawingRunPlan MeshVolumeRunPlan(const Project& p, const LayoutModel& m, const VolumeDrawChoice& c);

}  // namespace brasko
