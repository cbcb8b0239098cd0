// A frame's sheet: its base (FrameBase.h) and its layer, written one after
// the other. A large frame's base and layer are formed at once on the
// worker threads, in memory, and written to the file in order, so that the
// file holds the very bytes the base and the layer written in turn would.
#pragma once
#include "brasko/output/FrameBase.h"
#include "common/PlotWriter.h"

#include <functional>

namespace brasko {

struct Project;

// A frame's sheet: PlotFrameBase (geometry set as it sets it), then
// layer(plot, geometry) when the base was drawn; the same bytes, and the
// same result. A large frame's base is formed on a thread of its own while
// the layer is formed in memory: layer must then change nothing the base
// reads.
using FrameLayer = std::function<void(kelvaro::PlotWriter& plot, const PlotFrameGeometry& geometry)>;
int PlotFrameSheet(kelvaro::PlotWriter& plot, const Project& p, int frame, int gridLines, int meshLines, int blockLines,
                   int section, PlotFrameGeometry& geometry, const FrameLayer& layer);

// The same with a layer in `layerParts` parts: layer(plot, geometry, k) for
// k = 0..layerParts-1 in turn, while none has failed the writer, are the
// layer's bytes (no parts, and no layer needed: the base alone). On a large frame the parts are formed on the worker
// threads at once, each into a writer of its own: layer must then change nothing shared.
using FrameLayerPart = std::function<void(kelvaro::PlotWriter& plot, const PlotFrameGeometry& geometry, int k)>;
int PlotFrameSheetInParts(kelvaro::PlotWriter& plot, const Project& p, int frame, int gridLines, int meshLines,
                          int blockLines, int section, PlotFrameGeometry& geometry, int layerParts,
                          const FrameLayerPart& layer);

}  // namespace brasko
