// The project file (.pdw) as File > Open and 条件読込 read it, then what a
// user runs next: the calculations, every CSV export, a drawing and a report,
// and the edits that derive values from what the project holds (強制変更, a
// manual haul entered, corrected and deleted).
// A project read whole is also saved and opened again: a file the program
// wrote and cannot read back would lose the user's work. The input is the
// file with its long runs of zeros written short (support/ZeroRuns.h).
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
#include "support/ZeroRuns.h"

namespace {

// The reader as the File commands call it: 0 read, anything else refused.
// Only this function knows the reader's signature.
int ReadProject(brasko::Project& p, kelvaro::FileLocations& loc, const std::string& path, int32_t conditionsOnly) {
  return brasko::LoadDataFile(p, loc, path, conditionsOnly).code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvaro_fuzz::FuzzRun run;
  static std::string file;  // kept: its storage serves every input
  kelvaro_fuzz::ExpandZeroRuns(std::string_view(reinterpret_cast<const char*>(data), size), file);
  const std::string path = run.WriteInput("site.pdw", file);
  kelvaro::FileLocations loc;
  loc.StartFolder = loc.DataFolder = run.FolderSlash();

  // The project read into starts without tables: a whole read replaces
  // them, 条件読込 takes only the conditions, and a project's empty tables
  // would cost megabytes of fresh memory on every input for nothing. Every
  // project costs its index lists and detour tables (about a megabyte of
  // fresh memory each under the sanitizer), so one serves both reads.
  auto p = std::make_unique<brasko::Project>(brasko::Project::WithoutTables{});

  // 条件読込 first, then the same file opened whole over it, as a user may.
  // The whole read replaces everything 条件読込 took.
  ReadProject(*p, loc, path, 1);
  if (ReadProject(*p, loc, path, 0) != 0) return 0;
  kelvaro_fuzz::RunWhatAUserRunsNext(*p, run);
  kelvaro_fuzz::RunEdits(*p);

  // The save refuses a project its reader would refuse (naming the record);
  // the calculations and edits must never make one of a file the reader
  // accepted.
  if (const std::string problem = brasko::FindProjectFileProblem(*p); !problem.empty())
    kelvaro_fuzz::Fail("the program made a project its own reader refuses: " + problem);
  const std::string saved = (run.Folder() / "saved.pdw").string();
  if (brasko::WriteDataFile(*p, saved) != 0) kelvaro_fuzz::Fail("the project could not be saved");
  // The reopen asks the reader alone: whether it takes the file is all
  // that counts here, and the File command around it adds nothing but a
  // second project to swap into.
  if (brasko::ReadDataFile(saved, 0, loc.StartFolder).code != 0)
    kelvaro_fuzz::Fail("a project the program saved cannot be opened again");
  return 0;
}
