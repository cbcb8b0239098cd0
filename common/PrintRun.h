// One report run's print files: page templates and data files written into
// a folder for the print viewer, each data file opened with its title and
// date lines. Brasko's reports and Tindel's section reports both build on
// it; each says which files of earlier runs are stale and what to delete
// when its dialog closes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/PrintFormat.h"
#include "common/RunFileSet.h"

namespace kelvaro {

class PrintFileSet : public RunFileSet {
 public:
  // folder: where templates, data files and DirPath.inf go; it must be
  // absolute, or every write fails.
  explicit PrintFileSet(std::filesystem::path folder);

  // Starts a run stamped with `time`, for the document file `fileName` (its
  // name without folder and extension as the system spells it; empty for an
  // untitled one). Forgets the previous run's list and failure.
  void BeginRun(const PrintTime& time, std::string_view fileName);

  // Writes a template file whole (replacing the one there). 0, or -1 when it
  // cannot be written or the run has already failed.
  int WriteTemplate(const std::string& fileName, const PrintTemplate& t);

  // Opens the data file `fileName` of the folder and writes its title and
  // date lines. 0, or -1 when it cannot be created or the run has failed.
  // The file counts as this run's from the moment it is opened.
  int OpenData(PrintDataFile& file, const std::string& fileName, std::string_view titleCp932);
  // Puts the file in place; 0, or -1 (the run fails) when it could not be.
  int CloseData(PrintDataFile& file);

  // DirPath.inf's second line: the file's name when the run wrote exactly
  // one, else empty.
  std::string HandOffName() const override;

  // The value columns of the run's tables (their fields, widths and
  // captions), noted by the report as it writes its templates.
  void NoteColumns(const std::vector<PrintColumn>& columns);
  // The columns switched on whose field received a value wider than the
  // column in a data file closed so far in this run, in column order, each
  // once: its caption, its width and the widest text.
  struct ColumnOverflow {
    std::string captionCp932;
    int width = 0;
    int length = 0;
  };
  std::vector<ColumnOverflow> OverflowingColumns() const;

 private:
  PrintTime time_;
  std::string fileNameCp932_;
  std::vector<PrintColumn> columns_;
  std::vector<FieldOverflow> overflows_;  // of the data files closed in this run
};

}  // namespace kelvaro
