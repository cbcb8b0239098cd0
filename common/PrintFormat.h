// Print data and page templates: the text files a report hands to the print
// viewer, and the line writers every report of Brasko and Tindel builds them
// with.
//
// Every file is CP932 text with CR LF line ends. Widths are counted in bytes,
// which are half-width cells on the page: a box glyph or any other two-byte
// character takes 2 bytes and two cells.
//
// Page template (*.pfm):
//   line 1        the name of the report the template belongs to
//   line 2        n, the number of template lines that follow
//   lines 3..n+2  the template lines: literal text and box glyphs, with the
//                 markers "$Y" title "$Z" (the title line), "$D" text "$Z"
//                 (the job line), "$NN" plus carets "^" (field NN: its value
//                 goes where the run of '$', the number and the carets is,
//                 and takes as many bytes) and "$00" without carets (the page
//                 header's field).
//
// Print data ("pdata%3d.pdt", Tindel's OdanVol1.PDT ...):
//   line 1   the title
//   line 2   the date line: yy mm dd HH MM SS, each "%-4d", 8 blanks, the
//            project's file name "%-8s"
//   then     directives ("$H  head.pfm" page header from here on, "$H" none;
//            "$F  foot.pfm" / "$F" the same for the page footer; "$0  x.pfm"
//            place one instance of a template; "$1  x.pfm" the same for the
//            first row under a new header; "$R  nn" keep the next nn printed
//            lines together) and field lines ("NN  text": fills field NN of
//            the instance placed last, or of the page header when they follow
//            "$H  name" directly).
//
// DirPath.inf:
//   line 1   the folder holding the files, with its trailing separator
//   line 2   only when the run wrote exactly one data file: its name
//   line 3   only then: "$$$$$$$$"
//
// A report table is a row of columns written line by line. On every template
// line an optional column takes a separator glyph (2 bytes) and its content
// (its width in bytes); the separator is heavy when the column starts a group
// (flag 0) and light when it continues one (any other flag). The key columns
// at the left (Ｉ, Ｊ, B.No, ...) are literal strings written by the reports.
//
// The writers below append CP932 bytes to a string; none writes a line end
// except PrintDataValue and PrintDataText. They cannot fail. Texts a user typed
// (job name, remarks, item names) go through TemplateText on their way into a
// template, so they can never form a marker or end a line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/AtomicFile.h"

namespace kelvaro {

// CP932 of a UTF-8 program literal (box glyphs, captions).
std::string PrintLiteral(std::string_view utf8);

// A user text made safe for a template line: control bytes (CR and LF
// included) become blanks, '$' becomes the full-width "＄", and a lead byte
// that has no valid trail byte becomes a blank, so the text can neither form
// a marker nor pair with the glyph after it.
std::string TemplateText(std::string_view cp932);

// A text made safe for a line of the print data or the hand-off file: control
// bytes become blanks.
std::string PrintDataLineText(std::string_view cp932);

// The longest prefix of cp932 that is at most `width` bytes and ends on a
// character boundary, then blanks up to exactly `width` bytes.
std::string FitToWidth(std::string_view cp932, int width);

// ---- Template line writers ----------------------------------------------

// Rule cells: the group-start or continuing glyph, then `glyphs` fill glyphs.
//                         start  continued  fill
// TemplateTopRule           ┳       ┯        ━    top border (page header)
// TemplateThinRule          ╂       ┼        ─    above an ordinary row
// TemplateThickRule         ╋       ┿        ━    above the first row of a group, a sum row
// TemplateBottomRule        ┻       ┷        ━    bottom border
// TemplateSubRuleBottom     ┸       ┴        ─    closes the columns above a spanning line
// TemplateSubRuleTop        ┰       ┬        ─    opens them again below it
int TemplateTopRule(int flag, int glyphs, std::string& out);
int TemplateThinRule(int flag, int glyphs, std::string& out);
int TemplateThickRule(int flag, int glyphs, std::string& out);
int TemplateBottomRule(int flag, int glyphs, std::string& out);
int TemplateSubRuleBottom(int flag, int glyphs, std::string& out);
int TemplateSubRuleTop(int flag, int glyphs, std::string& out);

// A caption cell: "┃" (flag 0) or "│", then the caption (CP932, made safe by
// TemplateText) centred in `width` bytes, an odd blank on the left. A caption
// longer than the width is cut at the last character boundary within it and
// filled up with a blank, so the cell keeps its width.
int TemplateCaption(int flag, int width, std::string& out, std::string_view captionCp932);

// A field cell: "┃" or "│", "$NN" (two digits, 03, 30) and width - 3 carets.
int TemplateField(int flag, int width, std::string& out, int field);

// `count` carets: a field running on across further columns.
int TemplatePad(int count, std::string& out);

// "$Y" title "$Z" and "$D［job］　remarks$Z" (user texts made safe).
std::string TemplateTitleLine(std::string_view titleCp932);
std::string TemplateJobLine(std::string_view jobNameCp932, std::string_view remarksCp932);

// The field number as the templates and the data write it: "%2d" with a blank
// tens digit made '0' (3 -> "03", 30 -> "30").
std::string PrintFieldNumber(int field);

// ---- Print-data line writers ----------------------------------------------

// Gives the text of a value of a quantity kind for the print data: the
// program that links the writers supplies its own rounding (Brasko:
// FormatValue under the project's decimals and rule; Tindel: its own
// digits). Made from any callable that appends the text to a string; a
// formatter that can also write the text straight into a line being built
// supplies a Chars function beside it, which the line writers use first.
class PrintValueFormatter {
 public:
  using Append = std::function<void(double value, int kind, std::string& out)>;
  // Room a Chars function may write into at `at`.
  static constexpr std::size_t kCharsRoom = 96;
  // Writes the text at `at` and returns its end, or nullptr when it cannot
  // (the appending form then gives the text).
  using Chars = char* (*)(const void* context, double value, int kind, char* at);

  PrintValueFormatter() = default;
  PrintValueFormatter(std::nullptr_t) {}
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, PrintValueFormatter> &&
             std::is_invocable_v<const std::decay_t<F>&, double, int, std::string&>)
  PrintValueFormatter(F&& append) : append_(std::forward<F>(append)) {}
  // Writes the text right-aligned in a field of `width` bytes that begins at
  // `at` (the blanks before it are the caller's) and returns the field's end,
  // at + max(width, length); nullptr, with nothing written, when it cannot.
  // The text is at most kCharsRoom bytes.
  using Aligned = char* (*)(const void* context, double value, int kind, char* at, int width);
  PrintValueFormatter(Chars chars, const void* context, Append append)
      : append_(std::move(append)), chars_(chars), context_(context) {}
  PrintValueFormatter(Chars chars, Aligned aligned, const void* context, Append append)
      : append_(std::move(append)), chars_(chars), aligned_(aligned), context_(context) {}

  explicit operator bool() const { return static_cast<bool>(append_) || chars_ != nullptr; }
  // Appends the text to `out`.
  void operator()(double value, int kind, std::string& out) const;
  // The text at `at` (kCharsRoom bytes), or nullptr.
  char* Into(double value, int kind, char* at) const { return chars_ ? chars_(context_, value, kind, at) : nullptr; }
  // The text right-aligned in the field at `at`, or nullptr.
  bool CanAlign() const { return aligned_ != nullptr; }
  char* AlignedInto(double value, int kind, char* at, int width) const {
    return aligned_(context_, value, kind, at, width);
  }

 private:
  Append append_;
  Chars chars_ = nullptr;
  Aligned aligned_ = nullptr;
  const void* context_ = nullptr;
};

// One field line: "NN", two blanks, then the value right-aligned in `width`
// bytes (never cut: a longer text follows the blanks directly), CR LF. A
// negative kind prints the value "%1.0f" (grid and block numbers); any other
// kind prints what `format` gives. A value that is not finite leaves the
// field empty.
int PrintDataValue(double value, int width, std::string& out, int field, int kind,
                   const PrintValueFormatter& format);

// One field line with a text value as it is ("NN  text", CR LF); control
// bytes of the text become blanks.
int PrintDataText(std::string& out, int field, std::string_view textCp932);

// "pdata%3d.pdt" with the blanks of the number made '0': 0 -> pdata000.pdt,
// 45 -> pdata045.pdt, 1234 -> pdata1234.pdt.
std::string PrintDataFileName(int number);

// The local time a run stamps on its data files, read once per run.
struct PrintTime {
  int year = 2000;  // four digits; the date line prints year % 100
  int month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
PrintTime PrintTimeNow();

// "%-4d%-4d%-4d%-4d%-4d%-4d        %-8s" (no line end). fileNameCp932 is the
// project's file name without folder and extension; control bytes become
// blanks.
std::string PrintDateLine(const PrintTime& time, std::string_view fileNameCp932);

// A file name as the system spells it, for a line of the print data: CP932
// where it can be written so, else the bytes as they are.
std::string FileNameForPrint(std::string_view systemName);

// ---- Template files and DirPath.inf ---------------------------------------

struct PrintTemplate {
  std::string reportName;          // CP932, line 1
  std::vector<std::string> lines;  // CP932, without line ends
};

// The whole file: name line, count line, template lines, CR LF each.
std::string PrintTemplateBytes(const PrintTemplate& t);

inline constexpr const char* kDirPathFileName = "DirPath.inf";
inline constexpr const char* kHandOffMark = "$$$$$$$$";

// The hand-off file's contents: the folder with its trailing '/' (CP932 where
// it can be written so), then, when dataFileName is not empty, the name and
// "$$$$$$$$"; CR LF.
std::string DirPathBytes(const std::filesystem::path& folder, std::string_view dataFileName);

// ---- Column walk ----------------------------------------------------------

// One optional column of a report table.
struct PrintColumn {
  int group = 0;        // columns of one group share a number
  bool on = false;      // switched on in the dialog
  int width = 8;        // bytes of content (even); rules get width / 2 glyphs
  std::string caption;  // CP932
  int field = 0;        // field number of its value
};

enum class PrintRule { kTop, kThin, kThick, kBottom, kSubTop, kSubBottom };

// The optional cells of one template line, in column order: the flag is 0 at
// the first column of each group and 1 after each column written, so a group
// starts with the heavy separator at its first column that is on and a group
// with nothing on writes nothing.
void WriteRuleCells(const std::vector<PrintColumn>& columns, PrintRule rule, std::string& out);
void WriteCaptionCells(const std::vector<PrintColumn>& columns, std::string& out);
void WriteFieldCells(const std::vector<PrintColumn>& columns, std::string& out);

// ---- Files ----------------------------------------------------------------

// A field whose value was wider than the field: the print viewer cannot show
// such a number whole. `length` is the widest text written to the field.
struct FieldOverflow {
  int field = 0;
  int width = 0;
  int length = 0;
};

// One print-data file being written. Lines are collected and written through
// a temporary file that replaces the target only when everything was written
// (Close). A file that cannot be created or written fails the writer, which
// then writes nothing more and keeps the reason.
//
// Lines are first formed in a small stage inside the object, value lines
// in place there, and the stage is handed on to the file's buffer a few
// kilobytes at a time.
class PrintDataFile {
 public:
  PrintDataFile() = default;
  PrintDataFile(const PrintDataFile&) = delete;
  PrintDataFile& operator=(const PrintDataFile&) = delete;

  // Opens an absolute path; false (with Error()) when it cannot be created.
  bool Open(const std::filesystem::path& path);
  // Collects everything in memory (tests); Text() holds it.
  void OpenInMemory();

  // The buffer the line writers append to (in memory: the text itself),
  // with every line formed so far in it.
  std::string& Out() {
    Unstage();
    return Target();
  }
  // Appends bytes and CR LF.
  void Line(std::string_view bytes);
  // PrintDataValue into this file.
  void Value(double value, int width, int field, int kind, const PrintValueFormatter& format);
  // PrintDataText into this file.
  void Text(int field, std::string_view textCp932);

  // Writes what is left and puts the file in place; false (with Error())
  // when anything failed since Open.
  bool Close();
  // Drops the file (nothing replaces the target).
  void Abandon();

  bool IsOpen() const { return open_; }
  bool Failed() const { return failed_; }
  // The fields whose values were wider than the field since Open, each
  // once, in the order first met, with the widest text.
  const std::vector<FieldOverflow>& Overflows() const { return overflows_; }
  const std::string& Error() const { return error_; }  // UTF-8
  const std::filesystem::path& Path() const { return path_; }
  // In memory: every byte written.
  const std::string& MemoryText() const {
    if (inMemory_ && open_ && !failed_) Unstage();
    return memory_;
  }

 private:
  static constexpr std::size_t kStageBytes = 8192;
  // The most a line formed in the stage takes: the field number, two blanks,
  // a value's field (a text of up to PrintValueFormatter::kCharsRoom bytes,
  // or the "%1.0f" form in at most 96), the line end.
  static constexpr std::size_t kStagedLineRoom = 128;

  std::string& Target() { return inMemory_ && open_ && !failed_ ? memory_ : buffer_; }
  // Hands the stage on to the buffer.
  void Unstage() const {
    if (staged_ == 0) return;
    std::string& target = inMemory_ && open_ && !failed_ ? memory_ : buffer_;
    target.append(stage_, staged_);
    staged_ = 0;
  }
  // Room in the stage for `bytes` more; false when it cannot have it.
  bool StageRoom(std::size_t bytes) {
    if (kStageBytes - staged_ >= bytes) return true;
    Unstage();
    Spill(false);
    return kStageBytes >= bytes;
  }
  void Spill(bool force);
  void Fail(std::string message);
  // A value line formed outside the stage (PrintDataValue), after the lines
  // staged before it; kept out of the staged way's code.
  [[gnu::noinline]] void ValueTheLongWay(double value, int width, int field, int kind,
                                         const PrintValueFormatter& format);
  // A value of `length` bytes went into a field of `width`. Rare, and kept
  // out of the value writers' way.
  [[gnu::cold, gnu::noinline]] void NoteOverflow(int field, int width, int length);

  AtomicFileWriter writer_;
  std::filesystem::path path_;
  mutable std::string buffer_;
  mutable std::string memory_;
  mutable std::size_t staged_ = 0;
  mutable char stage_[kStageBytes];
  bool open_ = false;
  bool inMemory_ = false;
  bool failed_ = false;
  std::string error_;
  std::vector<FieldOverflow> overflows_;
};

}  // namespace kelvaro
