// Checks of the condition values that calculations divide or count by.
// Each returns an empty string when the values are usable, otherwise the
// message to show (UTF-8).
#pragma once
#include <string>

#include "brasko/model/Conditions.h"

namespace brasko {

// Both mesh widths must be finite and above 0.
std::string CheckMeshWidths(const DesignConditions& d);
// Both block pitches must be at least 1.
std::string CheckBlockPitches(const DesignConditions& d);
// Both tables: Count within 0..kClassRows, and every row in use with a
// finite weight above 0.
std::string CheckClassTables(const ClassTables& t);

}  // namespace brasko
