// Read-only questions the plan view asks of the project: how far the data
// extends, where a new point may be stored, and which object lies nearest to
// a click.
//
// Positions are site coordinates in metres. The pick radius is given by the
// caller: kPickAnywhere asks for the nearest object anywhere, kTooClose is
// the distance within which a new or moved point, carry block or section
// label is refused because another of its kind is there.
//
// Two distance rules:
// - Points (points, labels, frame centres, centroids, blocks): the radius
//   shrinks as closer candidates are found; a candidate at exactly the
//   radius is taken, and of two at the same distance the later one wins.
// - Lines: the distance from the click to the segment (to the nearer end
//   when the foot of the perpendicular falls outside it), with the end
//   points rounded as coordinates; a line must be strictly nearer than the
//   radius, and of two at the same distance the earlier one wins.
//
// Every slot and count read from the project is checked before it is used:
// a line whose end slots are out of range, equal, or name a point not in
// use is passed over, and table counts beyond the table are cut to it.
#pragma once

#include <cstdint>
#include <functional>

#include "brasko/model/Records.h"

namespace brasko {

struct Project;

constexpr double kPickAnywhere = 9999.9;
constexpr double kTooClose = 1.0;

// The bounding box of the points in use of the four point lists, of the
// carry-in, carry-out and accumulation blocks, and of the grid range of the
// meshes and blocks (corners converted to site coordinates). Grid points are
// not part of it. 0 with the box; -1 with the outputs untouched when there
// is nothing.
int DataExtents(const Project& p, double& minX, double& minY, double& maxX, double& maxY);

// The first free slot of the list (Status outside 1..N), or -1 when all are in use.
int FreeObstaclePointSlot(const Project& p);
int FreeDetourPointSlot(const Project& p);
int FreeSectionBoundaryPointSlot(const Project& p);
int FreePlanBoundaryPointSlot(const Project& p);

// The slot of the nearest point in use within the radius, or -1.
int NearestObstaclePoint(const Project& p, double x, double y, double radius);
int NearestDetourPoint(const Project& p, double x, double y, double radius);
int NearestSectionBoundaryPoint(const Project& p, double x, double y, double radius);
int NearestPlanBoundaryPoint(const Project& p, double x, double y, double radius);

// The SectionTable slot (below SectionCount) of the nearest label point, or -1.
int NearestSectionLabel(const Project& p, double x, double y, double radius);
// The FrameTable slot of the nearest centre of a frame numbered 1 or more, or -1.
int NearestFrame(const Project& p, double x, double y, double radius);
// The last frame (numbered 1 or more) whose centre falls in the same frame
// cell as (x, y): along I the whole number ceil(I) when FrameMeshesI is odd,
// ceil(I - 0.5) when even (I taken half a cell lower under volume formula 1);
// along J likewise. -1 when none, or when the mesh widths cannot place a
// point on the grid.
int FrameAtCell(const Project& p, double x, double y);

// Kinds of NearestCarryBlock.
constexpr int32_t kCarryInBlocks = 0;
constexpr int32_t kCarryOutBlocks = 1;
constexpr int32_t kAccumulationBlocks = 2;
// The slot of the nearest block of the kind, whatever its section; -1 when
// there is none, and always -1 while sections are registered and the
// section shown (ViewState.DisplaySection) is not one of them (全体 included).
int NearestCarryBlock(const Project& p, double x, double y, double radius, int32_t kind);

// Whether a site point shows on the plan-view image (the caller's pixel
// transform and image size).
using OnCanvasTest = std::function<bool(double x, double y)>;

// The slot in the mesh tables of the mesh whose cut or fill centroid is
// nearest, or -1. Scans section 0 when no section is registered, else every
// distinct registered section (only the section shown, DisplaySection, when
// that is not 0); reads
// MeshAfterHaulTable when VolumeEditStage is 1, else MeshGroundTable; a
// centroid counts only when its volume is above 1e-7 and onCanvas accepts it.
int NearestMeshCentroid(const Project& p, double x, double y, double radius,
                        const OnCanvasTest& onCanvas);
// The same over the block tables (BlockAfterHaulTable or BlockGroundTable).
int NearestBlockCentroid(const Project& p, double x, double y, double radius,
                         const OnCanvasTest& onCanvas);

// The nearest possible source of a manual haul within the radius among the
// records of the section shown (DisplaySection): blocks of BlockRemainingTable at their
// cut centroid (kind 0), carry-in blocks (1), accumulation blocks (3), with
// one shrinking radius in that order. With any 0 (entering a new haul) the
// candidate needs an available volume of at least 1e-7 (with
// HaulLayerSelect on, the sum over the switched-on cut layers); any other
// value (correcting or deleting a haul) skips nothing. The slot, or -1 with
// kind 0.
int NearestHaulSource(const Project& p, double x, double y, double radius, int32_t any,
                      int32_t& kind);
// The nearest possible sink: blocks at their fill centroid (kind 0),
// carry-out blocks (2), accumulation blocks (3) and, when any is 0, the
// detour points in use (4). With any 0 a block or carry-out block needs room
// of at least 1e-7 left; any other value skips nothing. The slot, or -1 with
// kind 0.
int NearestHaulSink(const Project& p, double x, double y, double radius, int32_t any,
                    int32_t& kind);

// The slot of the nearest line in use within the radius, or -1.
int NearestObstacleLine(const Project& p, double x, double y, double radius);
int NearestSectionBoundaryLine(const Project& p, double x, double y, double radius);
int NearestPlanBoundaryLine(const Project& p, double x, double y, double radius);

// The foot q of the perpendicular from p onto the line through a and b:
// 0 when it lies on the segment, 1 when outside (parameter >= 1.000000001 or
// <= -1e-9), -1 with q untouched when the segment has no length
// (squared length below 1e-10).
int ProjectOntoSegment(double ax, double ay, double bx, double by, double px, double py, double& qx,
                       double& qy);

// Whether both end slots of line k are points in use of the list, and the
// line itself is in use with two different ends.
bool LineIsUsable(const LineList& lines, const BoundaryPointList& points, int32_t k);

}  // namespace brasko
