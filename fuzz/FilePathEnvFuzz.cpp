// The .env files both programs read at start-up (filepath.env of Brasko,
// filepath2.env of the editor), then what the programs do with them: the
// recent-file menu and caption, a file opened (the recent list moves), and
// the file written again at exit. What was written and read back must
// write the same file again: the locations settle after one round.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/FileLocations.h"
#include "support/FuzzSupport.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/SectionDocument.h"

namespace {

bool SameLocations(const kelvaro::FileLocations& a, const kelvaro::FileLocations& b) {
  return a.StartFolder == b.StartFolder && a.DataFolder == b.DataFolder && a.LastFileName == b.LastFileName &&
         a.RecentFiles == b.RecentFiles;
}

kelvaro::FileLocations Reload(const std::string& folder) {
  kelvaro::FileLocations loc;
  kelvaro::LoadFilePathEnv(loc, folder);
  return loc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvaro_fuzz::FuzzRun run;
  const std::string folder = run.Folder().string();
  run.WriteInput(kelvaro::kFilePathEnvName, data, size);
  run.WriteInput(tindel::kEnvFileName, data, size);

  // Brasko: start-up, a file opened from the recent list, exit.
  kelvaro::FileLocations loc;
  kelvaro::LoadFilePathEnv(loc, folder);
  for (int k = 0; k < kelvaro::kRecentFileCount; ++k) kelvaro::RecentFileCaption(k, loc.RecentFiles[k]);
  kelvaro::TemplatePath(loc);
  if (!loc.RecentFiles[0].empty()) {
    std::string dataFolder, name;
    kelvaro::SplitFilePath(loc.RecentFiles[0], dataFolder, name);
    kelvaro::HasDataFileExtension(loc.RecentFiles[0]);
    loc.DataFolder = dataFolder;
    loc.CurrentFileName = name;
    kelvaro::CurrentDataFilePath(loc);
    kelvaro::AddRecentFile(loc, loc.RecentFiles[0]);
  }
  if (kelvaro::SaveFilePathEnv(loc) == 0) {
    const kelvaro::FileLocations first = Reload(folder);
    if (kelvaro::SaveFilePathEnv(first) < 0) kelvaro_fuzz::Fail("filepath.env could not be written again");
    if (!SameLocations(first, Reload(folder))) kelvaro_fuzz::Fail("filepath.env does not read back as written");
  }

  // The editor: start-up, its recent-file menu and caption, exit.
  tindel::DocumentView view;
  tindel::SectionDocument doc;
  tindel::LoadSectionFilePaths(doc, folder, view);
  tindel::RecentFileMenu(doc);
  tindel::WindowCaption(doc);
  tindel::SaveSectionFilePaths(doc);
  return 0;
}
