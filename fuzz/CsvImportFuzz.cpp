// Every CSV import of the CSV入力 menu into a small site, then what a user
// runs next on the result. The first byte of the input chooses the kind, the
// method and the priority; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "brasko/app/CsvCommands.h"
#include "brasko/model/Project.h"
#include "support/FuzzSupport.h"
#include "support/ProjectFollowUp.h"
#include "support/SmallSite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int choice = data[0];
  const auto kind = static_cast<brasko::CsvImportKind>(choice % brasko::kCsvImportKindCount);
  const int rest = choice / brasko::kCsvImportKindCount;
  const int32_t method = rest % 2 == 0 ? brasko::kCsvAdd : brasko::kCsvReplace;
  const int32_t priority = rest / 2 % 2 == 0 ? brasko::kCsvEarlierWins : brasko::kCsvLaterWins;

  kelvaro_fuzz::FuzzRun run;
  const std::string path = run.WriteInput("import.csv", data + 1, size - 1);
  brasko::Project& p = kelvaro_fuzz::FreshSmallSite();
  brasko::CsvReadReport report;
  const int32_t count = brasko::ReadCsvOfKind(p, kind, path, method, priority, &report);
  if (count < 0) return 0;
  brasko::CsvImportResultText(count, report);
  kelvaro_fuzz::RunWhatAUserRunsNext(p, run);
  return 0;
}
