// Which plot files to show: from the hand-off file "DirPath2.inf" that the
// drawing programs write, from a folder, or a single file; and reading them.
// No Qt here.
//
// DirPath2.inf (CP932, CR LF or LF):
//   line 1  the folder that holds the plot files, with its trailing separator
//   line 2  only when the run wrote exactly one file: that file's name
//           ("pdata000.plt" in lower case although the file is pdata000.PLT)
// Without line 2 the pages are pdata000, pdata001, ... up to the first number
// that is missing. Names are matched without regard to case.
#pragma once

#include <string>
#include <vector>

#include "siblings/drevik/PlotFile.h"

namespace drevik {

struct PlotFileList {
  std::vector<std::string> files;     // in page order, paths as on disk
  std::vector<std::string> warnings;  // UTF-8
};

// Reads a DirPath2.inf. False with *error set when the file cannot be read or
// names nothing that exists.
bool ReadDirPath2(const std::string& infPath, PlotFileList& list, std::string* error);

// input may be a DirPath2.inf, a folder (its DirPath2.inf, else its pdata
// files, else every .plt file in name order) or one plot file.
bool ResolveInput(const std::string& input, PlotFileList& list, std::string* error);

// The counter-numbered plot files of a folder: pdata000, pdata001, ... (any
// case) up to the first gap.
std::vector<std::string> NumberedPlotFiles(const std::string& folder);

// Reads every plot file of the list, one page each, now: the program that
// started us may delete them as soon as we end. A file that cannot be read
// is passed over with a warning, which also goes to `notShown` when given:
// what the window tells of the files it does not show. Each page's
// warnings follow, named by its file.
std::vector<PlotPage> LoadPlotFiles(const PlotFileList& list, std::vector<std::string>& warnings,
                                    std::vector<std::string>* notShown = nullptr);

}  // namespace drevik
