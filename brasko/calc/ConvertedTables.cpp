#include "brasko/calc/ConvertedTables.h"

#include <algorithm>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Memory.h"

namespace brasko {
namespace {

// The table slots listed in MeshIndex that name a record of the table. An
// index read from a damaged file may name others; they are passed over.
template <class Fn>
void ForEachIndexedMesh(Project& p, Fn fn) {
  const int32_t n = std::min<int32_t>(std::min(p.MeshCount, p.MeshIndex.Count),
                                      int32_t(p.MeshIndex.Position.size()));
  const int32_t tableSlots = int32_t(std::min(p.MeshGroundTable.size(), p.MeshConvertedTable.size()));
  for (int32_t k = 0; k < n; ++k) {
    const int32_t slot = p.MeshIndex.Position[std::size_t(k)];
    if (slot < 0 || slot >= tableSlots || slot >= p.MeshCount) continue;
    fn(std::size_t(slot));
  }
}

// Converted and after-haul stages of MeshCapacity slots each, set by `fn`
// for every indexed mesh and empty everywhere else. Each slot is written
// once: an indexed slot by fn, the others cleared.
template <class Fn>
void RebuildConvertedStages(Project& p, Fn fn) {
  const std::size_t slots = p.MeshCapacity > 0 ? std::size_t(p.MeshCapacity) : 0;
  p.MeshConvertedTable.resize(slots);
  p.MeshAfterHaulTable.resize(slots);
  // Every slot is written below: storage that is fresh (the tables just
  // grew) is backed in one step rather than a page fault per 4 KiB.
  platform::PrepareForWriting(p.MeshConvertedTable.data(), slots * sizeof(MeshRecord));
  platform::PrepareForWriting(p.MeshAfterHaulTable.data(), slots * sizeof(MeshRecord));
  std::vector<bool> written(slots, false);
  ForEachIndexedMesh(p, [&](std::size_t s) {
    written[s] = true;
    fn(s);
  });
  for (std::size_t s = 0; s < slots; ++s) {
    if (written[s]) continue;
    p.MeshConvertedTable[s] = MeshRecord{};
    p.MeshAfterHaulTable[s] = MeshRecord{};
  }
}

}  // namespace

int32_t BuildConvertedMeshTables(Project& p) {
  const double* rate = p.SoilLayers.ChangeRateAfterHaul;
  const KindRounding round(p);
  RebuildConvertedStages(p, [&](std::size_t s) {
    // Formed in the converted table itself, then copied once.
    MeshRecord& c = p.MeshConvertedTable[s];
    c = p.MeshGroundTable[s];
    for (int item = 0; item <= 19; ++item) {
      const double v = c.Volume[item] * rate[item];
      c.Volume[item] = v == 0.0 ? 0.0 : round.Round(v, kVolume);  // most items are empty
    }
    RecomputeMeshTotals(c);
    p.MeshAfterHaulTable[s] = c;
  });
  return 0;
}

int32_t DeriveGroundMeshVolumes(Project& p) {
  const double* rate = p.SoilLayers.ChangeRateAfterHaul;
  const KindRounding round(p);
  RebuildConvertedStages(p, [&](std::size_t s) {
    MeshRecord& g = p.MeshGroundTable[s];
    p.MeshConvertedTable[s] = g;
    p.MeshAfterHaulTable[s] = g;
    for (int item = 0; item <= 19; ++item) {
      g.Volume[item] = rate[item] > 1e-9 ? round.Round(g.Volume[item] / rate[item], kVolume) : 0.0;
    }
    RecomputeMeshTotals(g);
  });
  return 0;
}

}  // namespace brasko
