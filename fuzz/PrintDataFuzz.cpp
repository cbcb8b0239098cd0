// Print data as the print-viewer stand-in receives it from a report run: the
// report's own templates and DirPath.inf, with the data file replaced by the
// input, then paged as the viewer pages it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/FuzzSupport.h"
#include "support/ViewerRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvaro_fuzz::FuzzRun run;
  const std::string inf = kelvaro_fuzz::WriteSmallReport(run);
  run.WriteInput("pdata000.pdt", data, size);
  kelvaro_fuzz::ShowPrintData(inf);
  return 0;
}
