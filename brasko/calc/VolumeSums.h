// Cut, fill and area of the displayed construction section, or of a plan
// region, for the plan heights as they stand, computed cell by cell with
// the mesh formulas and added up on three bases at once: ground (地山),
// converted (換算, ground x ChangeRateAfterHaul) and in transit (運搬中,
// ground x ChangeRateInHaul). Nothing is stored; the mesh tables are not
// touched. The plan-height dialogs show these sums, and the cut/fill
// balance of the plan-height models works on the region sums.
//
// Each cell is computed as the mesh-volume calculation computes it
// (MeshVolume.h): the same passes, clipping, formulas and topsoil mode. A
// cell counts when it has cut or fill; its area is added rounded as an
// area. Converted and in-transit volumes are rounded item by item per cell
// and then added, so they can differ slightly from the ground sums times a
// common rate.
#pragma once

#include <cstdint>
#include <memory>

namespace brasko {

struct Project;

struct VolumeSums {
  double GroundCut = 0, GroundFill = 0;
  double ConvertedCut = 0, ConvertedFill = 0;
  double TransitCut = 0, TransitFill = 0;
  double Area = 0;
};

// Over the section shown on the plan view (ViewState.DisplaySection): with
// no section registered the whole grid, unclipped, whatever is displayed;
// otherwise every slot whose number is at least 1 and equals the displayed
// one (a second slot whose label lies in the same face as an earlier one is
// not counted again). With the whole site displayed while sections are
// registered every sum is 0.
// Returns 0, or -1 with every sum 0 when nothing can be computed on the fly:
// a VolumeFormula other than 1 to 4 (cross-section meshes), a mesh width of
// 0 or less, or no live grid point.
int32_t SumSectionVolumes(const Project& p, VolumeSums& out);

// Over the plan region whose boundary is traced around the site point
// (x, y) from the plan-boundary points and lines. No boundary around the
// point (or fewer than three vertices): every sum 0. Returns as above.
int32_t SumPlanRegionVolumes(const Project& p, double x, double y, VolumeSums& out);

// The region sums of one plan region, repeated while its plan heights
// change: the boundary is traced and loaded into the clipper once, the grid
// points its cells read are prepared once, and each Sum reads only the plan
// heights again. Under the four-point average the cells are clipped once
// and the volumes that read no plan height are kept, so a sum forms only
// the plan's own split of each cell. The sums equal SumPlanRegionVolumes to
// the last bit. Only plan heights may change while it is in use: the
// plan-boundary points and lines, the grid numbers and their other values,
// and the conditions stay as they were.
class PlanRegionVolumes {
 public:
  PlanRegionVolumes(const Project& p, double x, double y);
  ~PlanRegionVolumes();
  PlanRegionVolumes(const PlanRegionVolumes&) = delete;
  PlanRegionVolumes& operator=(const PlanRegionVolumes&) = delete;
  // As SumPlanRegionVolumes(p, x, y, out) at the time of the call.
  int32_t Sum(VolumeSums& out) const;

 private:
  struct Geometry;
  const Project& p_;
  int32_t state_ = -1;  // -1 cannot sum, 0 no region (sums 0), 1 ready
  std::unique_ptr<Geometry> g_;
};

}  // namespace brasko
