// The shape check of one cross-section of 16 lines of 1,000 points each, in
// the check dialog's order (crossings, fills, overhangs, layer copies,
// inversions, settlement, topsoil, cleaning). Target: under 50 ms a section.
// The layers wiggle and cross the layer above now and then, so the crossing
// and envelope steps have work to do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tindel/core/SectionCheck.h"
#include "tindel/core/SectionShape.h"

namespace {

void FillSection(tindel::SectionDocument& doc) {
  doc.ClearWorkingSection();
  doc.WorkingSection.Name.assign(1, 'B');
  for (int a = 0; a < tindel::kLayerLineCount; ++a) {
    std::vector<tindel::SectionPoint> pts;
    for (int k = 0; k < tindel::kMaxLinePoints; ++k) {
      const double l = -500.0 + k;
      double h = 0.0;
      if (a == 0) {
        h = 2.0 + 0.5 * std::sin(k * 0.37);  // plan: crosses the ground
      } else if (a < 12) {
        h = -1.5 * a + std::sin(k * 0.11 + a) * 1.2 + ((k * 7 + a) % 5) * 0.1;
      } else {
        h = 0.2 + 0.1 * std::sin(k * 0.2);
      }
      pts.push_back(tindel::InsertedPoint(l, h));
    }
    doc.WorkingSection.Lines[a].Assign(pts);
  }
  doc.StoreWorkingSection(0);
  doc.SectionList.CrossSectionCount = 1;
  doc.Conversion.TreadSettlementOption = 1;
}

void BM_CheckOneSection(benchmark::State& state) {
  tindel::SectionDocument doc;
  FillSection(doc);
  std::size_t lines = 0;
  for (auto _ : state) {
    const std::vector<std::string> list = tindel::CheckSections(doc);
    lines = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["list_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_CheckOneSection)->Unit(benchmark::kMillisecond);

}  // namespace
