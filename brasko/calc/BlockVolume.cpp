#include "brasko/calc/BlockVolume.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/ConvertedBlockTables.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/model/ConditionChecks.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/SectionPasses.h"
#include "brasko/model/Tables.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"

namespace brasko {
namespace {

// The start of the tile that holds `first`, on the tile grid through
// `anchor` with the given pitch (rounded down, also left of the anchor).
int64_t TileStartAtOrBelow(int64_t anchor, int64_t first, int64_t pitch) {
  int64_t start = anchor + (first - anchor) / pitch * pitch;  // truncated toward zero
  if (start > first) start -= pitch;
  return start;
}

// Number of tiles from `start` in steps of `pitch` whose start is at most `end`.
int64_t TileCount(int64_t start, int64_t end, int64_t pitch) { return end >= start ? (end - start) / pitch + 1 : 0; }

// The sums of one tile, added mesh by mesh in the order I, then J.
struct TileSums {
  double Volume[20] = {};
  double Area = 0;
  double Cx = 0, Cy = 0, Cz = 0;
  double Fx = 0, Fy = 0, Fz = 0;

  void Add(const MeshRecord& m) {
    for (int k = 0; k < 20; ++k) Volume[k] += m.Volume[k];
    Area += m.Area;
    Cx += m.Xc * m.CutTotal;
    Cy += m.Yc * m.CutTotal;
    Cz += m.Zc * m.CutTotal;
    Fx += m.Xb * m.FillTotal;
    Fy += m.Yb * m.FillTotal;
    Fz += m.Zb * m.FillTotal;
  }
};

// The live mesh slots of each wanted section, in MeshIndex order (I, J
// ascending). A key listed twice counts once, as a keyed search finds one.
std::unordered_map<int32_t, std::vector<int32_t>> MeshSlotsBySection(const Project& p,
                                                                     const std::vector<int32_t>& sections) {
  std::unordered_map<int32_t, std::vector<int32_t>> bySection;
  for (const int32_t s : sections) bySection[s];
  const int64_t tableSize = int64_t(p.MeshGroundTable.size());
  const int32_t count = std::clamp<int32_t>(p.MeshIndex.Count, 0, int32_t(p.MeshIndex.Position.size()));
  const MeshRecord* last = nullptr;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t slot = p.MeshIndex.Position[std::size_t(k)];
    if (slot < 0 || slot >= tableSize || slot >= p.MeshCount) continue;
    const MeshRecord& m = p.MeshGroundTable[std::size_t(slot)];
    if (m.Section < 0) continue;
    const bool repeat = last && last->I == m.I && last->J == m.J && last->Section == m.Section;
    last = &m;
    if (repeat) continue;
    const auto it = bySection.find(m.Section);
    if (it != bySection.end()) it->second.push_back(slot);
  }
  return bySection;
}

}  // namespace

bool BlockPassRange(const Project& p, int32_t section, BlockTileRange& range) {
  const DesignConditions& d = p.Design;
  const int64_t rsI = d.BlockRange[0], rsJ = d.BlockRange[1], reI = d.BlockRange[2], reJ = d.BlockRange[3];
  if (d.AutoExtendRange != 1) {
    range = {rsI, rsJ, reI, reJ};
    return true;
  }
  int32_t maxI, minI, maxJ, minJ;
  if (MeshRange(p, section, maxI, minI, maxJ, minJ) < 0) return false;
  const int64_t pitchI = std::max<int32_t>(d.BlockPitchI, 1), pitchJ = std::max<int32_t>(d.BlockPitchJ, 1);
  range.StartI = TileStartAtOrBelow(rsI, minI, pitchI);
  range.StartJ = TileStartAtOrBelow(rsJ, minJ, pitchJ);
  range.EndI = maxI;
  range.EndJ = maxJ;
  const bool singleCell = rsI == reI && rsJ == reJ;
  if (!singleCell) {
    range.StartI = std::min(range.StartI, rsI);
    range.StartJ = std::min(range.StartJ, rsJ);
    range.EndI = std::max(range.EndI, reI);
    range.EndJ = std::max(range.EndJ, reJ);
  }
  return true;
}

int32_t ComputeBlockRecords(const Project& p, std::vector<BlockRecord>& out) {
  out.clear();
  if (!CheckBlockPitches(p.Design).empty()) return -1;
  const int64_t pitchI = p.Design.BlockPitchI, pitchJ = p.Design.BlockPitchJ;
  const bool afterHaul = p.Calc.MeshHaulOn == 1;
  const TableArray<MeshRecord>& input = afterHaul ? p.MeshAfterHaulTable : p.MeshGroundTable;

  const std::vector<int32_t> passes = CsvSectionPasses(p);
  const auto bySection = MeshSlotsBySection(p, passes);
  std::vector<std::pair<int64_t, int32_t>> tiles;  // (tile number, mesh slot)
  for (const int32_t s : passes) {
    BlockTileRange r;
    if (!BlockPassRange(p, s, r)) continue;
    const int64_t rows = TileCount(r.StartI, r.EndI, pitchI), cols = TileCount(r.StartJ, r.EndJ, pitchJ);
    if (rows == 0 || cols == 0) continue;

    tiles.clear();
    for (const int32_t slot : bySection.at(s)) {
      if (std::size_t(slot) >= input.size()) continue;
      const MeshRecord& key = p.MeshGroundTable[std::size_t(slot)];
      const int64_t di = int64_t(key.I) - r.StartI, dj = int64_t(key.J) - r.StartJ;
      if (di < 0 || dj < 0) continue;
      const int64_t row = di / pitchI, col = dj / pitchJ;
      if (row >= rows || col >= cols) continue;
      // number = row x cols + col + 1 must fit an int32.
      if (row > (int64_t(INT32_MAX) - 1 - col) / cols) return -2;
      tiles.emplace_back(row * cols + col + 1, slot);
    }
    // Index order within a tile is kept: I, then J.
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    for (std::size_t k = 0; k < tiles.size();) {
      const int64_t number = tiles[k].first;
      TileSums sums;
      for (; k < tiles.size() && tiles[k].first == number; ++k) sums.Add(input[std::size_t(tiles[k].second)]);

      const int64_t row = (number - 1) / cols, col = (number - 1) % cols;
      const int64_t imin = r.StartI + row * pitchI, jmin = r.StartJ + col * pitchJ;
      const int64_t imax = imin + pitchI - 1, jmax = jmin + pitchJ - 1;
      if (imin < INT32_MIN || jmin < INT32_MIN || imax > INT32_MAX || jmax > INT32_MAX) return -2;

      BlockRecord b;
      b.BlockNumber = int32_t(number);
      b.Imin = int32_t(imin);
      b.Jmin = int32_t(jmin);
      b.Imax = int32_t(imax);
      b.Jmax = int32_t(jmax);
      b.Section = s;
      for (int item = 0; item < 20; ++item) b.Volume[item] = sums.Volume[item];
      const double cut = sums.Volume[kCutTotal], fill = sums.Volume[kFillTotal];
      if (cut > 0) {
        b.Xc = RoundValue(p, sums.Cx / cut, kCoordinate);
        b.Yc = RoundValue(p, sums.Cy / cut, kCoordinate);
        b.Zc = RoundValue(p, sums.Cz / cut, kHeight);
      }
      if (fill > 0) {
        b.Xb = RoundValue(p, sums.Fx / fill, kCoordinate);
        b.Yb = RoundValue(p, sums.Fy / fill, kCoordinate);
        b.Zb = RoundValue(p, sums.Fz / fill, kHeight);
      }
      b.Area = RoundValue(p, sums.Area, kArea);
      b.CutTotal = cut;
      b.FillTotal = fill;
      out.push_back(b);
    }
  }
  if (out.size() > std::size_t(INT32_MAX)) return -2;
  return int32_t(out.size());
}

int32_t CalcBlockVolumes(Project& p) {
  if (p.Calc.BlockCalcAllowed != 1) return -1;
  const std::string pitches = CheckBlockPitches(p.Design);
  if (!pitches.empty()) {
    platform::ShowMessage(pitches, platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    return -1;
  }

  // Sums of many meshes near the file's limit, or what the manual hauls
  // take out of them, can leave it: such a run is undone.
  BlockResultsGuard guard(
      p, kBlockStageTables | kRemainingTables | kBlockInnerHaulTable | kManualHaulTable | kAutoHaulTable);
  std::vector<BlockRecord> blocks;
  int32_t n;
  int32_t removedHauls = 0;
  {
    platform::ProgressScope progress(kBlockProgressText);
    n = ComputeBlockRecords(p, blocks);
    if (n >= 0) {
      // A block is the same block when it covers the same meshes: same
      // section, same tile.
      using TileKey = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;
      auto keyOf = [](const BlockRecord& b) { return TileKey{b.Section, b.Imin, b.Jmin, b.Imax, b.Jmax}; };
      std::map<TileKey, int32_t> newSlots;
      for (int32_t k = 0; k < n; ++k) newSlots.emplace(keyOf(blocks[std::size_t(k)]), k);
      const int32_t oldCount = std::clamp<int32_t>(p.BlockCount, 0, int32_t(p.BlockGroundTable.size()));

      // Only ends that named a block move. A mesh calculation empties the
      // block table by its count alone, so an end past the count still finds
      // the block it named in the slot it names; an end whose slot never held
      // a block is left as it is.
      const int32_t slots = int32_t(p.BlockGroundTable.size());
      StagedHauls hauls(p);
      hauls.AutoCount = 0;
      removedHauls = hauls.Follow(kBlockNode, [&](int32_t old) {
        if (old < 0 || old >= slots) return old;
        const BlockRecord& named = p.BlockGroundTable[std::size_t(old)];
        if (old >= oldCount && named.BlockNumber < 1) return old;
        const auto it = newSlots.find(keyOf(named));
        return it == newSlots.end() ? -1 : it->second;
      });

      p.BlockInnerHaulCount = 0;
      p.AutoHaulCount = 0;
      p.BlockCount = 0;
      if (n > p.BlockCapacity) SetBlockCapacity(p, int32_t(GrownCapacity(p.BlockCapacity, n, kTableGrowth, INT32_MAX)));
      for (const BlockRecord& b : blocks) PutBlock(p, -1, b);
      if (p.Calc.MeshHaulOn == 1)
        DeriveGroundBlockVolumes(p);
      else
        DeriveConvertedBlockVolumes(p);
      hauls.CommitTo(p);
      RecomputeManualHaul(p);
    }
  }
  if (n == -2) {
    platform::ShowMessage(kBlockRangeTooLargeMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return -1;
  }
  if (n >= 0 && !guard.AcceptOrRestore(p, "ﾌﾞﾛｯｸ集計")) return kRunUndone;
  if (removedHauls > 0) {
    platform::ShowMessage(platform::Format(kBlockHaulsRemovedFormat, removedHauls), platform::kCaptionNotice,
                          platform::MsgButtons::Ok, platform::MsgIcon::Information);
  }
  return 0;
}

}  // namespace brasko
