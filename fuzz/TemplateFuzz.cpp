// The template pirndata.ini as File > New loads it, then what a user runs
// next on the new project.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "brasko/app/FileCommands.h"
#include "brasko/model/Project.h"
#include "common/FileLocations.h"
#include "support/FuzzSupport.h"
#include "support/ProjectFollowUp.h"

namespace {

// The loader as File > New calls it, from the start folder that holds the
// template: 0 loaded, anything else refused. Only this function knows the
// loader's signature.
int LoadTemplate(brasko::Project& p, const std::string& startFolder) {
  kelvaro::FileLocations loc;
  loc.StartFolder = loc.DataFolder = startFolder;
  return brasko::LoadDefaultProject(p, loc).code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvaro_fuzz::FuzzRun run;
  run.WriteInput("pirndata.ini", data, size);
  auto p = std::make_unique<brasko::Project>();
  if (LoadTemplate(*p, run.FolderSlash()) != 0) return 0;
  kelvaro_fuzz::RunWhatAUserRunsNext(*p, run);
  return 0;
}
