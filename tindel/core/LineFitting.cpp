/*
 * Offers three mouse-driven ways to fit the working section's current layer line to another layer
 * line. The first inserts a point straight above or below a picked point onto the other line. The
 * second moves one end of a segment to where it crosses the other line. The third replaces the
 * points between two picked points with the other line's points between their offsets. The
 * constructor registers a pair of handlers with PickController for each pick state; a click runs
 * the first handler of the current PickState, and the second handler either cancels or steps back
 * one pick. Each operation passes through its pick states, keeping the picks in edit_.PickedPoint,
 * PickedPoint2 and FitLayer. It marks the picked points, asks before changing the line, and then
 * returns to its first state so it can be repeated.
 */
#include "tindel/core/LineFitting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Geometry2D.h"
#include "platform/core/MessageBox.h"
#include "tindel/core/SectionGuards.h"

namespace tindel {

// The prompts shown in each pick state. The failure and confirmation texts follow them.
const char* const kPromptFitPoint = "他の断面に擦り付ける折れ点をマウス(左)で指定してください。マウス(右)：取り消し";
const char* const kPromptFitSegment = "他の断面に擦り付ける線分をマウス(左)で指定してください。マウス(右)：取り消し";
const char* const kPromptRangeStart =
    "他の断面に擦り付ける範囲の始点をマウス(左)で指定してください。マウス(右)：取り消し";
const char* const kPromptFitTarget = "擦り付ける土層線をマウス(左)で指定してください。マウス(右)：１点目の指定に戻る";
const char* const kPromptRangeEnd =
    "他の断面に擦り付ける範囲の終点をマウス(左)で指定してください。マウス(右)：始点指定に戻る";
const char* const kPromptRangeSource = "擦り付ける土層線をマウス(左)で指定してください。マウス(右)：終点の指定に戻る";
const char* const kFitPointFailed = "点を擦り付けることができません。";
const char* const kFitSegmentFailed = "線を擦り付けることができません。";
const char* const kFitRangeFailed = "断面を擦り付けることができません。";
const char* const kAskFitPoint = "擦り付け点を挿入してよろしいですか？";
const char* const kAskFitSegment = "指定線の端点を擦り付けます。よろしいですか？";
const char* const kAskFitRange = "指定領域の断面線を擦り付けます。よろしいですか？";

namespace {

// The starting best distance. A search in which no candidate comes below it returns -1.
constexpr double kFarAway = 999999999999.0;

// True only when the user answers Yes.
bool Ask(const char* text) {
  return platform::ShowMessage(text, platform::kCaptionConfirm, platform::MsgButtons::YesNo,
                               platform::MsgIcon::Question) == platform::MsgResult::Yes;
}

void Error(const char* text) {
  platform::ShowMessage(text, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::Question);
}

// Squared distance of (L, H) from segment k of `line`.
double SegmentDistance2(const LayerLine& line, int k, double l, double h) {
  // When the foot falls within the segment (result 0) the distance to the foot is used. Otherwise,
  // including a segment of zero length (-1), the nearer end is used. For a=(0,0), b=(10,0) and the
  // point (5,3) the foot is (5,0), giving 9. For (12,1) the foot lies past b, so the result is
  // 4+1=5.
  const SectionPoint& a = line[k];
  const SectionPoint& b = line[k + 1];
  double fl = 0.0;
  double fh = 0.0;
  if (ProjectPointOnSegment(a.L, a.H, b.L, b.H, l, h, fl, fh) == 0) {
    return (l - fl) * (l - fl) + (h - fh) * (h - fh);
  }
  return std::min((l - a.L) * (l - a.L) + (h - a.H) * (h - a.H), (l - b.L) * (l - b.L) + (h - b.H) * (h - b.H));
}

// Pairs of consecutive points as the line is drawn: a point that takes no
// part lifts the pen.
template <class Fn>
void ForEachDrawnPair(const LayerLine& line, Fn fn) {
  // prev is reset at each point that takes no part, so for points A, X (excluded), B, C only the
  // pair (B,C) is passed, and A is never joined to B.
  int prev = -1;
  for (int k = 0; k < line.Count(); ++k) {
    if (!TakesPart(line[k])) {
      prev = -1;
      continue;
    }
    if (prev >= 0) fn(line[prev], line[k]);
    prev = k;
  }
}

}  // namespace

// A negative Number or an |L| above 9000 excludes the point; L of exactly 9000 still takes part.
bool TakesPart(const SectionPoint& p) { return p.Number >= 0 && std::abs(p.L) <= 9000.0; }

// t is the DotProduct of the two vectors from a, divided by the squared length d. The foot is
// a+t(b−a) and is written even when t is outside 0..1 (result 1). Result 0 means the foot lies on
// the segment. For a segment shorter than 1e-10 squared, the result is -1 and the foot is left
// unchanged.
int ProjectPointOnSegment(double al, double ah, double bl, double bh, double pl, double ph, double& footL,
                          double& footH) {
  const double d = (bl - al) * (bl - al) + (bh - ah) * (bh - ah);
  if (std::fabs(d) < 1e-10) return -1;
  const double t = platform::DotProduct(al, ah, bl, bh, al, ah, pl, ph) / d;
  footL = al * (1.0 - t) + bl * t;
  footH = ah * (1.0 - t) + bh * t;
  return (t < 0.0 || t > 1.0) ? 1 : 0;
}

// Only a segment between two consecutive indices whose ends both take part is a candidate; an
// excluded point is not bridged here. The result is the index of the segment's first point, and on
// a tie the earlier segment wins. A line of fewer than two points gives -1.
int NearestSegment(const LayerLine& line, double l, double h) {
  int best = -1;
  double bestD = kFarAway;
  for (int k = 0; k + 1 < line.Count(); ++k) {
    if (!TakesPart(line[k]) || !TakesPart(line[k + 1])) continue;
    const double d = SegmentDistance2(line, k, l, h);
    if (d < bestD) {
      bestD = d;
      best = k;
    }
  }
  return best;
}

// Scans layers 0 to kExtentLineCount−1, skips `current`, and returns the layer whose nearest
// segment is closest to (l, h), or -1.
int NearestLayerLine(const SectionWorkingCopy& ws, int current, double l, double h) {
  int best = -1;
  double bestD = kFarAway;
  for (int a = 0; a < kExtentLineCount; ++a) {
    if (a == current) continue;
    const LayerLine& line = ws.Lines[static_cast<std::size_t>(a)];
    const int k = NearestSegment(line, l, h);
    if (k < 0) continue;
    const double d = SegmentDistance2(line, k, l, h);
    if (d < bestD) {
      bestD = d;
      best = a;
    }
  }
  return best;
}

// For each drawn pair whose L range holds lp (ends included), interpolates H at lp; a pair less
// than 1e-7 wide takes q.H. The crossing nearest hp in height is kept. For the pair (0,10)-(10,20)
// and lp=4, the value is 14. On -1, h is left unchanged.
int VerticalIntersection(const LayerLine& line, double lp, double hp, double& h) {
  double bestD = kFarAway;
  int found = -1;
  ForEachDrawnPair(line, [&](const SectionPoint& p, const SectionPoint& q) {
    if (lp < std::min(p.L, q.L) || lp > std::max(p.L, q.L)) return;
    const double v = std::fabs(p.L - q.L) >= 1e-7 ? p.H + (lp - p.L) * (q.H - p.H) / (q.L - p.L) : q.H;
    if (std::fabs(v - hp) < bestD) {
      bestD = std::fabs(v - hp);
      h = v;
      found = 1;
    }
  });
  return found;
}

int SegmentLineIntersection(const LayerLine& target, const LayerLine& current, int seg, int picked, double& l,
                            double& h) {
  // Out-of-range segment or picked indices give -1 before any point is read.
  if (seg < 0 || seg + 1 >= current.Count() || picked < 0 || picked >= current.Count()) return -1;
  const SectionPoint& a = current[seg];
  const SectionPoint& b = current[seg + 1];
  const SectionPoint& p = current[picked];
  double bestD = kFarAway;
  int found = -1;
  ForEachDrawnPair(target, [&](const SectionPoint& q0, const SectionPoint& q1) {
    double cl = 0.0;
    double ch = 0.0;
    const int r = platform::IntersectSegments(a.L, a.H, b.L, b.H, q0.L, q0.H, q1.L, q1.H, cl, ch);
    // Only the kCrossOnBoth and kCrossOutsideFirst results of IntersectSegments count, where the
    // first segment is the current line's. Among these, the crossing nearest the picked point
    // wins.
    if (r != platform::kCrossOnBoth && r != platform::kCrossOutsideFirst) return;
    const double d = (cl - p.L) * (cl - p.L) + (ch - p.H) * (ch - p.H);
    if (d < bestD) {
      bestD = d;
      l = cl;
      h = ch;
      found = 1;
    }
  });
  return found;
}

// first is the first participating point with L strictly above lo, and last is the last
// participating point with L strictly below hi. The picked offsets may come in either order. For
// source offsets 0, 2, 4, 6 with la=5 and lb=1, first is 1 and last is 2. It fails when no point
// lies strictly between them.
int SpliceLineRange(const LayerLine& source, double la, double lb, int& first, int& last) {
  const double lo = std::min(la, lb);
  const double hi = std::max(la, lb);
  first = -1;
  last = -1;
  for (int k = 0; k < source.Count(); ++k) {
    if (!TakesPart(source[k])) continue;
    if (first < 0 && source[k].L > lo) first = k;
    if (source[k].L < hi) last = k;
  }
  return (first >= 0 && last >= 0 && first <= last) ? 0 : -1;
}

// ---- Controller ---------------------------------------------------------------------

LineFitting::LineFitting(SectionDocument& doc, SectionViewRenderer& view, PickController& picks, MouseEditing& edit,
                         std::function<void(const std::string&)> setPrompt)
    : doc_(doc), view_(view), picks_(picks), edit_(edit), setPrompt_(std::move(setPrompt)) {
  // The three first states share this cancel, which ends the whole mouse operation. Each later
  // state's second handler steps back one pick instead. The handlers capture this, so the
  // LineFitting must outlive these registrations.
  auto cancel = [this](int32_t, int32_t) { edit_.CancelMouseOperation(); };
  picks_.RegisterState(kPickFitPoint, {[this](int32_t x, int32_t y) { PickPointToFit(x, y); }, cancel});
  picks_.RegisterState(kPickFitPointTarget, {[this](int32_t x, int32_t y) { InsertVerticalFitPoint(x, y); },
                                             [this](int32_t, int32_t) { StepBackPointFit(); }});
  picks_.RegisterState(kPickFitSegment, {[this](int32_t x, int32_t y) { PickSegmentToFit(x, y); }, cancel});
  picks_.RegisterState(kPickFitSegmentTarget, {[this](int32_t x, int32_t y) { FitSegmentEnd(x, y); },
                                               [this](int32_t, int32_t) { StepBackSegmentFit(); }});
  picks_.RegisterState(kPickRangeStart, {[this](int32_t x, int32_t y) { PickRangeStart(x, y); }, cancel});
  picks_.RegisterState(kPickRangeEnd, {[this](int32_t x, int32_t y) { PickRangeEnd(x, y); },
                                       [this](int32_t, int32_t) { StepBackRangeStart(); }});
  picks_.RegisterState(kPickRangeSource, {[this](int32_t x, int32_t y) { CopyRangeFromLine(x, y); },
                                          [this](int32_t, int32_t) { StepBackRangeEnd(); }});
}

// Null when CurrentLayer is outside 0 to kLayerLineCount−1.
WorkingLine* LineFitting::CurrentLine() {
  const int c = doc_.WorkingSection.CurrentLayer;
  if (c < 0 || c >= kLayerLineCount) return nullptr;
  return &doc_.WorkingSection.Lines[static_cast<std::size_t>(c)];
}

// Dereferences CurrentLine without a check, so the current layer must be valid and k in range.
void LineFitting::MarkPoint(int k, platform::TColor colour) {
  const SectionPoint& p = (*CurrentLine())[k];
  edit_.MarkPickedPoint(PixelX(doc_.View, p.L), PixelY(doc_.View, p.H), colour);
}

// Highlights the chosen layer in yellow, drawn pair by pair so its gaps stay open. It draws over
// the view until the next RedrawView.
void LineFitting::DrawTarget(int layer) {
  platform::Canvas& c = view_.canvas();
  c.SetBrush(platform::clBlack, platform::BrushStyle::Clear);
  c.SetPen(platform::clYellow, 1);
  ForEachDrawnPair(doc_.WorkingSection.Lines[static_cast<std::size_t>(layer)],
                   [&](const SectionPoint& p, const SectionPoint& q) {
                     c.MoveTo(PixelX(doc_.View, p.L), PixelY(doc_.View, p.H));
                     c.LineTo(PixelX(doc_.View, q.L), PixelY(doc_.View, q.H));
                   });
}

// RedrawView runs first, so it erases the marks and the highlight before the state, the prompt and
// MarkState 0 are set.
void LineFitting::StepBack(int32_t state, const char* prompt) {
  view_.RedrawView();
  picks_.PickState = state;
  setPrompt_(prompt);
  edit_.MarkState = 0;
}

// With no current line or an empty line, nothing happens and PickState keeps its value.
void LineFitting::StartPointFit() {
  WorkingLine* line = CurrentLine();
  if (!line || line->Empty()) return;
  StepBack(kPickFitPoint, kPromptFitPoint);
}

void LineFitting::StartSegmentFit() {
  WorkingLine* line = CurrentLine();
  if (!line || line->Empty()) return;
  StepBack(kPickFitSegment, kPromptFitSegment);
}

void LineFitting::StartRangeCopy() {
  WorkingLine* line = CurrentLine();
  if (!line || line->Empty()) return;
  StepBack(kPickRangeStart, kPromptRangeStart);
}

// ---- Vertical fit ------------------------------------------------------------------

int LineFitting::PickPointToFit(int32_t x, int32_t y) {
  WorkingLine* line = CurrentLine();
  // The comma expression cancels the operation and then returns -1 when no point is near the
  // click.
  edit_.PickedPoint = line ? NearestPoint(*line, OffsetOfPixel(doc_.View, x), HeightOfPixel(doc_.View, y)) : -1;
  if (edit_.PickedPoint < 0) return edit_.CancelMouseOperation(), -1;
  MarkPoint(edit_.PickedPoint, platform::clYellow);
  setPrompt_(kPromptFitTarget);
  picks_.PickState = kPickFitPointTarget;
  edit_.MarkState = 1;
  return 0;
}

int LineFitting::InsertVerticalFitPoint(int32_t x, int32_t y) {
  const double l = OffsetOfPixel(doc_.View, x);
  WorkingLine* line = CurrentLine();
  // The target is whichever other layer lies nearest the click; the picked point itself decides
  // where the new point goes.
  FitLayer = NearestLayerLine(doc_.WorkingSection, doc_.WorkingSection.CurrentLayer, l, HeightOfPixel(doc_.View, y));
  if (FitLayer < 0 || !line) return edit_.CancelMouseOperation(), -1;
  DrawTarget(FitLayer);
  // Taken as a copy, so it stays usable while the line gains a point.
  const SectionPoint picked = (*line)[edit_.PickedPoint];
  double h = 0.0;
  if (VerticalIntersection(doc_.WorkingSection.Lines[static_cast<std::size_t>(FitLayer)], picked.L, picked.H, h) <
      0) {
    Error(kFitPointFailed);
    StepBackPointFit();
    return -1;
  }
  if (Ask(kAskFitPoint)) {
    // The new point goes after the picked point when the click is at a larger offset than it, else
    // before it. For a picked index 3 at L 5 and a click at L 7, it is inserted at index 4 with
    // Number 5.
    const int p = picked.L < l ? edit_.PickedPoint + 1 : edit_.PickedPoint;
    SectionPoint np;
    np.Number = p + 1;
    np.L = picked.L;
    np.H = h;
    // The edited flag and the deltas change only when the insert succeeds.
    if (InsertPointsChecked(*line, p, {np}, platform::MsgIcon::Question)) {
      doc_.SectionEdited = 1;
      doc_.RecomputeLineDeltas();
    }
  }
  // Whatever the answer, the operation returns to picking a point.
  StepBackPointFit();
  return 0;
}

int LineFitting::StepBackPointFit() {
  StepBack(kPickFitPoint, kPromptFitPoint);
  return 0;
}

// ---- Segment end to a crossing ------------------------------------------------------

int LineFitting::PickSegmentToFit(int32_t x, int32_t y) {
  WorkingLine* line = CurrentLine();
  const double l = OffsetOfPixel(doc_.View, x);
  const double h = HeightOfPixel(doc_.View, y);
  PickedPoint2 = line ? NearestSegment(*line, l, h) : -1;
  if (PickedPoint2 < 0) return edit_.CancelMouseOperation(), -1;
  const SectionPoint& p0 = (*line)[PickedPoint2];
  const SectionPoint& p1 = (*line)[PickedPoint2 + 1];
  // A click nearer the second end (or equally near both) moves that end. The other end is marked
  // lime as the fixed one. For a segment from L 0 to L 10, a click at L 7 moves the second end.
  const bool second = (l - p1.L) * (l - p1.L) + (h - p1.H) * (h - p1.H) <= (l - p0.L) * (l - p0.L) + (h - p0.H) * (h - p0.H);
  edit_.PickedPoint = second ? PickedPoint2 + 1 : PickedPoint2;
  MarkPoint(second ? PickedPoint2 : PickedPoint2 + 1, platform::clLime);
  MarkPoint(edit_.PickedPoint, platform::clYellow);
  setPrompt_(kPromptFitTarget);
  picks_.PickState = kPickFitSegmentTarget;
  edit_.MarkState = 1;
  return 0;
}

int LineFitting::FitSegmentEnd(int32_t x, int32_t y) {
  WorkingLine* line = CurrentLine();
  FitLayer = NearestLayerLine(doc_.WorkingSection, doc_.WorkingSection.CurrentLayer, OffsetOfPixel(doc_.View, x),
                              HeightOfPixel(doc_.View, y));
  if (FitLayer < 0 || !line) return edit_.CancelMouseOperation(), -1;
  DrawTarget(FitLayer);
  double l = 0.0;
  double h = 0.0;
  // PickedPoint2 is the segment's first index, and edit_.PickedPoint is the end to move.
  if (SegmentLineIntersection(doc_.WorkingSection.Lines[static_cast<std::size_t>(FitLayer)], *line, PickedPoint2,
                              edit_.PickedPoint, l, h) < 0) {
    Error(kFitSegmentFailed);
    StepBackSegmentFit();
    return -1;
  }
  // Only L and H change; the point keeps its Number.
  if (Ask(kAskFitSegment)) {
    doc_.SectionEdited = 1;
    (*line)[edit_.PickedPoint].L = l;
    (*line)[edit_.PickedPoint].H = h;
    doc_.RecomputeLineDeltas();
  }
  StepBackSegmentFit();
  return 0;
}

int LineFitting::StepBackSegmentFit() {
  StepBack(kPickFitSegment, kPromptFitSegment);
  return 0;
}

// ---- Range copy ----------------------------------------------------------------------

int LineFitting::PickRangeStart(int32_t x, int32_t y) {
  WorkingLine* line = CurrentLine();
  edit_.PickedPoint = line ? NearestPoint(*line, OffsetOfPixel(doc_.View, x), HeightOfPixel(doc_.View, y)) : -1;
  if (edit_.PickedPoint < 0) return edit_.CancelMouseOperation(), -1;
  setPrompt_(kPromptRangeEnd);
  picks_.PickState = kPickRangeEnd;
  edit_.MarkState = 1;
  MarkPoint(edit_.PickedPoint, platform::clYellow);
  return 0;
}

int LineFitting::PickRangeEnd(int32_t x, int32_t y) {
  WorkingLine* line = CurrentLine();
  PickedPoint2 = line ? NearestPoint(*line, OffsetOfPixel(doc_.View, x), HeightOfPixel(doc_.View, y)) : -1;
  // A failed end pick goes back to picking the start rather than cancelling.
  if (PickedPoint2 < 0) return StepBackRangeStart(), -1;
  setPrompt_(kPromptRangeSource);
  picks_.PickState = kPickRangeSource;
  // MarkState 2: both the start and the end are marked.
  edit_.MarkState = 2;
  MarkPoint(PickedPoint2, platform::clLime);
  return 0;
}

int LineFitting::CopyRangeFromLine(int32_t x, int32_t y) {
  WorkingLine* line = CurrentLine();
  FitLayer = NearestLayerLine(doc_.WorkingSection, doc_.WorkingSection.CurrentLayer, OffsetOfPixel(doc_.View, x),
                              HeightOfPixel(doc_.View, y));
  if (FitLayer < 0 || !line) return StepBackRangeEnd(), -1;
  DrawTarget(FitLayer);
  const LayerLine& source = doc_.WorkingSection.Lines[static_cast<std::size_t>(FitLayer)];
  const int s = edit_.PickedPoint;
  const int e = PickedPoint2;
  int first = -1;
  int last = -1;
  // The range comes from the offsets of the two picked points, not from their indices.
  if (SpliceLineRange(source, (*line)[s].L, (*line)[e].L, first, last) < 0) {
    Error(kFitRangeFailed);
    StepBackRangeEnd();
    return -1;
  }
  if (Ask(kAskFitRange)) {
    // Points strictly between s and e are removed, and none when e ≤ s+1. For s=2 and e=6, indices
    // 3 to 5 go and the copied points go in at index 3.
    const int removed = std::max(0, e - s - 1);
    // The copied points are taken as they stand, Numbers included.
    const std::vector<SectionPoint> copied(source.Points().begin() + first, source.Points().begin() + last + 1);
    // The size is checked before anything changes, so a result over kMaxLinePoints leaves the line
    // as it was.
    if (line->Count() - removed + static_cast<int>(copied.size()) > kMaxLinePoints) {
      Error(kLinePointLimitMessage);
    } else {
      line->Erase(s + 1, removed);
      line->Insert(s + 1, copied);
      doc_.SectionEdited = 1;
      doc_.RecomputeLineDeltas();
    }
  }
  // After a copy, the operation returns to picking a new start.
  StepBackRangeStart();
  return 0;
}

int LineFitting::StepBackRangeStart() {
  StepBack(kPickRangeStart, kPromptRangeStart);
  return 0;
}

// Unlike StepBack, keeps the start marked with MarkState 1 and goes back to picking the end.
int LineFitting::StepBackRangeEnd() {
  view_.RedrawView();
  setPrompt_(kPromptRangeEnd);
  picks_.PickState = kPickRangeEnd;
  edit_.MarkState = 1;
  MarkPoint(edit_.PickedPoint, platform::clYellow);
  return 0;
}

}  // namespace tindel
