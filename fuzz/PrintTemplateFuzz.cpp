// A print template (.pfm) as the print-viewer stand-in reads it: the
// report's own data and templates, with one template replaced by the input
// (the first byte chooses which), then paged as the viewer pages it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/FuzzSupport.h"
#include "support/ViewerRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  kelvaro_fuzz::FuzzRun run;
  const std::string inf = kelvaro_fuzz::WriteSmallReport(run);
  std::vector<std::string> templates;
  for (const auto& entry : std::filesystem::directory_iterator(run.Folder()))
    if (entry.path().extension() == ".pfm") templates.push_back(entry.path().filename().string());
  if (templates.empty()) kelvaro_fuzz::Fail("the report wrote no template");
  std::sort(templates.begin(), templates.end());
  run.WriteInput(templates[data[0] % templates.size()], data + 1, size - 1);
  kelvaro_fuzz::ShowPrintData(inf);
  return 0;
}
