// The template pirndata.ini as File > New loads it, then what a user runs
// next on the new project.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "brasko/app/FileCommands.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Project.h"
#include "support/FuzzSupport.h"
#include "support/ProjectFollowUp.h"

namespace {

// The loader as File > New calls it: 0 loaded, anything else refused. Only
// this function knows the loader's signature.
int LoadTemplate(brasko::Project& p, const std::string& path, const std::string& checkListFolder) {
  brasko::LoadResult loaded = brasko::LoadDefaultData(path, checkListFolder);
  if (loaded.code != 0 || !loaded.project) return loaded.code;
  p = std::move(*loaded.project);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvaro_fuzz::FuzzRun run;
  const std::string path = run.WriteInput("pirndata.ini", data, size);
  auto p = std::make_unique<brasko::Project>();
  if (LoadTemplate(*p, path, run.FolderSlash()) != 0) return 0;
  kelvaro_fuzz::RunWhatAUserRunsNext(*p, run);
  return 0;
}
