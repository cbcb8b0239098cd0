// The small site a CSV fuzz target starts every input from: whatever the last
// input did to it, the next one gets the site again, or the fuzzer's results
// would depend on the order of its inputs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "brasko/io/ProjectFile.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "support/FuzzSupport.h"
#include "support/ProjectFollowUp.h"
#include "support/SmallSite.h"

namespace {

std::string Saved(brasko::Project& p, const kelvaro_fuzz::FuzzRun& run, const std::string& name) {
  const std::string path = (run.Folder() / name).string();
  EXPECT_EQ(brasko::WriteDataFile(p, path), 0);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every table of the fresh site has storage of exactly its size (a write past
// the end of one lands outside it), as a copy of the site has.
void ExpectExactStorage(const brasko::Project& p) {
  EXPECT_EQ(p.GridPointTable.capacity(), p.GridPointTable.size());
  EXPECT_EQ(p.GridIndex.Position.capacity(), p.GridIndex.Position.size());
  EXPECT_EQ(p.MeshGroundTable.capacity(), p.MeshGroundTable.size());
  EXPECT_EQ(p.BlockRemainingTable.capacity(), p.BlockRemainingTable.size());
  EXPECT_EQ(p.CarryInTable.capacity(), p.CarryInTable.size());
  EXPECT_EQ(p.PlanContourLabels.capacity(), p.PlanContourLabels.size());
}

TEST(FreshSmallSite, UndoesWhatTheLastInputDid) {
  kelvaro_fuzz::FuzzRun run;
  auto site = kelvaro_fuzz::SmallSite();
  const std::string expected = Saved(*site, run, "site.pdw");

  // A first input: the calculations and outputs fill the block and haul
  // tables, the detour network and the remaining volumes.
  {
    brasko::Project& p = kelvaro_fuzz::FreshSmallSite();
    EXPECT_EQ(Saved(p, run, "first.pdw"), expected);
    kelvaro_fuzz::RunWhatAUserRunsNext(p, run);
    ASSERT_NE(Saved(p, run, "after.pdw"), expected) << "the follow-ups changed nothing to undo";
  }
  EXPECT_EQ(Saved(kelvaro_fuzz::FreshSmallSite(), run, "second.pdw"), expected);

  // An input that grows tables past the site's storage, changes a record,
  // a condition, the labels and a setting the file does not keep.
  {
    brasko::Project& p = kelvaro_fuzz::FreshSmallSite();
    for (int I = 1; I <= 80; ++I) {
      for (int J = 1; J <= 80; ++J) {
        brasko::GridPointRecord r;
        r.I = I, r.J = J, r.Value[0] = 7.0, r.Value[1] = 3.0;
        brasko::PutGridPoint(p, r);
      }
    }
    p.GridPointTable[0].Value[1] = -1.5;
    p.CarryInTable.resize(p.CarryInTable.size() + 100);
    p.PlanContourLabels.push_back(brasko::ContourLabel{12.5, 2, 3, 1});
    p.Design.MeshWidthI += 1.0;
    p.HaulLayerSelect = 1;
    p.DetourDistance[3][4] = 9.0;
  }
  brasko::Project& again = kelvaro_fuzz::FreshSmallSite();
  EXPECT_EQ(Saved(again, run, "third.pdw"), expected);
  ExpectExactStorage(again);
  EXPECT_EQ(again.HaulLayerSelect, site->HaulLayerSelect);
  EXPECT_TRUE(again.DetourDistance.Untouched());
  EXPECT_EQ(again.GridPointCount, site->GridPointCount);
}

}  // namespace
