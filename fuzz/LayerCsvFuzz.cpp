// The editor's per-layer section CSV as its CSV dialog reads it, into an
// empty table or into one of two sections (the first byte chooses the layer
// line and which; the rest is the file), then what a user does next: the
// table saved as a section file and opened again, and every section
// converted into the main program's grid-point and mesh-volume files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "support/FuzzSupport.h"
#include "support/SectionFollowUp.h"
#include "tindel/core/LayerCsv.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int layer = data[0] % tindel::kLayerLineCount;
  const bool intoTwo = data[0] / tindel::kLayerLineCount % 2 == 1;

  kelvaro_fuzz::FuzzRun run;
  const std::string path = run.WriteInput("layer.csv", data + 1, size - 1);
  auto doc = intoTwo ? kelvaro_fuzz::TwoSections() : std::make_unique<tindel::SectionDocument>();
  const std::string before = tindel::EncodeSectionFile(*doc);
  std::string error;
  const int stored = tindel::ReadLayerCsv(*doc, path, layer, &error);
  if (stored < 0) kelvaro_fuzz::Fail("the input file could not be opened");
  if (!error.empty()) {
    // A refused file leaves the table as it was.
    if (tindel::EncodeSectionFile(*doc) != before) kelvaro_fuzz::Fail("a refused CSV file changed the sections");
    return 0;
  }
  // What the dialog does after reading: the first section becomes current.
  if (doc->SectionList.CrossSectionCount > 0) {
    doc->SectionList.CurrentSectionIndex = 0;
    doc->LoadWorkingSection(0);
  }
  kelvaro_fuzz::SaveAndReopen(*doc, run);
  kelvaro_fuzz::ConvertEverySection(*doc, run);
  return 0;
}
