// The section file (.tdw) as the editor's File > Open reads it, then what a
// user does next: every section opened in turn, and the document saved
// through the writer and opened again. What was saved must read back and
// encode to the same bytes, or the user's sections change on the way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/FuzzSupport.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvaro_fuzz::FuzzRun run;
  const std::string path = run.WriteInput("sections.tdw", data, size);
  tindel::DocumentView view;
  tindel::SectionDocument doc;
  doc.Files.StartFolder = doc.Files.DataFolder = run.FolderSlash();
  if (tindel::ReadSectionFile(doc, path, view) != 0) return 0;

  for (int slot = 0; slot < tindel::kMaxSections; ++slot)
    if (doc.Section(slot)) doc.LoadWorkingSection(slot);
  doc.RecomputeAllLineDeltas();
  doc.SectionNames();
  doc.FirstStaleChosenSection();
  doc.ClearWorkingSection();

  doc.Files.CurrentFileName = "saved";
  if (tindel::WriteSectionFile(doc) != 0) kelvaro_fuzz::Fail("the section file could not be saved");
  tindel::SectionDocument again;
  again.Files = doc.Files;
  if (tindel::ReadSectionFile(again, tindel::CurrentSectionFilePath(doc), view) != 0)
    kelvaro_fuzz::Fail("a section file the editor saved cannot be opened again");
  if (tindel::EncodeSectionFile(doc) != tindel::EncodeSectionFile(again))
    kelvaro_fuzz::Fail("a saved section file reads back different");
  return 0;
}
