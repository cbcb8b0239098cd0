#include "brasko/model/ViewState.h"

namespace brasko {

void EncodeViewState(platform::ByteWriter& w, const ViewState& v) {
  w.I32s(v.LayerFlags);
  w.I32(v.DisplayHaulGroup);
  w.F64(v.ViewScale);
  w.I32(v.DisplaySection);
  w.I32(v.ShowPointNumbers);
  w.I32(v.ShowGridPointGrid);
  w.I32(v.ShowSectionBoundaries);
  w.I32(v.ShowObstacleLines);
  w.I32(v.ShowDetourPoints);
  w.I32(v.ShowMeshGrid);
  w.I32(v.ShowBlockGrid);
  w.I32(v.ShowFrames);
}

bool DecodeViewState(platform::ByteReader& r, ViewState& v) {
  r.I32s(v.LayerFlags);
  v.DisplayHaulGroup = r.I32();
  v.ViewScale = r.F64();
  v.DisplaySection = r.I32();
  v.ShowPointNumbers = r.I32();
  v.ShowGridPointGrid = r.I32();
  v.ShowSectionBoundaries = r.I32();
  v.ShowObstacleLines = r.I32();
  v.ShowDetourPoints = r.I32();
  v.ShowMeshGrid = r.I32();
  v.ShowBlockGrid = r.I32();
  v.ShowFrames = r.I32();
  return r.ok();
}

void SetDisplayFlags(ViewState& v, int32_t& contourMapShown, int32_t kind) {
  for (int32_t& f : v.LayerFlags) f = 0;
  contourMapShown = 0;
  switch (kind) {
    case kShowGridPoints: v.LayerFlags[kLayerGridPoints] = 1; break;
    case kShowMeshesBefore: v.LayerFlags[kLayerMeshesBefore] = 1; break;
    case kShowBlocksBefore: v.LayerFlags[kLayerBlocksBefore] = 1; break;
    case kShowMeshInnerHaul: v.LayerFlags[kLayerMeshInnerHaul] = 1; break;
    case kShowBlockInnerHaul: v.LayerFlags[kLayerBlockInnerHaul] = 1; break;
    case kShowManualHaul: v.LayerFlags[kLayerManualHaul] = 1; break;
    case kShowAutoHaul: v.LayerFlags[kLayerAutoHaul] = 1; break;
    case kShowMeshesBeforeNumbered: v.LayerFlags[kLayerMeshesBefore] = 2; break;
    case kShowBlocksBeforeNumbered: v.LayerFlags[kLayerBlocksBefore] = 2; break;
    case kShowMeshesAfter: v.LayerFlags[kLayerMeshesAfter] = 1; break;
    case kShowBlocksAfter: v.LayerFlags[kLayerBlocksAfter] = 1; break;
    case kShowContourMap: contourMapShown = 1; break;
    default: break;
  }
}

int32_t DisplayKindAfterLoad(const ViewState& v, int32_t contourMapShown, bool manualHaulDisplayEnabled,
                             bool contourDisplayEnabled) {
  const int32_t* f = v.LayerFlags;
  if (f[kLayerGridPoints] == 1) return kShowGridPoints;
  if (f[kLayerMeshesBefore] == 1) return kShowMeshesBefore;
  if (f[kLayerMeshesBefore] == 2) return kShowMeshesBeforeNumbered;
  if (f[kLayerMeshesAfter] == 1) return kShowMeshesAfter;
  if (f[kLayerBlocksBefore] == 1) return kShowBlocksBefore;
  if (f[kLayerBlocksBefore] == 2) return kShowBlocksBeforeNumbered;
  if (f[kLayerBlocksAfter] == 1) return kShowBlocksAfter;
  if (f[kLayerMeshInnerHaul] == 1) return kShowMeshInnerHaul;
  if (f[kLayerBlockInnerHaul] == 1) return kShowBlockInnerHaul;
  if (f[kLayerAutoHaul] == 1) return kShowAutoHaul;
  if (f[kLayerManualHaul] == 1 && manualHaulDisplayEnabled) return kShowManualHaul;
  if (contourMapShown == 1) return contourDisplayEnabled ? kShowContourMap : kShowGridPoints;
  return kShowGridPoints;
}

}  // namespace brasko
