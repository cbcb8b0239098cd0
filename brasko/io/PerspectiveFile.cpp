/*
 * Builds the parth.dat image from the project by counting the live grid points, writing the header
 * with that count, and then writing one record per live point in grid-index order.
 */
#include "brasko/io/PerspectiveFile.h"

#include "brasko/model/Project.h"
#include "platform/core/LittleEndian.h"

namespace brasko {

int32_t PerspectiveScale(const Project& p) { return p.Drawing.PlotScale > 0 ? p.Drawing.PlotScale : 1000; }

std::string EncodePerspectiveFile(const Project& p) {
  const int32_t scale = PerspectiveScale(p);
  // The count goes in the header before the records, so it needs a pass of its own; it uses the
  // same Status test as the record loop so that n matches the records written.
  int32_t live = 0;
  for (int32_t k = 0; k < p.GridIndex.Count; ++k)
    if (p.GridPointTable[static_cast<std::size_t>(p.GridIndex.Position[static_cast<std::size_t>(k)])].Status >= 0)
      ++live;

  std::string out;
  out.reserve(kPerspectiveHeaderSize + kPerspectiveRecordSize * static_cast<std::size_t>(live));
  platform::ByteWriter w(out);
  w.I32(scale);
  w.I32(p.Design.GridAxes);
  w.I32(live);
  w.F64(p.Design.MeshWidthI);
  w.F64(p.Design.MeshWidthJ);
  // Paper width in millimetres: 10 meshes × 20 m × 1000 / scale 1000 gives 200.
  w.F64(p.Drawing.FrameMeshesI * p.Design.MeshWidthI * 1000.0 / scale);
  w.F64(p.Drawing.FrameMeshesJ * p.Design.MeshWidthJ * 1000.0 / scale);
  for (int32_t k = 0; k < p.GridIndex.Count; ++k) {
    const GridPointRecord& g =
        p.GridPointTable[static_cast<std::size_t>(p.GridIndex.Position[static_cast<std::size_t>(k)])];
    if (g.Status < 0) continue;
    w.I32(g.I);
    w.I32(g.J);
    w.F64(g.Value[0]);
    w.F64(g.Value[1]);
  }
  return out;
}

}  // namespace brasko
