// ﾊﾟｰｽ図: hands the grid to the perspective viewer.
#pragma once

#include <string>

namespace brasko {

struct Project;

// Writes parth.dat into `startFolder` (a temporary file renamed over the old
// one, behind the progress window) and runs "PirnPar.exe" there, waiting
// until it ends. A file that cannot be written is reported and the viewer is
// not started: it would show the previous export. 0 when the viewer ran (or
// the runner reported its own failure), -1 when the file could not be written.
int ExportPerspective(const Project& p, const std::string& startFolder);

}  // namespace brasko
