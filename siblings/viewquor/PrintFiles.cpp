/*
 * Finds, reads and binds the viewer's input: it picks the data files from a folder or through
 * DirPath.inf, parses templates and print-data files, and fills template placeholders with field
 * values. CommandReader walks a data file's bytes without copying them, so the names and values it
 * yields point into those bytes. ParsePrintData runs a reader to the end only to collect warnings.
 * ScanLine is the one walker of template lines: FieldCount and the binding path (Bind,
 * AppendField) both use it, so they recognise placeholders the same way. ResolveInput chooses
 * between a folder, a DirPath.inf and a single file, and ReadDirPath narrows a folder to one run
 * by write time.
 */
#include "siblings/viewquor/PrintFiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/InputFile.h"
#include "siblings/common/HandOffFile.h"

namespace fs = std::filesystem;

namespace viewquor {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

using siblings::IsDirectory;
using siblings::LowerAscii;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The number of a "pdata<digits>.pdt" name (any case), or -1.
long DataFileNumber(const std::string& name) {
  const std::string lower = LowerAscii(name);
  if (lower.size() < 10 || lower.compare(0, 5, "pdata") != 0 || !lower.ends_with(".pdt")) return -1;
  const std::string digits = lower.substr(5, lower.size() - 9);
  if (digits.empty() || digits.size() > 9) return -1;
  long n = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// True only when at least one digit appears and every other byte is a blank, '.', '-', '+' or ','.
// "-1,234.5" passes; "12a" and a value of blanks alone do not.
bool LooksNumeric(std::string_view s) {
  bool digit = false;
  for (char c : s) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c != ' ' && c != '.' && c != '-' && c != '+' && c != ',') {
      return false;
    }
  }
  return digit;
}

}  // namespace

std::string MatchName(std::string_view name) {
  std::string out;
  MatchNameInto(name, out);
  return out;
}

// Trims blanks and tabs and lowers A-Z only. Then it erases the blanks directly before the last
// dot, so "OdanLH  .PDT" becomes "odanlh.pdt". A name without a dot is only trimmed and lowered.
void MatchNameInto(std::string_view name, std::string& out) {
  out.assign(Trim(name));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const std::size_t dot = out.rfind('.');
  if (dot == std::string::npos) return;
  std::size_t stem = dot;
  while (stem > 0 && out[stem - 1] == ' ') --stem;
  out.erase(stem, dot - stem);
}

bool ParseTemplate(std::string_view bytes, Template& t, std::string* error, std::vector<std::string>* warnings) {
  std::vector<std::string> lines = SplitLines(bytes);
  t.reportName = lines.empty() ? std::string() : lines[0];
  t.lines.clear();
  int32_t count = 0;
  if (lines.size() < 2 || !platform::ParseInt32(lines[1], count) || count < 0) {
    if (error) *error = "テンプレートの行数が読めません: " + t.fileName;
    return false;
  }
  if (count > kMaxTemplateLines) {
    if (error) *error = platform::Format("テンプレートの行数(%d)が多すぎます: %s", count, t.fileName.c_str());
    return false;
  }
  const std::size_t have = lines.size() - 2;
  // A file written with a line end after its last line yields no extra
  // line; one without, the same.
  const std::size_t take = std::min<std::size_t>(have, static_cast<std::size_t>(count));
  t.lines.assign(lines.begin() + 2, lines.begin() + 2 + static_cast<std::ptrdiff_t>(take));
  if (take < static_cast<std::size_t>(count)) {
    if (warnings)
      warnings->push_back(platform::Format("%s: %d 行のはずが %zu 行しかありません", t.fileName.c_str(), count, take));
    t.lines.resize(static_cast<std::size_t>(count));
  }
  return true;
}

using siblings::NextLine;

// Passes over the title and date lines, so lineNumber_ is 2 when the first command line is read.
CommandReader::CommandReader(std::string_view bytes, std::string fileName)
    : bytes_(bytes), fileName_(std::move(fileName)) {
  // The title and date lines.
  std::string_view line;
  while (lineNumber_ < 2 && NextLine(bytes_, pos_, line)) ++lineNumber_;
}

// lineNumber_ stays 0 and fileName_ empty, which is why this reader gives no useful warnings.
CommandReader::CommandReader(std::string_view bytes, std::size_t pos) : bytes_(bytes), pos_(pos) {}

bool CommandReader::Next(Command& c, siblings::WarningSink* warnings) {
  std::string_view line;
  auto warn = [&](const char* what) {
    if (warnings)
      warnings->Add([&] { return platform::Format("%s %d 行: %s", fileName_.c_str(), lineNumber_, what); });
  };
  // Loops until a line holds a command. Lines that hold none, and blank lines, are consumed here.
  for (;;) {
    // Blank lines, passed over byte by byte: a file may hold millions.
    std::size_t end = pos_;
    while (end < bytes_.size() && (bytes_[end] == ' ' || bytes_[end] == '\t')) ++end;
    // A CR LF after blanks also ends a blank line, so CR LF files take the fast path too.
    if (end < bytes_.size() && bytes_[end] == '\r' && end + 1 < bytes_.size() && bytes_[end + 1] == '\n') ++end;
    if (end < bytes_.size() && bytes_[end] == '\n') {
      pos_ = end + 1;
      ++lineNumber_;
      continue;
    }
    if (!NextLine(bytes_, pos_, line)) break;
    ++lineNumber_;
    // Catches a blank line the fast path did not, such as a last line without a line end.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;  // blank
    c = Command{};
    c.lineNumber = lineNumber_;
    if (line[0] == '$') {
      const char kind = line.size() > 1 ? line[1] : '\0';
      // The argument is everything after the two directive bytes, trimmed: "$H  odanhead.pfm"
      // gives "odanhead.pfm", and a bare "$H" gives an empty name, which turns the header off.
      const std::string_view arg = Trim(line.substr(std::min<std::size_t>(2, line.size())));
      switch (kind) {
        case 'H':
          c.kind = CommandKind::kHeader;
          c.name = arg;
          break;
        case 'F':
          c.kind = CommandKind::kFooter;
          c.name = arg;
          break;
        case '0':
          c.kind = CommandKind::kPlace;
          c.name = arg;
          break;
        case '1':
          c.kind = CommandKind::kPlaceFirst;
          c.name = arg;
          break;
        case 'R': {
          int32_t n = 0;
          if (!platform::ParseInt32(arg, n) || n < 0) {
            warn("$R の行数が読めません");
            continue;
          }
          c.kind = CommandKind::kKeep;
          c.number = n;
          break;
        }
        default:
          warn("知らない指示です");
          continue;
      }
      // Header and footer may be empty to switch them off, but a placement needs a template name.
      if ((c.kind == CommandKind::kPlace || c.kind == CommandKind::kPlaceFirst) && c.name.empty()) {
        warn("テンプレート名がありません");
        continue;
      }
      return true;
    }
    // Two digits, then "  ", " " or nothing. "05  abc" gives field 5 with "abc"; "05   abc" keeps
    // one blank, " abc"; "05x" is warned about and skipped.
    if (line.size() >= 2 && IsDigit(line[0]) && IsDigit(line[1])) {
      c.kind = CommandKind::kField;
      c.number = (line[0] - '0') * 10 + (line[1] - '0');
      std::string_view rest = line.substr(2);
      if (rest.starts_with("  "))
        rest.remove_prefix(2);
      else if (rest.starts_with(" "))
        rest.remove_prefix(1);
      else if (!rest.empty()) {
        warn("項目行の形が違います");
        continue;
      }
      c.value = rest;
      return true;
    }
    warn("読めない行です");
  }
  return false;
}

// Only the last path component is kept, for warnings.
CommandReader PrintData::Commands() const { return CommandReader(bytes, fs::path(path).filename().string()); }

PrintData ParsePrintData(std::string_view bytes, const std::string& path) {
  PrintData d;
  d.path = path;
  // Not owned: owner is left empty, so the caller must keep the bytes alive.
  d.bytes = bytes;
  std::size_t pos = 0;
  std::string_view line;
  if (NextLine(bytes, pos, line)) d.title = std::string(line);
  if (NextLine(bytes, pos, line)) d.dateLine = std::string(line);
  siblings::WarningSink warnings(d.warnings, d.warningsLeftOut);
  CommandReader commands = d.Commands();
  Command c;
  // The commands are drained only so that their warnings are gathered.
  while (commands.Next(c, &warnings)) {
  }
  warnings.Finish();
  return d;
}

std::string DescribeDateLine(std::string_view dateLine) {
  int v[6] = {};
  std::size_t pos = 0;
  for (int k = 0; k < 6; ++k) {
    while (pos < dateLine.size() && dateLine[pos] == ' ') ++pos;
    std::size_t end = pos;
    while (end < dateLine.size() && IsDigit(dateLine[end])) ++end;
    // Each of the six fields must be 1 to 4 digits after blanks, which also keeps stoi within
    // range. Otherwise the whole line comes back as UTF-8.
    if (end == pos || end - pos > 4) return platform::ToUtf8(dateLine);
    v[k] = std::stoi(std::string(dateLine.substr(pos, end - pos)));
    pos = end;
  }
  // Example: "1 2 3 4 5 6 name" becomes "01/02/03 04:05:06  name".
  std::string text = platform::Format("%02d/%02d/%02d %02d:%02d:%02d", v[0], v[1], v[2], v[3], v[4], v[5]);
  const std::string_view name = Trim(dateLine.substr(pos));
  if (!name.empty()) text += "  " + platform::ToUtf8(name);
  return text;
}

namespace {

// FitField appended to `out`: a line's fields bound in place.
void AppendField(std::string& out, std::string_view value, int width) {
  // Writes nothing for a non-positive width. Otherwise it pads or replaces the value to fill the
  // placeholder: "7" at width 3 gives "7  ", "12345" at width 3 gives "***", and "abcde" at width
  // 3 gives "abc".
  if (width <= 0) return;
  const std::size_t w = static_cast<std::size_t>(width);
  if (value.size() <= w) {
    out.append(value);
    out.append(w - value.size(), ' ');
  } else if (LooksNumeric(value)) {
    out.append(w, '*');
  } else {
    const std::string_view cut = platform::TruncateCp932(value, w);
    out.append(cut);
    out.append(w - cut.size(), ' ');
  }
}

}  // namespace

std::string FitField(std::string_view value, int width) {
  std::string out;
  AppendField(out, value, width);
  return out;
}

namespace {

// Walks a template line: `text(bytes)` for each run of literal bytes (a
// two-byte character is never split: its trail byte may be '$' or '^'),
// `field(number, width)` for each placeholder "$NN^^^" (its width counts
// the "$NN"); stops early when `field` returns false.
template <class Text, class Field>
void ScanLine(std::string_view line, const Text& text, const Field& field) {
  // from marks the start of the pending literal run, flushed before each placeholder and at the
  // end.
  std::size_t i = 0, from = 0;
  while (i < line.size()) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    // Checked before '$' so a trail byte is never read as a marker. A lead byte in the last
    // position is taken alone.
    if (platform::IsCp932LeadByte(b) && i + 1 < line.size()) {
      i += 2;
      continue;
    }
    // Two digits must follow '$', so "$Y", "$Z" and "$D" stay literal text. The width counts "$NN"
    // and its carets: "$01^^^" is 6 wide, a bare "$01" 3.
    if (b == '$' && i + 2 < line.size() && IsDigit(line[i + 1]) && IsDigit(line[i + 2])) {
      const int number = (line[i + 1] - '0') * 10 + (line[i + 2] - '0');
      std::size_t j = i + 3;
      while (j < line.size() && line[j] == '^') ++j;
      if (i > from) text(line.substr(from, i - from));
      if (!field(number, static_cast<int>(j - i))) return;
      i = from = j;
      continue;
    }
    ++i;
  }
  if (i > from) text(line.substr(from, i - from));
}

// Fills the placeholders of a template line with `find(number)`, the value
// of a field (empty when the data gave none), into `out`.
template <class Find>
void Bind(std::string_view line, const Find& find, std::string& out) {
  out.clear();
  // The bound line is expected to be about as long as its template, so one reservation usually
  // suffices.
  out.reserve(line.size());
  ScanLine(
      line, [&](std::string_view bytes) { out.append(bytes); },
      [&](int number, int width) {
        AppendField(out, find(number), width);
        return true;
      });
}

}  // namespace

std::string BindLine(std::string_view line, const std::map<int, std::string>& values) {
  std::string out;
  Bind(
      line,
      [&](int number) {
        auto it = values.find(number);
        return it == values.end() ? std::string_view() : std::string_view(it->second);
      },
      out);
  return out;
}

int FieldCount(std::string_view line) {
  int fields = 0;
  ScanLine(
      line, [](std::string_view) {},
      [&](int, int) {
        ++fields;
        return true;
      });
  return fields;
}

void BindFields(std::string_view line, const FieldValues& values, std::string& out) {
  // A placeholder number comes from two digits, 0 to 99, so it always indexes within the 100
  // values.
  Bind(line, [&](int number) { return values.value[static_cast<std::size_t>(number)]; }, out);
}

// ---- Hand-off ----------------------------------------------------------------

std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name) {
  const std::string wanted = MatchName(name);
  std::error_code ec;
  // A listing error ends the search quietly. The first regular file, in directory order, whose
  // MatchName equals the wanted one wins.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    if (MatchName(it->path().filename().string()) == wanted) return it->path().string();
  }
  return std::nullopt;
}

std::vector<std::string> DataFilesOf(const std::string& folder, std::optional<fs::file_time_type> notBefore) {
  struct Found {
    long number;  // -1: not a numbered file
    std::string lowerName, path;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    const std::string name = it->path().filename().string();
    if (!MatchName(name).ends_with(".pdt")) continue;
    if (notBefore) {
      // With notBefore set, a file whose write time cannot be read is left out.
      const fs::file_time_type written = fs::last_write_time(it->path(), fec);
      if (fec || written < *notBefore) continue;
    }
    found.push_back({DataFileNumber(name), LowerAscii(name), it->path().string()});
  }
  // Numbered files come first by number, then the others by lowered name; equal numbers fall back
  // to the name. Example: "pdata2.pdt", "pdata10.pdt", "other.pdt".
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    const bool an = a.number >= 0, bn = b.number >= 0;
    if (an != bn) return an;
    if (an && a.number != b.number) return a.number < b.number;
    return a.lowerName < b.lowerName;
  });
  std::vector<std::string> files;
  for (Found& f : found) files.push_back(std::move(f.path));
  return files;
}

bool ReadDirPath(const std::string& infPath, DataFileList& list, std::string* error) {
  std::string bytes;
  if (!platform::ReadWholeFile(infPath, bytes, siblings::kLargestHandOffFile)) {
    if (error) *error = "DirPath.inf を開けません: " + infPath;
    return false;
  }
  const std::vector<std::string> lines = SplitLines(bytes);
  const fs::path folder = siblings::HandOffFolder(infPath, "DirPath.inf", lines, list.warnings);
  list.folder = folder.string();
  const std::string name = lines.size() > 1 ? std::string(Trim(lines[1])) : std::string();
  if (!name.empty()) {
    if (lines.size() < 3 || Trim(lines[2]) != "$$$$$$$$")
      list.warnings.push_back("DirPath.inf の3行目が \"$$$$$$$$\" ではありません");
    std::string utf8;
    // The name is tried as CP932 and used as raw bytes when it does not convert.
    if (!platform::Cp932ToUtf8(name, utf8)) utf8 = name;
    auto found = FindInFolder(list.folder, utf8);
    if (!found) {
      if (error) *error = "印刷データ " + utf8 + " が " + list.folder + " にありません";
      return false;
    }
    list.files.push_back(*found);
    return true;
  }
  std::error_code ec;
  const fs::file_time_type handedOff = fs::last_write_time(infPath, ec);
  // Keeps files written within kRunWindowSeconds before the inf or later. When the inf's time
  // cannot be read or no file is that recent, every .pdt of the folder is taken.
  if (!ec) list.files = DataFilesOf(list.folder, handedOff - std::chrono::seconds(kRunWindowSeconds));
  if (list.files.empty()) list.files = DataFilesOf(list.folder);
  if (list.files.empty()) {
    if (error) *error = "印刷データ (*.pdt) が " + list.folder + " にありません";
    return false;
  }
  return true;
}

bool ResolveInput(const std::string& input, DataFileList& list, std::string* error) {
  const fs::path p(input);
  if (IsDirectory(p)) {
    // A folder's own DirPath.inf takes precedence over listing its .pdt files.
    if (auto inf = FindInFolder(input, "DirPath.inf")) return ReadDirPath(*inf, list, error);
    list.folder = input;
    list.files = DataFilesOf(input);
    if (list.files.empty()) {
      if (error) *error = "印刷データがありません: " + input;
      return false;
    }
    return true;
  }
  if (!siblings::CheckInputFile(input, error)) return false;
  // A file whose matched name is "dirpath.inf" is read as a hand-off. Any other file is one data
  // file, with its parent folder, or "." when it has none, as the template folder.
  if (MatchName(p.filename().string()) == "dirpath.inf") return ReadDirPath(input, list, error);
  list.folder = p.parent_path().empty() ? "." : p.parent_path().string();
  list.files.push_back(input);
  return true;
}

std::optional<Template> BuiltInTemplate(std::string_view name) {
  // Looked up by matched name. The lines are written as UTF-8 literals and converted to CP932 like
  // a read template, and fileName is the matched key.
  const std::string key = MatchName(name);
  const char* const title = "横断形状チェックリスト";
  const char* const bottom = "┗━━━┷━━━━━┷━━━━━┷━━━━━┷━━━━━┷━━━━━┷━━━━━┛";
  std::vector<const char*> lines;
  if (key == "odanhead.pfm") {
    lines = {"$Y横断形状チェックリスト$Z",
             "",
             "断面 $01^^^^^^^^^^^^^^^^^^^^^^^^^^   土層 $02^^^^^^^^^^^^^^^^^^^^^^^^^^",
             "┏━━━┯━━━━━┯━━━━━┯━━━━━┯━━━━━┯━━━━━┯━━━━━┓",
             "┃ 点No │    Ｌ    │   ｄＬ   │    Ｈ    │   ｄＨ   │    φ    │  舗装厚  ┃",
             "┣━━━┿━━━━━┿━━━━━┿━━━━━┿━━━━━┿━━━━━┿━━━━━┫"};
  } else if (key == "odanbody.pfm") {
    lines = {"┃$01^^^│$02^^^^^^^│$03^^^^^^^│$04^^^^^^^│$05^^^^^^^│$06^^^^^^^│$07^^^^^^^┃"};
  } else if (key == "odanfoot.pfm") {
    lines = {bottom};
  } else {
    return std::nullopt;
  }
  Template t;
  t.fileName = key;
  t.reportName = platform::ToCp932(title);
  for (const char* l : lines) t.lines.push_back(platform::ToCp932(l));
  return t;
}

}  // namespace viewquor
