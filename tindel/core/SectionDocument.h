// The one document the cross-section editor holds for the life of the
// program: the table of up to 500 cross-sections, the working copy of the
// current section, the settings blocks saved with them, the document flags and
// the names of the data file.
//
// A section is identified by its slot in CrossSectionTable; slots change when
// the table is ordered by chainage. The chosen-section list of the conversion
// settings holds slots too, so every operation that moves or frees slots keeps
// that list pointing at the same sections.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/FileLocations.h"
#include "tindel/core/ConversionSettings.h"
#include "tindel/core/SectionTypes.h"
#include "tindel/core/SettingsBlocks.h"

namespace tindel {

// The header saved together with the section table.
struct SectionListBlock {
  int32_t EditorLastColumn = -1;  // point-grid column before the table editor's last change
  int32_t HEntryMode = 1;         // 1 the editor takes H, 2 it takes dH
  int32_t LEntryMode = 1;         // 1 the editor takes L, 2 it takes dL
  int32_t CurrentSectionIndex = -1;  // slot held in the working copy, -1 none
  int32_t CrossSectionCount = 0;     // number of filled slots
  int32_t Spare = 0;
  friend bool operator==(const SectionListBlock&, const SectionListBlock&) = default;
};

// Every settings block the data file carries, in file order.
struct SectionSettings {
  SectionViewSettings View;
  ConversionSettings Conversion;
  ArbitraryPointSettings ArbitraryPoints;
  int32_t AverageAreaDigits = 0;    // decimals of average section areas
  int32_t SectionRoundingRule = 0;  // 0 rule A (half to even), 1 rule B (half up)
  SoilLayerSettings SoilLayers;
  DrawingSettings Drawing;
  TabletSettings Tablet;
  friend bool operator==(const SectionSettings&, const SectionSettings&) = default;
};

class SectionDocument : public SectionSettings {
 public:
  SectionDocument();
  SectionDocument(const SectionDocument&) = delete;
  SectionDocument& operator=(const SectionDocument&) = delete;

  // ---- Sections --------------------------------------------------------
  SectionListBlock SectionList;
  std::array<std::unique_ptr<CrossSection>, kMaxSections> CrossSectionTable;
  // The copy of the current section every command works on, and the copy
  // callers keep of it while they change it for a moment.
  SectionWorkingCopy WorkingSection;
  SectionWorkingCopy SavedWorkingSection;
  FourPointCorrection FourPoint;  // not saved

  // ---- Flags -----------------------------------------------------------
  // 1 when the document changed since it was last saved or the save
  // question was answered.
  int32_t DocumentModified = 0;
  // 1 when mouse editing or tablet reading changed the working copy since
  // that mode began.
  int32_t SectionEdited = 0;

  // ---- Names and folders ------------------------------------------------
  // The same record Brasko keeps: StartFolder is the editor's working folder
  // (where filepath2.env lies), DataFolder the folder of the data file,
  // CurrentFileName its base name ("" while untitled), LastFileName the last
  // file opened or saved, RecentFiles five full paths, newest first.
  kelvaro::FileLocations Files;

  // ---- Operations (return 0 on success, -1 on a bad index) ---------------
  // Sets every settings block to its defaults, empties the file name and the
  // section list. Touches neither the other names, DocumentModified nor the
  // working copy.
  int InitDocument();

  int ClearWorkingSection();
  // Copies the working copy into slot index (0-499), creating the record, and
  // recomputes the extents. -1 for an index outside the table.
  int StoreWorkingSection(int index);
  // Copies the record of slot index into the working copy, recomputes the
  // extents and renumbers every line; -1 for an index outside the table or
  // an empty slot (nothing changes then).
  int LoadWorkingSection(int index);
  // Frees the record in slot index; an empty or out-of-range slot is left alone.
  int FreeSection(int index);
  // The delete command's form: frees the slot, drops it from the chosen
  // sections, clears the working copy when it held that section and marks
  // the document modified. -1 for an index outside the table. The caller
  // orders the table afterwards (SortSectionsByChainage).
  int DeleteSection(int index);
  // Frees every record and empties working lines 0-15. CrossSectionCount is
  // the caller's to set.
  int FreeAllSections();
  // Lowest empty slot, or -1 when all 500 are filled.
  int FindFreeSectionSlot() const;
  // Compacts the table and orders it by ascending chainage (equal chainages
  // are not exchanged), recounts CrossSectionCount, and returns the new slot
  // of the section (or empty slot) that was in slot keep; CurrentSectionIndex
  // becomes that slot when it holds a section, else -1. The chosen-section
  // list follows its sections the same way.
  int SortSectionsByChainage(int keep);
  // Renumbers the working line CurrentLayer and recomputes its dL and dH;
  // 1 when CurrentLayer is outside 0-15 (nothing done), else 0.
  int RecomputeLineDeltas();
  // RecomputeLineDeltas for lines 0-15; CurrentLayer is -1 afterwards.
  int RecomputeAllLineDeltas();

  // ---- Queries -----------------------------------------------------------
  // The record in slot, or null for an empty or out-of-range slot.
  const CrossSection* Section(int slot) const;
  CrossSection* Section(int slot);
  // Names of the filled slots from 0 up to the first empty one, as the
  // section box lists them (CP932 bytes).
  std::vector<std::string> SectionNames() const;
  // Position in the chosen list of the first entry that does not name a
  // filled slot below CrossSectionCount, or -1 when every entry is sound (a
  // chosen count outside 0-500 counts as stale at position 0).
  int FirstStaleChosenSection() const;

  // Recomputes the extents of the working copy from lines 0-11 in use.
  void RecomputeWorkingExtents();

 private:
  void DropChosenSlot(int slot);
};

// Message for a run whose chosen list names a section that no longer exists.
extern const char* const kStaleConversionSectionMessage;  // "変換する断面に..."
extern const char* const kStalePrintSectionMessage;       // "印刷する断面に..."
// Message for an insertion that would pass the point limit of a line.
extern const char* const kLinePointLimitMessage;

}  // namespace tindel
