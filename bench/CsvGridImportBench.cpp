// Importing a full grid-point CSV: 64,200 points in random order, as a
// spreadsheet sorted by another column would list them, into an empty
// project (replace) and into a project that already holds every point (add),
// each beside a plain parse of the same bytes (ImportYardstick.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ImportYardstick.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace {

constexpr int kRows = 214;
constexpr int kColumns = 300;  // 214 x 300 = 64,200 points

std::string WriteRandomOrderGrid() {
  std::vector<int> order(kRows * kColumns);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(11));
  const std::string path = TempPath("_grid.csv");
  std::ofstream out(path, std::ios::binary);
  out << "\"格子点標高リスト\"\r\n\"Ｉ\",\"Ｊ\"\r\n";
  for (int k : order) {
    const int I = k / kColumns + 1, J = k % kColumns + 1;
    out << platform::Format("%d,%d,%.3f,%.3f", I, J, 100 + I * 0.01 + J * 0.001, 99 - J * 0.002);
    for (int v = 0; v < 14; ++v) out << ",0.000";
    out << "\r\n";
  }
  return path;
}

void BM_ReadGridCsvReplace(benchmark::State& state) {
  const std::string path = WriteRandomOrderGrid();
  ImportAgainstPlainParse(
      state, path,
      [] {
        auto p = std::make_unique<brasko::Project>();
        brasko::DefaultConditions(*p);
        return p;
      },
      [&](brasko::Project& p) { return brasko::ReadGridCsv(p, path, brasko::kCsvReplace, brasko::kCsvLaterWins); },
      kRows * kColumns);
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadGridCsvReplace)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ReadGridCsvAddOverFullTable(benchmark::State& state) {
  const std::string path = WriteRandomOrderGrid();
  auto base = std::make_unique<brasko::Project>();
  brasko::DefaultConditions(*base);
  brasko::ReadGridCsv(*base, path, brasko::kCsvReplace, brasko::kCsvLaterWins);
  ImportAgainstPlainParse(
      state, path, [&] { return std::make_unique<brasko::Project>(*base); },
      [&](brasko::Project& p) { return brasko::ReadGridCsv(p, path, brasko::kCsvAdd, brasko::kCsvLaterWins); },
      kRows * kColumns);
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadGridCsvAddOverFullTable)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
