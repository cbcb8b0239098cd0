#include "common/PrintFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <deque>

#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/Memory.h"

namespace fs = std::filesystem;

namespace kelvaro {
namespace {

// A spilled file is written in pieces of about this size.
constexpr std::size_t kSpillBytes = 1 << 20;
// The buffer a file starts with, and the room below which it grows: first
// to a middle size, then to the room of two pieces. Most reports are a few
// pages and never leave the small buffer, which comes from memory the
// process already uses; a list of some hundred kilobytes stays in the
// middle one. Each larger one is fresh memory, backed in one step rather
// than page by page, and no more of it than a file of that size can use.
constexpr std::size_t kStartBufferBytes = 1 << 16;
constexpr std::size_t kMiddleBufferBytes = 1 << 18;
constexpr std::size_t kBufferHeadroom = 1 << 14;
// In memory, the text is given room again when less than this is left.
constexpr std::size_t kMemoryHeadroom = 1 << 16;

bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

struct RuleGlyphs {
  const char* start;
  const char* continued;
  const char* fill;
};

RuleGlyphs GlyphsOf(PrintRule rule) {
  switch (rule) {
    case PrintRule::kTop: return {"┳", "┯", "━"};
    case PrintRule::kThin: return {"╂", "┼", "─"};
    case PrintRule::kThick: return {"╋", "┿", "━"};
    case PrintRule::kBottom: return {"┻", "┷", "━"};
    case PrintRule::kSubTop: return {"┰", "┬", "─"};
    case PrintRule::kSubBottom: return {"┸", "┴", "─"};
  }
  return {"┃", "│", "　"};
}

// The CP932 bytes of a glyph, converted once. Callers keep the returned reference while
// asking for further glyphs, so the cache must never move an entry it has handed out.
const std::string& Glyph(const char* utf8) {
  static thread_local std::deque<std::pair<const char*, std::string>> cache;
  for (const auto& [key, bytes] : cache)
    if (key == utf8) return bytes;
  cache.emplace_back(utf8, platform::ToCp932(utf8));
  return cache.back().second;
}

int RuleCell(PrintRule rule, int flag, int glyphs, std::string& out) {
  const RuleGlyphs g = GlyphsOf(rule);
  out += Glyph(flag == 0 ? g.start : g.continued);
  const std::string& fill = Glyph(g.fill);
  for (int k = 0; k < glyphs; ++k) out += fill;
  return 0;
}

const std::string& Separator(int flag) { return Glyph(flag == 0 ? "┃" : "│"); }

}  // namespace

std::string PrintLiteral(std::string_view utf8) { return platform::ToCp932(utf8); }

std::string TemplateText(std::string_view cp932) {
  const std::string clean = SanitizePlotText(cp932);
  const std::string& dollar = Glyph("＄");
  std::string out;
  out.reserve(clean.size() + 8);
  for (std::size_t i = 0; i < clean.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(clean[i]);
    if (platform::IsCp932LeadByte(b)) {
      if (i + 1 < clean.size() && IsTrailByte(static_cast<unsigned char>(clean[i + 1]))) {
        out += clean[i];
        out += clean[++i];
      } else {
        out += ' ';  // a lead byte without its trail byte
      }
    } else if (b == '$') {
      out += dollar;
    } else {
      out += clean[i];
    }
  }
  return out;
}

std::string PrintDataLineText(std::string_view cp932) { return SanitizePlotText(cp932); }

std::string FitToWidth(std::string_view cp932, int width) {
  if (width <= 0) return {};
  std::string out(platform::TruncateCp932(cp932, static_cast<std::size_t>(width)));
  out.append(static_cast<std::size_t>(width) - out.size(), ' ');
  return out;
}

int TemplateTopRule(int flag, int glyphs, std::string& out) { return RuleCell(PrintRule::kTop, flag, glyphs, out); }
int TemplateThinRule(int flag, int glyphs, std::string& out) { return RuleCell(PrintRule::kThin, flag, glyphs, out); }
int TemplateThickRule(int flag, int glyphs, std::string& out) {
  return RuleCell(PrintRule::kThick, flag, glyphs, out);
}
int TemplateBottomRule(int flag, int glyphs, std::string& out) {
  return RuleCell(PrintRule::kBottom, flag, glyphs, out);
}
int TemplateSubRuleBottom(int flag, int glyphs, std::string& out) {
  return RuleCell(PrintRule::kSubBottom, flag, glyphs, out);
}
int TemplateSubRuleTop(int flag, int glyphs, std::string& out) {
  return RuleCell(PrintRule::kSubTop, flag, glyphs, out);
}

int TemplateCaption(int flag, int width, std::string& out, std::string_view captionCp932) {
  out += Separator(flag);
  if (width <= 0) return 0;
  const std::string caption = TemplateText(captionCp932);
  const int len = static_cast<int>(caption.size());
  if (len >= width) {
    out += FitToWidth(caption, width);
    return 0;
  }
  const int d = width - len;
  const int right = d / 2;
  const int left = d - right;
  out.append(static_cast<std::size_t>(left), ' ');
  out += caption;
  out.append(static_cast<std::size_t>(right), ' ');
  return 0;
}

namespace {

// "%2d" of the field with its blanks made '0': the blanks of "%2d" are only
// ever on the left, so this is the number padded with '0' to two bytes.
void AppendFieldNumber(std::string& out, int field) {
  char buf[16];
  const int n = static_cast<int>(std::to_chars(buf, buf + sizeof buf, field).ptr - buf);
  if (n < 2) out += '0';
  out.append(buf, static_cast<std::size_t>(n));
}

}  // namespace

std::string PrintFieldNumber(int field) {
  std::string digits;
  AppendFieldNumber(digits, field);
  return digits;
}

int TemplateField(int flag, int width, std::string& out, int field) {
  out += Separator(flag);
  out += '$';
  AppendFieldNumber(out, field);
  if (width > 3) out.append(static_cast<std::size_t>(width - 3), '^');
  return 0;
}

int TemplatePad(int count, std::string& out) {
  if (count > 0) out.append(static_cast<std::size_t>(count), '^');
  return 0;
}

std::string TemplateTitleLine(std::string_view titleCp932) { return "$Y" + TemplateText(titleCp932) + "$Z"; }

std::string TemplateJobLine(std::string_view jobNameCp932, std::string_view remarksCp932) {
  return "$D" + Glyph("［") + TemplateText(jobNameCp932) + Glyph("］") + Glyph("　") +
         TemplateText(remarksCp932) + "$Z";
}

void PrintValueFormatter::operator()(double value, int kind, std::string& out) const {
  if (append_) {
    append_(value, kind, out);
    return;
  }
  char text[kCharsRoom];
  if (char* end = Into(value, kind, text)) out.append(text, static_cast<std::size_t>(end - text));
}

int PrintDataValue(double value, int width, std::string& out, int field, int kind,
                   const PrintValueFormatter& format) {
  // The line is built in one piece and appended at once when the value's
  // text can be written in place and the width is a page's at most.
  constexpr int kWidestInPlace = 256;
  constexpr int kShort = 32;  // blanks and texts up to this long are stored as whole blocks
  if (width <= kWidestInPlace) {
    const bool finite = std::isfinite(value);
    char text[PrintValueFormatter::kCharsRoom];
    char* end = text;
    if (finite) end = kind >= 0 && format ? format.Into(value, kind, text) : platform::FixedTo(text, value, 0, std::max(width, 1));
    if (end != nullptr) {
      const int len = static_cast<int>(end - text);
      const int blanks = !finite ? std::max(width, 0) : len < width ? width - len : 0;
      char line[16 + kWidestInPlace + PrintValueFormatter::kCharsRoom];
      char* p = line;
      if (field >= 0 && field < 100) {
        // The usual field number, two digits from the table.
        std::memcpy(p, platform::format_detail::kDigitPairs + 2 * field, 2);
        p += 2;
      } else {
        char number[16];
        const int digits = static_cast<int>(std::to_chars(number, number + sizeof number, field).ptr - number);
        *p = '0';
        p += digits < 2 ? 1 : 0;
        std::memcpy(p, number, sizeof number);
        p += digits;
      }
      *p++ = ' ';
      *p++ = ' ';
      if (blanks <= kShort)
        std::memset(p, ' ', kShort);
      else
        std::memset(p, ' ', static_cast<std::size_t>(blanks));
      p += blanks;
      if (len <= kShort)
        std::memcpy(p, text, kShort);
      else
        std::memcpy(p, text, static_cast<std::size_t>(len));
      p += len;
      *p++ = '\r';
      *p++ = '\n';
      out.append(line, static_cast<std::size_t>(p - line));
      return 0;
    }
  }
  AppendFieldNumber(out, field);
  out += "  ";
  if (std::isfinite(value)) {
    if (kind >= 0 && format) {
      // The text goes in place, then is moved right by the blanks it lacks.
      const std::size_t start = out.size();
      format(value, kind, out);
      const int len = static_cast<int>(out.size() - start);
      if (len < width) out.insert(start, static_cast<std::size_t>(width - len), ' ');
    } else {
      // "%*.0f": right-aligned in the width, never cut.
      platform::AppendFixed(out, value, 0, std::max(width, 1));
    }
  } else if (width > 0) {
    out.append(static_cast<std::size_t>(width), ' ');
  }
  out += "\r\n";
  return 0;
}

int PrintDataText(std::string& out, int field, std::string_view textCp932) {
  AppendFieldNumber(out, field);
  out += "  ";
  out += PrintDataLineText(textCp932);
  out += "\r\n";
  return 0;
}

std::string PrintDataFileName(int number) {
  std::string digits = platform::Format("%3d", number);
  for (char& c : digits)
    if (c == ' ') c = '0';
  return "pdata" + digits + ".pdt";
}

PrintTime PrintTimeNow() {
  // One reading of the clock for date and time alike, so a run at midnight
  // cannot mix two days.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  PrintTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  return t;
}

std::string PrintDateLine(const PrintTime& t, std::string_view fileNameCp932) {
  const int yy = ((t.year % 100) + 100) % 100;
  return platform::Format("%-4d%-4d%-4d%-4d%-4d%-4d        ", yy, t.month, t.day, t.hour, t.minute, t.second) +
         platform::Format("%-8s", PrintDataLineText(fileNameCp932).c_str());
}

std::string FileNameForPrint(std::string_view systemName) {
  std::string cp932;
  if (platform::Utf8ToCp932(systemName, cp932)) return cp932;
  return std::string(systemName);
}

std::string PrintTemplateBytes(const PrintTemplate& t) {
  std::string out = PrintDataLineText(t.reportName) + "\r\n";
  out += platform::Format("%d", static_cast<int>(t.lines.size())) + "\r\n";
  for (const std::string& line : t.lines) out += PrintDataLineText(line) + "\r\n";
  return out;
}

std::string DirPathBytes(const fs::path& folder, std::string_view dataFileName) {
  std::string line1 = folder.string();
  if (line1.empty() || line1.back() != '/') line1 += '/';
  std::string out = PrintDataLineText(FileNameForPrint(line1)) + "\r\n";
  if (!dataFileName.empty()) {
    out += PrintDataLineText(dataFileName) + "\r\n";
    out += std::string(kHandOffMark) + "\r\n";
  }
  return out;
}

// ---- Column walk ----------------------------------------------------------

namespace {

template <typename Cell>
void WalkColumns(const std::vector<PrintColumn>& columns, Cell cell) {
  int flag = 0;
  bool first = true;
  int group = 0;
  for (const PrintColumn& c : columns) {
    if (first || c.group != group) flag = 0;
    first = false;
    group = c.group;
    if (!c.on) continue;
    cell(c, flag);
    flag = 1;
  }
}

}  // namespace

void WriteRuleCells(const std::vector<PrintColumn>& columns, PrintRule rule, std::string& out) {
  WalkColumns(columns, [&](const PrintColumn& c, int flag) { RuleCell(rule, flag, c.width / 2, out); });
}

void WriteCaptionCells(const std::vector<PrintColumn>& columns, std::string& out) {
  WalkColumns(columns, [&](const PrintColumn& c, int flag) { TemplateCaption(flag, c.width, out, c.caption); });
}

void WriteFieldCells(const std::vector<PrintColumn>& columns, std::string& out) {
  WalkColumns(columns, [&](const PrintColumn& c, int flag) { TemplateField(flag, c.width, out, c.field); });
}

// ---- PrintDataFile ----------------------------------------------------------

bool PrintDataFile::Open(const fs::path& path) {
  Abandon();
  staged_ = 0;
  path_ = path;
  failed_ = false;
  error_.clear();
  overflows_.clear();
  buffer_.clear();
  memory_.clear();
  inMemory_ = false;
  if (!path.is_absolute() || !writer_.Open(path.string())) {
    Fail("ファイルを作成できません: " + path.string());
    return false;
  }
  open_ = true;
  // The one buffer every piece of the file passes through.
  if (buffer_.capacity() < kStartBufferBytes) buffer_.reserve(kStartBufferBytes);
  return true;
}

void PrintDataFile::OpenInMemory() {
  Abandon();
  staged_ = 0;
  path_.clear();
  failed_ = false;
  error_.clear();
  overflows_.clear();
  buffer_.clear();
  memory_.clear();
  inMemory_ = true;
  open_ = true;
}

void PrintDataFile::Fail(std::string message) {
  if (failed_) return;
  failed_ = true;
  error_ = std::move(message);
}

void PrintDataFile::NoteOverflow(int field, int width, int length) {
  for (FieldOverflow& o : overflows_) {
    if (o.field != field || o.width != width) continue;
    o.length = std::max(o.length, length);
    return;
  }
  overflows_.push_back({field, width, length});
}

void PrintDataFile::Spill(bool force) {
  Unstage();
  if (!open_ || failed_) {
    buffer_.clear();
    return;
  }
  if (inMemory_) {
    // The writers append to memory_ directly. It grows here ahead of them,
    // doubling, each new block backed with memory in one step rather than
    // a page fault for every 4 KiB the appends would reach.
    if (memory_.capacity() - memory_.size() < kMemoryHeadroom) {
      std::string bigger;
      const std::size_t capacity = std::max(2 * memory_.capacity(), kSpillBytes);
      bigger.reserve(capacity);
      platform::PrepareForWriting(bigger.data(), bigger.capacity());
      bigger.append(memory_);
      memory_.swap(bigger);
    }
    return;
  }
  if (!force && buffer_.size() < kSpillBytes) {
    if (buffer_.capacity() < 2 * kSpillBytes && buffer_.capacity() - buffer_.size() < kBufferHeadroom) {
      std::string bigger;
      bigger.reserve(buffer_.capacity() < kMiddleBufferBytes ? kMiddleBufferBytes : 2 * kSpillBytes);
      platform::PrepareForWriting(bigger.data(), bigger.capacity());
      bigger.append(buffer_);
      buffer_.swap(bigger);
    }
    return;
  }
  if (!writer_.Write(buffer_)) {
    Fail("ファイルに書き込めません: " + path_.string());
  }
  buffer_.clear();
}

void PrintDataFile::Line(std::string_view bytes) {
  if (bytes.size() <= kStagedLineRoom && StageRoom(kStagedLineRoom)) {
    char* at = stage_ + staged_;
    std::memcpy(at, bytes.data(), bytes.size());
    at += bytes.size();
    *at++ = '\r';
    *at++ = '\n';
    staged_ = static_cast<std::size_t>(at - stage_);
    return;
  }
  std::string& out = Out();
  out += bytes;
  out += "\r\n";
  Spill(false);
}

void PrintDataFile::Value(double value, int width, int field, int kind, const PrintValueFormatter& format) {
  // The usual line, formed in the stage where it stays: a two-digit field
  // number and a field of a page's column at most, its blanks laid down
  // first and the text written over their right end. Whatever else (a
  // value the formatter cannot write so, a wide field) goes the long way,
  // after the lines staged before it.
  constexpr int kWidestStaged = 32;
  static_assert(kStagedLineRoom >= 4 + PrintValueFormatter::kCharsRoom + 2 && kStagedLineRoom >= 4 + 96 + 2);
  if (field >= 0 && field < 100 && width >= 0 && width <= kWidestStaged && StageRoom(kStagedLineRoom)) {
    char* const line = stage_ + staged_;
    char* const at = line + 4;
    char* end = nullptr;
    if (kind >= 0 && format.CanAlign()) {
      std::memset(at, ' ', kWidestStaged);
      end = format.AlignedInto(value, kind, at, width);
    } else if (kind < 0 || !format) {
      // "%*.0f", blanks included; nullptr for a value that is not finite.
      end = platform::FixedTo(at, value, 0, std::max(width, 1));
    }
    if (end != nullptr) {
      // The field ends at the text's end: past the width only when the text
      // is wider.
      if (end - at > width) [[unlikely]]
        NoteOverflow(field, width, static_cast<int>(end - at));
      std::memcpy(line, platform::format_detail::kDigitPairs + 2 * field, 2);
      line[2] = ' ';
      line[3] = ' ';
      *end++ = '\r';
      *end++ = '\n';
      staged_ = static_cast<std::size_t>(end - stage_);
      return;
    }
  }
  ValueTheLongWay(value, width, field, kind, format);
}

void PrintDataFile::ValueTheLongWay(double value, int width, int field, int kind, const PrintValueFormatter& format) {
  std::string& out = Out();
  const std::size_t start = out.size();
  PrintDataValue(value, width, out, field, kind, format);
  // The line is the field number, two blanks, the field (the text where it
  // is wider) and the line end.
  const std::size_t number = field >= 0 && field < 100 ? 2 : PrintFieldNumber(field).size();
  const int filled = static_cast<int>(out.size() - start - number - 4);
  if (filled > width) NoteOverflow(field, width, filled);
  Spill(false);
}

void PrintDataFile::Text(int field, std::string_view textCp932) {
  // A short text of a two-digit field is formed in the stage, as
  // PrintDataText forms it: field number, two blanks, the text with its
  // control bytes blanked, the line end.
  if (field >= 0 && field < 100 && textCp932.size() + 6 <= kStagedLineRoom && StageRoom(kStagedLineRoom)) {
    char* at = stage_ + staged_;
    std::memcpy(at, platform::format_detail::kDigitPairs + 2 * field, 2);
    at[2] = ' ';
    at[3] = ' ';
    at += 4;
    for (const char c : textCp932) {
      const unsigned char b = static_cast<unsigned char>(c);
      *at++ = b < 0x20 || b == 0x7F ? ' ' : c;
    }
    *at++ = '\r';
    *at++ = '\n';
    staged_ = static_cast<std::size_t>(at - stage_);
    return;
  }
  PrintDataText(Out(), field, textCp932);
  Spill(false);
}

bool PrintDataFile::Close() {
  if (!open_) return !failed_;
  Spill(true);
  open_ = false;
  if (inMemory_) return !failed_;
  if (failed_) {
    writer_.Abandon();
    return false;
  }
  if (!writer_.Commit()) {
    Fail("ファイルに書き込めません: " + path_.string());
    return false;
  }
  return true;
}

void PrintDataFile::Abandon() {
  if (open_ && !inMemory_) writer_.Abandon();
  open_ = false;
  staged_ = 0;
  buffer_.clear();
}

}  // namespace kelvaro
