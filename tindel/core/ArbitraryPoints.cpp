/*
 * Turns the ground line of each chosen section into numbered site points and the links between
 * them, kept as text in memory and then written to two files. WriteArbitraryPoints loads each
 * chosen section into the working copy, removes overhangs, thins the ground line with
 * CleanGroundLine, then shifts the base point by the section's chainage offset before
 * SectionArbitraryPoints appends that section's lines. One counter runs through all sections, so
 * point numbers never repeat within a file. The point file is written before the link file, and
 * the working copy is reloaded with the current section at the end.
 */
#include "tindel/core/ArbitraryPoints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "common/AtomicFile.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "tindel/core/SectionShape.h"

namespace tindel {

namespace {

using Points = std::vector<SectionPoint>;
// One tolerance serves three checks: repeated points, collinearity and points that share an L.
constexpr double kTol = 1e-7;

}  // namespace

void CleanGroundLine(SectionWorkingCopy& ws) {
  WorkingLine& line = ws.Lines[kGroundLine];
  if (line.Count() < 2) return;
  Points scratch;
  for (const SectionPoint& p : line.Points()) {
    // Only a point equal to the one kept just before it is dropped, so (0,1),(0,1),(2,1) keeps two
    // points.
    if (!scratch.empty() && std::fabs(p.L - scratch.back().L) < kTol && std::fabs(p.H - scratch.back().H) < kTol)
      continue;
    scratch.push_back(p);
  }
  Points out{scratch.front()};
  for (std::size_t j = 1; j + 1 < scratch.size(); ++j) {
    const SectionPoint& a = scratch[j - 1];
    const SectionPoint& p = scratch[j];
    const SectionPoint& b = scratch[j + 1];
    const double dl = b.L - a.L;
    // A middle point is kept when its neighbours rise at least as much as they run. Otherwise it
    // is dropped only if it lies on their chord: a=(0,0), p=(1,0.5), b=(2,1) gives an expected H
    // of 0.5 at p, so p is dropped.
    const bool steep = std::fabs(a.H - b.H) >= std::fabs(a.L - b.L);
    const bool vertical = std::fabs(dl) <= kTol;
    if (steep || vertical || std::fabs(p.H - a.H - (b.H - a.H) * (p.L - a.L) / dl) >= kTol) out.push_back(p);
  }
  // The first and last points are always kept; when every point was a repeat, scratch holds one
  // point and it appears twice.
  out.push_back(scratch.back());  // a single point is taken twice
  line.Assign(std::move(out));
  RecomputeDeltas(line);
}

// Only the index list is permuted and pts is left untouched. Passes continue until a gap-1 pass
// makes no swap.
std::vector<int> SortPointsByL(const Points& pts) {
  const int n = static_cast<int>(pts.size());
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) order[static_cast<std::size_t>(k)] = k;
  int gap = n;
  bool swapped = true;
  while (gap > 1 || swapped) {
    // The gap shrinks by 1.3 each pass, so for n=10 it runs 7, 5, 3, 2, 1.
    gap = static_cast<int>(gap / 1.3);
    if (gap == 9 || gap == 10) gap = 11;
    if (gap < 1) gap = 1;
    swapped = false;
    for (int k = 0; k + gap < n; ++k) {
      int& a = order[static_cast<std::size_t>(k)];
      int& b = order[static_cast<std::size_t>(k + gap)];
      if (pts[static_cast<std::size_t>(a)].L - pts[static_cast<std::size_t>(b)].L >= 1e-10) {
        std::swap(a, b);
        swapped = true;
      }
    }
  }
  return order;
}

// Starts from p.H and scans outwards in sorted order over neighbours at the same L, widening the
// range with each valid height. Rule 0 gives the top, 2 the bottom and any other value the
// midpoint; heights 3 and 7 at one L give 5 under rule 1.
double StepHeightAt(const Points& pts, int i, int place, const std::vector<int>& order, int rule) {
  const SectionPoint& p = pts[static_cast<std::size_t>(i)];
  double lo = p.H;
  double hi = p.H;
  const int n = static_cast<int>(order.size());
  auto widen = [&](int r) {
    const SectionPoint& q = pts[static_cast<std::size_t>(order[static_cast<std::size_t>(r)])];
    if (std::fabs(q.L - p.L) >= kTol) return false;
    if (q.Valid()) {
      lo = std::min(lo, q.H);
      hi = std::max(hi, q.H);
    }
    return true;
  };
  // The loops have empty bodies because widen does the work; each scan stops at the first
  // neighbour whose L differs by kTol or more.
  for (int r = place + 1; r < n && widen(r); ++r) {
  }
  for (int r = place - 1; r >= 0 && widen(r); --r) {
  }
  return rule == 0 ? hi : rule == 2 ? lo : (hi + lo) / 2;
}

void SectionArbitraryPoints(const SectionWorkingCopy& ws, const ConversionSettings& s, double x0, double y0,
                            long& counter, std::string& points, std::string& links) {
  const Points& g = ws.Lines[kGroundLine].Points();
  const std::vector<int> order = SortPointsByL(g);
  std::vector<int> place(order.size());
  // place is the inverse of order: the sorted position of each original index.
  for (std::size_t r = 0; r < order.size(); ++r) place[static_cast<std::size_t>(order[r])] = static_cast<int>(r);
  // run counts consecutive written points, capped at 2; a skipped point resets it, so no link
  // bridges a gap or joins two sections.
  int run = 0;
  for (std::size_t i = 0; i < g.size(); ++i) {
    const SectionPoint& p = g[i];
    if (!p.Valid() || std::fabs(p.H) > 9000.0) {
      run = 0;
      continue;
    }
    const double z = StepHeightAt(g, static_cast<int>(i), place[i], order, s.VerticalStepRule);
    // Zero and negative heights are skipped as well as out-of-range ones.
    if (std::fabs(z) > 9000.0 || z < kTol) {
      run = 0;
      continue;
    }
    const double dl = p.L - s.BaseL;
    double x = x0;
    double y = y0;
    // The L offset goes onto one axis with a sign chosen by orientation; under orientation 0, dl=3
    // gives x=x0+3.
    switch (s.Orientation) {
      case 6: case 7: y = y0 - dl; break;
      case 1: case 5: x = x0 - dl; break;
      case 2: case 3: y = y0 + dl; break;
      default: x = x0 + dl; break;
    }
    points += platform::Format("%ld,%f,%f,%f\r\n", counter, x, y, z);
    run = std::min(run + 1, 2);
    // The link joins the previous point number to this one.
    if (run == 2) links += platform::Format("%ld,%ld,%d\r\n", counter - 1, counter, 2);
    ++counter;
  }
}

std::string LinkFilePath(const std::string& pointPath) {
  return std::filesystem::path(pointPath).replace_extension(".aln").string();
}

bool WriteArbitraryPoints(SectionDocument& doc, const std::string& pointPath, std::string* error,
                          const ConversionProgressFn& progress) {
  // A refused setting returns before any section is loaded or any file touched.
  const std::string refused = ConversionSettingsError(doc);
  if (!refused.empty()) {
    if (error) *error = refused;
    return false;
  }
  const ConversionSettings& s = doc.Conversion;
  const ArbitraryPointSettings& a = doc.ArbitraryPoints;
  std::string points;
  std::string links;
  long counter = 0;
  for (int pos = 0; pos < s.ChosenCount; ++pos) {
    doc.LoadWorkingSection(s.ChosenSlots[static_cast<std::size_t>(pos)]);
    SectionWorkingCopy& ws = doc.WorkingSection;
    if (progress)
      progress(platform::Format("断面(%s)を任意点に変換中です      ", platform::ToUtf8(ws.Name).c_str()));
    SectionShaper(ws, s).RemoveOverhang(kGroundLine);
    CleanGroundLine(ws);
    const double delta = s.ChosenChainages[static_cast<std::size_t>(pos)] - s.BaseTD;
    double x0 = a.BaseX;
    double y0 = a.BaseY;
    // The chainage offset uses its own axis mapping: orientation 0 with chainage 120 and BaseTD
    // 100 gives y0 = BaseY - 20.
    switch (s.Orientation) {
      case 0: case 1: y0 = a.BaseY - delta; break;
      case 2: case 6: x0 = a.BaseX - delta; break;
      case 4: case 5: y0 = a.BaseY + delta; break;
      default: x0 = a.BaseX + delta; break;
    }
    SectionArbitraryPoints(ws, s, x0, y0, counter, points, links);
  }
  // Each chosen section replaced the working copy, so the current one is loaded back; if that load
  // fails, the working copy is cleared.
  if (doc.LoadWorkingSection(doc.SectionList.CurrentSectionIndex) != 0) doc.ClearWorkingSection();
  const std::string linkPath = LinkFilePath(pointPath);
  if (!kelvaro::WriteFileAtomically(pointPath, points)) {
    if (error) *error = platform::Format(kFileWriteMessage, pointPath.c_str());
    return false;
  }
  if (!kelvaro::WriteFileAtomically(linkPath, links)) {
    std::error_code ec;
    // A failed link write removes the point file just written, and the error is ignored.
    std::filesystem::remove(pointPath, ec);  // no point file without its links
    if (error) *error = platform::Format(kFileWriteMessage, linkPath.c_str());
    return false;
  }
  return true;
}

}  // namespace tindel
