/*
 * Turns one solved section of the automatic haul into stored haul records. Each cell whose
 * allocation exceeds 1e-5 becomes one record: its two ends, rounded volume, distance, work and
 * slope, the volume split over soil items, and the detour route. Sources are walked in order, with
 * the sinks of each inside. As it goes, the walk lowers the volumes held by the table copies, so
 * later cells of the same block, carry-in or accumulation source split against what is left. Each
 * of the two warnings is shown at most once per call.
 */
#include "brasko/calc/AutoHaulRecords.h"

#include <cmath>
#include <vector>

#include "brasko/calc/AutoHaulDistances.h"
#include "brasko/calc/DetourNetwork.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

// Gives null for a negative or out-of-range slot. A node whose index names no copy then falls
// through to the last branch at its end, as a shortage source or surplus sink would.
template <typename Record>
Record* At(TableArray<Record>& v, int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < v.size() ? &v[static_cast<std::size_t>(index)] : nullptr;
}

// The detour slots of a cell's route in travel order, or false when the
// route cannot be read back from the network or would not fit a record.
bool RouteOfCell(const Project& p, int32_t first, int32_t last, std::vector<int32_t>& route) {
  // Cleared first, so a straight haul (either end negative) succeeds with an empty route.
  route.clear();
  if (first < 0 || last < 0) return true;  // straight haul
  if (!p.DetourPoints.InUse(first) || !p.DetourPoints.InUse(last)) return false;
  route.push_back(first);
  if (first == last) return true;
  if (!DetourPairHasRoute(p, first, last)) return false;
  const std::vector<int32_t> path = DetourPairPath(p, first, last);
  // The first and last points are added around the path, so the path plus two must fit the slots.
  // With kHaulRouteSlots of 8, a path of 6 points fits and one of 7 is refused.
  if (path.size() + 2 > static_cast<std::size_t>(kHaulRouteSlots)) return false;
  route.insert(route.end(), path.begin(), path.end());
  route.push_back(last);
  return true;
}

void Warn(const char* text) {
  platform::ShowMessage(text, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

}  // namespace

int32_t WriteAutoHaulRecords(Project& p, AutoHaulProblem& pr, HaulTableCopies& copies, int32_t section) {
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  // HaulVolumes are in units of 10^decimals. With 2 volume decimals, 12345 units becomes 123.45 m³
  // after the division below.
  const double unit = std::pow(10.0, DecimalsOfKind(p.Calc, kVolume));
  auto vol = [&](double v) { return RoundValue(p, v, kVolume); };
  auto coord = [&](double v) { return RoundValue(p, v, kCoordinate); };
  bool warnedNoRoute = false, warnedZero = false;
  int32_t written = 0;
  std::vector<int32_t> route;

  for (int i = 0; i < R; ++i) {
    const HaulNode& src = pr.HaulSources[i];
    for (int j = 0; j < C; ++j) {
      const HaulNode& snk = pr.HaulSinks[j];
      const std::size_t cell = pr.Cell(i, j);
      const double x = pr.HaulVolumes[cell];
      // The negated test also skips NaN allocations.
      if (!(x > 1e-5)) continue;
      const double raw = pr.HaulCosts[cell];
      // Only cells with two real (non-negative kind) ends can warn or fall back to the straight
      // length. Virtual cells keep the raw cost.
      const bool real = src.kind >= 0 && snk.kind >= 0;

      bool routeOk = RouteOfCell(p, pr.HaulRouteFirst[cell], pr.HaulRouteLast[cell], route);
      double distance = raw;
      if (real && (IsNoRoute(raw) || !routeOk)) {
        // No way round the obstacles: the haul is taken as straight, as the
        // warning says, never with the no-route marker as its length.
        if (!warnedNoRoute) {
          Warn("運搬経路のない運土が見つかりました。仮に直線で結びます。");
          warnedNoRoute = true;
        }
        // Plan distance only: heights are left out.
        distance = std::sqrt((src.X - snk.X) * (src.X - snk.X) + (src.Y - snk.Y) * (src.Y - snk.Y));
        route.clear();
      } else if (!routeOk) {
        route.clear();
      }
      // Tested on the raw cost, not on the straight fallback.
      if (real && raw < 1e-6 && !warnedZero) {
        Warn("運搬距離が０の運土が見つかりました。このまま計算を続けます。");
        warnedZero = true;
      }

      AutoHaulRecord rec;
      rec.SourceKind = src.kind;
      rec.SourceIndex = src.index;
      rec.SinkKind = snk.kind;
      rec.SinkIndex = snk.index;
      rec.Section = section;
      // Every split below shares out this rounded V, not x.
      const double V = vol(x / unit);
      const double d = RoundValue(p, distance, kDistance);
      rec.Volume = V;
      rec.Distance = d;
      rec.Work = RoundValue(p, V * d, kWork);
      const double zs = HaulSourceHeight(p, copies, src);
      const double zt = HaulSinkHeight(p, copies, snk);
      // Uses the rounded distance and the sink height minus the source height.
      rec.Slope = HaulSlope(p, d, zt - zs);

      double* item = rec.ItemVolume;
      // Takes V from items first..last of `held` in proportion to their
      // shares (`share(n)`, `total` in all), each piece rounded: the pieces
      // go to `item` and their sum to item[sumAt]; returns what `held`
      // keeps in all.
      const auto takeShares = [&](double total, int first, int last, int sumAt, double* held, const auto& share) {
        // Each piece is s·r/c of what is still unallocated, so earlier rounding is absorbed by
        // later pieces. For V=10, shares 1 and 2, whole-unit rounding: vol(3.33)=3, leaving r=7
        // and c=2; then vol(2·7/2)=7, and the sum is 10.
        double r = V, c = total, sum = 0, left = 0;
        for (int n = first; n <= last; ++n) {
          const double s = share(n);
          // Once the total or the remainder is used up, the rest get 0 rather than a division by a
          // vanishing total.
          const double piece = (c <= 1e-7 || r <= 1e-7) ? 0.0 : vol(s * r / c);
          r -= piece;
          c -= s;
          item[n] = piece;
          sum += piece;
        }
        item[sumAt] = sum;
        for (int n = first; n <= last; ++n) {
          held[n] -= item[n];
          left += held[n];
        }
        return left;
      };

      // Source end: what the haul takes, item by item.
      BlockRecord* block = src.kind == kBlockNode ? At(copies.Blocks, src.index) : nullptr;
      CarryBlockRecord* carryIn = src.kind == kCarryInNode ? At(copies.CarryIn, src.index) : nullptr;
      AccumulationBlockRecord* store = src.kind == kAccumulationNode ? At(copies.Accumulation, src.index) : nullptr;
      if (block) {
        rec.SourceX = block->Xc;
        rec.SourceY = block->Yc;
        rec.SourceZ = block->Zc;
        const double left = takeShares(block->CutTotal, kSand, kStructure, kCutTotal, block->Volume,
                                       [&](int n) { return block->Volume[n]; });
        // The total field is reset too, so the next cell of this block splits against the reduced
        // holdings.
        block->Volume[kCutTotal] = left;
        block->CutTotal = left;
      } else if (carryIn) {
        rec.SourceX = coord(carryIn->X);
        rec.SourceY = coord(carryIn->Y);
        rec.SourceZ = coord(carryIn->Z);
        // A carry-in holds one volume, so the whole haul is filed as item kSand.
        item[kSand] = item[kCutTotal] = vol(V);
        carryIn->Volume -= item[kSand];
      } else if (store) {
        rec.SourceX = coord(store->X);
        rec.SourceY = coord(store->Y);
        rec.SourceZ = coord(store->Z);
        // The total and the shares are rounded alike, so both the proportions and the remainder
        // use the same basis.
        const double left = takeShares(vol(store->InitialTotal), kSand, kStructure, kCutTotal, store->ItemVolume,
                                       [&](int n) { return vol(store->ItemVolume[n]); });
        store->ItemVolume[kCutTotal] = left;
        store->InitialTotal = left;
      } else {  // shortage (不足)
        item[kSand] = item[kCutTotal] = vol(V);
      }

      // Sink end.
      BlockRecord* fill = snk.kind == kBlockNode ? At(copies.Blocks, snk.index) : nullptr;
      CarryBlockRecord* carryOut = snk.kind == kCarryOutNode ? At(copies.CarryOut, snk.index) : nullptr;
      AccumulationBlockRecord* into = snk.kind == kAccumulationNode ? At(copies.Accumulation, snk.index) : nullptr;
      if (fill) {
        rec.SinkX = fill->Xb;
        rec.SinkY = fill->Yb;
        rec.SinkZ = fill->Zb;
        const double left = takeShares(fill->FillTotal, kTreadSettlement, kFill, kFillTotal, fill->Volume,
                                       [&](int n) { return fill->Volume[n]; });
        fill->Volume[kFillTotal] = left;
        fill->FillTotal = left;
      } else if (carryOut) {
        rec.SinkX = coord(carryOut->X);
        rec.SinkY = coord(carryOut->Y);
        rec.SinkZ = coord(carryOut->Z);
        item[kFill] = item[kFillTotal] = vol(V);
        carryOut->Volume -= item[kFill];
      } else if (into) {
        rec.SinkX = coord(into->X);
        rec.SinkY = coord(into->Y);
        rec.SinkZ = coord(into->Z);
        item[kFill] = item[kFillTotal] = vol(V);
      } else {  // surplus (残土)
        item[kFill] = item[kFillTotal] = vol(V);
      }

      // RouteOfCell refused routes longer than kHaulRouteSlots, so the copy stays within
      // rec.Detour.
      rec.DetourCount = static_cast<int32_t>(route.size());
      for (std::size_t k = 0; k < route.size(); ++k) rec.Detour[k] = route[k];

      // Each item's work is rounded on its own, so the two totals below are sums of rounded items.
      // They can differ from rec.Work by rounding.
      for (int n = 0; n <= kFillTotal; ++n) rec.ItemWork[n] = RoundValue(p, item[n] * d, kWork);
      double cutWork = 0, fillWork = 0;
      for (int n = kSand; n <= kStructure; ++n) cutWork += rec.ItemWork[n];
      for (int n = kTreadSettlement; n <= kFill; ++n) fillWork += rec.ItemWork[n];
      rec.ItemWork[kCutTotal] = cutWork;
      rec.ItemWork[kFillTotal] = fillWork;

      // Only records PutAutoHaul accepts are counted. The copies were lowered whatever it returns.
      if (PutAutoHaul(p, -1, rec) == 0) ++written;
    }
  }
  return written;
}

}  // namespace brasko
