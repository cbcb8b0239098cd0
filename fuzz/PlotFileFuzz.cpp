// A plot file as the plotter stand-in receives it from a drawing run: the
// file and DirPath2.inf naming it, then what the plotter works out before
// it draws (the page's extent, every text's cells and corners).
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/PlotRun.h"
#include "support/FuzzSupport.h"
#include "support/ViewerRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvaro_fuzz::FuzzRun run;
  run.WriteInput("pdata000.PLT", data, size);
  std::string error;
  if (kelvaro::WriteDirPath2(run.Folder(), "pdata000.plt", &error) != 0) kelvaro_fuzz::Fail(error);
  kelvaro_fuzz::ShowPlotFiles((run.Folder() / "DirPath2.inf").string());
  return 0;
}
