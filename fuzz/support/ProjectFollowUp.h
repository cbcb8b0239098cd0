// What a user runs on a project right after reading it: the calculations of
// the 計算 menu, every CSV export, a contour drawing of the first frames
// and the grid-point height list, all into the fuzz run's folder. The
// viewers are not started (the permissive runner answers for them).
#pragma once

#include <cstdint>

#include "support/FuzzSupport.h"

namespace brasko {
struct Project;
}

namespace kelvaro_fuzz {

// Mesh volumes, mesh-internal haul, block volumes, block-internal haul,
// manual and automatic haul, in menu order.
void RunCalculations(brasko::Project& p);
// Every CSV export code into the run's folder.
void WriteEveryExport(const brasko::Project& p, const FuzzRun& run);
// A plot run of the contour drawing (frame base and contours or the cut/fill
// map) over the first drawing frames, and a print run of the grid-point
// height list.
void RunDrawingAndReport(brasko::Project& p, const FuzzRun& run);

// The most grid points and meshes the follow-up runs on. A site of
// thousands of points takes the calculations hundreds of times longer and
// reaches no code a smaller one does not; the readers are never capped.
constexpr int32_t kFollowUpGridPoints = 256;
constexpr int32_t kFollowUpMeshes = 256;

// Cuts a larger site down to the first kFollowUpGridPoints grid points and
// kFollowUpMeshes meshes by table slot, as a user deleting the rest would
// leave it: the slots after the count blank, the indexes rebuilt and sorted.
// True when something was cut.
bool CutToFollowUpSize(brasko::Project& p);

// The cut, then all three, in that order.
void RunWhatAUserRunsNext(brasko::Project& p, const FuzzRun& run);

// The edits that derive values from what the project holds, as their
// dialogs run them: 強制変更 with the totals the dialog shows, and a manual
// haul picked between the first source and the first sink of the section
// shown, entered with the volume the dialog proposes, corrected to half of
// it and deleted again by the pick, then its group deleted.
void RunEdits(brasko::Project& p);

}  // namespace kelvaro_fuzz
