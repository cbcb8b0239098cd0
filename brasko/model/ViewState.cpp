/*
 * Keeps the plan view's display state in the project file and moves between a chosen display kind
 * and the stored flags. A single field list, taken in file order, is used both to write and to
 * read, so the two cannot drift apart. SetDisplayFlags turns a kind into layer flags and a contour
 * flag. DisplayKindAfterLoad turns the flags read from a file back into a kind, checking them in a
 * fixed order of priority.
 */
#include "brasko/model/ViewState.h"

#include "platform/core/FieldIo.h"

namespace brasko {

// The fields in the order the file holds them; the same list writes and
// reads (platform/core/FieldIo.h), which finds it next to ViewState.
template <class Io>
void Fields(Io& io, platform::FieldsOf<Io, ViewState>& v) {
  // Nine int32s take 36 bytes. The next three fields take 4 + 8 + 4, and the eight switches take
  // 32, giving 84 bytes, which is kViewStateSize. Moving or adding a line here changes the file
  // layout.
  io.I32s(v.LayerFlags);
  io.I32(v.DisplayHaulGroup);
  io.F64(v.ViewScale);
  io.I32(v.DisplaySection);
  io.I32(v.ShowPointNumbers);
  io.I32(v.ShowGridPointGrid);
  io.I32(v.ShowSectionBoundaries);
  io.I32(v.ShowObstacleLines);
  io.I32(v.ShowDetourPoints);
  io.I32(v.ShowMeshGrid);
  io.I32(v.ShowBlockGrid);
  io.I32(v.ShowFrames);
}

void EncodeViewState(platform::ByteWriter& w, const ViewState& v) { platform::WriteFields(w, v); }
bool DecodeViewState(platform::ByteReader& r, ViewState& v) { return platform::ReadFields(r, v); }

// Clearing everything first leaves at most one flag set. Kinds 7 and 8 store 2, and
// DisplayKindAfterLoad reads a 2 back as that same kind.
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
  // A file may hold several set flags, and the first one in this order wins. The order differs
  // from LayerIndex: meshes after come before blocks before, and the automatic haul comes before
  // the manual haul.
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
  // A manual-haul flag whose command is disabled does not stop here. It falls through to the
  // contour flag or to grid points.
  if (f[kLayerManualHaul] == 1 && manualHaulDisplayEnabled) return kShowManualHaul;
  if (contourMapShown == 1) return contourDisplayEnabled ? kShowContourMap : kShowGridPoints;
  return kShowGridPoints;
}

}  // namespace brasko
