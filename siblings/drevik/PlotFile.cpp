#include "siblings/drevik/PlotFile.h"

#include <cmath>
#include <filesystem>
#include <iterator>
#include <new>
#include <sstream>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/InputFile.h"
#include "siblings/common/HandOffFile.h"
#include "siblings/common/Warnings.h"

namespace drevik {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A whole number of hundredths: optional sign, digits, nothing else.
bool ParseHundredths(std::string_view field, double& mm) {
  if (field.empty()) return false;
  std::size_t i = 0;
  bool negative = false;
  if (field[0] == '-' || field[0] == '+') {
    negative = field[0] == '-';
    i = 1;
  }
  if (i == field.size()) return false;
  int64_t value = 0;
  for (; i < field.size(); ++i) {
    char c = field[i];
    if (c < '0' || c > '9') return false;
    // Refuses the field before value * 10 + 9 could pass INT64_MAX.
    if (value > (INT64_MAX - 9) / 10) return false;  // beyond any paper
    value = value * 10 + (c - '0');
  }
  mm = static_cast<double>(negative ? -value : value) / 100.0;
  return true;
}

// Splits off the first `count` comma-separated fields; the rest of the line
// (after the count-th comma) goes to *rest when rest is given, else the
// line must hold exactly `count` fields.
bool SplitFields(std::string_view body, std::size_t count, std::vector<std::string_view>& fields,
                 std::string_view* rest) {
  fields.clear();
  std::size_t pos = 0;
  for (std::size_t k = 0; k < count; ++k) {
    std::size_t comma = body.find(',', pos);
    bool last = k + 1 == count;
    if (last && !rest) {
      if (comma != std::string_view::npos) return false;  // too many fields
      fields.push_back(body.substr(pos));
      return true;
    }
    if (comma == std::string_view::npos) return false;  // too few fields
    fields.push_back(body.substr(pos, comma - pos));
    pos = comma + 1;
  }
  if (rest) *rest = body.substr(pos);
  return true;
}

// The layout of one record: how many fields it has, reals first and then integers (at most two in
// the table), and whether free text follows them.
struct Shape {
  const char* name;
  ItemKind kind;
  int reals;
  int ints;
  bool text;
};

const Shape kShapes[] = {
    {"DL", ItemKind::kLine, 6, 2, false},   {"PL", ItemKind::kPoint, 2, 1, false},
    {"AP", ItemKind::kMark, 3, 1, false},   {"GC", ItemKind::kCircle, 6, 1, false},
    {"AH", ItemKind::kArrow, 6, 1, false},  {"VJ", ItemKind::kText, 5, 1, true},
    {"CS", ItemKind::kArea, 4, 0, false},
};

std::string LineWarning(int line, const std::string& what) {
  return platform::Format("%d行目: ", line) + what;
}

}  // namespace

// The first point sets all four bounds.
void Extents::Add(double x, double y) {
  if (empty) {
    minX = maxX = x;
    minY = maxY = y;
    empty = false;
    return;
  }
  if (x < minX) minX = x;
  if (x > maxX) maxX = x;
  if (y < minY) minY = y;
  if (y > maxY) maxY = y;
}

// Offsets count bytes, not characters, from the start of the text. A lead byte that is the last
// byte is taken alone. Example: a one-byte character followed by a two-byte one, with width 4,
// gives cells at 0 wide 2 and at 2 wide 4.
std::vector<TextCell> LayoutText(std::string_view cp932, double width) {
  std::vector<TextCell> cells;
  const double half = width / 2.0;
  std::size_t i = 0;
  while (i < cp932.size()) {
    unsigned char b = static_cast<unsigned char>(cp932[i]);
    std::size_t n = (platform::IsCp932LeadByte(b) && i + 1 < cp932.size()) ? 2 : 1;
    TextCell cell;
    cell.utf8 = platform::ToUtf8(cp932.substr(i, n));
    cell.offset = static_cast<double>(i) * half;
    cell.width = static_cast<double>(n) * half;
    cells.push_back(std::move(cell));
    i += n;
  }
  return cells;
}

PlotPage ParsePlotText(std::string_view bytes, std::string source) {
  PlotPage page;
  page.source = std::move(source);
  auto text = std::make_shared<siblings::TextBlocks>();
  page.text = text;
  siblings::WarningSink warnings(page.warnings, page.warningsLeftOut);
  std::size_t pos = 0;
  int lineNo = 0;
  std::vector<std::string_view> fields;
  for (std::string_view line; siblings::NextLine(bytes, pos, line);) {
    ++lineNo;
    if (lineNo == 1) {
      page.titleUtf8 = platform::ToUtf8(line);
      continue;
    }
    if (lineNo == 2) {
      if (line != "PS1,1,1") warnings.Add([&] { return LineWarning(lineNo, "\"PS1,1,1\" がありません"); });
      if (line.rfind("PS", 0) == 0 || line.empty()) continue;
    }
    if (page.ended) continue;  // anything after the end record is not part of the drawing
    if (line.empty()) continue;
    // A one-byte line has no room for a command name.
    if (line.size() < 2) {
      warnings.Add([&] { return LineWarning(lineNo, "読めない行を飛ばしました"); });
      continue;
    }
    std::string_view name = line.substr(0, 2);
    std::string_view body = line.substr(2);
    const Shape* shape = nullptr;
    for (const Shape& s : kShapes) {
      if (name == s.name) shape = &s;
    }
    if (!shape) {
      warnings.Add([&] { return LineWarning(lineNo, "知らない命令 " + platform::ToUtf8(name) + " を飛ばしました"); });
      continue;
    }
    std::string_view rest;
    const std::size_t count = static_cast<std::size_t>(shape->reals + shape->ints);
    // VJ keeps the text after its sixth field in rest; every other record must hold exactly its
    // count of fields.
    if (!SplitFields(body, count, fields, shape->text ? &rest : nullptr)) {
      warnings.Add([&] { return LineWarning(lineNo, std::string(shape->name) + " の項目数が違います"); });
      continue;
    }
    PlotItem item;
    item.kind = shape->kind;
    item.line = lineNo;
    bool ok = true;
    for (int k = 0; k < shape->reals && ok; ++k) ok = ParseHundredths(fields[k], item.v[k]);
    int32_t ints[2] = {0, 0};
    for (int k = 0; k < shape->ints && ok; ++k) {
      std::string_view f = fields[shape->reals + k];
      // Integers are written with "%d": no blanks around them.
      ok = !f.empty() && f.front() != ' ' && f.back() != ' ' && platform::ParseInt32(f, ints[k]);
    }
    if (!ok) {
      warnings.Add(
          [&] { return LineWarning(lineNo, std::string(shape->name) + " に数値でない項目があるため飛ばしました"); });
      continue;
    }
    item.a = ints[0];
    item.b = ints[1];
    // The view points into the page's TextBlocks, held by shared pointer, so it stays valid in
    // copies of the page.
    if (shape->text) item.textCp932 = text->Add(rest);
    // The end record itself is kept as an item; only the lines after it are dropped.
    if (item.kind == ItemKind::kPoint && item.a == 999) page.ended = true;
    page.items.push_back(std::move(item));
  }
  // Fewer than two lines means an empty file or a title alone.
  if (lineNo < 2) warnings.Add("見出し行と \"PS1,1,1\" がありません");
  if (!page.ended) warnings.Add("終了命令 PL0,0,999 がありません(途中で切れたファイル)");
  warnings.Finish();
  return page;
}

bool LoadPlotFile(const std::string& path, PlotPage& page, std::string* error) {
  // Only regular files: a folder, a named pipe or a device is refused.
  platform::InputFile in(path, kLargestPlotFile);
  if (!in.IsOpen()) {
    if (error) *error = "ファイルを開けません: " + path;
    return false;
  }
  try {
    std::string bytes;
    if (!in.ReadAll(bytes)) {
      if (error) *error = "ファイルを読めません: " + path;
      return false;
    }
    // The source path goes with the page for its messages.
    page = ParsePlotText(bytes, path);
  } catch (const std::bad_alloc&) {
    page = PlotPage{};
    if (error) *error = "ファイルを読めません: " + path;
    return false;
  }
  return true;
}

// The corners come in this order: origin, end of baseline, top of end, top of origin. The length
// is the byte count times width / 2, as in LayoutText. Example: 2 bytes, width 3, height 4 and 90°
// at (10, 20) give (10,20), (10,23), (6,23) and (6,20).
void TextCorners(const PlotItem& text, double xs[4], double ys[4]) {
  const double h = text.v[2];
  const double length = static_cast<double>(text.textCp932.size()) * text.v[3] / 2.0;
  const double a = text.v[4] * kPi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double lx[4] = {0, length, length, 0};
  const double ly[4] = {0, 0, h, h};
  for (int k = 0; k < 4; ++k) {
    xs[k] = text.v[0] + lx[k] * c - ly[k] * s;
    ys[k] = text.v[1] + lx[k] * s + ly[k] * c;
  }
}

// Text is measured with TextCorners, so a rotated text counts with its whole box.
Extents PageExtents(const PlotPage& page) {
  Extents e;
  for (const PlotItem& it : page.items) {
    const double* v = it.v;
    switch (it.kind) {
      case ItemKind::kLine:
        e.Add(v[0], v[1]);
        e.Add(v[2], v[3]);
        break;
      case ItemKind::kPoint:
        // Only code 3 counts, spanning from the origin to its point; the end record 999 and other
        // codes add nothing.
        if (it.a == 3) {  // the drawing area of a cross-section drawing
          e.Add(0, 0);
          e.Add(v[0], v[1]);
        }
        break;
      case ItemKind::kMark: {
        double r = std::fabs(v[2]) / 2.0;
        e.Add(v[0] - r, v[1] - r);
        e.Add(v[0] + r, v[1] + r);
        break;
      }
      case ItemKind::kCircle: {
        // Adds the whole circle's box, even for an arc.
        double r = std::hypot(v[0] - v[2], v[1] - v[3]);
        e.Add(v[2] - r, v[3] - r);
        e.Add(v[2] + r, v[3] + r);
        break;
      }
      case ItemKind::kArrow: {
        e.Add(v[0], v[1]);
        e.Add(v[2], v[3]);
        // A square around the head with half-side |v[4]| + |v[5]| holds both barbs whatever the
        // arrow's direction.
        double reach = std::fabs(v[4]) + std::fabs(v[5]);
        e.Add(v[2] - reach, v[3] - reach);
        e.Add(v[2] + reach, v[3] + reach);
        break;
      }
      case ItemKind::kText: {
        double xs[4], ys[4];
        TextCorners(it, xs, ys);
        for (int k = 0; k < 4; ++k) e.Add(xs[k], ys[k]);
        break;
      }
      case ItemKind::kArea:
        e.Add(v[0], v[1]);
        e.Add(v[2], v[3]);
        break;
    }
  }
  return e;
}

}  // namespace drevik
