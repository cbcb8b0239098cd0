// What the section targets share: a small document of two sections (the seed
// of the section file, and the table a CSV import goes into), and what a
// user does with a section table once it is read.
#pragma once

#include <memory>

#include "support/FuzzSupport.h"

namespace tindel {
class SectionDocument;
}

namespace kelvaro_fuzz {

// Two sections, "No.1" at chainage 0 and "No.2＋10" at 20, each with ground
// and plan lines of four points.
std::unique_ptr<tindel::SectionDocument> TwoSections();

// Every section opened in turn and the document saved through the writer and
// opened again: what was saved must read back and encode to the same bytes,
// or the user's sections change on the way. The run's folder is the
// document's folder.
void SaveAndReopen(tindel::SectionDocument& doc, const FuzzRun& run);

// Every section chosen, one grid interval apart, and converted into the
// grid-point and mesh-volume files for the main program in the run's folder.
// A refusal is a result; the document must come out unchanged.
void ConvertEverySection(tindel::SectionDocument& doc, const FuzzRun& run);

// The first sections drawn for the plotter in memory, and the drawing frame's
// outlines worked out for the view, under the document's drawing settings:
// a drawing is either refused or a whole plot file, never a hang.
void DrawFirstSections(tindel::SectionDocument& doc);

}  // namespace kelvaro_fuzz
