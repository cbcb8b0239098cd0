// The per-layer cross-section CSV: one file per layer line holding that
// line of any number of sections. A section starts with its name in double
// quotes and its first point, further points start with a comma, and the
// line ",9999.9" ends it; a point is L, dL, H, dH, phi and road thickness.
// Files are CP932 with CR LF line ends; readers take LF or CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tindel/core/SectionDocument.h"

namespace tindel {

// The numbers of a point line: a comma ends a field, quoted stretches, NUL,
// CR and LF are ignored, digits and one point build the number, a minus
// sign anywhere makes it negative, anything else is ignored and an empty
// field is 0. Returns the number of fields; `numbers` keeps at most the
// first kMaxCsvFields.
constexpr int kMaxCsvFields = 16;
int ParseCsvPointLine(std::string_view line, std::vector<double>& numbers);

// The section name of a line: the characters inside double quotes and every
// unquoted run that starts with something other than a blank, "+", ",", "-",
// "." or a digit, up to the next comma. Returns its length, 0 for a line of
// numbers only.
std::size_t GetQuotedSectionName(std::string_view line, std::string& name);

// The file of one layer for every section that has that line. Invalid
// points are left out (the line bridges them). False with *error (UTF-8)
// for a section name a CSV line cannot hold.
bool LayerCsvText(const SectionDocument& doc, int layer, std::string& text, std::string* error);

// Writes the file of one layer (through a temporary file). False with
// *error (UTF-8) naming the file or the section.
bool WriteLayerCsv(const SectionDocument& doc, const std::string& path, int layer, std::string* error);

// Reads one layer's file into the section table: a section whose name
// matches (byte for byte, the first one) gets this layer line replaced, an
// unknown name becomes a new section at chainage 0.0; the table is ordered
// by chainage after each section. Fields a point line lacks are 0.0. The
// whole file is checked first: a section of more than 1000 points, a name
// over 255 bytes, a value the section file cannot hold, a negative road
// thickness on the plan line (layer 0) or more new sections than free slots
// give *error (UTF-8) and change nothing. -1 when the file cannot be opened or read
// (a folder, a named pipe, a device, an unreadable file, a read error or a line of more than 16 MiB;
// *error set) or when nothing is at the path
// (*error left empty: the form passes such a file over); else the number of sections stored.
int ReadLayerCsv(SectionDocument& doc, const std::string& path, int layer, std::string* error);
// The refusal of a negative road thickness: file, section, row (1-based).
extern const char* const kCsvNegativeRoadMessage;

}  // namespace tindel
