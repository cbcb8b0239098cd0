#include "brasko/calc/GridResample.h"

#include <cmath>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace brasko {
namespace {

// Whether `big` is `factor` times `small`, relative to the widths' size so
// that stored widths with more decimals than shown still compare exactly.
bool IsMultiple(double big, double small, int32_t factor) {
  return factor >= 1 && std::fabs(big - factor * small) <= 1e-9 * std::max(1.0, big);
}

int32_t Factor(double big, double small) {
  const double f = std::trunc(big / small + 0.001);
  return f >= 1 && f < 1e6 ? int32_t(f) : 0;
}

}  // namespace

std::string DecideGridResample(double oldI, double oldJ, double newI, double newJ, GridResampleFactors& out) {
  for (double w : {oldI, oldJ, newI, newJ})
    if (!(w >= 1e-7)) return kIntervalZeroMessage;
  if (std::fabs(oldI - newI) < 1e-7 && std::fabs(oldJ - newJ) < 1e-7) return kIntervalSameMessage;
  int32_t m = Factor(newI, oldI), n = Factor(newJ, oldJ);
  if (IsMultiple(newI, oldI, m) && IsMultiple(newJ, oldJ, n)) {
    out = GridResampleFactors{true, m, n};
    return "";
  }
  m = Factor(oldI, newI), n = Factor(oldJ, newJ);
  if (IsMultiple(oldI, newI, m) && IsMultiple(oldJ, newJ, n)) {
    out = GridResampleFactors{false, m, n};
    return "";
  }
  return kIntervalNotMultipleMessage;
}

TableArray<GridPointRecord> ResampleGrid(const Project& p, const GridResampleFactors& f, int32_t refI,
                                          int32_t refJ, std::size_t limit) {
  TableArray<GridPointRecord> out;
  int32_t maxI, minI, maxJ, minJ;
  if (GridPointRange(p, maxI, minI, maxJ, minJ) < 0 || f.m < 1 || f.n < 1) return out;
  const int32_t m = f.m, n = f.n;
  if (f.coarser) {
    // The first kept numbers at or below the extent's lower end.
    const auto first = [](int32_t ref, int32_t low, int32_t step) {
      const int64_t k = (int64_t(ref) - low + step - 1) / step;  // steps down from ref, rounded up
      return int64_t(ref) - (ref > low ? k : 0) * step;
    };
    for (int64_t i = first(refI, minI, m); i <= maxI; i += m) {
      for (int64_t j = first(refJ, minJ, n); j <= maxJ; j += n) {
        GridPointRecord r;
        if (GetGridPoint(p, int32_t(i), int32_t(j), r) < 0) continue;
        r.I = int32_t((i - refI) / m + refI);
        r.J = int32_t((j - refJ) / n + refJ);
        out.push_back(r);
        if (out.size() > limit) return out;
      }
    }
    return out;
  }
  for (int32_t i = minI; i <= maxI; ++i) {
    for (int32_t j = minJ; j <= maxJ; ++j) {
      GridPointRecord p00, p01, p10, p11;
      if (GetGridPoint(p, i, j, p00) < 0) continue;
      const bool has01 = GetGridPoint(p, i, j + 1, p01) >= 0;
      const bool has10 = GetGridPoint(p, i + 1, j, p10) >= 0;
      const bool has11 = GetGridPoint(p, i + 1, j + 1, p11) >= 0;
      // Only the new points whose corners are live: along I toward a live
      // P10, along J toward a live P01, inside the cell when all four are.
      const int32_t lastA = has10 ? m - 1 : 0;
      for (int32_t a = 0; a <= lastA; ++a) {
        const int32_t lastB = has01 && (a == 0 || has11) ? n - 1 : 0;
        for (int32_t b = 0; b <= lastB; ++b) {
          GridPointRecord r = p00;
          for (int k = 0; k < kSoilItemSlots; ++k) {
            if (a == 0 && b > 0) {
              r.Value[k] = ((n - b) * p00.Value[k] + b * p01.Value[k]) / n;
            } else if (a > 0 && b == 0) {
              r.Value[k] = ((m - a) * p00.Value[k] + a * p10.Value[k]) / m;
            } else if (a > 0 && b > 0) {
              r.Value[k] = (double(m - a) * (n - b) * p00.Value[k] + double(m - a) * b * p01.Value[k] +
                            double(a) * (n - b) * p10.Value[k] + double(a) * b * p11.Value[k]) /
                           m / n;
            }
          }
          r.I = int32_t((int64_t(i) - refI) * m + a + refI);
          r.J = int32_t((int64_t(j) - refJ) * n + b + refJ);
          out.push_back(r);
          if (out.size() > limit) return out;
        }
      }
    }
  }
  return out;
}

}  // namespace brasko
