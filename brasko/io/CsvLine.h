// Reading and writing the CSV files that Brasko exchanges with other
// programs: grid points, mesh and block volumes, point and line lists,
// carry-in, carry-out and accumulation blocks, haul lists.
//
// Reading. A file is read line by line; a line ends at LF, a CR before the
// LF is dropped, a line may be of any length up to platform::kLongestTextLine
// (16 MiB) and a last line without a line end is read too. Only a line that
// begins with a comma, a minus sign or a digit is a data line: titles and column names (in double quotes, as this
// program and the cross-section editor write them), empty lines and any
// other line are passed over without notice.
//
// A data line is split into fields at the commas outside double quotes. Each
// field is then read by its type, strictly:
// - a number: an optional sign, digits, a decimal point and an exponent
//   ("1.5e3" is 1500), blanks around it and double quotes around the whole
//   allowed; an empty field is 0; anything else, or a value that is not
//   finite, makes the field unreadable;
// - an integer (section, grid and record numbers): a number without a
//   fraction strictly between -32768 and 32767;
// - a text (names): the characters of the field, quotes removed ("" inside
//   quotes is one quote).
// A data line with an unreadable field, or with a field count its format does
// not allow, is skipped and counted; readers report the count.
//
// Texts stay CP932 bytes as the file holds them.
//
// Writing. Every file is CP932 with CR LF line ends, written to a temporary
// file beside the target and renamed over it only when complete. Line 1 is the
// title in double quotes, line 2 the column names in double quotes separated
// by commas, then one line per record; numbers go through FormatValue by
// quantity kind, names in double quotes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/AtomicFile.h"

namespace brasko {

// What an import did besides the count of stored lines that the reader
// returns.
struct CsvReadReport {
  // Data lines that could not be read: a field that is not a number or not
  // an integer in range, a wrong number of fields, a number outside the
  // list, a line joining a point to itself or to a missing point.
  int32_t Skipped = 0;
  // Lines of a construction section that is not registered (mesh and block
  // volumes); the reader has said so in its own message.
  int32_t Unregistered = 0;
  // Lines for new records that a full table (64,200 grid points or meshes)
  // could not take.
  int32_t Refused = 0;
  // Manual and automatic haul records removed because the block at one of
  // their ends is no longer in the table.
  int32_t RemovedHauls = 0;
  // Replace mode found no line to store: the table was left as it was.
  bool TableKept = false;
  // Grid points: the names (UTF-8) of the layers switched on whose level
  // read 9999.90 (not determined) on every line read, upper layers first.
  std::vector<std::string> UndeterminedLayers;
};

// Import methods and priorities (the readers' method and priority arguments).
constexpr int32_t kCsvAdd = 1;          // 追加: add to the table
constexpr int32_t kCsvReplace = 2;      // 置換: replace the table
constexpr int32_t kCsvEarlierWins = 1;  // 前ﾃﾞｰﾀ: the record met first is kept
constexpr int32_t kCsvLaterWins = 2;    // 後ﾃﾞｰﾀ: the record met last is kept

// ---- Lines and fields ----------------------------------------------------

// One field of a data line: its characters with the quotes taken out.
struct CsvField {
  std::string text;
  bool quoted = false;        // some of it stood between double quotes
  bool unterminated = false;  // a quote was opened and never closed
};

// A data line begins with a comma, a minus sign or a digit.
bool IsCsvDataLine(std::string_view line);
// A line that is not a data line but would be one after leading blanks
// (half or full width), a byte-order mark, or with a full-width digit, sign,
// point or comma in front: data that cannot be read as it stands, unlike a
// title or a line of column names.
bool LooksLikeCsvDataLine(std::string_view line);

// Splits a line at the commas outside double quotes. A line of n commas
// outside quotes has n + 1 fields. Blanks outside the quotes of a quoted
// field are dropped.
void SplitCsvFields(std::string_view line, std::vector<CsvField>& fields);

// A field read as a number; false when it is not one (see above) or lies
// beyond ±kValueLimit (brasko/model/ValueLimits.h).
bool ParseCsvNumber(const CsvField& field, double& value);
// A field read as an integer: a number without fraction, -32768 < v < 32767.
// Integer fields are keys and references (grid numbers, sections, block,
// point and line numbers): an empty one is no number, never 0, so a line of
// only commas cannot overwrite the record at (0, 0).
bool ParseCsvInteger(const CsvField& field, int32_t& value);
// The text of a name field: leading blanks outside quotes dropped, cut to at
// most maxBytes bytes at a character boundary, trailing blanks removed.
std::string CsvNameText(const CsvField& field, std::size_t maxBytes = 127);

// Calls onDataLine with the fields of every data line of the file, in file
// order, and with one unreadable field (unterminated) for every line that
// only LooksLikeCsvDataLine, so that the reader skips and counts it. False
// when the file cannot be opened, a read fails or a line is longer than
// platform::kLongestTextLine: a file that is not read to its end is not taken as read.
bool ForEachCsvDataLine(const std::string& path,
                        const std::function<void(const std::vector<CsvField>& fields)>& onDataLine);

// ---- Blanks ----------------------------------------------------------------
// A blank is the ASCII space alone: a tab or the full-width space stays.

// Removes trailing blanks.
void TrimRight(std::string& s);
// Removes trailing blanks, then leading blanks.
void TrimBoth(std::string& s);

// ---- Writing -----------------------------------------------------------------

// A CP932 text between double quotes: a quote inside is doubled, CR and LF
// become blanks, so a name can never break its line or its field.
std::string CsvQuoted(std::string_view cp932);
// The same for a UTF-8 program text, converted to CP932 first.
std::string CsvQuotedText(std::string_view utf8);

// One CSV file being written: lines end with CR LF, the target is replaced
// only by Commit.
class CsvFileWriter {
 public:
  // False when the temporary file cannot be created.
  bool Open(const std::string& path);
  // Appends the bytes and CR LF.
  void Line(std::string_view bytes);
  // The title line: the UTF-8 title in double quotes.
  void Title(std::string_view utf8);
  // The column-name line: every name (CP932 bytes) in double quotes.
  void Columns(const std::vector<std::string>& cp932Names);
  // Writes everything and renames over the target; false on any failure
  // (the target is then as it was).
  bool Commit();

 private:
  kelvaro::AtomicFileWriter file_;
  std::string buffer_;
  bool ok_ = true;
};

// A data line begun with the integers joined by commas ("3,12,7"), with room
// for the fields that follow them.
std::string CsvLineOfIntegers(std::initializer_list<int64_t> values);

// CP932 column names from UTF-8 program texts.
std::vector<std::string> CsvColumnNames(std::initializer_list<std::string_view> utf8Names);

}  // namespace brasko
