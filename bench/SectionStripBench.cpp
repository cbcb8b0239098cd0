// The areas of one cross-section of 1,000 points on every line, cut into
// 100 strips as the mesh volumes need them, and the whole section once.
// Target: under 0.1 s a section. Each layer is merged with the plan once for
// the section, so the strips cost only their clipping.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tindel/core/SectionAreas.h"
#include "tindel/core/SectionConversion.h"
#include "tindel/core/SectionShape.h"

namespace {

void FillSection(tindel::SectionWorkingCopy& ws) {
  for (int a = 0; a < tindel::kLayerLineCount; ++a) {
    std::vector<tindel::SectionPoint> pts;
    for (int k = 0; k < tindel::kMaxLinePoints; ++k) {
      const double l = -500.0 + k;
      double h = 0.0;
      if (a == 0) {
        h = 2.0 + 0.5 * std::sin(k * 0.37);  // plan: crosses the ground now and then
      } else if (a < 12) {
        h = 2.5 - 0.4 * a + std::sin(k * 0.11 + a) * 1.2;
      } else {
        h = 0.2 + 0.1 * std::sin(k * 0.2);
      }
      pts.push_back(tindel::InsertedPoint(l, h));
    }
    ws.Lines[a].Assign(pts);
  }
}

void BM_HundredStrips(benchmark::State& state) {
  tindel::SectionWorkingCopy ws;
  FillSection(ws);
  tindel::ConversionSettings s;
  s.GridInterval = 10.0;
  tindel::SectionDigits d;
  std::vector<tindel::SectionStrip> strips;
  for (auto _ : state) {
    const tindel::SectionAreaCalculator calc(ws, s, d);
    const int n = tindel::CalcMeshStrips(calc, s, {}, -490.0, 490.0, strips);
    tindel::ItemValues whole{};
    calc.StripAreas(-490.0, 490.0, whole);
    benchmark::DoNotOptimize(whole.data());
    state.counters["strips"] = n;
  }
}
BENCHMARK(BM_HundredStrips)->Unit(benchmark::kMillisecond);

}  // namespace
