#include "common/PlotWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/core/Format.h"

namespace kelvaro {
namespace {

// The writer collects this much before it hands the bytes to the file.
constexpr std::size_t kFlushSize = 1 << 16;

const char kNotFiniteMessage[] =
    "図面に数値でない値(非数または無限大)が含まれているため、作図を中止しました。";

// Appends the reals of a record, each ×100, separated by commas (a comma also
// goes before the first one unless it directly follows the command name).
bool AppendReals(PlotWriter& plot, std::string& record, std::initializer_list<double> values) {
  std::string number;
  bool first = record.size() == 2;
  for (double v : values) {
    if (!FormatHundredths(v, number)) {
      plot.Fail(kNotFiniteMessage);
      return false;
    }
    if (!first) record += ',';
    record += number;
    first = false;
  }
  return true;
}

void AppendInt(std::string& record, int value) {
  record += ',';
  record += platform::Format("%d", value);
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
  if (!std::isfinite(value)) return false;
  double scaled = std::round(value * 100.0);
  if (!std::isfinite(scaled)) return false;  // a huge value that overflowed
  if (scaled == 0.0) {
    out = "0";  // also for -0.004 and -0.0
    return true;
  }
  if (std::fabs(scaled) < 9.0e15) {
    // A whole number held exactly: printed as an integer, as "%.0f" would,
    // without the cost of a floating-point conversion (drawings write
    // millions of these).
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(scaled)).ptr;
    out.assign(digits, end);
    return true;
  }
  out = platform::Format("%.0f", scaled);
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
  open_ = true;
  return true;
}

void PlotWriter::OpenInMemory() {
  if (open_) Close();
  failed_ = false;
  error_.clear();
  buffer_.clear();
  path_.clear();
  memory_ = true;
  open_ = true;
}

void PlotWriter::Fail(std::string message) {
  if (failed_) return;
  failed_ = true;
  error_ = std::move(message);
}

bool PlotWriter::FlushBuffer() {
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
  buffer_.append(bytes);
  buffer_.append("\r\n");
  if (buffer_.size() >= kFlushSize) return FlushBuffer();
  return true;
}

bool PlotWriter::Close() {
  if (!open_) return !failed_;
  open_ = false;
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
  std::string record = "DL";
  if (!AppendReals(plot, record, {x1, y1, x2, y2, dash, gap})) return -1;
  AppendInt(record, pattern);
  AppendInt(record, weight);
  return plot.WriteLine(record) ? 0 : -1;
}

int PlotPL(PlotWriter& plot, double x, double y, int code) {
  if (!Ready(plot)) {
    if (code == 999) plot.Close();
    return -1;
  }
  std::string record = "PL";
  bool ok = AppendReals(plot, record, {x, y});
  if (ok) {
    AppendInt(record, code);
    ok = plot.WriteLine(record);
  }
  if (code == 999) ok = plot.Close() && ok;
  return ok ? 0 : -1;
}

int PlotMark(PlotWriter& plot, double x, double y, double size, int mark) {
  if (!Ready(plot)) return -1;
  std::string record = "AP";
  if (!AppendReals(plot, record, {x, y, size})) return -1;
  AppendInt(record, mark);
  return plot.WriteLine(record) ? 0 : -1;
}

int PlotCircle(PlotWriter& plot, double x1, double y1, double xc, double yc, double x2, double y2,
               int kind) {
  if (!Ready(plot)) return -1;
  std::string record = "GC";
  if (!AppendReals(plot, record, {x1, y1, xc, yc, x2, y2})) return -1;
  AppendInt(record, kind);
  return plot.WriteLine(record) ? 0 : -1;
}

int PlotArrow(PlotWriter& plot, double x1, double y1, double x2, double y2, double headSize1,
              double headSize2, int kind) {
  if (!Ready(plot)) return -1;
  std::string record = "AH";
  if (!AppendReals(plot, record, {x1, y1, x2, y2, headSize1, headSize2})) return -1;
  AppendInt(record, kind);
  return plot.WriteLine(record) ? 0 : -1;
}

int PlotText(PlotWriter& plot, double x, double y, double height, double width,
             std::string_view textCp932, double angle, int flag) {
  const int length = static_cast<int>(textCp932.size());
  if (!Ready(plot)) return length;
  std::string record = "VJ";
  if (!AppendReals(plot, record, {x, y, height, width, angle})) return length;
  AppendInt(record, flag);
  record += ',';
  record += SanitizePlotText(textCp932);
  plot.WriteLine(record);
  return length;
}

int PlotCsRecord(PlotWriter& plot, double x1, double y1, double x2, double y2) {
  if (!Ready(plot)) return -1;
  std::string record = "CS";
  if (!AppendReals(plot, record, {x1, y1, x2, y2})) return -1;
  return plot.WriteLine(record) ? 0 : -1;
}

}  // namespace kelvaro
