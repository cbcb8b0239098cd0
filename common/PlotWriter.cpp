#include "common/PlotWriter.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Workers.h"

namespace kelvaro {
namespace {

// The writer collects this much before it hands the bytes to the file, in
// one write: the file itself keeps no buffer of its own.
constexpr std::size_t kFlushSize = 1 << 18;

const char kNotFiniteMessage[] =
    "図面に数値でない値(非数または無限大)が含まれているため、作図を中止しました。";

// value x 100 as FormatHundredths writes it, into `at` (room for 24
// bytes at least), returning the end; nullptr for a value that is not finite
// or overflows. The whole number is "%1.0lf" of round(value x 100): halves
// away from zero, exactly as std::round, whose fraction test is exact here
// (below 2^53 the fraction of a double is computed without error).
char* HundredthsInto(char* at, double value) {
  const double scaled = value * 100.0;
  if (std::fabs(scaled) < 4.0e15) {
    long long whole = static_cast<long long>(scaled);  // truncated, exact below 2^53
    const double fraction = scaled - static_cast<double>(whole);
    // Without a branch: a coordinate's fraction is above or below a half
    // at random.
    whole += static_cast<long long>(fraction >= 0.5) - static_cast<long long>(fraction <= -0.5);
    // 0 is written "0", also for -0.004 and -0.0.
    *at = '-';
    at += whole < 0 ? 1 : 0;
    return platform::DecimalTo(at, static_cast<uint64_t>(whole < 0 ? -whole : whole), 0);
  }
  return nullptr;
}

// The same appended to a string, for any finite value.
bool AppendHundredths(std::string& out, double value) {
  char buf[24];
  if (char* end = HundredthsInto(buf, value)) {
    out.append(buf, static_cast<std::size_t>(end - buf));
    return true;
  }
  if (!std::isfinite(value)) return false;
  const double scaled = std::round(value * 100.0);
  if (!std::isfinite(scaled)) return false;  // a huge value that overflowed
  if (std::fabs(scaled) < 9.0e15) {
    const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(scaled)).ptr;
    out.append(buf, static_cast<std::size_t>(end - buf));
    return true;
  }
  platform::AppendFixed(out, scaled, 0);
  return true;
}

// One record written in place: the command, its reals (each x 100) and its
// integers, comma-separated, formed in a small buffer and appended at once.
// A real that is not finite takes the record back and fails the writer.
int WriteRecord(PlotWriter& plot, const char* command, std::initializer_list<double> reals,
                std::initializer_list<int> ints, std::string_view text = {}, bool withText = false) {
  std::string& out = plot.RecordBuffer();
  const std::size_t start = plot.BeginRecord();
  // 2 bytes of command, at most 8 reals and 2 integers, a text of up to
  // kTextInPlace bytes and the line end: well inside.
  constexpr std::size_t kTextInPlace = 256;
  char buf[512 + kTextInPlace];
  char* at = buf;
  *at++ = command[0];
  *at++ = command[1];
  bool first = true;
  for (double v : reals) {
    if (!first) *at++ = ',';
    first = false;
    char* end = HundredthsInto(at, v);
    if (end == nullptr) {
      // The rare value beyond the fast path (or not a number).
      out.append(buf, static_cast<std::size_t>(at - buf));
      if (!AppendHundredths(out, v)) {
        plot.DropRecord(start);
        plot.Fail(kNotFiniteMessage);
        return -1;
      }
      at = buf;
      continue;
    }
    at = end;
  }
  for (int v : ints) {
    *at++ = ',';
    at = std::to_chars(at, at + 16, v).ptr;
  }
  if (withText) {
    *at++ = ',';
    if (text.size() <= kTextInPlace) {
      // Control bytes become blanks on the way in.
      for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        *at++ = (b < 0x20 || b == 0x7F) ? ' ' : c;
      }
      withText = false;
    }
  }
  if (!withText) {
    *at++ = '\r';
    *at++ = '\n';
    out.append(buf, static_cast<std::size_t>(at - buf));
    return plot.RecordEnded() ? 0 : -1;
  }
  out.append(buf, static_cast<std::size_t>(at - buf));
  const std::size_t from = out.size();
  out += text;
  for (std::size_t k = from; k < out.size(); ++k) {
    const unsigned char b = static_cast<unsigned char>(out[k]);
    if (b < 0x20 || b == 0x7F) out[k] = ' ';
  }
  return plot.EndRecord() ? 0 : -1;
}

enum TailKind { kLineTail, kMarkTail, kArrowTail, kTextTail };

// The tail of a record of `kind` with these closing reals and integers (and
// the comma before a text), formed anew only when they differ bit for bit
// (so that 0 and -0, or two NaNs, are never taken for each other) from both
// kept for the kind; the one used longer ago is formed over. This is the
// rest of it, out of line: the other tail of the kind, or a tail formed anew.
[[gnu::noinline]] const PlotWriter::RecordTail& OtherTailOf(PlotWriter& plot, int kind, const PlotWriter::TailKey& key,
                                                           std::initializer_list<double> reals,
                                                           std::initializer_list<int> ints, bool text) {
  int& last = plot.LastTail(kind);
  last ^= 1;
  PlotWriter::RecordTail& t = plot.Tail(kind, last);
  if (std::memcmp(&t.key, &key, sizeof key) == 0) return t;
  t.key = key;
  t.finite = true;
  // Formed in a buffer and taken up at once; a value beyond the short way
  // (or not a number) is formed the long way.
  char buf[3 * 25 + 2 * 12 + 1];
  char* at = buf;
  bool shortWay = true;
  for (double v : reals) {
    *at++ = ',';
    at = HundredthsInto(at, v);
    if (at == nullptr) {
      shortWay = false;
      break;
    }
  }
  if (shortWay) {
    for (int v : ints) {
      *at++ = ',';
      at = std::to_chars(at, at + 12, v).ptr;
    }
    if (text) *at++ = ',';
    t.bytes.assign(buf, static_cast<std::size_t>(at - buf));
    return t;
  }
  t.bytes.clear();
  for (double v : reals) {
    t.bytes += ',';
    t.finite = AppendHundredths(t.bytes, v) && t.finite;
  }
  for (int v : ints) {
    t.bytes += ',';
    platform::AppendInt(t.bytes, v);
  }
  if (text) t.bytes += ',';
  return t;
}

// The tail of a record (above), with the key formed and the tail used last
// compared in line: a drawing's records mostly close with the same fields as
// the one before of their kind.
inline const PlotWriter::RecordTail& TailOf(PlotWriter& plot, int kind, std::initializer_list<double> reals,
                                            std::initializer_list<int> ints, bool text) {
  static_assert(std::has_unique_object_representations_v<PlotWriter::TailKey>);  // no padding to compare
  PlotWriter::TailKey key;
  uint64_t* r = key.reals;
  for (double v : reals) *r++ = std::bit_cast<uint64_t>(v);
  int shift = 0;  // at most two integers
  for (int v : ints) {
    key.ints |= uint64_t(static_cast<uint32_t>(v)) << shift;
    shift += 32;
  }
  key.shape = reals.size() | ints.size() << 4 | (text ? 1u << 8 : 0u);
  const PlotWriter::RecordTail& t = plot.Tail(kind, plot.LastTail(kind));
  if (std::memcmp(&t.key, &key, sizeof key) == 0) return t;
  return OtherTailOf(plot, kind, key, reals, ints, text);
}

// A record of the command, its leading reals (each x 100), a tail formed
// before and the text, formed whole and appended at once. False, with
// nothing written, when it cannot be (a tail or a value that is not finite
// or beyond the short way, a long text): the caller then writes the record
// field by field, which also fails the writer where it must.
bool WriteWithTail(PlotWriter& plot, const char* command, std::initializer_list<double> lead,
                   const PlotWriter::RecordTail& tail, std::string_view text, int& result) {
  if (!tail.finite || tail.bytes.size() > 128 || text.size() > 256) return false;
  // 2 bytes of command, at most 4 reals of at most 24 bytes with their
  // commas, a tail and a text of up to 128 and 256 bytes, the line end:
  // formed in the writer's stage, taken up only when whole.
  static_assert(PlotWriter::kStagedRecordRoom >= 2 + 4 * 25 + 128 + 256 + 2);
  char* at = plot.StageRecord();
  *at++ = command[0];
  *at++ = command[1];
  bool first = true;
  for (double v : lead) {
    if (!first) *at++ = ',';
    first = false;
    at = HundredthsInto(at, v);
    if (at == nullptr) return false;
  }
  std::memcpy(at, tail.bytes.data(), tail.bytes.size());
  at += tail.bytes.size();
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    *at++ = (b < 0x20 || b == 0x7F) ? ' ' : c;
  }
  *at++ = '\r';
  *at++ = '\n';
  result = plot.RecordStaged(at) ? 0 : -1;
  return true;
}

bool Ready(PlotWriter& plot) {
  if (plot.Failed()) return false;
  if (!plot.IsOpen()) {
    plot.Fail("作図ファイルが開かれていません。");
    return false;
  }
  return true;
}

}  // namespace

bool FormatHundredths(double value, std::string& out) {
  std::string text;
  if (!AppendHundredths(text, value)) return false;
  out = std::move(text);
  return true;
}

std::string SanitizePlotText(std::string_view cp932) {
  std::string out(cp932);
  for (char& c : out) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  return out;
}

std::string PlotFileName(int number) {
  std::string digits = platform::Format("%3d", number);
  for (char& c : digits) {
    if (c == ' ') c = '0';
  }
  return "pdata" + digits + ".PLT";
}

// ---- PlotWriter ------------------------------------------------------------

PlotWriter::~PlotWriter() {
  if (file_) std::fclose(file_);
}

bool PlotWriter::Open(const std::filesystem::path& path) {
  if (open_) Close();
  failed_ = false;
  error_.clear();
  buffer_.clear();
  staged_ = 0;
  memory_ = false;
  path_ = path;
  if (!path.is_absolute()) {
    Fail("作図ファイルの場所が絶対パスではありません: " + path.string());
    return false;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    Fail("作図ファイルを作成できません: " + path.string() + " (" + std::strerror(errno) + ")");
    return false;
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);
  open_ = true;
  return true;
}

void PlotWriter::OpenInMemory() {
  if (open_) Close();
  failed_ = false;
  error_.clear();
  buffer_.clear();
  staged_ = 0;
  path_.clear();
  memory_ = true;
  open_ = true;
}

void PlotWriter::Fail(std::string message) {
  if (failed_) return;
  failed_ = true;
  error_ = std::move(message);
}

void PlotWriter::Unstage() {
  AppendStage();
  if (buffer_.size() >= kFlushSize) FlushBuffer();
}

bool PlotWriter::FlushBuffer() {
  AppendStage();
  if (memory_ || !file_ || buffer_.empty()) return true;
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    Fail("作図ファイルに書き込めません: " + path_.string() + " (" + std::strerror(errno) + ")");
    buffer_.clear();
    return false;
  }
  buffer_.clear();
  return true;
}

bool PlotWriter::WriteLine(std::string_view bytes) {
  if (!Ready(*this)) return false;
  AppendStage();
  buffer_.append(bytes);
  buffer_.append("\r\n");
  if (buffer_.size() >= kFlushSize) return FlushBuffer();
  return true;
}

bool PlotWriter::WriteRecords(std::string_view lines) {
  if (!Ready(*this)) return false;
  AppendStage();
  if (!memory_ && lines.size() >= kFlushSize) {
    // A large block goes to the file as it is, after what is waiting.
    if (!FlushBuffer()) return false;
    if (std::fwrite(lines.data(), 1, lines.size(), file_) != lines.size()) {
      Fail("作図ファイルに書き込めません: " + path_.string() + " (" + std::strerror(errno) + ")");
      return false;
    }
    return true;
  }
  buffer_.append(lines);
  if (buffer_.size() >= kFlushSize) return FlushBuffer();
  return true;
}

bool PlotWriter::EndRecord() {
  AppendStage();
  buffer_.append("\r\n");
  return RecordEnded();
}

bool PlotWriter::RecordEnded() {
  AppendStage();
  if (buffer_.size() >= kFlushSize) return FlushBuffer();
  return true;
}

bool PlotWriter::Close() {
  if (!open_) return !failed_;
  open_ = false;
  AppendStage();
  if (memory_) return !failed_;
  if (!failed_) FlushBuffer();
  if (file_) {
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
      Fail("作図ファイルに書き込めません: " + path_.string() + " (" + std::strerror(errno) + ")");
    }
    if (std::fclose(file_) != 0) {
      Fail("作図ファイルを閉じられません: " + path_.string() + " (" + std::strerror(errno) + ")");
    }
    file_ = nullptr;
  }
  buffer_.clear();
  return !failed_;
}

// ---- Primitives --------------------------------------------------------------

int PlotOpen(PlotWriter& plot, const std::filesystem::path& path, std::string_view titleCp932) {
  if (!plot.Open(path)) return -1;
  plot.WriteLine(SanitizePlotText(titleCp932));
  plot.WriteLine("PS1,1,1");
  return plot.Failed() ? -1 : 0;
}

int PlotOpenInMemory(PlotWriter& plot, std::string_view titleCp932) {
  plot.OpenInMemory();
  plot.WriteLine(SanitizePlotText(titleCp932));
  plot.WriteLine("PS1,1,1");
  return plot.Failed() ? -1 : 0;
}

int PlotLine(PlotWriter& plot, double x1, double y1, double x2, double y2, double dash, double gap,
             int pattern, int weight) {
  if (!Ready(plot)) return -1;
  const PlotWriter::RecordTail& tail = TailOf(plot, kLineTail, {dash, gap}, {pattern, weight}, false);
  if (tail.finite && tail.bytes.size() <= 128) {
    // 2 bytes of command, two pairs of at most 2 x 24 bytes and their commas
    // (each pair also copied as a whole kPairRoom), a tail of up to 128
    // bytes, the line end: formed in the writer's stage, taken up only when
    // whole.
    static_assert(PlotWriter::kStagedRecordRoom >= 2 + 2 * PlotWriter::kPairRoom + 1 + 128 + 2);
    static_assert(PlotWriter::kPairRoom >= 2 * 24 + 1);
    PlotWriter::LineEnd& last = plot.LastLineEnd();
    char* at = plot.StageRecord();
    *at++ = 'D';
    *at++ = 'L';
    if (last.length != 0 && std::bit_cast<uint64_t>(x1) == last.x && std::bit_cast<uint64_t>(y1) == last.y) {
      // The start is where the line before ended: its text copied whole.
      std::memcpy(at, last.text, PlotWriter::kPairRoom);
      at += last.length;
    } else {
      at = HundredthsInto(at, x1);
      if (at != nullptr) {
        *at++ = ',';
        at = HundredthsInto(at, y1);
      }
    }
    if (at != nullptr) {
      *at++ = ',';
      char* const end = at;
      at = HundredthsInto(at, x2);
      if (at != nullptr) {
        *at++ = ',';
        at = HundredthsInto(at, y2);
      }
      if (at != nullptr) {
        std::memcpy(last.text, end, PlotWriter::kPairRoom);
        last.length = static_cast<std::size_t>(at - end);
        last.x = std::bit_cast<uint64_t>(x2);
        last.y = std::bit_cast<uint64_t>(y2);
        std::memcpy(at, tail.bytes.data(), tail.bytes.size());
        at += tail.bytes.size();
        *at++ = '\r';
        *at++ = '\n';
        return plot.RecordStaged(at) ? 0 : -1;
      }
    }
  }
  return WriteRecord(plot, "DL", {x1, y1, x2, y2, dash, gap}, {pattern, weight});
}

bool PlotNumber::Form(double value) {
  static_assert(sizeof text >= 24);
  bits = std::bit_cast<uint64_t>(value);
  char* end = HundredthsInto(text, value);
  length = end == nullptr ? 0 : static_cast<uint32_t>(end - text);
  return length != 0;
}

namespace {

// Stages "DL" and the four numbers with their commas, each copied whole;
// `secondPair` is set to where x2 begins. Gives where the record goes on.
char* StageLineNumbers(PlotWriter& plot, const PlotNumber& x1, const PlotNumber& y1, const PlotNumber& x2,
                       const PlotNumber& y2, char*& secondPair) {
  char* at = plot.StageRecord();
  *at++ = 'D';
  *at++ = 'L';
  auto put = [&at](const PlotNumber& n) {
    std::memcpy(at, n.text, sizeof n.text);
    at += n.length;
  };
  put(x1);
  *at++ = ',';
  put(y1);
  *at++ = ',';
  secondPair = at;
  put(x2);
  *at++ = ',';
  put(y2);
  return at;
}

}  // namespace

int PlotLine(PlotWriter& plot, const PlotNumber& x1, const PlotNumber& y1, const PlotNumber& x2, const PlotNumber& y2,
             double dash, double gap, int pattern, int weight) {
  if (x1.length == 0 || y1.length == 0 || x2.length == 0 || y2.length == 0)
    return PlotLine(plot, std::bit_cast<double>(x1.bits), std::bit_cast<double>(y1.bits), std::bit_cast<double>(x2.bits),
                    std::bit_cast<double>(y2.bits), dash, gap, pattern, weight);
  if (!Ready(plot)) return -1;
  const PlotWriter::RecordTail& tail = TailOf(plot, kLineTail, {dash, gap}, {pattern, weight}, false);
  if (!tail.finite || tail.bytes.size() > 128)
    return WriteRecord(plot, "DL",
                       {std::bit_cast<double>(x1.bits), std::bit_cast<double>(y1.bits), std::bit_cast<double>(x2.bits),
                        std::bit_cast<double>(y2.bits), dash, gap},
                       {pattern, weight});
  // 2 bytes of command, four numbers copied whole (sizeof text each) with
  // their commas, a tail of up to 128 bytes, the line end.
  static_assert(PlotWriter::kStagedRecordRoom >= 2 + 4 * (sizeof x1.text + 1) + 128 + 2);
  static_assert(PlotWriter::kPairRoom >= 2 * sizeof x1.text + 1);
  char* end = nullptr;
  char* at = StageLineNumbers(plot, x1, y1, x2, y2, end);
  // The end taken up as the one the next line may run on from.
  PlotWriter::LineEnd& last = plot.LastLineEnd();
  std::memcpy(last.text, end, PlotWriter::kPairRoom);
  last.length = static_cast<std::size_t>(at - end);
  last.x = x2.bits;
  last.y = y2.bits;
  std::memcpy(at, tail.bytes.data(), tail.bytes.size());
  at += tail.bytes.size();
  *at++ = '\r';
  *at++ = '\n';
  return plot.RecordStaged(at) ? 0 : -1;
}

PlotLineStyle::PlotLineStyle(double dash, double gap, int pattern, int weight)
    : dash(dash), gap(gap), pattern(pattern), weight(weight) {
  finite_ = true;
  for (double v : {dash, gap}) {
    fields_ += ',';
    finite_ = AppendHundredths(fields_, v) && finite_;
  }
  fields_ += ',';
  platform::AppendInt(fields_, pattern);
  fields_ += ',';
  platform::AppendInt(fields_, weight);
}

int PlotLine(PlotWriter& plot, const PlotNumber& x1, const PlotNumber& y1, const PlotNumber& x2, const PlotNumber& y2,
             const PlotLineStyle& style) {
  if (x1.length == 0 || y1.length == 0 || x2.length == 0 || y2.length == 0 || !style.finite_ ||
      style.fields_.size() > 128)
    return PlotLine(plot, x1, y1, x2, y2, style.dash, style.gap, style.pattern, style.weight);
  if (!Ready(plot)) return -1;
  // 2 bytes of command, four numbers copied whole (sizeof text each) with
  // their commas, fields of up to 128 bytes, the line end. (The end kept
  // for lines that run on is left as it is: it still holds the text of the
  // position it names.)
  static_assert(PlotWriter::kStagedRecordRoom >= 2 + 4 * (sizeof x1.text + 1) + 128 + 2);
  char* end = nullptr;
  char* at = StageLineNumbers(plot, x1, y1, x2, y2, end);
  std::memcpy(at, style.fields_.data(), style.fields_.size());
  at += style.fields_.size();
  *at++ = '\r';
  *at++ = '\n';
  return plot.RecordStaged(at) ? 0 : -1;
}

int PlotPL(PlotWriter& plot, double x, double y, int code) {
  if (!Ready(plot)) {
    if (code == 999) plot.Close();
    return -1;
  }
  bool ok = WriteRecord(plot, "PL", {x, y}, {code}) == 0;
  if (code == 999) ok = plot.Close() && ok;
  return ok ? 0 : -1;
}

int PlotMark(PlotWriter& plot, double x, double y, double size, int mark) {
  if (!Ready(plot)) return -1;
  int result = 0;
  if (WriteWithTail(plot, "AP", {x, y}, TailOf(plot, kMarkTail, {size}, {mark}, false), {}, result)) return result;
  return WriteRecord(plot, "AP", {x, y, size}, {mark});
}

int PlotCircle(PlotWriter& plot, double x1, double y1, double xc, double yc, double x2, double y2,
               int kind) {
  if (!Ready(plot)) return -1;
  // A circle's places share values (a full circle ends where it starts, its
  // centre lies level with the start): a value of the same bits as one
  // before it in the record copies that one's text. Formed in the writer's
  // stage: 2 bytes of command, six reals of at most 24 bytes with their
  // commas, an integer, the line end.
  static_assert(PlotWriter::kStagedRecordRoom >= 2 + 6 * 25 + 12 + 2);
  const double v[6] = {x1, y1, xc, yc, x2, y2};
  char* at = plot.StageRecord();
  *at++ = 'G';
  *at++ = 'C';
  char* from[6];
  std::size_t length[6];
  for (int k = 0; k < 6; ++k) {
    if (k > 0) *at++ = ',';
    from[k] = at;
    int same = -1;
    for (int m = 0; m < k && same < 0; ++m)
      if (std::bit_cast<uint64_t>(v[m]) == std::bit_cast<uint64_t>(v[k])) same = m;
    if (same >= 0) {
      std::memcpy(at, from[same], length[same]);
      at += length[same];
    } else {
      at = HundredthsInto(at, v[k]);
      if (at == nullptr) return WriteRecord(plot, "GC", {x1, y1, xc, yc, x2, y2}, {kind});
    }
    length[k] = static_cast<std::size_t>(at - from[k]);
  }
  *at++ = ',';
  at = std::to_chars(at, at + 12, kind).ptr;
  *at++ = '\r';
  *at++ = '\n';
  return plot.RecordStaged(at) ? 0 : -1;
}

int PlotArrow(PlotWriter& plot, double x1, double y1, double x2, double y2, double headSize1,
              double headSize2, int kind) {
  if (!Ready(plot)) return -1;
  int result = 0;
  if (WriteWithTail(plot, "AH", {x1, y1, x2, y2}, TailOf(plot, kArrowTail, {headSize1, headSize2}, {kind}, false), {},
                    result))
    return result;
  return WriteRecord(plot, "AH", {x1, y1, x2, y2, headSize1, headSize2}, {kind});
}

int PlotText(PlotWriter& plot, double x, double y, double height, double width,
             std::string_view textCp932, double angle, int flag) {
  const int length = static_cast<int>(textCp932.size());
  if (!Ready(plot)) return length;
  int result = 0;
  if (!WriteWithTail(plot, "VJ", {x, y}, TailOf(plot, kTextTail, {height, width, angle}, {flag}, true), textCp932,
                     result))
    WriteRecord(plot, "VJ", {x, y, height, width, angle}, {flag}, textCp932, true);
  return length;
}

PlotTextStyle::PlotTextStyle(double height, double width, double angle, int flag)
    : height(height), width(width), angle(angle), flag(flag) {
  fields_ = ",";
  finite_ = true;
  for (double v : {height, width, angle}) {
    finite_ = finite_ && AppendHundredths(fields_, v);
    fields_ += ',';
  }
  platform::AppendInt(fields_, flag);
  fields_ += ',';
}

namespace {

// Ends a text record staged up to `at`: the style's fields, the text
// (control bytes made blanks) and the line end. The text's length.
int FinishTextRecord(PlotWriter& plot, char* at, std::string_view fields, std::string_view textCp932) {
  std::memcpy(at, fields.data(), fields.size());
  at += fields.size();
  for (const char c : textCp932) {
    const unsigned char b = static_cast<unsigned char>(c);
    *at++ = (b < 0x20 || b == 0x7F) ? ' ' : c;
  }
  *at++ = '\r';
  *at++ = '\n';
  plot.RecordStaged(at);
  return static_cast<int>(textCp932.size());
}

}  // namespace

int PlotText(PlotWriter& plot, double x, double y, const PlotTextStyle& style, std::string_view textCp932) {
  const int length = static_cast<int>(textCp932.size());
  if (!Ready(plot)) return length;
  // The record formed whole in the writer's stage: "VJ", the place, the
  // style's fields, the text (control bytes made blanks) and the line end.
  // 2 bytes of command, two reals of at most 24 bytes with their commas,
  // fields and a text of up to 128 and 256 bytes, the line end: well inside.
  static_assert(PlotWriter::kStagedRecordRoom >= 2 + 2 * 25 + 128 + 256 + 2);
  char* at = nullptr;
  char* xEnd = nullptr;
  char* yEnd = nullptr;
  if (style.finite_ && style.fields_.size() <= 128 && textCp932.size() <= 256) {
    at = plot.StageRecord();
    *at++ = 'V';
    *at++ = 'J';
    xEnd = HundredthsInto(at, x);
    if (xEnd) {
      at = xEnd;
      *at++ = ',';
      yEnd = HundredthsInto(at, y);
    }
  }
  if (yEnd == nullptr) {
    WriteRecord(plot, "VJ", {x, y, style.height, style.width, style.angle}, {style.flag}, textCp932, true);
    return length;
  }
  at = yEnd;
  return FinishTextRecord(plot, at, style.fields_, textCp932);
}

int PlotText(PlotWriter& plot, const PlotNumber& x, const PlotNumber& y, const PlotTextStyle& style,
             std::string_view textCp932) {
  const int length = static_cast<int>(textCp932.size());
  if (x.length == 0 || y.length == 0 || !style.finite_ || style.fields_.size() > 128 || textCp932.size() > 256)
    return PlotText(plot, std::bit_cast<double>(x.bits), std::bit_cast<double>(y.bits), style, textCp932);
  if (!Ready(plot)) return length;
  // "VJ", the two numbers copied whole (sizeof text each) with the comma
  // between them, the style's fields and the text (control bytes made
  // blanks) of up to 128 and 256 bytes, the line end.
  static_assert(PlotWriter::kStagedRecordRoom >= 2 + 2 * sizeof x.text + 1 + 128 + 256 + 2);
  char* at = plot.StageRecord();
  *at++ = 'V';
  *at++ = 'J';
  std::memcpy(at, x.text, sizeof x.text);
  at += x.length;
  *at++ = ',';
  std::memcpy(at, y.text, sizeof y.text);
  at += y.length;
  return FinishTextRecord(plot, at, style.fields_, textCp932);
}

PlotMarkStyle::PlotMarkStyle(double size, int mark) : size(size), mark(mark) {
  fields_ = ",";
  finite_ = AppendHundredths(fields_, size);
  fields_ += ',';
  platform::AppendInt(fields_, mark);
}

int PlotMark(PlotWriter& plot, double x, double y, const PlotMarkStyle& style) {
  if (!Ready(plot)) return -1;
  // The record formed whole in the writer's stage, as PlotMark forms it
  // with the fields of its size and mark: "AP", the place, the fields, the
  // line end.
  static_assert(PlotWriter::kStagedRecordRoom >= 2 + 2 * 25 + 128 + 2);
  if (style.finite_ && style.fields_.size() <= 128) {
    char* at = plot.StageRecord();
    *at++ = 'A';
    *at++ = 'P';
    if (char* xEnd = HundredthsInto(at, x)) {
      at = xEnd;
      *at++ = ',';
      if (char* yEnd = HundredthsInto(at, y)) {
        at = yEnd;
        std::memcpy(at, style.fields_.data(), style.fields_.size());
        at += style.fields_.size();
        *at++ = '\r';
        *at++ = '\n';
        return plot.RecordStaged(at) ? 0 : -1;
      }
    }
  }
  return WriteRecord(plot, "AP", {x, y, style.size}, {style.mark});
}

int PlotCsRecord(PlotWriter& plot, double x1, double y1, double x2, double y2) {
  if (!Ready(plot)) return -1;
  return WriteRecord(plot, "CS", {x1, y1, x2, y2}, {});
}

void PlotParts(PlotWriter& plot, int count, int workers, const PlotPartForm& form) {
  if (workers <= 1 || count <= 1 || !plot.IsOpen() || plot.Failed()) {
    for (int k = 0; k < count && !plot.Failed(); ++k) form(plot, k, 0);
    return;
  }
  // One writer a part, handed on once written: a part's bytes are held only
  // until the parts before it are in.
  std::vector<std::unique_ptr<PlotWriter>> parts(static_cast<std::size_t>(count));
  platform::FillAndConsumeInOrder(
      count, workers,
      [&](int k, int worker) {
        // Default-initialised: the stage needs no clearing.
        std::unique_ptr<PlotWriter> part(new PlotWriter);
        part->OpenInMemory();
        form(*part, k, worker);
        parts[static_cast<std::size_t>(k)] = std::move(part);
      },
      [&](int k) {
        const std::unique_ptr<PlotWriter> part = std::move(parts[static_cast<std::size_t>(k)]);
        const std::string& bytes = part->MemoryText();
        if (!bytes.empty()) plot.WriteRecords(bytes);
        if (part->Failed()) plot.Fail(part->Error());
        return !plot.Failed();
      });
}

}  // namespace kelvaro
