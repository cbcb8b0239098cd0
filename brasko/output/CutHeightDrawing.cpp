/*
 * Builds the cut-height drawing's sheet list and draws each grid point's labels and the legend.
 * CutHeightSheets picks each sheet's layer L and lower layer N. CutHeightFormOf derives a form
 * from them, and both CutHeightLabels (point texts and their slot places) and PlotCutHeightLegend
 * (headings at the same places) switch on that form. CutHeightLabelSet forms texts in fixed rooms,
 * so one set is reused from point to point, and CutHeightPen computes the units and label ends
 * once per frame. CutHeightRunPlan gathers a frame's live points once, then draws every point's
 * labels and the legend for each sheet.
 */
#include "brasko/output/CutHeightDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/output/PlotGeometry.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

// Below this, a rounded thickness or cut counts as nothing and the point prints no labels.
constexpr double kTiny = 1e-7;

// A layer counts as used only when its flag is exactly 1.
bool Used(const Project& p, int item) { return p.SoilLayers.ItemUsed[item] == 1; }

std::string ItemName(const Project& p, int item) {
  return platform::FieldText(p.SoilLayers.ItemName[item], sizeof p.SoilLayers.ItemName[item]);
}

// The first rock or spare layer in use among from..11, else none.
int32_t LowerLayer(const Project& p, int from) {
  for (int c = from; c <= 11; ++c)
    if (Used(p, c)) return c;
  return kNoLowerLayer;
}

// A title format naming an item: its '%' doubled so the name prints as it is.
std::string ItemTitle(const Project& p, int item) {
  std::string name;
  for (char ch : platform::ToUtf8(ItemName(p, item))) {
    name += ch;
    if (ch == '%') name += '%';
  }
  return "切高図(" + name + ") [%3d枠]";
}

// A count of zero or less gives an empty string.
std::string Pad(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }
int Len(const std::string& s) { return static_cast<int>(s.size()); }
int Len(std::string_view s) { return static_cast<int>(s.size()); }

// A height's text, formed in `room` (kRoundedTextRoom bytes), or in `spill`
// for a value the short way does not print.
struct HeightText {
  const Project& p;
  char room[kRoundedTextRoom];
  std::string spill;
  std::string_view operator()(double v) {
    // RoundedTextTo returns the text's end, or null when it cannot form the value; FormatValue
    // then writes it into `spill`.
    if (const char* end = RoundedTextTo(room, v, DecimalsOfKind(p.Calc, kHeight), p.RoundingRule))
      return std::string_view(room, static_cast<std::size_t>(end - room));
    spill = FormatValue(p, v, kHeight);
    return spill;
  }
};

}  // namespace

// k 3..14 map to L 2..13 and k 16, 17 to L 16, 17; k 15 is skipped, so L 14 and 15 get no sheet.
// Only L up to 10 gets a lower layer, e.g. k 5 gives L 4 over the first used item among 5..11.
// Sheet k 2 is always listed, with no check of item 1's flag.
std::vector<CutHeightSheet> CutHeightSheets(const Project& p) {
  std::vector<CutHeightSheet> out;
  out.push_back({1, 1, kNoLowerLayer, "切高図(全    体) [%3d枠]"});
  out.push_back({2, 1, LowerLayer(p, 2), ItemTitle(p, 1)});
  for (int k = 3; k <= 17; ++k) {
    if (k == 15) continue;
    const int32_t L = k <= 14 ? k - 1 : k;
    if (!Used(p, L)) continue;
    const int32_t N = L <= 10 ? LowerLayer(p, L + 1) : kNoLowerLayer;
    out.push_back({k, L, N, ItemTitle(p, L)});
  }
  return out;
}

// Sheet k 2 has L 1, so when no lower layer is in use it also prints in the whole form.
CutHeightForm CutHeightFormOf(int32_t L, int32_t N) {
  if (L == 1 && N == kNoLowerLayer) return CutHeightForm::kWhole;
  if (L >= 12) return CutHeightForm::kThickness;
  return CutHeightForm::kSurface;
}

// Adds beyond kMost labels are silently dropped. Texts up to kRoom bytes go into the fixed room,
// longer ones into the slot's spill string. The stored view stays valid until that slot is written
// again.
void CutHeightLabelSet::Add(int32_t x, int32_t y, std::string_view prefix, int pad, std::string_view value,
                            std::string_view suffix, bool parenthesised) {
  if (count_ == kMost) return;
  // A negative pad gives no blanks.
  const std::size_t blanks = pad > 0 ? static_cast<std::size_t>(pad) : 0;
  const std::size_t n = prefix.size() + blanks + value.size() + suffix.size();
  char* at = room_[count_];
  if (n > kRoom) {
    spill_[count_].resize(n);
    at = spill_[count_].data();
  }
  char* q = at;
  q = std::copy(prefix.begin(), prefix.end(), q);
  q = std::fill_n(q, blanks, ' ');
  q = std::copy(value.begin(), value.end(), q);
  std::copy(suffix.begin(), suffix.end(), q);
  labels_[count_++] = {x, y, std::string_view(at, n), parenthesised};
}

void CutHeightLabels(const Project& p, int32_t L, int32_t N, const GridPointRecord& point, bool planShown,
                     int32_t digits, CutHeightLabelSet& out) {
  out.Clear();
  // v[0] is the plan height and v[k] the value of layer k.
  const double* v = point.Value;
  auto R = [&](double x) { return RoundValue(p, x, kHeight); };
  HeightText F{p, {}, {}};
  // A value alone, and prefix + blanks + value `digits` half-width
  // characters wide when it fits.
  auto plain = [&](int32_t y, double x) { out.Add(50, y, {}, 0, F(x), {}, false); };
  // The pad subtracts 2 for the two-byte prefix: with digits 8 and text "12.34", one blank gives
  // "C= 12.34", eight characters.
  auto prefixed = [&](int32_t y, const char* prefix, double x) {
    const std::string_view t = F(x);
    out.Add(50, y, prefix, digits - Len(t) - 2, t, {}, false);
  };
  const double plan = v[0];
  switch (CutHeightFormOf(L, N)) {
    case CutHeightForm::kWhole: {
      plain(37, v[1]);
      plain(62, plan);
      // The sign follows the rounded heights, so that heights printing the
      // same never get a prefix.
      const double g = R(v[1]), pl = R(plan);
      // For example, a ground of 10.004 and a plan of 10.001 both round to 10.00 at two decimals,
      // so the point prints a plain 0 with no C= or B=.
      if (pl < g)
        prefixed(82, "C=", g - pl);
      else if (pl > g)
        prefixed(82, "B=", pl - g);
      else
        plain(82, 0.0);
      break;
    }
    case CutHeightForm::kThickness: {
      // The thickness form prints the layer's own value, and nothing when it rounds to zero; C=
      // for topsoil and structure (L 12, 13), B= for the others.
      const double t = v[L];
      if (std::fabs(R(t)) < kTiny) break;
      plain(37, t);
      prefixed(82, L == 12 || L == 13 ? "C=" : "B=", t);
      break;
    }
    case CutHeightForm::kSurface: {
      const bool lower = N != kNoLowerLayer;
      // The base is the lower layer's top when it lies above the plan, else the plan. With layer
      // 12.50, lower 11.00 and plan 10.00, the base is 11.00 and d is 1.50; with plan 11.50, d is
      // 1.00. A d that is zero or negative prints nothing.
      const double b = lower && plan < v[N] ? v[N] : plan;
      const double d = R(v[L]) - R(b);
      if (d < kTiny) break;
      plain(40, v[L]);
      // Without the plan shown, slot 60 holds the base. With it shown, slot 60 holds the lower
      // layer (if any) and slot 75 the plan, parenthesised only when a lower layer exists.
      if (!planShown)
        plain(60, b);
      else if (lower)
        plain(60, v[N]);
      if (planShown) {
        if (lower) {
          const std::string_view t = F(plan);
          // Padded to `digits` without the brackets, so the whole text is digits + 2 wide.
          out.Add(50, 75, "(", digits - Len(t), t, ")", true);
        } else {
          plain(75, plan);
        }
      }
      prefixed(90, "C=", d);
      break;
    }
  }
}

// The text's right end lies this far right of its place. With decimals 2 and hx 4, plain gives
// 3*4/2 - 0.5 = 5.5 and parenthesised 4*4/2 - 0.5 = 7.5; with decimals 0 they give 0 and 2.
double CutHeightLabelEnd(int32_t decimals, double hx, bool parenthesised) {
  if (decimals == 0) return parenthesised ? hx / 2 : 0.0;
  return (decimals + (parenthesised ? 2 : 1)) * hx / 2 - hx / 8;
}

namespace {

// What the labels of every point of one sheet share: the units, the text
// style and the ends of the two kinds of label.
struct CutHeightPen {
  double ux = 0, uy = 0, hx = 0;
  double plainEnd = 0, parenEnd = 0;
  kelvaro::PlotTextStyle style;
  // The decimals come from p.Calc.Decimals[kHeight], the same for every point of the sheet, so the
  // ends are computed once here.
  CutHeightPen(const Project& p, const LayoutModel& m, double factor) : style(0, 0, 0, 0) {
    MeshPercentToPlot(p, factor, ux, uy);
    hx = m.params.charSize * ux;
    const int32_t decimals = p.Calc.Decimals[kHeight];
    plainEnd = CutHeightLabelEnd(decimals, hx, false);
    parenEnd = CutHeightLabelEnd(decimals, hx, true);
    style = kelvaro::PlotTextStyle(m.params.charSize * uy, hx, 0, 0);
  }
};

void PlotPointLabels(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, const CutHeightPen& pen,
                     double originX, double originY, double factor, int32_t L, int32_t N,
                     const GridPointRecord& point, bool planShown, CutHeightLabelSet& labels) {
  const double ux = pen.ux, uy = pen.uy, hx = pen.hx;
  double px, py;
  GridToPlot(p, point.I, point.J, originX, originY, factor, ux, uy, px, py);
  // Slot places run from a corner 50 units left of and above the point, so a slot at x 50 lands on
  // the point itself; VolumeFormula 1 keeps the point itself as that corner.
  if (p.Calc.VolumeFormula != 1) {
    px -= 50 * ux;
    py += 50 * uy;
  }
  CutHeightLabels(p, L, N, point, planShown, m.params.digits, labels);
  for (const CutHeightLabel& l : labels) {
    const double tx = px + l.x * ux, ty = py - l.y * uy;
    const double e = l.parenthesised ? pen.parenEnd : pen.plainEnd;
    // Each text is shifted left by its length in half-width characters (hx / 2 each), so its right
    // end falls at tx + e and the decimal points line up.
    kelvaro::PlotText(plot, tx + e - Len(l.text) * hx / 2, ty - hx / 2, pen.style, l.text);
  }
}

}  // namespace

// Builds a pen and a label set for this one point; the run plan shares these across all of a
// frame's points instead.
int PlotCutHeightValues(kelvaro::PlotWriter& plot, const Project& p, const LayoutModel& m, double originX,
                        double originY, double factor, int32_t L, int32_t N, const GridPointRecord& point,
                        bool planShown) {
  const CutHeightPen pen(p, m, factor);
  CutHeightLabelSet labels;
  PlotPointLabels(plot, p, m, pen, originX, originY, factor, L, N, point, planShown, labels);
  return 0;
}

int PlotCutHeightLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, const LayoutModel& m,
                        int32_t L, int32_t N, bool planShown) {
  double ux, uy, ax, ay;
  MeshPercentToPlot(p, g.factor, ux, uy);
  // Returns 1, drawing nothing, when LegendAnchor finds no place.
  if (LegendAnchor(p, g.Imin, g.Imax, g.Jmin, g.Jmax, g.originX, g.originY, g.factor, ux, uy, ax, ay) != 0) return 1;
  // With GridSquareMode 3 no box is drawn; otherwise a 100-by-100 unit square with a cross through
  // its centre.
  if (p.Drawing.GridSquareMode != 3) {
    auto line = [&](double x1, double y1, double x2, double y2) { kelvaro::PlotLine(plot, x1, y1, x2, y2, 1.0, 0, 1, 1); };
    line(ax, ay - 50 * uy, ax + 100 * ux, ay - 50 * uy);
    line(ax + 50 * ux, ay, ax + 50 * ux, ay - 100 * uy);
    line(ax, ay, ax + 100 * ux, ay);
    line(ax + 100 * ux, ay, ax + 100 * ux, ay - 100 * uy);
    line(ax + 100 * ux, ay - 100 * uy, ax, ay - 100 * uy);
    line(ax, ay - 100 * uy, ax, ay);
  }
  const double hx = m.params.charSize * ux, hy = m.params.charSize * uy;
  auto heading = [&](int32_t x, int32_t y, const std::string& text) {
    const double tx = ax + x * ux, ty = ay - y * uy;
    // Each byte is hx / 2 wide, so shifting by len * hx / 4 centres the heading on its slot.
    kelvaro::PlotText(plot, tx - Len(text) * hx / 4, ty - hx / 2, hy, hx, text, 0, 0);
  };
  const std::string cut = platform::ToCp932("切    高");
  switch (CutHeightFormOf(L, N)) {
    case CutHeightForm::kWhole:
      heading(50, 37, platform::ToCp932("地 盤 高"));
      heading(50, 62, platform::ToCp932("計 画 高"));
      heading(50, 82, platform::ToCp932("切 盛 高"));
      break;
    case CutHeightForm::kThickness:
      heading(50, 37, ItemName(p, L));
      // L 12 and 13 head the value 切高 and the settlements 盛高, matching the C= and B= prefixes of
      // the labels.
      heading(50, 82, L < 15 ? cut : platform::ToCp932("盛    高"));
      break;
    case CutHeightForm::kSurface:
      heading(50, 40, ItemName(p, L));
      if (N != kNoLowerLayer) {
        heading(50, 60, ItemName(p, N));
        if (planShown) heading(50, 75, platform::ToCp932("(計 画 高)"));
      } else {
        heading(50, planShown ? 75 : 60, platform::ToCp932("計 画 高"));
      }
      heading(50, 90, cut);
      break;
  }
  return 0;
}

// Layout 0 uses three slots, 2 uses two, and every other value uses the four surface slots. The
// headings here are fixed placeholders, and widths are digits half-width characters of charSize.
void SetCutHeightLayout(const Project& p, LayoutModel& m, int layout, bool planShown) {
  struct Fixed {
    int32_t x, y;
    const char* heading;
    double sample;
  };
  static const Fixed kWhole[] = {{50, 37, "地 盤 高", 9999.0}, {50, 62, "計 画 高", 9999.0}, {50, 82, "切 盛 高", 99.0}};
  static const Fixed kSurface[] = {
      {50, 40, "土 層 Ⅰ", 9999.0}, {50, 60, "土 層 Ⅱ", 9999.0}, {50, 75, "(計 画 高)", 9999.0}, {50, 90, "切    高", 99.0}};
  static const Fixed kThickness[] = {{50, 37, "土 層 Ⅰ", 9999.0}, {50, 82, "盛    高", 99.0}};
  const Fixed* table = layout == 0 ? kWhole : layout == 2 ? kThickness : kSurface;
  const int n = layout == 0 ? 3 : layout == 2 ? 2 : 4;
  const int32_t cs = m.params.charSize, digits = m.params.digits;
  m.params.slotCount = n;
  for (int i = 0; i < n; ++i) {
    LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    s.on = 1;
    s.x = table[i].x;
    s.y = table[i].y;
    s.heading = platform::ToCp932(table[i].heading);
    s.sample = FormatValue(p, table[i].sample, kHeight);
    s.width = cs * digits / 2;
    // Only layout 1's plan slot is special: when the plan is shown it is parenthesised and (digits
    // + 2) * cs / 2 wide, e.g. 15 for digits 8 and cs 3; otherwise it is emptied to width 0.
    if (layout == 1 && i == 2) {
      if (planShown) {
        s.sample = "(" + Pad(digits - Len(s.sample)) + s.sample + ")";
        s.width = (digits + 2) * cs / 2;
      } else {
        s.heading.clear();
        s.sample.clear();
        s.width = 0;
      }
    }
  }
}

DrawingRunPlan CutHeightRunPlan(const Project& p, const LayoutModel& m, bool planShown, const FrameLines& lines) {
  DrawingRunPlan runPlan;
  runPlan.gridLines = lines.grid;
  runPlan.meshLines = lines.mesh;
  runPlan.blockLines = lines.block;
  runPlan.wholeSite = true;
  const std::vector<CutHeightSheet> sheets = CutHeightSheets(p);
  for (const CutHeightSheet& s : sheets) runPlan.sheetTitles.push_back(s.title);
  // Every section counts as having content exactly when the project has any live grid point.
  runPlan.sectionHasContent = [&p](int32_t) { return HasLiveGridPoint(p); };
  // The points of a frame, gathered once for all its sheets (the project
  // outlives the run plan and is not changed while it runs).
  struct FramePoints {
    int frame = -1;
    std::vector<const GridPointRecord*> points;
  };
  // Shared, so every copy of the layers function uses one cache; frame -1 means nothing has been
  // gathered yet.
  auto cache = std::make_shared<FramePoints>();
  runPlan.layers = [&p, &m, planShown, sheets, cache](kelvaro::PlotWriter& plot, const DrawingPass& pass) {
    // A pass whose sheet index lies outside the list draws nothing.
    if (pass.sheet < 0 || static_cast<std::size_t>(pass.sheet) >= sheets.size()) return;
    const CutHeightSheet& sheet = sheets[static_cast<std::size_t>(pass.sheet)];
    // Points are gathered again only when the frame changes, so passes over one frame's sheets in
    // a row reuse them. The cache stores pointers into the project's records.
    if (cache->frame != pass.frame) {
      cache->frame = pass.frame;
      cache->points.clear();
      PointRange r;
      if (FramePointRange(p, pass.geometry, PointEdges::kAll, r))
        ForEachLivePoint(p, r, [&](const GridPointRecord& point) { cache->points.push_back(&point); });
    }
    const PlotFrameGeometry& g = pass.geometry;
    // The pen depends on the frame's factor, so it is rebuilt for each pass.
    const CutHeightPen pen(p, m, g.factor);
    CutHeightLabelSet labels;
    for (const GridPointRecord* point : cache->points)
      PlotPointLabels(plot, p, m, pen, g.originX, g.originY, g.factor, sheet.L, sheet.N, *point, planShown, labels);
    PlotCutHeightLegend(plot, p, pass.geometry, m, sheet.L, sheet.N, planShown);
  };
  return runPlan;
}

}  // namespace brasko
