// filepath.env written at exit and read at the next start: what was written
// reads back as it was, and an entry that could not is forgotten rather than
// misread.
#include <gtest/gtest.h>

#include <string>

#include "common/FileLocations.h"
#include "support/FileTestSupport.h"

namespace kelvaro {
namespace {

FileLocations SavedAndRead(const FileLocations& loc) {
  EXPECT_EQ(SaveFilePathEnv(loc), 0);
  FileLocations read;
  LoadFilePathEnv(read, loc.StartFolder);
  return read;
}

TEST(FilePathEnv, EveryEntryReadsBackAsWrittenOrNotAtAll) {
  brasko_test::TempFolder folder;
  const std::string longFolder = "/" + std::string(kFolderLimit - 1, 'd');  // with its '/' one past the limit
  struct Case {
    const char* what;
    std::string entry;
    bool kept;
  };
  const Case cases[] = {
      {"plain", "/data/site.pdw", true},
      {"CR inside", "/data/a\rb.pdw", true},
      {"CR at the end", "/data/site.pdw\r", false},
      {"only CRs", "\r\r\r", false},
      {"line break inside", "/data/a\nb.pdw", false},
      {"longest the reader takes", "/" + std::string(kRecentPathLimit - 1, 'r'), true},
      {"one byte longer", "/" + std::string(kRecentPathLimit, 'r'), false},
  };
  for (const Case& c : cases) {
    FileLocations loc;
    loc.StartFolder = folder.path();
    loc.DataFolder = "/data/";
    loc.LastFileName = c.entry;
    loc.RecentFiles = {c.entry, "/data/next.pdw", c.entry, "", "/data/last.pdw"};
    const FileLocations read = SavedAndRead(loc);
    const std::string expected = c.kept ? c.entry : "";
    EXPECT_EQ(read.RecentFiles[0], expected) << c.what;
    EXPECT_EQ(read.RecentFiles[1], "/data/next.pdw") << c.what;  // no line shifted
    EXPECT_EQ(read.RecentFiles[2], expected) << c.what;
    EXPECT_EQ(read.RecentFiles[4], "/data/last.pdw") << c.what;
    if (c.entry.size() <= kFileNameLimit) {
      EXPECT_EQ(read.LastFileName, expected) << c.what;
    }
    EXPECT_EQ(read.DataFolder, "/data/") << c.what;
    // A second round (a project opened meanwhile) changes nothing else.
    FileLocations next = read;
    next.CurrentFileName = "site";
    const FileLocations again = SavedAndRead(next);
    EXPECT_EQ(again.RecentFiles, read.RecentFiles) << c.what;
    EXPECT_EQ(again.DataFolder, read.DataFolder) << c.what;
  }

  // A data folder that, with its separator, is longer than the reader takes
  // leaves the next start in the start folder, not in a cut folder.
  FileLocations loc;
  loc.StartFolder = folder.path();
  loc.DataFolder = longFolder + "/";
  loc.LastFileName = "site";
  EXPECT_EQ(SavedAndRead(loc).DataFolder, folder.path());
  loc.DataFolder = longFolder.substr(0, longFolder.size() - 1) + "/";
  EXPECT_EQ(SavedAndRead(loc).DataFolder, loc.DataFolder);
}

}  // namespace
}  // namespace kelvaro
