// checklist.txt: a plain-text listing of every condition of the study, for
// the engineer to check or print. CP932, CR LF line ends, rewritten whole
// after every load and after OK in the soil-layer, study and classification
// condition dialogs. It is only ever written.
#pragma once

#include <string>

namespace brasko {

struct Project;

// The file name, written in the program's start folder.
inline constexpr const char* kCheckListFileName = "checklist.txt";

// The whole listing as CP932 bytes with CR LF line ends.
std::string CheckListText(const Project& project);

// Writes folder + "checklist.txt" (folder ends in a separator). Returns 0;
// a file that cannot be written is silently skipped (-1 is returned then,
// which callers may ignore).
int WriteCheckList(const Project& project, const std::string& folder);

}  // namespace brasko
