/*
 * Writes one report run's page templates and data files into the set's folder. Each data file is
 * recorded with the base class as soon as it opens, so a later finish can hand it off or discard
 * it. Once the run has failed, every call returns -1 without touching the disk, and only the first
 * failure's message is kept. The overflows of each data file are gathered as it closes, and
 * OverflowingColumns matches them to the columns noted for the run.
 */
#include "common/PrintRun.h"

#include <algorithm>

#include "common/AtomicFile.h"

namespace fs = std::filesystem;

namespace kelvaro {

PrintFileSet::PrintFileSet(fs::path folder) : RunFileSet(std::move(folder), "印刷データを作成できませんでした。") {}

void PrintFileSet::BeginRun(const PrintTime& time, std::string_view fileName) {
  time_ = time;
  fileNameCp932_ = FileNameForPrint(fileName);
  columns_.clear();
  overflows_.clear();
  StartRun();
}

int PrintFileSet::WriteTemplate(const std::string& fileName, const PrintTemplate& t) {
  if (Failed()) return -1;
  const fs::path path = Folder() / fileName;
  // A relative folder fails here before anything is written, so a template never lands relative to
  // the working directory.
  if (!Folder().is_absolute() || !WriteFileAtomically(path.string(), PrintTemplateBytes(t))) {
    Fail("帳票のテンプレートを書き込めません: " + path.string());
    return -1;
  }
  return 0;
}

int PrintFileSet::OpenData(PrintDataFile& file, const std::string& fileName, std::string_view titleCp932) {
  // Reopening a file that is still open closes it first, so its overflows are collected and a
  // failed close fails the run.
  if (file.IsOpen() && CloseData(file) != 0) return -1;
  if (Failed()) return -1;
  const fs::path path = Folder() / fileName;
  if (!Folder().is_absolute() || !file.Open(path)) {
    Fail("印刷データを作成できません: " + path.string());
    return -1;
  }
  // Recorded before the title lines, so the file counts as this run's, and is removed on discard,
  // even if a later write fails.
  Record(path);
  file.Line(PrintDataLineText(titleCp932));
  file.Line(PrintDateLine(time_, fileNameCp932_));
  return 0;
}

int PrintFileSet::CloseData(PrintDataFile& file) {
  if (!file.IsOpen()) return Failed() ? -1 : 0;
  // Copied before Close, so the overflows are kept whether or not the file could be put in place.
  overflows_.insert(overflows_.end(), file.Overflows().begin(), file.Overflows().end());
  if (!file.Close()) {
    Fail("印刷データを書き込めません: " + file.Path().string());
    return -1;
  }
  // A close that succeeded still returns -1 when the run had already failed.
  return Failed() ? -1 : 0;
}

std::string PrintFileSet::HandOffName() const {
  if (RunCount() != 1) return {};
  return FileNameForPrint(RunFiles().front().filename().string());
}

void PrintFileSet::NoteColumns(const std::vector<PrintColumn>& columns) {
  columns_.insert(columns_.end(), columns.begin(), columns.end());
}

std::vector<PrintFileSet::ColumnOverflow> PrintFileSet::OverflowingColumns() const {
  std::vector<ColumnOverflow> out;
  for (const PrintColumn& c : columns_) {
    if (!c.on) continue;
    int widest = 0;
    for (const FieldOverflow& o : overflows_)
      if (o.field == c.field && o.width == c.width) widest = std::max(widest, o.length);
    if (widest > 0) out.push_back({c.caption, c.width, widest});
  }
  return out;
}

}  // namespace kelvaro
