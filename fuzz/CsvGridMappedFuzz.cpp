// The column-mapping import of grid-point heights into a small site, then
// what a user runs next. The input starts with the dialog's choices: one
// byte for the mode and one for each of the 16 combo boxes (the item shown,
// modulo the 17 items); the rest is the file. Choices the dialog refuses
// (two fields to one item, no field at all) end the run as the dialog does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "brasko/io/CsvGrid.h"
#include "brasko/model/Project.h"
#include "support/FuzzSupport.h"
#include "support/ProjectFollowUp.h"
#include "support/SmallSite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kChoices = 1 + brasko::kLayerComboCount;
  if (size < kChoices) return 0;
  const int32_t mode = data[0] % 2 == 0 ? 1 : 2;
  std::vector<std::string> combos;
  for (int k = 0; k < brasko::kLayerComboCount; ++k)
    combos.push_back(brasko::LayerItemTexts()[data[1 + k] % brasko::kLayerItemCount]);
  brasko::LayerMapping mapping;
  if (brasko::BuildLayerMapping(combos, mapping) != brasko::LayerMappingProblem::kNone) return 0;

  kelvaro_fuzz::FuzzRun run;
  const std::string path = run.WriteInput("heights.csv", data + kChoices, size - kChoices);
  brasko::Project& p = kelvaro_fuzz::FreshSmallSite();
  brasko::CsvReadReport report;
  if (brasko::ReadGridCsvMapped(p, path, mode, mapping, &report) < 0) return 0;
  kelvaro_fuzz::RunWhatAUserRunsNext(p, run);
  return 0;
}
