// The project file (.pdw) as File > Open and 条件読込 read it, then what a
// user runs next: the calculations, every CSV export, a drawing and a report.
// A project read whole is also saved and opened again: a file the program
// wrote and cannot read back would lose the user's work.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "brasko/app/FileCommands.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Project.h"
#include "common/FileLocations.h"
#include "support/FuzzSupport.h"
#include "support/ProjectFollowUp.h"

namespace {

// The reader as the File commands call it: 0 read, anything else refused.
// Only this function knows the reader's signature.
int ReadProject(brasko::Project& p, kelvaro::FileLocations& loc, const std::string& path, int32_t conditionsOnly) {
  return brasko::LoadDataFile(p, loc, path, conditionsOnly).code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvaro_fuzz::FuzzRun run;
  const std::string path = run.WriteInput("site.pdw", data, size);
  kelvaro::FileLocations loc;
  loc.StartFolder = loc.DataFolder = run.FolderSlash();

  // The projects read into start without tables: a whole read replaces
  // them, 条件読込 takes only the conditions, and a project's empty tables
  // would cost megabytes of fresh memory on every input for nothing.
  using Empty = brasko::Project::WithoutTables;

  // 条件読込 into a project of its own.
  {
    auto p = std::make_unique<brasko::Project>(Empty{});
    ReadProject(*p, loc, path, 1);
  }

  auto p = std::make_unique<brasko::Project>(Empty{});
  if (ReadProject(*p, loc, path, 0) != 0) return 0;
  kelvaro_fuzz::RunWhatAUserRunsNext(*p, run);

  // The save refuses a project its reader would refuse (naming the record);
  // the calculations must never make one of a file the reader accepted.
  if (const std::string problem = brasko::FindProjectFileProblem(*p); !problem.empty())
    kelvaro_fuzz::Fail("the program made a project its own reader refuses: " + problem);
  const std::string saved = (run.Folder() / "saved.pdw").string();
  if (brasko::WriteDataFile(*p, saved) != 0) kelvaro_fuzz::Fail("the project could not be saved");
  auto again = std::make_unique<brasko::Project>(Empty{});
  if (ReadProject(*again, loc, saved, 0) != 0) kelvaro_fuzz::Fail("a project the program saved cannot be opened again");
  return 0;
}
