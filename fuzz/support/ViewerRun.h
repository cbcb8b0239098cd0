// The stand-in viewers' side of a run: the files a report hands to the print
// viewer, and what both viewers work out from their hand-off files before
// they draw anything (the drawing itself is Qt and not fuzzed).
#pragma once

#include <string>

#include "support/FuzzSupport.h"

namespace kelvaro_fuzz {

// The grid-point height list of the small site written into the run's
// folder as a report run writes it: the templates, "pdata000.pdt" and
// DirPath.inf. Returns the path of DirPath.inf.
std::string WriteSmallReport(const FuzzRun& run);

// The print viewer on a hand-off file: the data files resolved, read and
// paged against their templates, every page line placed.
void ShowPrintData(const std::string& input);

// The plotter on a hand-off file: the plot files resolved and read, every
// page measured and every text laid out.
void ShowPlotFiles(const std::string& input);

}  // namespace kelvaro_fuzz
