// ﾊﾟｰｽ図: parth.dat byte for byte, and the export that writes it and starts
// the viewer only when the file is complete.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "brasko/app/MainCommands.h"
#include "brasko/app/PerspectiveExport.h"
#include "brasko/io/PerspectiveFile.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

void AddPoint(Project& p, int32_t I, int32_t J, int32_t status, double plan, double ground) {
  GridPointRecord g;
  g.I = I;
  g.J = J;
  g.Status = status;
  g.Value[0] = plan;
  g.Value[1] = ground;
  PutGridPoint(p, g);
}

// Copies four bytes at offset at into an int32_t in host byte order. Using memcpy avoids an
// unaligned or type-punned read; the caller must keep at + 4 within b.
int32_t I32At(const std::string& b, std::size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
// Same as I32At for an eight-byte double; at + 8 must stay within b.
double F64At(const std::string& b, std::size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

// Builds a project with scale 1/500, a 20 x 8 mesh frame, and meshes of 10 m by 12.5 m. Of its
// five points, only the three with status 0 or 4 reach the file.
Project FiveByFour() {
  Project p;
  p.Drawing.PlotScale = 500;
  p.Drawing.FrameMeshesI = 20;
  p.Drawing.FrameMeshesJ = 8;
  p.Design.MeshWidthI = 10.0;
  p.Design.MeshWidthJ = 12.5;
  p.Design.GridAxes = kAxesMath;
  // Put out of order: the file follows the grid index (I, then J).
  AddPoint(p, 2, 0, 0, 30.125, 31.5);
  // A point marked kDeletedGridPoint is left out of the file.
  AddPoint(p, 0, 1, kDeletedGridPoint, 99.0, 99.0);
  AddPoint(p, 0, 3, 4, 10.0000001, -2.75);
  // Status -9999 is left out as well: (1, 1) is absent from the expected records.
  AddPoint(p, 1, 1, -9999, 77.0, 77.0);
  AddPoint(p, 1, 0, 0, 20.5, 19.25);
  return p;
}

TEST(PerspectiveFile, HeaderAndLivePointsInGridIndexOrder) {
  const std::string b = EncodePerspectiveFile(FiveByFour());
  // The file is a 44-byte header plus 24 bytes per written point: 44 + 3 * 24 = 116.
  ASSERT_EQ(b.size(), 44u + 3 * 24u);
  EXPECT_EQ(I32At(b, 0), 500);
  EXPECT_EQ(I32At(b, 4), kAxesMath);
  // The header's record count matches the records that follow.
  EXPECT_EQ(I32At(b, 8), 3);
  EXPECT_EQ(F64At(b, 12), 10.0);
  EXPECT_EQ(F64At(b, 20), 12.5);
  EXPECT_EQ(F64At(b, 28), 400.0);  // 20 meshes of 10 m at 1/500
  EXPECT_EQ(F64At(b, 36), 200.0);  // 8 meshes of 12.5 m
  struct Rec {
    int32_t I, J;
    double plan, ground;
  };
  const Rec want[] = {{0, 3, 10.0000001, -2.75}, {1, 0, 20.5, 19.25}, {2, 0, 30.125, 31.5}};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t at = 44 + 24 * k;
    SCOPED_TRACE(k);
    EXPECT_EQ(I32At(b, at), want[k].I);
    EXPECT_EQ(I32At(b, at + 4), want[k].J);
    EXPECT_EQ(F64At(b, at + 8), want[k].plan);  // as stored, not rounded
    EXPECT_EQ(F64At(b, at + 16), want[k].ground);
  }
}

// A fixed byte image pins both the layout and the byte order, not just the values read back
// through memcpy.
TEST(PerspectiveFile, ExactBytesOfARecord) {
  Project p;
  p.Drawing.PlotScale = 1000;
  AddPoint(p, 1, 2, 0, 1.0, 2.0);
  const std::string b = EncodePerspectiveFile(p);
  const unsigned char rec[24] = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40};
  // A single point gives the 44-byte header plus one 24-byte record.
  ASSERT_EQ(b.size(), 68u);
  EXPECT_EQ(std::memcmp(b.data() + 44, rec, 24), 0);
  const unsigned char head[12] = {0xE8, 0x03, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(b.data(), head, 12), 0);
}

// A zero plot scale is written as 1000 and used for the extents: 20 meshes of 10 m at 1/1000 give
// 200.
TEST(PerspectiveFile, ZeroScaleCountsAsThousand) {
  Project p = FiveByFour();
  p.Drawing.PlotScale = 0;
  const std::string b = EncodePerspectiveFile(p);
  EXPECT_EQ(I32At(b, 0), 1000);
  EXPECT_EQ(F64At(b, 28), 200.0);
  // This only checks that the zero scale does not reach the J extent as a division yielding
  // infinity.
  EXPECT_TRUE(std::isfinite(F64At(b, 36)));
}

TEST(PerspectiveExport, WritesTheFileThenStartsTheViewerInTheStartFolder) {
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  std::string seen;
  // The runner callback reads parth.dat at the moment the viewer would start. Matching the
  // encoding below proves the file was complete before the run.
  doubles.runner.OnRun([&](const platform_test::RunRequest&) { seen = brasko_test::ReadWholeFile(dir / "parth.dat"); });
  const Project p = FiveByFour();
  // 0 means the file was written and the viewer started; the failure tests expect -1.
  EXPECT_EQ(ExportPerspective(p, dir.path()), 0);
  ASSERT_EQ(doubles.runner.runs().size(), 1u);
  EXPECT_EQ(doubles.runner.runs()[0].commandLine, "PirnPar.exe");
  EXPECT_EQ(std::filesystem::path(doubles.runner.runs()[0].workingFolder), std::filesystem::path(dir.path()));
  EXPECT_EQ(seen, EncodePerspectiveFile(p));
  // The progress display carried only the starting text, once.
  EXPECT_EQ(doubles.progress.Line1History(), std::vector<std::string>{kDrawingSettingsStartingText});
  EXPECT_FALSE(doubles.progress.IsShown());  // hidden before the viewer runs
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"parth.dat"});  // the file stays, no temporary left
}

// An empty project still yields a valid file: the header with a record count of zero.
TEST(PerspectiveExport, EmptyProjectWritesTheBareHeaderAndStillStartsTheViewer) {
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  Project p;
  EXPECT_EQ(ExportPerspective(p, dir.path()), 0);
  // The header alone is 44 bytes, with no records after it.
  EXPECT_EQ(brasko_test::ReadWholeFile(dir / "parth.dat").size(), 44u);
  EXPECT_EQ(doubles.runner.runs().size(), 1u);
}

TEST(PerspectiveExport, FailedWriteIsReportedAndStartsNothing) {
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  // The write failure is reported once, with the error caption, before ExportPerspective returns.
  doubles.messages.Expect(platform::MsgResult::Ok, "書き込みに失敗", platform::kCaptionError);
  // A folder that does not exist cannot take the file.
  EXPECT_EQ(ExportPerspective(FiveByFour(), dir / "missing/"), -1);
  // With no file written, the viewer must not be started.
  EXPECT_TRUE(doubles.runner.runs().empty());
  EXPECT_FALSE(doubles.progress.IsShown());
}

TEST(PerspectiveExport, FailedWriteKeepsThePreviousExport) {
  brasko_test::TempFolder dir;
  brasko_test::WriteWholeFile(dir / "parth.dat", "old");
  // Making the folder read-only blocks creating any new file in it; ASSERT stops the test if chmod
  // itself fails.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  if (std::FILE* probe = std::fopen((dir / "probe").c_str(), "wb")) {
    // Running as a user who may write anyway: nothing to show here.
    std::fclose(probe);
    ::chmod(dir.path().c_str(), 0755);
    // Permissions are restored before skipping so the folder is not left read-only.
    GTEST_SKIP() << "the folder stays writable for this user";
  }
  platform_test::PlatformDoubles doubles;
  doubles.messages.Expect(platform::MsgResult::Ok, "書き込みに失敗");
  // The export has to fail without touching the existing file, as checked below.
  EXPECT_EQ(ExportPerspective(FiveByFour(), dir.path()), -1);
  ::chmod(dir.path().c_str(), 0755);
  // The earlier export survives a failed write unchanged.
  EXPECT_EQ(brasko_test::ReadWholeFile(dir / "parth.dat"), "old");
  EXPECT_TRUE(doubles.runner.runs().empty());
}

}  // namespace
}  // namespace brasko
