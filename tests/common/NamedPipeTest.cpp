// Files that are not regular files are refused at once by the readers of
// shared files, never waited on.
#include <gtest/gtest.h>

#include "common/FileLocations.h"
#include "support/NamedPipe.h"

namespace kelvaro {
namespace {

TEST(NamedPipe, AnEnvFileThatIsAPipeLeavesTheDefaults) {
  kelvaro_test::NamedPipe pipe;
  ASSERT_TRUE(pipe.ok());
  FileLocations loc;
  loc.RecentFiles[0] = "stale";
  // The pipe stands where filepath.env would be.
  const bool done = pipe.ReadWithin<bool>([&] {
    LoadFilePathEnv(loc, pipe.folder(), "pipe.dat");
    return true;
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(loc.DataFolder, pipe.folder() + "/");
  EXPECT_TRUE(loc.RecentFiles[0].empty());
}

}  // namespace
}  // namespace kelvaro
