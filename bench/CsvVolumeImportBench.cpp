// Importing the volume CSVs of a full site (the import commands: read,
// staged, the other stages derived, swapped in), the 63,504 meshes (and the
// 676 blocks of 10 x 10 meshes) of the shared 253 x 253 grid as the program
// writes them: meshes into a project that has none yet (replace, the staged
// table growing from its start capacity) and over a project holding every
// one of them (add), and blocks into a project without blocks. Each beside
// a plain parse of the same bytes (ImportYardstick.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ImportYardstick.h"
#include "bench/GridSite.h"
#include "brasko/app/CsvImport.h"
#include "brasko/calc/BlockVolume.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/io/CsvVolume.h"
#include "brasko/model/Project.h"

using namespace brasko;

namespace {

// The site before its meshes (sections registered), and with its meshes and
// blocks computed.
struct Sites {
  std::unique_ptr<Project> bare, computed;
};
const Sites& TheSites() {
  static const Sites sites = [] {
    Sites s;
    s.bare = bench_site::MakeGridSite();
    bench_site::AddBlockedSection(*s.bare);
    s.computed = std::make_unique<Project>(*s.bare);
    CalcMeshVolumes(*s.computed);
    CalcBlockVolumes(*s.computed);
    return s;
  }();
  return sites;
}

void ReadVolumes(benchmark::State& state, bool blocks, const Project& into, int32_t method) {
  const Project& site = *TheSites().computed;
  const std::string path = TempPath(blocks ? "_blocks.csv" : "_meshes.csv");
  const int32_t lines = blocks ? site.BlockCount : site.MeshCount;
  if (blocks) {
    WriteBlockVolumeCsv(site, path, 0);
  } else {
    WriteMeshVolumeCsv(site, path, 0);
  }
  ImportAgainstPlainParse(
      state, path, [&] { return std::make_unique<Project>(into); },
      [&](Project& p) {
        return blocks ? ImportBlockVolumeCsv(p, path, method, kCsvLaterWins, 0)
                      : ImportMeshVolumeCsv(p, path, method, kCsvLaterWins, 0);
      },
      lines);
  std::remove(path.c_str());
}

void BM_ReadMeshVolumeCsvIntoNoMeshes(benchmark::State& state) {
  ReadVolumes(state, false, *TheSites().bare, kCsvReplace);
}
void BM_ReadMeshVolumeCsvAddOverAllMeshes(benchmark::State& state) {
  ReadVolumes(state, false, *TheSites().computed, kCsvAdd);
}
void BM_ReadBlockVolumeCsvIntoNoBlocks(benchmark::State& state) {
  ReadVolumes(state, true, *TheSites().bare, kCsvReplace);
}

}  // namespace

BENCHMARK(BM_ReadMeshVolumeCsvIntoNoMeshes)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ReadMeshVolumeCsvAddOverAllMeshes)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ReadBlockVolumeCsvIntoNoBlocks)->Unit(benchmark::kMillisecond)->UseManualTime();
