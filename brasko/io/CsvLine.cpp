#include "brasko/io/CsvLine.h"

#include <array>
#include <cmath>
#include <filesystem>

#include "brasko/model/ValueLimits.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/InputFile.h"

namespace brasko {

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

bool AllBlanks(std::string_view s) {
  for (char c : s)
    if (!IsBlankOrTab(c)) return false;
  return true;
}

// The characters a number may be written with: digits, sign, point,
// exponent and blanks. strtod alone would also take hexadecimal numbers,
// "inf" and "nan".
bool HasOnlyNumberCharacters(std::string_view s) {
  // Looked up by byte: every field of a file passes here.
  static constexpr auto kAllowed = [] {
    std::array<bool, 256> allowed{};
    for (const char c : std::string_view("0123456789+-.eE \t")) allowed[static_cast<unsigned char>(c)] = true;
    return allowed;
  }();
  for (const char c : s)
    if (!kAllowed[static_cast<unsigned char>(c)]) return false;
  return true;
}

constexpr std::size_t kWriteChunk = 1 << 16;

}  // namespace

// ---- Lines and fields ----------------------------------------------------

bool IsCsvDataLine(std::string_view line) {
  if (line.empty()) return false;
  const char c = line.front();
  return c == ',' || c == '-' || (c >= '0' && c <= '9');
}

bool LooksLikeCsvDataLine(std::string_view line) {
  std::size_t k = 0;
  if (line.substr(0, 3) == "\xEF\xBB\xBF") k = 3;  // a byte-order mark
  while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
  // "　" (a full-width blank) as well.
  while (k + 1 < line.size() && line[k] == '\x81' && line[k + 1] == '\x40') k += 2;
  if (k >= line.size()) return false;
  const char c = line[k];
  if (c == ',' || c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) return true;
  if (k + 1 >= line.size()) return false;
  const unsigned char lead = static_cast<unsigned char>(c);
  const unsigned char trail = static_cast<unsigned char>(line[k + 1]);
  // "０".."９", "－", "＋", "．", "，" in CP932.
  return (lead == 0x82 && trail >= 0x4F && trail <= 0x58) ||
         (lead == 0x81 && (trail == 0x7C || trail == 0x7B || trail == 0x44 || trail == 0x43));
}

void SplitCsvFields(std::string_view line, std::vector<CsvField>& fields) {
  // The fields of the line before are taken again, emptied: their texts keep
  // their storage from line to line.
  std::size_t used = 0;
  auto next = [&]() -> CsvField& {
    if (used == fields.size()) fields.emplace_back();
    CsvField& f = fields[used++];
    f.text.clear();
    f.quoted = false;
    f.unterminated = false;
    return f;
  };
  CsvField* f = &next();
  bool inQuotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuotes) {
      if (c != '"') {
        f->text += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        f->text += '"';
        ++i;
      } else {
        inQuotes = false;
      }
      continue;
    }
    if (c == ',') {
      f = &next();
    } else if (c == '"') {
      // Blanks before the opening quote are not part of the field.
      if (!f->quoted && AllBlanks(f->text)) f->text.clear();
      f->quoted = true;
      inQuotes = true;
    } else if (f->quoted && IsBlankOrTab(c)) {
      // Blanks after a quoted part are dropped.
    } else if (f->quoted) {
      f->text += c;
    } else {
      // An unquoted run up to the next comma or quote is taken whole.
      std::size_t end = i + 1;
      while (end < line.size() && line[end] != ',' && line[end] != '"') ++end;
      f->text.append(line.data() + i, end - i);
      i = end - 1;
    }
  }
  if (inQuotes) f->unterminated = true;
  fields.resize(used);
}

bool ParseCsvNumber(const CsvField& field, double& value) {
  if (field.unterminated) return false;
  if (!HasOnlyNumberCharacters(field.text)) return false;
  if (AllBlanks(field.text)) {
    value = 0.0;
    return true;
  }
  double v = 0;
  if (!platform::ParseDouble(field.text, v)) return false;
  if (!IsUsableValue(v)) return false;
  value = v;
  return true;
}

bool ParseCsvInteger(const CsvField& field, int32_t& value) {
  if (AllBlanks(field.text)) return false;
  double v = 0;
  if (!ParseCsvNumber(field, v)) return false;
  if (!(v > -32768.0 && v < 32767.0) || v != std::trunc(v)) return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::string CsvNameText(const CsvField& field, std::size_t maxBytes) {
  std::string_view text = field.text;
  if (!field.quoted)
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // A zero byte ends a name, as it ends the record field it goes to.
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  std::string out(platform::TruncateCp932(text, maxBytes));
  TrimRight(out);
  return out;
}

bool ForEachCsvDataLine(const std::string& path,
                        const std::function<void(const std::vector<CsvField>& fields)>& onDataLine) {
  // Only a regular file is a file to import: a folder, a named pipe or a
  // device is refused as a file that cannot be opened.
  platform::InputFile in(path);
  if (!in.IsOpen()) return false;
  std::string line;
  std::vector<CsvField> fields;
  while (in.ReadLine(line, platform::kLongestTextLine)) {
    // getline also hands over a last line that has no line end.
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsCsvDataLine(line)) {
      SplitCsvFields(line, fields);
    } else if (LooksLikeCsvDataLine(line)) {
      // Data that does not begin as data: one field that cannot be read, so
      // the reader skips the line and counts it.
      fields.assign(1, CsvField{line, false, true});
    } else {
      continue;  // a title or column names
    }
    onDataLine(fields);
  }
  return !in.Failed();
}

// ---- Blanks ----------------------------------------------------------------

void TrimRight(std::string& s) {
  const std::size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
}

void TrimBoth(std::string& s) {
  TrimRight(s);
  const std::size_t start = s.find_first_not_of(' ');
  s.erase(0, start == std::string::npos ? s.size() : start);
}

// ---- Writing -----------------------------------------------------------------

std::string CsvQuoted(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() + 2);
  out += '"';
  for (char c : cp932) {
    if (c == '"')
      out += "\"\"";
    else if (c == '\r' || c == '\n')
      out += ' ';
    else
      out += c;
  }
  out += '"';
  return out;
}

std::string CsvQuotedText(std::string_view utf8) { return CsvQuoted(platform::ToCp932(utf8)); }

bool CsvFileWriter::Open(const std::string& path) {
  buffer_.clear();
  ok_ = file_.Open(path);
  return ok_;
}

void CsvFileWriter::Line(std::string_view bytes) {
  buffer_ += bytes;
  buffer_ += "\r\n";
  if (buffer_.size() >= kWriteChunk) {
    if (ok_ && !file_.Write(buffer_)) ok_ = false;
    buffer_.clear();
  }
}

void CsvFileWriter::Title(std::string_view utf8) { Line(CsvQuotedText(utf8)); }

void CsvFileWriter::Columns(const std::vector<std::string>& cp932Names) {
  std::string line;
  for (std::size_t k = 0; k < cp932Names.size(); ++k) {
    if (k > 0) line += ',';
    line += CsvQuoted(cp932Names[k]);
  }
  Line(line);
}

bool CsvFileWriter::Commit() {
  if (ok_ && !buffer_.empty() && !file_.Write(buffer_)) ok_ = false;
  buffer_.clear();
  if (!ok_) {
    file_.Abandon();
    return false;
  }
  return file_.Commit();
}

std::string CsvLineOfIntegers(std::initializer_list<int64_t> values) {
  std::string line;
  line.reserve(256);
  for (const int64_t v : values) {
    if (!line.empty()) line += ',';
    platform::AppendInt(line, v);
  }
  return line;
}

std::vector<std::string> CsvColumnNames(std::initializer_list<std::string_view> utf8Names) {
  std::vector<std::string> out;
  out.reserve(utf8Names.size());
  for (std::string_view n : utf8Names) out.push_back(platform::ToCp932(n));
  return out;
}

}  // namespace brasko
