// The drawing run: which files a run writes for frames × sections, in which
// order, under which titles; the cells a frame holds.
#include "brasko/output/DrawingRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "brasko/output/VolumeDrawing.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

namespace fs = std::filesystem;

// A .PLT file's name and its title line; the defaulted == lets whole lists be compared with
// EXPECT_EQ.
struct WrittenFile {
  std::string name;
  std::string title;  // UTF-8
  bool operator==(const WrittenFile&) const = default;
};

// Lets gtest print a mismatched entry as its name and title.
std::ostream& operator<<(std::ostream& os, const WrittenFile& f) { return os << f.name << " " << f.title; }

// Lists only the .PLT files, sorted by path so they come in pdata000, pdata001 order. The title is
// the text before the first CRLF, turned to UTF-8 for comparison with the literals below.
std::vector<WrittenFile> FilesIn(const std::string& folder) {
  std::vector<WrittenFile> out;
  std::vector<fs::path> paths;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".PLT") paths.push_back(e.path());
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    const std::string text = brasko_test::ReadWholeFile(path.string());
    out.push_back({path.filename().string(), platform::ToUtf8(text.substr(0, text.find("\r\n")))});
  }
  return out;
}

// Chooses between the block and mesh volume run plans.
enum class Member { Block, Mesh };

struct RunCase {
  const char* name;
  Member member;
  int frames;
  std::vector<int32_t> sections;      // SectionTable numbers in slot order
  // As the cases show, 0 draws every registered section, while a number draws only that section.
  int32_t displaySection;
  std::vector<int32_t> meshSections;  // a mesh of each of these sections
  // The expected outcome of RunDrawing.
  kelvaro::PlotRunResult result;
  // The expected files in name order; an empty list means the run must write nothing.
  std::vector<WrittenFile> files;
};

class DrawingRunTable : public ::testing::TestWithParam<RunCase> {};

TEST_P(DrawingRunTable, FilesNumberedAndTitledInOrder) {
  const RunCase& c = GetParam();
  auto p = brasko_test::DrawingProject();
  // Frames at grid (3, 3), (7, 3) and so on, one beside the next.
  for (int f = 0; f < c.frames; ++f) brasko_test::AddDrawingFrame(*p, 3 + 4 * f, 3);
  for (int32_t s : c.sections) brasko_test::AddDrawingSection(*p, s);
  p->ViewState.DisplaySection = c.displaySection;
  int32_t j = 1;
  // Puts each mesh at (1, j) with j counting up, so no two of them share a place.
  for (int32_t s : c.meshSections) brasko_test::PutListMesh(*p, 1, j++, s, {{1, 5.0}}, {{1, 5.0}}, {{1, 5.0}});
  LayoutModel m;
  m.Reset(20, 10, 8);
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  // When nothing is to be written, the run must show kNothingToPlotMessage, answered Ok.
  if (c.files.empty()) doubles.messages.Expect(platform::MsgResult::Ok, kelvaro::kNothingToPlotMessage);
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  const VolumeDrawChoice choice;
  const DrawingRunPlan runPlan =
      c.member == Member::Block ? BlockVolumeRunPlan(*p, m, choice) : MeshVolumeRunPlan(*p, m, choice);
  EXPECT_EQ(RunDrawing(*p, files, runPlan), c.result);
  EXPECT_EQ(FilesIn(dir.path()), c.files);
  // The runner is started once for a run that writes files, and never otherwise.
  EXPECT_EQ(doubles.runner.runs().size(), c.files.empty() ? 0u : 1u);
}

const WrittenFile B(const char* name, const char* title) { return {name, title}; }

// The files are numbered frame by frame, each frame's sections in slot order. A slot holding 0 is
// skipped, and a repeated section number gives a single file. A mesh drawing skips a section that
// has no mesh, and it writes nothing at all when there are no meshes.
INSTANTIATE_TEST_SUITE_P(
    Runs, DrawingRunTable,
    ::testing::Values(
        RunCase{"OneFrameNoSections", Member::Block, 1, {}, 0, {}, kelvaro::PlotRunResult::kPlotted,
                {B("pdata000.PLT", "ブロック土量図 [  1枠]")}},
        RunCase{"TwoFramesTwoSections", Member::Block, 2, {1, 2}, 0, {}, kelvaro::PlotRunResult::kPlotted,
                {B("pdata000.PLT", "ブロック土量図-  1工区 [  1枠]"), B("pdata001.PLT", "ブロック土量図-  2工区 [  1枠]"),
                 B("pdata002.PLT", "ブロック土量図-  1工区 [  2枠]"), B("pdata003.PLT", "ブロック土量図-  2工区 [  2枠]")}},
        RunCase{"DisplaySectionTwo", Member::Block, 2, {1, 2}, 2, {}, kelvaro::PlotRunResult::kPlotted,
                {B("pdata000.PLT", "ブロック土量図-  2工区 [  1枠]"), B("pdata001.PLT", "ブロック土量図-  2工区 [  2枠]")}},
        RunCase{"SlotsThreeZeroThree", Member::Block, 1, {3, 0, 3}, 0, {}, kelvaro::PlotRunResult::kPlotted,
                {B("pdata000.PLT", "ブロック土量図-  3工区 [  1枠]")}},
        RunCase{"DisplaySectionNotRegistered", Member::Block, 1, {1, 2}, 5, {}, kelvaro::PlotRunResult::kNothingWritten,
                {}},
        RunCase{"DisplaySectionWithoutSections", Member::Block, 1, {}, 1, {}, kelvaro::PlotRunResult::kNothingWritten,
                {}},
        RunCase{"MeshSectionWithoutMeshes", Member::Mesh, 2, {1, 2, 3}, 0, {1, 3}, kelvaro::PlotRunResult::kPlotted,
                {B("pdata000.PLT", "メッシュ土量図-  1工区 [  1枠]"), B("pdata001.PLT", "メッシュ土量図-  3工区 [  1枠]"),
                 B("pdata002.PLT", "メッシュ土量図-  1工区 [  2枠]"), B("pdata003.PLT", "メッシュ土量図-  3工区 [  2枠]")}},
        RunCase{"MeshDrawingWithoutMeshes", Member::Mesh, 1, {}, 0, {}, kelvaro::PlotRunResult::kNothingWritten, {}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// With no frame, the run shows kNoFrameMessage under the error caption, fails, writes no file and
// starts no runner.
TEST(DrawingRun, NoFrameIsRefusedAndNothingWritten) {
  auto p = brasko_test::DrawingProject();
  LayoutModel m;
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  doubles.messages.Expect(platform::MsgResult::Ok, kNoFrameMessage, platform::kCaptionError);
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  EXPECT_EQ(RunDrawing(*p, files, BlockVolumeRunPlan(*p, m, {})), kelvaro::PlotRunResult::kFailed);
  EXPECT_TRUE(FilesIn(dir.path()).empty());
  EXPECT_TRUE(doubles.runner.runs().empty());
}

// The first run writes two files. With FrameCount cut to 1, the second run leaves only pdata000,
// so the stale pdata001 is gone. DeleteAll then removes the .PLT files but keeps the unrelated
// mine.txt.
TEST(DrawingRun, ASecondRunWritingFewerFilesLeavesNoStaleOnesAndCloseDeletesOnlyItsOwn) {
  auto p = brasko_test::DrawingProject();
  brasko_test::AddDrawingFrame(*p, 3, 3);
  brasko_test::AddDrawingFrame(*p, 7, 3);
  LayoutModel m;
  brasko_test::TempFolder dir;
  brasko_test::WriteWholeFile(dir.path() + "mine.txt", "not a plot file");
  platform_test::PlatformDoubles doubles;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  ASSERT_EQ(RunDrawing(*p, files, BlockVolumeRunPlan(*p, m, {})), kelvaro::PlotRunResult::kPlotted);
  EXPECT_EQ(FilesIn(dir.path()).size(), 2u);
  p->FrameCount = 1;
  ASSERT_EQ(RunDrawing(*p, files, BlockVolumeRunPlan(*p, m, {})), kelvaro::PlotRunResult::kPlotted);
  EXPECT_EQ(FilesIn(dir.path()).size(), 1u);
  files.DeleteAll();
  EXPECT_TRUE(FilesIn(dir.path()).empty());
  EXPECT_TRUE(fs::exists(dir.path() + "mine.txt"));
}

// A block pitch of 0 must fail before any file is written, with a message about the block pitch.
TEST(DrawingRun, BlockDrawingWithABlockPitchBelowOneIsRefusedAndLeavesNoFile) {
  auto p = brasko_test::DrawingProject();
  brasko_test::AddDrawingFrame(*p, 3, 3);
  p->Design.BlockPitchJ = 0;
  LayoutModel m;
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  doubles.messages.Expect(platform::MsgResult::Ok, "ブロック間隔");
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  EXPECT_EQ(RunDrawing(*p, files, BlockVolumeRunPlan(*p, m, {})), kelvaro::PlotRunResult::kFailed);
  EXPECT_TRUE(FilesIn(dir.path()).empty());
  EXPECT_TRUE(doubles.runner.runs().empty());
}

TEST(DrawingRun, CellRangeHoldsTheCellsWhollyInside) {
  struct Case {
    double lo, hi;
    int32_t first, last;
  };
  // Cases: 1..5 gives cells 1..4, and a shift of 0.00005 changes nothing. A frame on half meshes,
  // 0.5..4.5, still gives 1..4. A frame running to negative grid, -3..1, gives cells -3..0.
  for (const Case& c : {Case{1.0, 5.0, 1, 4}, Case{1.00005, 5.00005, 1, 4}, Case{0.5, 4.5, 1, 4},
                        Case{-3.0, 1.0, -3, 0}}) {
    PlotFrameGeometry g;
    g.Imin = g.Jmin = c.lo;
    g.Imax = g.Jmax = c.hi;
    const CellRange r = FrameCellRange(g);
    EXPECT_EQ(r.Imin, c.first) << c.lo;
    EXPECT_EQ(r.Imax, c.last) << c.hi;
    EXPECT_EQ(r.Jmin, c.first);
    EXPECT_EQ(r.Jmax, c.last);
  }
}

}  // namespace
}  // namespace brasko
