/*
 * Holds the tablet logic that needs no port, shared by TabletReading and the tablet dialogs.
 * TabletSerialSettings maps item indexes to line values, and TabletSettingsString builds its text
 * from that mapping, so the two always agree. Incoming bytes pass through TabletRecordSplitter,
 * which keeps a partial record between Feed calls, and then through ParseTabletRecord. For model
 * 0, TabletToSection maps a reading to (L, H) using the corners; they are kept in CornerSlot's
 * interleaved layout and vetted by CheckCorrectionCorners. SpliceTabletPoints replaces the span of
 * a layer line that a reading covers.
 */
#include "tindel/core/TabletInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Geometry2D.h"

namespace tindel {

// ---- Line settings ---------------------------------------------------------------

platform::SerialSettings TabletSerialSettings(const TabletSettings& s) {
  // Eight speeds for items 0..7; item 8 and any out-of-range value fall through to 28800 on the
  // next line.
  static constexpr int kSpeeds[] = {110, 300, 600, 1200, 2400, 9600, 14400, 19200};
  platform::SerialSettings out;
  out.BaudRate = s.Speed >= 0 && s.Speed < 8 ? kSpeeds[s.Speed] : 28800;
  // Any parity value other than 0 or 1, negatives included, gives Odd.
  out.Parity = s.Parity == 0   ? platform::SerialParity::None
               : s.Parity == 1 ? platform::SerialParity::Even
                               : platform::SerialParity::Odd;
  // Item k means 4+k bits for items 0..3, so item 4 and any other value give 8.
  out.DataBits = s.DataBits >= 0 && s.DataBits <= 3 ? 4 + s.DataBits : 8;
  out.StopBits = s.StopBits == 0   ? platform::SerialStopBits::One
                 : s.StopBits == 1 ? platform::SerialStopBits::OneAndHalf
                                   : platform::SerialStopBits::Two;
  out.Handshake = s.Handshake == 1   ? platform::SerialHandshake::XOnXOff
                  : s.Handshake == 2 ? platform::SerialHandshake::Hardware
                                     : platform::SerialHandshake::None;
  return out;
}

std::string TabletSettingsString(const TabletSettings& s) {
  const platform::SerialSettings line = TabletSerialSettings(s);
  // The text is built from the mapped line rather than the raw indexes, so out-of-range indexes
  // print the same fallback values the port would get. For example, Speed 5, Parity 0, DataBits 4
  // and StopBits 0 give "9600,N,8,1".
  const char parity = line.Parity == platform::SerialParity::None ? 'N'
                      : line.Parity == platform::SerialParity::Even ? 'E'
                                                                    : 'O';
  const char* stop = line.StopBits == platform::SerialStopBits::One          ? "1"
                     : line.StopBits == platform::SerialStopBits::OneAndHalf ? "1.5"
                                                                             : "2";
  return platform::Format("%d,%c,%d,%s", line.BaudRate, parity, line.DataBits, stop);
}

// ---- Records -------------------------------------------------------------------------

std::vector<std::string> TabletRecordSplitter::Feed(std::string_view bytes) {
  std::vector<std::string> records;
  for (const char c : bytes) {
    if (c == '\r' || c == '\n') {
      // At the LF of a CR LF pair the buffer is already empty, so nothing is emitted; the line end
      // that closes a skipped overlong run also emits nothing.
      if (!skipping_ && !buffer_.empty()) records.push_back(buffer_);
      buffer_.clear();
      // Only a line end leaves skipping mode, so after an overlong run every byte is dropped up to
      // the next CR or LF.
      skipping_ = false;
      continue;
    }
    if (skipping_) continue;
    buffer_.push_back(c);
    // No room left for the line end: the record cannot be whole.
    if (buffer_.size() >= kLineBufferBytes) {
      buffer_.clear();
      skipping_ = true;
    }
  }
  return records;
}

void TabletRecordSplitter::Clear() {
  // This drops any partial record, so old bytes cannot join the first record of a new session.
  buffer_.clear();
  skipping_ = false;
}

namespace {

// Splits at commas.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // With no comma left, the rest of the text is the last field. For example, "1,,2" gives three
    // fields with an empty middle, and an empty text gives one empty field.
    out.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

}  // namespace

TabletRecord ParseTabletRecord(int32_t model, std::string_view record) {
  TabletRecord r;
  if (model == 0) {
    // Records shorter than 9 characters are ignored before parsing, so "1,2,1" is refused even
    // though it holds three integers.
    if (record.size() < 9) return r;
    const std::vector<std::string_view> f = Fields(record);
    int32_t x = 0, y = 0, button = 0;
    // A missing or extra field, or any field that is not an integer (an empty one included), makes
    // the record invalid.
    if (f.size() != 3 || !platform::ParseInt32(f[0], x) || !platform::ParseInt32(f[1], y) ||
        !platform::ParseInt32(f[2], button))
      return r;
    return {true, static_cast<double>(x), static_cast<double>(y), button};
  }
  // This test comes before the length test so that a short "CE" record still ends the reading.
  if (record.substr(0, 2) == "CE") return {true, 0.0, 0.0, kTabletEndButton};
  if (record.size() < 28 || record[0] != '@') return r;
  // A record of at least 28 characters always holds all 14 characters of the X span after the '@'.
  std::string_view xField = record.substr(1, 14);
  // A separator may close the X field, with blanks around it.
  while (!xField.empty() && xField.back() == ' ') xField.remove_suffix(1);
  // Trailing blanks are stripped first and then one comma, so "12.345,   " at the end of the span
  // becomes "12.345".
  if (!xField.empty() && xField.back() == ',') xField.remove_suffix(1);
  // Y runs from character 15 to the next comma or the end; Fields always returns at least one
  // element.
  const std::string_view yField = Fields(record.substr(15)).front();
  double x = 0.0, y = 0.0;
  if (!platform::ParseDouble(xField, x) || !platform::ParseDouble(yField, y)) return r;
  // Every parsed Mutoh "@" record counts as the point button; only "CE" ends a reading.
  return {true, x, y, kTabletPointButton};
}

// ---- 4-point correction -----------------------------------------------------------------

namespace {

// Position of corner k's X in the stored order (1), (4), (2), (3).
std::size_t CornerSlot(int k) {
  // Corners are stored as X,Y pairs in the order (1), (4), (2), (3), so corner 4 starts at index 2
  // and corner 2 at index 4; any k other than 1, 2 or 4 lands on corner 3's slot 6.
  switch (k) {
    case 1: return 0;
    case 4: return 2;
    case 2: return 4;
    default: return 6;
  }
}

}  // namespace

TabletPoint CorrectionCorner(const FourPointCorrection& c, int k) {
  const std::size_t i = CornerSlot(k);
  return {c.Corners[i], c.Corners[i + 1]};
}

void SetCorrectionCorner(FourPointCorrection& c, int k, TabletPoint p) {
  const std::size_t i = CornerSlot(k);
  c.Corners[i] = p.X;
  c.Corners[i + 1] = p.Y;
}

void TabletToSection(const FourPointCorrection& c, int32_t model, double x, double y, double& l, double& h) {
  // Models 1 and 2 already send metres, so model 2 only exchanges the axes and the corners go
  // unused; any model other than 1 or 2 takes the 4-point path.
  if (model == 1) {
    l = x;
    h = y;
    return;
  }
  if (model == 2) {
    l = y;
    h = x;
    return;
  }
  const TabletPoint p1 = CorrectionCorner(c, 1), p2 = CorrectionCorner(c, 2), p3 = CorrectionCorner(c, 3),
                    p4 = CorrectionCorner(c, 4);
  const double d1 = platform::PointLineDistance(p1.X, p1.Y, p2.X, p2.Y, x, y);  // bottom
  const double d2 = platform::PointLineDistance(p2.X, p2.Y, p3.X, p3.Y, x, y);  // right
  const double d3 = platform::PointLineDistance(p3.X, p3.Y, p4.X, p4.Y, x, y);  // top
  const double d4 = platform::PointLineDistance(p4.X, p4.Y, p1.X, p1.Y, x, y);  // left
  // Corners that passed CheckCorrectionCorners never give a zero sum here;
  // anything else keeps to the lower bound rather than dividing by zero.
  l = d2 + d4 != 0.0 ? (c.LMin * d2 + c.LMax * d4) / (d2 + d4) : c.LMin;
  // Each bound is weighted by the distance from the opposite side. On the bottom side d1 is 0 and
  // H is HMin; on the top d3 is 0 and H is HMax. A point equally far from both gets their mean, so
  // HMin 0 and HMax 10 give 5; L works the same way with the left and right sides.
  h = d1 + d3 != 0.0 ? (c.HMin * d3 + c.HMax * d1) / (d1 + d3) : c.HMin;
}

const char* const kBadCornersMessage =
    "４点の読み取り値が正しくありません。(1)左下、(2)右下、(3)右上、(4)左上の順に、へこみのない四角形になるように読み取ってください。";

const char* CheckCorrectionCorners(const FourPointCorrection& c) {
  TabletPoint p[4];
  // p[0] is corner 1, lower left, and the rest follow in the order 1-2-3-4.
  for (int k = 0; k < 4; ++k) p[k] = CorrectionCorner(c, k + 1);
  // Every turn must go the same way (either way round), and no side may be
  // of zero length or fold back on the previous one.
  int sign = 0;
  double area2 = 0.0, scale = 0.0;
  for (int k = 0; k < 4; ++k) {
    const TabletPoint& a = p[k];
    // The modulo wraps the indexes, so the last two passes test the turns at corners 1 and 2, and
    // all four corners are covered.
    const TabletPoint& b = p[(k + 1) % 4];
    const TabletPoint& n = p[(k + 2) % 4];
    const double side = std::hypot(b.X - a.X, b.Y - a.Y);
    // A NaN or infinite coordinate makes the side length non-finite, and the corners are refused
    // here before the sign test runs.
    if (!std::isfinite(side)) return kBadCornersMessage;
    scale = std::max(scale, side);
    // This is the cross product of side a→b with side b→n. Zero means the points are collinear,
    // which includes a zero-length side; a change of sign from the previous turn means a dent or
    // crossed sides.
    const double turn = platform::Cross2D(a.X, a.Y, b.X, b.Y, b.X, b.Y, n.X, n.Y);
    const int s = turn > 0.0 ? 1 : turn < 0.0 ? -1 : 0;
    if (s == 0 || (sign != 0 && s != sign)) return kBadCornersMessage;
    sign = s;
    // Shoelace sum, giving twice the signed area.
    area2 += a.X * b.Y - b.X * a.Y;
  }
  // An area that is a vanishing part of the square on the longest side is a
  // line or a point, whatever rounding left of it.
  if (std::abs(area2) <= 1e-9 * scale * scale) return kBadCornersMessage;
  return nullptr;
}

std::string CornerText(TabletPoint p) {
  auto field = [](double v) {
    // The value is rounded to the nearest count, with halves going away from zero.
    const long n = std::lround(v);
    // Non-negative counts are zero-padded to 5 digits, so 50 becomes "00050"; negative counts are
    // blank-padded, so -50 becomes "  -50". Counts wider than 5 digits print in full.
    return n < 0 ? platform::Format("%5ld", n) : platform::Format("%05ld", n);
  };
  return "X=" + field(p.X) + " Y=" + field(p.Y);
}

// ---- Splice ----------------------------------------------------------------------------------

bool SpliceTabletPoints(LayerLine& line, const std::vector<ReadPoint>& read) {
  if (read.empty()) return false;
  const int count = line.Count();
  int first = count;
  for (int k = 0; k < count; ++k)
    if (line[k].L >= read.front().L - 0.001) {
      first = k;
      break;
    }
  int last = -1;
  for (int k = count - 1; k >= 0; --k)
    if (line[k].L <= read.back().L + 0.001) {
      last = k;
      break;
    }
  // When the reading falls between two points, last is first-1 and nothing is removed. For
  // example, with points at L 0, 5, 10 and a reading from 6 to 8, first is 2, last is 1, and the
  // points are inserted at 2.
  const int removed = last >= first ? last - first + 1 : 0;
  // The limit is checked before Erase, so a refusal leaves the line unchanged.
  if (count - removed + static_cast<int>(read.size()) > kMaxLinePoints) return false;
  line.Erase(first, removed);
  std::vector<SectionPoint> inserted;
  inserted.reserve(read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    SectionPoint p;
    // Point numbers are 1-based positions in the line.
    p.Number = first + static_cast<int>(i) + 1;
    p.L = read[i].L;
    p.H = read[i].H;
    inserted.push_back(p);
  }
  return line.Insert(first, inserted);
}

}  // namespace tindel
