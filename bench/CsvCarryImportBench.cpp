// Importing carry-in and accumulation block CSVs (the import commands: read,
// staged, the blocks matched by their place, swapped in) of a few hundred
// and a few thousand blocks 10 m apart into a project that has none, the
// staged tables growing from their start capacity. Each beside a plain parse
// of the same bytes (ImportYardstick.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ImportYardstick.h"
#include "brasko/app/CsvImport.h"
#include "brasko/io/CsvCarry.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

using namespace brasko;

namespace {

// A project without blocks, every soil item in use.
std::unique_ptr<Project> Bare() {
  auto p = std::make_unique<Project>();
  DefaultConditions(*p);
  for (int k = 1; k <= 13; ++k) p->SoilLayers.ItemUsed[k] = 1;
  return p;
}

// Writes `n` blocks of the kind, 200 to a row 10 m apart, as the program
// writes them.
void WriteBlocks(const std::string& path, int n, bool accumulation) {
  auto p = Bare();
  for (int k = 0; k < n; ++k) {
    const double x = (k % 200) * 10.0, y = (k / 200) * 10.0;
    if (accumulation) {
      AccumulationBlockRecord b;
      b.X = x, b.Y = y, b.Z = 12.5;
      for (int i = 1; i <= 13; ++i) b.ItemVolume[i] = 10.0 * i + k % 7;
      PutAccumulationBlock(*p, -1, b);
    } else {
      CarryBlockRecord b;
      b.X = x, b.Y = y, b.Z = 12.5, b.Volume = 1234.5 + k % 7;
      PutCarryInBlock(*p, -1, b);
    }
  }
  if (accumulation) {
    WriteAccumulationCsv(*p, path);
  } else {
    WriteCarryInCsv(*p, path);
  }
}

void ReadBlocks(benchmark::State& state, bool accumulation) {
  const int n = int(state.range(0));
  const std::string path = TempPath("_carry.csv");
  WriteBlocks(path, n, accumulation);
  const auto bare = Bare();
  ImportAgainstPlainParse(
      state, path, [&] { return std::make_unique<Project>(*bare); },
      [&](Project& p) {
        return accumulation ? ImportAccumulationCsv(p, path, kCsvReplace, kCsvLaterWins)
                            : ImportCarryInCsv(p, path, kCsvReplace, kCsvLaterWins);
      },
      n);
  std::remove(path.c_str());
}

void BM_ReadCarryInCsvIntoNoBlocks(benchmark::State& state) { ReadBlocks(state, false); }
void BM_ReadAccumulationCsvIntoNoBlocks(benchmark::State& state) { ReadBlocks(state, true); }

}  // namespace

BENCHMARK(BM_ReadCarryInCsvIntoNoBlocks)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ReadAccumulationCsvIntoNoBlocks)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->UseManualTime();
