/*
 * Turns the chosen cross-sections into a grid-point listing, a mesh-volume listing and a trace
 * text. All three are built in memory as CP932 text with CR LF line ends and are written only
 * after every section has converted. ConvertSections checks the settings, then for each chosen
 * slot loads the working copy, applies the road deduction and repair, and maps the chainage to a
 * grid line with SectionStepCount and SectionGridLine. It appends rows from GridPointRows, from
 * MeshVolumeBuilder::AddSection, or from both. MeshVolumeBuilder carries the previous section's
 * strips, areas and chainage, so sections must reach it in run order from position 0. Doubts are
 * gathered apart from the run and put to the user through GoOnDespiteDoubts.
 */
#include "tindel/core/SectionConversion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/AtomicFile.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "tindel/core/SectionCheck.h"

namespace tindel {

// Indexed by orientation 0-7; the same index picks the switch cases in SectionGridLine and
// SampleGridNumbers.
const char* const kOrientationTitles[kOrientationCount] = {
    "(Ｉ↑)(Ｊ→)数学座標",
    "(Ｉ↑)(Ｊ←)測量座標+270,造成座標+180",
    "(Ｉ→)(Ｊ↑)測量座標,造成座標+270",
    "(Ｉ→)(Ｊ↓)数学座標+90",
    "(Ｉ↓)(Ｊ→)測量座標+90,造成座標",
    "(Ｉ↓)(Ｊ←)数学座標+180",
    "(Ｉ←)(Ｊ↑)数学座標+270",
    "(Ｉ←)(Ｊ↓)測量座標+180,造成座標+90",
};

const char* const kNoChosenSectionMessage = "変換する断面が選択されていません。";
const char* const kGridIntervalMessage = "格子間隔には0より大きい値を入力してください。";
const char* const kOrientationMessage = "座標系を選択してください。";
const char* const kTooManyStripsMessage = "断面(%s)の短冊が1000を超えます。格子間隔を大きくしてください。";
const char* const kTooManyMeshesMessage = "断面(%s)と前の断面の間のメッシュが1000を超えます。";
const char* const kTooManyGridRowsMessage = "断面(%s)の格子点が64200を超えます。格子間隔を大きくしてください。";
const char* const kTooManyPointsMessage = "断面(%s)の土層の点数が1000点を超えるため変換できません。";
const char* const kFileWriteMessage = "ファイル(%s)の書き込みに失敗しました。";
const char* const kConversionDoubtsQuestion = "このまま変換しますか？";
const char* const kNegativeRoadDoubt = "断面(%s)の計画高の%d行目の路厚がマイナスです。";

namespace {

using Points = std::vector<SectionPoint>;
// Tolerance for matching L positions and for treating areas, volumes and weights as zero.
constexpr double kTol = 1e-7;

// Output text is CP932, so every UTF-8 literal passes through here before it is appended.
std::string Sj(const char* utf8) { return platform::ToCp932(utf8); }

// One CSV head line: each name quoted and converted, separated by commas, ended by CR LF; n must
// not exceed the array's length.
std::string Quoted(const char* const* names, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) {
    if (k) out += ',';
    out += '"';
    out += Sj(names[k]);
    out += '"';
  }
  return out + "\r\n";
}

// Section names are held in CP932 and are converted back to UTF-8 for messages.
std::string NameUtf8(const std::string& cp932) { return platform::ToUtf8(cp932); }

bool ValidOrientation(int o) { return o >= 0 && o < kOrientationCount; }

}  // namespace

// The 0.1 bias absorbs floating error near a whole step: x=19.95, x0=0, d=10 gives q=1.995,
// trunc(2.095)=2; below x0, x=-19.95 gives trunc(-2.095)=-2. A value a quarter step past a line
// still counts down: q=2.5 gives trunc(2.6)=2.
int SectionStepCount(double x, double x0, double d) {
  const double q = (x - x0) / d;
  return static_cast<int>(std::trunc(x >= x0 ? q + 0.1 : q - 0.1));
}

// Moves only the number across sections and keeps the other at its base. With BaseI=100,
// orientation 4 and kTD=3, I=103 and J=BaseJ. An orientation outside 0-7 returns the base numbers
// unchanged.
GridNumbers SectionGridLine(const ConversionSettings& s, int kTD) {
  GridNumbers g{s.BaseI, s.BaseJ};
  switch (s.Orientation) {
    case 0: case 1: g.I = s.BaseI - kTD; break;
    case 4: case 5: g.I = s.BaseI + kTD; break;
    case 2: case 6: g.J = s.BaseJ - kTD; break;
    case 3: case 7: g.J = s.BaseJ + kTD; break;
    default: break;
  }
  return g;
}

// Overwrites only the number that SectionGridLine keeps, counting kL from the base value rather
// than from section, so the two functions never change the same number for one orientation.
GridNumbers SampleGridNumbers(const ConversionSettings& s, GridNumbers section, int kL) {
  GridNumbers g = section;
  switch (s.Orientation) {
    case 0: case 4: g.J = s.BaseJ + kL; break;
    case 1: case 5: g.J = s.BaseJ - kL; break;
    case 2: case 3: g.I = s.BaseI + kL; break;
    case 6: case 7: g.I = s.BaseI - kL; break;
    default: break;
  }
  return g;
}

// Base numbers of 100 keep both steps away from zero. For orientation 0 the next section has I=99
// and the next point along L has J=101, giving I=(0,-1) and J=(1,0).
OrientationArrows OrientationPageArrows(int orientation) {
  ConversionSettings s;
  s.Orientation = orientation;
  s.BaseI = s.BaseJ = 100;
  const GridNumbers base = SectionGridLine(s, 0);
  const GridNumbers nextSection = SectionGridLine(s, 1);
  const GridNumbers here = SampleGridNumbers(s, base, 0);
  const GridNumbers alongL = SampleGridNumbers(s, base, 1);
  OrientationArrows a;
  // dx is the change one step along L; dy is the change one section on.
  a.I = {alongL.I - here.I, nextSection.I - base.I};
  a.J = {alongL.J - here.J, nextSection.J - base.J};
  return a;
}

// The caller must keep l1 != l2; LayerHeightAt skips segments shorter than kTol for that reason.
double InterpolateLinear(double l1, double l2, double h1, double h2, double l) {
  return h1 + (h2 - h1) * (l - l1) / (l2 - l1);
}

// Reads sample[layer] as "not yet set" while it is 0.0, so the caller must zero it first. An empty
// line gets kNoHeight only if some deeper line up to index 11 has points; otherwise it is left
// untouched. A point exactly at l decides first; failing that, the first segment that interpolates
// wins, and a code from an absent or marked segment is kept only if nothing was set before it.
void LayerHeightAt(const SectionWorkingCopy& ws, int rule, double* sample, double l, int layer) {
  const Points& p = ws.Lines[static_cast<std::size_t>(layer)].Points();
  double& v = sample[layer];
  if (p.empty()) {
    for (int k = layer + 1; k <= 11; ++k) {
      if (!ws.Lines[static_cast<std::size_t>(k)].Empty()) {
        v = kNoHeight;
        break;
      }
    }
    return;
  }
  // Start beyond any real height so that the first matching point replaces both bounds.
  double hi = -999999.0;
  double lo = 999999.0;
  bool on = false;
  // A point at -9999 or 9999 marks a layer that is absent or follows the
  // layer above; it is not a height. Sampled exactly there, the line reads
  // as along the stretch the point ends (below), so that a grid point on a
  // toe gets the same code as the grid points beside it.
  for (const SectionPoint& q : p) {
    if (q.Valid() && q.H > -9999.0 && q.H < 9999.0 && std::fabs(q.L - l) < kTol) {
      hi = std::max(hi, q.H);
      lo = std::min(lo, q.H);
      on = true;
    }
  }
  if (on) {
    // Rule 0 takes the top of a vertical step, rule 2 the bottom, and any other rule the middle:
    // points (5,10) and (5,12) sampled at 5 give 12, 10 or 11.
    v = rule == 0 ? hi : rule == 2 ? lo : (hi + lo) / 2;
    return;
  }
  for (std::size_t k = 1; k < p.size(); ++k) {
    const SectionPoint& a = p[k - 1];
    const SectionPoint& b = p[k];
    // The range is widened by kTol so that a sample on a segment's end still falls in that
    // segment.
    if (!(a.L - kTol < l && l < b.L + kTol)) continue;
    if (!a.Valid() || !b.Valid() || a.H <= -9999.0 || b.H <= -9999.0) {
      if (v == 0.0) v = kNoHeight;
    } else if (a.H >= 9999.0 || b.H >= 9999.0) {
      if (v == 0.0) v = kMarkedHeight;
    } else if (std::fabs(a.L - b.L) > kTol) {
      v = InterpolateLinear(a.L, b.L, a.H, b.H, l);
      return;
    }
  }
  // Outside every segment the line reads as having no height here.
  if (v == 0.0) v = kNoHeight;
}

// Samples sit at multiples of d from one step below LMin to one above it past LMax; only samples
// within the ground's L range give rows. With LMin=-12, LMax=17 and d=5, start=-20, end=25 and
// steps=9. With the ground starting at -8, first=floor(12/5)-1=1, so -15 and -10 are skipped and
// -5 is the first row.
std::string GridPointRows(const SectionWorkingCopy& ws, const ConversionSettings& s, const SectionDigits& digits,
                          GridNumbers g) {
  std::string out;
  const Points& ground = ws.Lines[kGroundLine].Points();
  if (ground.empty()) return out;
  const double d = s.GridInterval;
  const double start = std::floor(ws.LMin / d) * d - d;
  const double end = std::ceil(ws.LMax / d) * d + d;
  const int places = digits.DecimalsOf(SectionValueCategory::GridElevation);
  // The step count is rounded rather than truncated so that floating error in (end-start)/d cannot
  // drop the last sample.
  const long steps = std::lround((end - start) / d);
  // Samples more than a step before the ground's first point give no row:
  // start one step before it rather than walk the whole width of the
  // section's other lines.
  const double before = std::floor((ground.front().L - start) / d) - 1.0;
  const long first = before > 0.0 ? static_cast<long>(std::min(before, static_cast<double>(steps))) : 0;
  for (long n = first; n <= steps; ++n) {
    const double l = start + static_cast<double>(n) * d;
    if (!(end + 0.0001 > l)) break;
    const GridNumbers at = SampleGridNumbers(s, g, SectionStepCount(l, s.BaseL, d));
    if (l < ground.front().L) continue;
    if (l > ground.back().L) break;
    // Zeroed because LayerHeightAt treats 0.0 as unset.
    double v[kLayerLineCount] = {};
    for (int layer = 0; layer < kLayerLineCount; ++layer) LayerHeightAt(ws, s.VerticalStepRule, v, l, layer);
    // Resolves codes for layers 0 to 10. A layer with no height copies the nearest deeper layer
    // that has a real height, or becomes unknown if that deeper layer is marked. A marked layer
    // copies the nearest shallower layer that is not marked. Shallower layers are already resolved
    // at that point, so the copied value may be the unknown value.
    for (int layer = 0; layer <= 10; ++layer) {
      if (v[layer] == kNoHeight) {
        v[layer] = kUnknownHeight;
        for (int k = layer + 1; k <= 11; ++k) {
          if (v[k] == kNoHeight) continue;
          if (v[k] != kMarkedHeight) v[layer] = v[k];
          break;
        }
      } else if (v[layer] == kMarkedHeight) {
        v[layer] = kUnknownHeight;
        for (int k = layer - 1; k >= 0; --k) {
          if (v[k] == kMarkedHeight) continue;
          if (v[k] != kNoHeight) v[layer] = v[k];
          break;
        }
      }
    }
    // A row where every layer is still zero means no line reached this L, and it is not written.
    if (std::all_of(std::begin(v), std::end(v), [](double x) { return x == 0.0; })) continue;
    out += platform::Format("%d,%d", at.I, at.J);
    for (int layer = 0; layer < kLayerLineCount; ++layer) {
      // Layers the settings do not count are written as 0.
      const double w = LayerCounts(s, layer)
                           ? RoundSectionValue(digits, v[layer], SectionValueCategory::GridElevation)
                           : 0.0;
      out += platform::Format(",%3.*f", places, w);
    }
    out += "\r\n";
  }
  return out;
}

// Returns a double so that a huge count from a tiny interval is compared with kMaxGridRows without
// integer overflow. For ground from -8 to 12 inside the sample range and d=5, the count is
// floor(20/5)+1=5.
double GridSampleCount(const SectionWorkingCopy& ws, const ConversionSettings& s) {
  const Points& ground = ws.Lines[kGroundLine].Points();
  if (ground.empty()) return 0.0;
  const double d = s.GridInterval;
  const double start = std::floor(ws.LMin / d) * d - d;
  const double end = std::ceil(ws.LMax / d) * d + d;
  const double from = std::max(start, ground.front().L);
  const double to = std::min(end, ground.back().L);
  // Written negated so that a NaN width also yields 0.
  if (!(to >= from)) return 0.0;
  return std::floor((to - from) / d) + 1.0;
}

// A title line with the orientation text (empty for an invalid orientation), then the column
// names; the count given to Quoted must match kColumns.
std::string GridPointHead(int orientation) {
  static const char* const kColumns[] = {"Ｉ", "Ｊ", "計 画 高", "地 盤 高", "軟 岩 Ⅰ", "軟 岩 Ⅱ",
                                         "中 硬 岩", "硬    岩", "予 備 １", "予 備 ２", "予 備 ３", "予 備 ４",
                                         "予 備 ５", "予 備 ６", "表 土 厚", "構 造 物", "踏込沈下", "圧密沈下"};
  const char* title = ValidOrientation(orientation) ? kOrientationTitles[orientation] : "";
  return "\"" + Sj("格子点一覧表(横断図より変換)－") + Sj(title) + "\"\r\n" + Quoted(kColumns, 18);
}

std::string MeshVolumeHead(int orientation) {
  static const char* const kColumns[] = {
      "工区番号", "Ｉ",       "Ｊ",       "面積",     "Ｘｃ",     "Ｙｃ",     "Ｚｃ",     "土    砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ",
      "中 硬 岩", "硬    岩", "予 備 １", "予 備 ２", "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚", "構 造 物",
      "切 土 計", "Ｘｂ",     "Ｙｂ",     "Ｚｂ",     "踏込沈下", "圧密沈下", "盛    土", "盛 土 計"};
  const char* title = ValidOrientation(orientation) ? kOrientationTitles[orientation] : "";
  return "\"" + Sj("メッシュ土量一覧表(平均断面－地山)－") + Sj(title) + "\"\r\n" + Quoted(kColumns, 28);
}

// The limit is checked before any strip is built, so a refusal leaves strips empty. Each strip
// starts at a multiple of d and its area range is clipped to [l1, l2] by the max and min in the
// StripAreas call.
int CalcMeshStrips(const SectionAreaCalculator& calc, const ConversionSettings& s, GridNumbers g, double l1,
                   double l2, std::vector<SectionStrip>& strips) {
  strips.clear();
  const double d = s.GridInterval;
  const double start = std::floor(l1 / d) * d - d;
  const double end = std::ceil(l2 / d) * d + d;
  const long steps = std::lround((end - start) / d);
  if (steps + 1 > kMaxStrips) return -1;
  for (long n = 0; n <= steps; ++n) {
    const double l = start + static_cast<double>(n) * d;
    if (!(end + 0.0001 > l)) break;
    SectionStrip st;
    const GridNumbers at = SampleGridNumbers(s, g, SectionStepCount(l, s.BaseL, d));
    st.I = at.I;
    st.J = at.J;
    calc.StripAreas(std::max(l, l1), std::min(l + d, l2), st.Areas, &st.RawAreas);
    strips.push_back(st);
  }
  return static_cast<int>(strips.size());
}

namespace {

// The areas of the strip with grid numbers (i, j), the later one when two
// carry them; null when there is none.
const SectionStrip* FindStrip(const std::vector<SectionStrip>& set, int i, int j) {
  const SectionStrip* found = nullptr;
  for (const SectionStrip& st : set)
    if (st.I == i && st.J == j) found = &st;
  return found;
}

}  // namespace

void MeshVolumeBuilder::AddMesh(int ia, int ja, int ib, int jb, double x) {
  static const SectionStrip kNone{};
  const SectionStrip* p = FindStrip(prevStrips_, ia, ja);
  const SectionStrip* c = FindStrip(curStrips_, ib, jb);
  const SectionStrip& prev = p ? *p : kNone;
  const SectionStrip& cur = c ? *c : kNone;
  if (prev.Areas[kItemCutTotal] <= kTol && prev.Areas[kItemFillTotal] <= kTol && cur.Areas[kItemCutTotal] <= kTol &&
      cur.Areas[kItemFillTotal] <= kTol) {
    return;
  }
  MeshVolume m;
  m.I = std::min(ia, ib);
  m.J = std::min(ja, jb);
  for (std::size_t k = 0; k < kVolumeItemCount; ++k) {
    m.Volumes[k] = (prev.Areas[k] + cur.Areas[k]) * x / 2;
    m.RawVolumes[k] = (prev.RawAreas[k] + cur.RawAreas[k]) * x / 2;
  }
  // Totals are recomputed from the averaged items, for both the rounded and the raw volumes.
  SumItemTotals(m.Volumes);
  SumItemTotals(m.RawVolumes);
  m.X = (m.J + 0.5) * s_.GridInterval;
  m.Y = (m.I + 0.5) * s_.GridInterval;
  meshes_.push_back(m);
}

// Replaces each mesh's item volume with a rounded share of the pair volume, weighted by the mesh's
// own volume. Each share is taken from what remains of both the pair and the weight, so the
// rounded shares add up to the pair exactly. With pair 10, weights 1 and 2 and two decimals, the
// first share is 3.33, the rest 6.67 and the weight left 2, so the second share is 6.67.
void MeshVolumeBuilder::Spread(const ItemValues& pair) {
  for (std::size_t k = 0; k < kVolumeItemCount; ++k) {
    double sum = 0.0;
    double rawSum = 0.0;
    for (const MeshVolume& m : meshes_) {
      sum += m.Volumes[k];
      rawSum += m.RawVolumes[k];
    }
    // An item whose strips all rounded to nothing is spread by the areas
    // before rounding, so that its pair volume does not vanish.
    const bool byRaw = sum < kTol && rawSum >= kTol && std::fabs(pair[k]) >= kTol;
    if (byRaw) sum = rawSum;
    double rest = pair[k];
    for (MeshVolume& m : meshes_) {
      // Once the weight left is below kTol, the remaining meshes keep their averaged volumes.
      if (sum < kTol) continue;
      const double weight = byRaw ? m.RawVolumes[k] : m.Volumes[k];
      const double share = RoundSectionValue(digits_, weight * rest / sum, SectionValueCategory::Volume);
      rest -= share;
      sum -= weight;
      m.Volumes[k] = share;
    }
  }
  // Totals are recomputed after the items were replaced.
  for (MeshVolume& m : meshes_) SumItemTotals(m.Volumes);
}

// Writes a leading 0, I, J and the cell area d*d. Then the centre with Z 0, items 1 to
// kItemStructure and the cut total. Then the centre again, items from kItemTreadSettlement to
// kItemFill and the fill total. The column order must stay matched to MeshVolumeHead.
std::string MeshVolumeBuilder::Row(const MeshVolume& m) const {
  const int vd = digits_.DecimalsOf(SectionValueCategory::Volume);
  const int ad = digits_.DecimalsOf(SectionValueCategory::SectionArea);
  const double d = s_.GridInterval;
  std::string r = platform::Format("%d,%d,%d,%1.*f", 0, m.I, m.J, ad, d * d);
  r += platform::Format(",%1.3f,%1.3f,%1.3f", m.X, m.Y, 0.0);
  for (std::size_t k = 1; k <= kItemStructure; ++k) r += platform::Format(",%1.*f", vd, m.Volumes[k]);
  r += platform::Format(",%1.*f", vd, m.Volumes[kItemCutTotal]);
  r += platform::Format(",%1.3f,%1.3f,%1.3f", m.X, m.Y, 0.0);
  for (std::size_t k = kItemTreadSettlement; k <= kItemFill; ++k) r += platform::Format(",%1.*f", vd, m.Volumes[k]);
  r += platform::Format(",%1.*f\r\n", vd, m.Volumes[kItemFillTotal]);
  return r;
}

bool MeshVolumeBuilder::AddSection(int position, const std::string& name, double td, double l1, double l2,
                                   const std::vector<SectionStrip>& strips, const ItemValues& areas,
                                   std::string& rows, std::string& trace, std::string* error) {
  meshes_.clear();
  curStrips_ = strips;
  trace += platform::Format(Sj("\r\nDanmen(%d)%s %f～%f\r\n").c_str(), position, name.c_str(), l1, l2);
  // When both strip sets are empty there is no mesh and no row for this pair.
  if (position > 0 && (!prevStrips_.empty() || !curStrips_.empty())) {
    const SectionStrip& first = prevStrips_.empty() ? curStrips_.front() : prevStrips_.front();
    int pi1 = first.I, pi2 = first.I, pj1 = first.J, pj2 = first.J;
    for (const auto* set : {&prevStrips_, &curStrips_}) {
      for (const SectionStrip& st : *set) {
        pi1 = std::min(pi1, st.I);
        pi2 = std::max(pi2, st.I);
        pj1 = std::min(pj1, st.J);
        pj2 = std::max(pj2, st.J);
      }
    }
    trace += platform::Format("pi1=%d pi2=%d pj1=%d pj2=%d", pi1, pi2, pj1, pj2);
    const GridNumbers pf = prevStrips_.empty() ? GridNumbers{} : GridNumbers{prevStrips_.front().I, prevStrips_.front().J};
    const GridNumbers cf = curStrips_.empty() ? GridNumbers{} : GridNumbers{curStrips_.front().I, curStrips_.front().J};
    // Computed in long so that extreme grid numbers cannot overflow the subtraction.
    const long span = pi2 - pi1 == 1 ? static_cast<long>(pj2) - pj1 : static_cast<long>(pi2) - pi1;
    if (span + 1 > kMaxMeshes) {
      if (error) *error = platform::Format(kTooManyMeshesMessage, NameUtf8(name).c_str());
      return false;
    }
    if (pi2 - pi1 == 1) {
      for (int jj = pj1; jj <= pj2; ++jj) AddMesh(pf.I, jj, cf.I, jj, td - prevTD_);
      trace += platform::Format("(1)ii1=%d jj1=%d ii2=%d jj2=%d\r\n", pf.I, pj2 + 1, cf.I, pj2 + 1);
    } else {
      for (int ii = pi1; ii <= pi2; ++ii) AddMesh(ii, pf.J, ii, cf.J, td - prevTD_);
      trace += platform::Format("(2)ii1=%d jj2=%d ii2=%d jj2=%d\r\n", pi2 + 1, pf.J, pi2 + 1, cf.J);
    }
    for (const MeshVolume& m : meshes_)
      trace += platform::Format("i=%d j=%d cv=%f bv=%f\r\n", m.I, m.J, m.Volumes[kItemCutTotal],
                                m.Volumes[kItemFillTotal]);
    // The pair volume per item comes from the whole-section areas, mean rounded and then volume
    // rounded, so that Spread makes the meshes add up to that figure.
    ItemValues pair{};
    for (std::size_t k = 0; k < kVolumeItemCount; ++k) {
      const double mean = RoundSectionValue(digits_, (prevAreas_[k] + areas[k]) / 2, SectionValueCategory::AverageArea);
      pair[k] = RoundSectionValue(digits_, mean * (td - prevTD_), SectionValueCategory::Volume);
    }
    Spread(pair);
    for (const MeshVolume& m : meshes_) rows += Row(m);
  }
  // Recorded even at position 0, so the next call pairs with this section.
  prevTD_ = td;
  prevAreas_ = areas;
  prevStrips_ = curStrips_;
  return true;
}

// The checks run in order and the first failure is returned; a NaN interval fails the first
// comparison, and an infinite one fails the isfinite test.
std::string ConversionSettingsError(const SectionDocument& doc) {
  const ConversionSettings& s = doc.Conversion;
  if (s.ChosenCount <= 0) return kNoChosenSectionMessage;
  if (doc.FirstStaleChosenSection() >= 0) return kStaleConversionSectionMessage;
  if (!(s.GridInterval > 0.0) || !std::isfinite(s.GridInterval)) return kGridIntervalMessage;
  if (!ValidOrientation(s.Orientation)) return kOrientationMessage;
  return "";
}

// Returns nothing when the settings are refused, since the run itself reports that. With d=10 and
// BaseTD=0, chainages 20 and 30 give steps 2 and 3, which are neighbours; 20 and 40 give a
// difference of 2 and raise a doubt.
std::vector<std::string> MeshVolumeDoubts(const SectionDocument& doc) {
  std::vector<std::string> out;
  const ConversionSettings& s = doc.Conversion;
  if (!ConversionSettingsError(doc).empty()) return out;
  const double d = s.GridInterval;
  auto name = [&](int pos) {
    // A chosen slot with no record gives an empty name rather than stopping the check.
    const CrossSection* c = doc.Section(s.ChosenSlots[static_cast<std::size_t>(pos)]);
    return c ? NameUtf8(c->Name) : std::string();
  };
  for (int pos = 1; pos < s.ChosenCount; ++pos) {
    const double a = s.ChosenChainages[static_cast<std::size_t>(pos - 1)];
    const double b = s.ChosenChainages[static_cast<std::size_t>(pos)];
    if (b < a) {
      out.push_back(platform::Format("断面(%s)の追加距離が前の断面(%s)より小さくなっています。", name(pos).c_str(),
                                     name(pos - 1).c_str()));
    }
    if (std::abs(SectionStepCount(b, s.BaseTD, d) - SectionStepCount(a, s.BaseTD, d)) != 1) {
      out.push_back(platform::Format("断面(%s)と断面(%s)が隣り合う格子線上にありません。", name(pos - 1).c_str(),
                                     name(pos).c_str()));
    }
  }
  const double q = s.BaseL / d;
  // Allows a relative error of 1e-6 in the quotient before BaseL counts as off the grid.
  if (std::fabs(q - std::round(q)) > 1e-6) {
    out.push_back("基準Ｌが格子間隔の倍数ではありません。横断の点が格子点から外れます。");
  }
  for (std::string& road : NegativeRoadDoubts(doc)) out.push_back(std::move(road));
  return out;
}

std::vector<std::string> NegativeRoadDoubts(const SectionDocument& doc) {
  std::vector<std::string> out;
  const ConversionSettings& s = doc.Conversion;
  std::vector<int> named;
  // Bounded by kMaxSections as well, so an out-of-range ChosenCount cannot index past the arrays.
  for (int pos = 0; pos < s.ChosenCount && pos < kMaxSections; ++pos) {
    const int slot = s.ChosenSlots[static_cast<std::size_t>(pos)];
    const CrossSection* c = doc.Section(slot);
    if (!c || std::find(named.begin(), named.end(), slot) != named.end()) continue;
    named.push_back(slot);
    const LayerLine& plan = c->Lines[kPlanLine];
    for (int k = 0; k < plan.Count(); ++k) {
      // Rows are numbered from 1 in the message.
      if (plan[k].Road < 0.0) out.push_back(platform::Format(kNegativeRoadDoubt, NameUtf8(c->Name).c_str(), k + 1));
    }
  }
  return out;
}

// Shows a modal box, so it must run on the user-interface side before ConvertSections.
bool GoOnDespiteDoubts(const std::vector<std::string>& doubts, const char* question) {
  if (doubts.empty()) return true;
  std::string text;
  for (const std::string& d : doubts) text += d + "\n";
  text += question;
  return platform::ShowMessage(text, "確認", platform::MsgButtons::YesNo, platform::MsgIcon::Question) ==
         platform::MsgResult::Yes;
}

std::string TraceFilePath(const SectionDocument& doc) {
  std::string folder = doc.Files.StartFolder;
  // A slash is added only to a non-empty folder without one; an empty folder yields the bare file
  // name.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "MeshVol.Tmp";
}

// Overwrites doc.WorkingSection for each section and afterwards reloads the current section, or
// clears the copy when that load fails. Files are written only after every section succeeds, in
// the order grid, mesh, trace. A failed later write leaves the earlier files written.
bool ConvertSections(SectionDocument& doc, const ConversionFiles& files, std::string* error,
                     const ConversionProgressFn& progress) {
  const std::string refused = ConversionSettingsError(doc);
  if (!refused.empty()) {
    if (error) *error = refused;
    return false;
  }
  const ConversionSettings& s = doc.Conversion;
  const SectionDigits digits = SectionDigits::Of(doc);
  std::string grid = files.GridOn ? GridPointHead(s.Orientation) : std::string();
  std::string mesh = files.MeshOn ? MeshVolumeHead(s.Orientation) : std::string();
  std::string trace;
  MeshVolumeBuilder builder(s, digits);
  std::vector<SectionStrip> strips;
  bool ok = true;
  // The loop stops at the first failure, either through a break or through ok from AddSection.
  for (int pos = 0; pos < s.ChosenCount && ok; ++pos) {
    // The return value is not checked; ConversionSettingsError has already refused chosen slots
    // that FirstStaleChosenSection finds empty or out of range.
    doc.LoadWorkingSection(s.ChosenSlots[static_cast<std::size_t>(pos)]);
    SectionWorkingCopy& ws = doc.WorkingSection;
    const std::string name = NameUtf8(ws.Name);
    if (progress) {
      progress(platform::Format(files.MeshOn ? "断面(%s)のメッシュ土量を計算中です      "
                                             : "断面(%s)を格子点に変換中です      ",
                                name.c_str()));
    }
    double l1 = 0.0;
    double l2 = 0.0;
    // RepairWorkingShape sets l1 and l2, the L range that the strips and section areas cover.
    if (!ApplyRoadDeduction(ws) || !RepairWorkingShape(ws, s, l1, l2)) {
      if (error) *error = platform::Format(kTooManyPointsMessage, name.c_str());
      ok = false;
      break;
    }
    const double td = s.ChosenChainages[static_cast<std::size_t>(pos)];
    // Chainage becomes a whole step count from BaseTD, and that count becomes the section's grid
    // line.
    const GridNumbers g = SectionGridLine(s, SectionStepCount(td, s.BaseTD, s.GridInterval));
    if (files.GridOn) {
      // Negated so that an infinite or NaN count is refused too.
      if (!(GridSampleCount(ws, s) <= kMaxGridRows)) {
        if (error) *error = platform::Format(kTooManyGridRowsMessage, name.c_str());
        ok = false;
        break;
      }
      grid += GridPointRows(ws, s, digits, g);
    }
    if (files.MeshOn) {
      const SectionAreaCalculator calc(ws, s, digits);
      if (calc.Overflow()) {
        if (error) *error = platform::Format(kTooManyPointsMessage, name.c_str());
        ok = false;
        break;
      }
      if (CalcMeshStrips(calc, s, g, l1, l2, strips) < 0) {
        if (error) *error = platform::Format(kTooManyStripsMessage, name.c_str());
        ok = false;
        break;
      }
      ItemValues areas{};
      // The whole-section areas over [l1, l2] feed the pair volume that Spread distributes.
      calc.StripAreas(l1, l2, areas);
      ok = builder.AddSection(pos, ws.Name, td, l1, l2, strips, areas, mesh, trace, error);
    }
  }
  // Restores the working copy to the section being edited; a current index of -1 makes the load
  // fail and the copy is cleared.
  if (doc.LoadWorkingSection(doc.SectionList.CurrentSectionIndex) != 0) doc.ClearWorkingSection();
  if (!ok) return false;
  if (files.GridOn && !WriteOutputFile(files.GridPointPath, grid, error)) return false;
  if (files.MeshOn && !WriteOutputFile(files.MeshVolumePath, mesh, error)) return false;
  // The trace file is written on every successful run, even when neither listing is on.
  return WriteOutputFile(files.TracePath, trace, error);
}

bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string* error) {
  if (kelvaro::WriteFileAtomically(path, bytes)) return true;
  if (error) *error = platform::Format(kFileWriteMessage, path.c_str());
  return false;
}

}  // namespace tindel
