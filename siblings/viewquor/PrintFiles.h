// The files the reports hand to the print viewer: page templates (.pfm),
// print data (.pdt) and the hand-off file DirPath.inf, read as CP932 bytes
// with CR LF or LF line ends. No Qt here.
//
// A print-data file is a title line, a date line, then directives and field
// lines:
//   "$H  name" / "$H"   page header from here on / none
//   "$F  name" / "$F"   page footer from here on / none
//   "$0  name"          one instance of a template is printed next
//   "$1  name"          the same, for the first row under a new header
//   "$R  nn"            keep the next nn printed lines together (9999: new page)
//   "NN  text"          field NN of the instance placed last (of the page
//                       header when it directly follows "$H  name")
// A template line holds literal text and markers: "$Y" title "$Z", "$D" job
// line "$Z", and field placeholders "$NN" followed by carets, which the
// field's value replaces, clipped or padded to the placeholder's width.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "siblings/common/HandOffFile.h"
#include "siblings/common/Warnings.h"

namespace viewquor {

// The line splitting both stand-ins share.
using siblings::SplitLines;

// A file name as the viewer matches it: lower case, blanks before the
// extension dropped ("OdanLH  .PDT" -> "odanlh.pdt").
std::string MatchName(std::string_view name);
// The same into `out` (replacing what it held), which keeps its memory: a
// name matched without an allocation of its own.
void MatchNameInto(std::string_view name, std::string& out);

struct Template {
  std::string fileName;
  std::string reportName;          // CP932, line 1
  std::vector<std::string> lines;  // CP932
};

// No report template comes near this many lines; a larger count is damage.
constexpr int32_t kMaxTemplateLines = 10000;

// The largest files read. A template is a few lines of a page: a line with
// every column of a report at 100 characters takes some KB. The largest
// report of a full site, the mesh-internal haul list of 63,504 meshes with
// every column, takes 30 MB at the template's widths and 355 MB at the
// widest the width box takes (100 characters; the grid-point list of 64,200
// grid points then takes 213 MB), and is opened in little more than its
// size (its pages keep the file's bytes, from which their rows' fields are
// read when a page is drawn); the limit leaves half as much again. A larger
// file is refused as one that cannot be read.
constexpr std::uint64_t kLargestTemplate = std::uint64_t{4} << 20;
constexpr std::uint64_t kLargestPrintData = std::uint64_t{512} << 20;

// Parses a template; false with *error when the count line is not a number
// or above kMaxTemplateLines. A file with fewer lines than its count is
// padded with empty lines (warning).
bool ParseTemplate(std::string_view bytes, Template& t, std::string* error, std::vector<std::string>* warnings);

enum class CommandKind { kHeader, kFooter, kPlace, kPlaceFirst, kKeep, kField };

struct Command {
  CommandKind kind = CommandKind::kField;
  std::string_view name;   // template file name (kHeader, kFooter, kPlace, kPlaceFirst); empty: off
  int number = 0;          // field number (kField), line count (kKeep)
  std::string_view value;  // kField: the text, CP932, leading blanks kept
  int lineNumber = 0;      // 1-based, for warnings
};

// The commands of a print-data file, read one at a time from its bytes: a
// file is read without a copy of its lines, and a command's name and value
// point into the bytes.
class CommandReader {
 public:
  // fileName: the file's name, for warnings.
  CommandReader(std::string_view bytes, std::string fileName);
  // Reads on from `pos`, the start of a line where an earlier reader stood
  // (Position), without warnings: the lines' numbers are not known.
  CommandReader(std::string_view bytes, std::size_t pos);
  // The next command; false at the end of the file. A line that holds no
  // command is passed over, with a warning when `warnings` is given.
  bool Next(Command& c, siblings::WarningSink* warnings = nullptr);
  // Where the line after the command read last starts.
  std::size_t Position() const { return pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int lineNumber_ = 0;  // of the line read last
  std::string fileName_;
};

struct PrintData {
  std::string path;
  std::string title;     // CP932
  std::string dateLine;  // CP932
  // The whole file. Not a copy: the caller keeps the bytes while the data
  // is used,
  std::string_view bytes;
  // or hands them over here (what `bytes` points into), to be kept by the
  // document's pages as long as they need them.
  std::shared_ptr<const std::string> owner;
  std::vector<std::string> warnings;  // UTF-8: the lines that hold no command
  std::size_t warningsLeftOut = 0;    // those past the first kept, only counted

  CommandReader Commands() const;
};

// Reads the title and date lines, and checks every command line (warnings).
PrintData ParsePrintData(std::string_view bytes, const std::string& path);

// The date line's fields: "yy/mm/dd HH:MM:SS" and the file name, or the line
// as it stands when it does not hold six numbers (UTF-8).
std::string DescribeDateLine(std::string_view dateLineCp932);

// ---- Binding ------------------------------------------------------------

// A value fitted into a placeholder of `width` bytes: padded with blanks on
// the right; a longer text is cut at a character boundary (and filled up with
// a blank), a longer number is shown as a row of '*' so that no digit is lost
// unseen.
std::string FitField(std::string_view valueCp932, int width);

// A template line with every placeholder filled from `values` (a missing
// field prints blank).
std::string BindLine(std::string_view lineCp932, const std::map<int, std::string>& values);

// The values of an instance's fields "00" to "99", by number.
struct FieldValues {
  std::array<std::string_view, 100> value;
  std::bitset<100> given;  // the fields the data gave, an empty value among them
};
// How many field placeholders a template line holds (none: it binds to
// itself).
int FieldCount(std::string_view lineCp932);
// The same as BindLine, into `out` (cleared first).
void BindFields(std::string_view lineCp932, const FieldValues& values, std::string& out);

// ---- Hand-off --------------------------------------------------------------

struct DataFileList {
  std::string folder;                 // where templates and data are looked for
  std::vector<std::string> files;     // data files, in print order
  std::vector<std::string> warnings;  // UTF-8
};

// Reads DirPath.inf: its folder (CP932 or as the system spells it; "\" is
// taken as a separator; the inf's own folder when the named one does not
// exist), then the one data file named on line 2, or else the data files of
// the run: every .pdt file of the folder written no earlier than
// kRunWindowSeconds before DirPath.inf (older ones are leftovers of other
// runs), all of them when none is that recent. False with *error when
// nothing can be shown.
bool ReadDirPath(const std::string& infPath, DataFileList& list, std::string* error);

// How long before its DirPath.inf a data file of the same run may have been
// written.
inline constexpr int kRunWindowSeconds = 120;

// input: a DirPath.inf, a folder (its DirPath.inf, else every .pdt file) or
// one data file.
bool ResolveInput(const std::string& input, DataFileList& list, std::string* error);

// The data files (*.pdt, any case) of a folder in print order: the numbered
// ones "pdata<digits>.pdt" by number, then the others by name. With
// notBefore set, only files written at or after that time.
std::vector<std::string> DataFilesOf(const std::string& folder,
                                     std::optional<std::filesystem::file_time_type> notBefore = std::nullopt);

// The viewer's own copy of a template the reports name but never write (the
// editor's shape check list: odanhead.pfm with fields 01-02, odanbody.pfm
// with 01-07, odanfoot.pfm a bottom rule), used when the folder has none.
std::optional<Template> BuiltInTemplate(std::string_view name);

// Finds a file of a folder by MatchName; the path as on disk, or nothing.
std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name);

}  // namespace viewquor
