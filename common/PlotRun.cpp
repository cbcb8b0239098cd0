#include "common/PlotRun.h"

#include <map>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace fs = std::filesystem;

namespace kelvaro {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

PlotRunFiles::PlotRunFiles(fs::path folder) : RunFileSet(std::move(folder), "作図できませんでした。") {}

void PlotRunFiles::BeginRun() {
  StartRun();
  runNumbered_ = true;
}

int PlotRunFiles::Open(PlotWriter& plot, int number, std::string_view titleCp932) {
  return OpenPath(plot, PlotFileName(number), true, titleCp932);
}

int PlotRunFiles::OpenNamed(PlotWriter& plot, const std::string& fileName, std::string_view titleCp932) {
  return OpenPath(plot, fileName, false, titleCp932);
}

int PlotRunFiles::OpenPath(PlotWriter& plot, const std::string& fileName, bool numbered,
                           std::string_view titleCp932) {
  // The file this run wrote before with this writer may have failed since.
  // (A writer's failure from an earlier run is not this run's.)
  if (RunCount() > 0) NoteWriter(plot);
  if (plot.IsOpen()) {
    plot.Close();
    if (RunCount() > 0) NoteWriter(plot);
  }
  if (Failed()) return -1;
  const fs::path path = Folder() / fileName;
  if (PlotOpen(plot, path, titleCp932) != 0) {
    NoteWriter(plot);
    return -1;
  }
  Record(path);
  runNumbered_ = numbered;
  return 0;
}

void PlotRunFiles::NoteWriter(const PlotWriter& plot) {
  if (plot.Failed()) Fail(plot.Error());
}

std::string PlotRunFiles::HandOffName() const {
  if (RunCount() != 1) return {};
  std::string name = RunFiles().front().filename().string();
  return runNumbered_ ? Lower(name) : name;
}

void PlotRunFiles::RemoveStale() {
  RemoveEarlierRuns();
  // Numbered files that continue this run's numbers (left by a run of
  // another dialog, or by a program that ended early) would be read as
  // further pages of this run.
  if (!runNumbered_) return;
  std::map<std::string, fs::path> byLowerName;
  std::error_code ec;
  for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
    byLowerName.emplace(Lower(it->path().filename().string()), it->path());
  }
  for (int n = RunCount();; ++n) {
    auto found = byLowerName.find(Lower(PlotFileName(n)));
    if (found == byLowerName.end()) break;
    Remove(found->second);
  }
}

int WriteDirPath2(const fs::path& folder, std::string_view secondLine, std::string* error) {
  std::string line1 = folder.string();
  if (line1.empty() || line1.back() != '/') line1 += '/';
  // The plotter reads the folder as CP932; a name that CP932 cannot hold is
  // written as the system spells it, and the plotter tries that too.
  std::string cp932;
  if (platform::Utf8ToCp932(line1, cp932)) line1 = cp932;
  std::string bytes = SanitizePlotText(line1) + "\r\n";
  if (!secondLine.empty()) bytes += SanitizePlotText(secondLine) + "\r\n";
  const fs::path path = folder / "DirPath2.inf";
  if (!folder.is_absolute() || !WriteFileAtomically(path.string(), bytes)) {
    if (error) *error = "DirPath2.inf を書き込めません: " + path.string();
    return -1;
  }
  return 0;
}

PlotRunResult FinishPlotRun(PlotRunFiles& files, PlotWriter& plot) {
  if (files.RunCount() > 0) files.NoteWriter(plot);
  if (plot.IsOpen() && files.RunCount() > 0) {
    // A drawing that did not write its end record: the file is incomplete.
    plot.Close();
    files.NoteWriter(plot);
    files.Fail("作図ファイルが終了していません。");
  }
  return static_cast<PlotRunResult>(files.FinishRun(kNothingToPlotMessage, WriteDirPath2, "Drevik.exe"));
}

}  // namespace kelvaro
