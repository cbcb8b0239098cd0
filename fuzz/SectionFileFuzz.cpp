// The section file (.tdw) as the editor's File > Open reads it, then what a
// user does next: every section opened in turn, the document saved
// through the writer and opened again, and the first sections drawn for the
// plotter. What was saved must read back and
// encode to the same bytes, or the user's sections change on the way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/FuzzSupport.h"
#include "support/SectionFollowUp.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/SectionDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvaro_fuzz::FuzzRun run;
  const std::string path = run.WriteInput("sections.tdw", data, size);
  tindel::DocumentView view;
  tindel::SectionDocument doc;
  doc.Files.StartFolder = doc.Files.DataFolder = run.FolderSlash();
  if (tindel::ReadSectionFile(doc, path, view) != 0) return 0;
  kelvaro_fuzz::SaveAndReopen(doc, run);
  kelvaro_fuzz::DrawFirstSections(doc);
  return 0;
}
