/*
 * Holds one layer line as a grid of text cells, with 1-based rows per point and value columns L,
 * ΔL, H, ΔH, φ and road thickness. Fill turns a line into text and Read turns the text back into
 * points. LeaveCell reformats an edited cell and calls RecomputeGridColumns to keep the columns
 * consistent: L of a row is L of the previous row plus ΔL divided by cos φ, and H is the previous
 * H plus ΔH. Row 1 has no deltas. The free functions at the end steer the cursor away from cells
 * that the L and H entry modes derive rather than take as input.
 */
#include "tindel/core/PointGrid.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/Format.h"

namespace tindel {

const char* const kGridHeadings[7] = {"No", "Ｌ   (m)", "ΔＬ (m)", "Ｈ   (m)", "ΔＨ (m)", "φ  (度)", "路厚 (m)"};
const char* const kSteepAngleMessage = "φが９０度に近すぎるため、Ｌを計算できません。";
const char* const kNotANumberMessage = "数値を入力してください。";
const char* const kLineTooLongMessage =
    "この土層線は点数が999点を超えているため、表では編集できません。登録してもこの土層線は変更されません。";

namespace {

// Differences up to this much count as equal, which stops rewriting a cell and ends a ripple.
constexpr double kTolerance = 1e-7;
// An empty cell that is compared counts as this value.
constexpr double kEmptyCompare = -999999.0;
// Below this cosine the division in RippleL would blow up, so kRecomputeSteepAngle is returned
// instead.
constexpr double kMinCos = 1e-9;
const std::string kEmptyText;

double CosOfDegrees(double phi) { return std::cos(phi * M_PI / 180.0); }

}  // namespace

bool PointGrid::Inside(int column, int row) {
  return column >= 1 && column <= kGridValueColumns && row >= 1 && row <= kGridPointRows;
}

std::string& PointGrid::At(int column, int row) {
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

// Out of range yields the shared empty string, so such a cell reads as empty.
const std::string& PointGrid::Cell(int column, int row) const {
  if (!Inside(column, row)) return kEmptyText;
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void PointGrid::SetCell(int column, int row, std::string text) {
  if (Inside(column, row)) At(column, row) = std::move(text);
}

// A cell holding only spaces counts as empty.
bool PointGrid::IsEmpty(int column, int row) const {
  return Cell(column, row).find_first_not_of(' ') == std::string::npos;
}

// ΔL and ΔH of row 1 are always blanked because the first point has no predecessor. Other values
// get the fixed format, for example 12.5 becomes "  12.500".
int PointGrid::SetGridCellValue(int column, int row, double value) {
  if ((column == kGridColumnDL || column == kGridColumnDH) && row == 1) SetCell(column, row, "");
  else SetCell(column, row, platform::Format("%8.3f", value));
  return 0;
}

// Returns -1 with 0 for an empty cell, else 1. strtod reads a leading number, so "12abc" gives 12.
// Text with no number, or an infinite value, gives 0 but still returns 1.
int PointGrid::GetGridCellValue(int column, int row, double& value) const {
  if (IsEmpty(column, row)) {
    value = 0.0;
    return -1;
  }
  const std::string& text = Cell(column, row);
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(value)) value = 0.0;
  return 1;
}

// Recomputes L from row downwards. It stops at the first row whose L already matches, since the
// rows below are then consistent. Example: previous L 10, ΔL 5 and φ 60 give cos 0.5 and L 20. An
// empty φ reads as 0, so cos is 1. Row 1, or a missing previous L or ΔL, returns
// kRecomputeMissingCell.
int PointGrid::RippleL(int row) {
  for (int r = row; r <= kGridPointRows; ++r) {
    double prev = 0.0, dl = 0.0, phi = 0.0, l = 0.0;
    if (r == 1 || GetGridCellValue(kGridColumnL, r - 1, prev) < 0) return kRecomputeMissingCell;
    if (GetGridCellValue(kGridColumnDL, r, dl) < 0) return kRecomputeMissingCell;
    GetGridCellValue(kGridColumnPhi, r, phi);
    const double c = CosOfDegrees(phi);
    if (std::fabs(c) < kMinCos) return kRecomputeSteepAngle;
    const double computed = prev + dl / c;
    // An empty L compares as kEmptyCompare, so it almost surely differs and gets filled.
    if (GetGridCellValue(kGridColumnL, r, l) < 0) l = kEmptyCompare;
    if (std::fabs(computed - l) <= kTolerance) return 0;
    SetGridCellValue(kGridColumnL, r, computed);
  }
  return 0;
}

// Same ripple as RippleL without φ. Example: previous H 3 and ΔH -0.5 give H 2.5.
int PointGrid::RippleH(int row) {
  for (int r = row; r <= kGridPointRows; ++r) {
    double prev = 0.0, dh = 0.0, h = 0.0;
    if (r == 1 || GetGridCellValue(kGridColumnH, r - 1, prev) < 0) return kRecomputeMissingCell;
    if (GetGridCellValue(kGridColumnDH, r, dh) < 0) return kRecomputeMissingCell;
    const double computed = prev + dh;
    if (GetGridCellValue(kGridColumnH, r, h) < 0) h = kEmptyCompare;
    if (std::fabs(computed - h) <= kTolerance) return 0;
    SetGridCellValue(kGridColumnH, r, computed);
  }
  return 0;
}

// An L or H edit rewrites only this row's delta against the previous row. Example: previous L 10,
// new L 20 and φ 60 give ΔL 10 × 0.5 = 5. A ΔL, ΔH or φ edit instead ripples L or H down from this
// row. Other columns and rows outside the grid do nothing and return 0.
int PointGrid::RecomputeGridColumns(int column, int row, double value) {
  if (row < 1 || row > kGridPointRows) return 0;
  switch (column) {
    case kGridColumnL:
    case kGridColumnH: {
      const int delta = column == kGridColumnL ? kGridColumnDL : kGridColumnDH;
      if (row == 1) {
        SetCell(delta, 1, "");
        return 0;
      }
      double prev = 0.0, phi = 0.0, old = 0.0;
      if (GetGridCellValue(column, row - 1, prev) < 0) return kRecomputeMissingCell;
      double d = value - prev;
      if (column == kGridColumnL) {
        GetGridCellValue(kGridColumnPhi, row, phi);
        d *= CosOfDegrees(phi);
      }
      if (GetGridCellValue(delta, row, old) < 0) old = kEmptyCompare;
      if (std::fabs(d - old) > kTolerance) SetGridCellValue(delta, row, d);
      return 0;
    }
    case kGridColumnDL:
    case kGridColumnDH:
      if (row == 1) {
        SetCell(column, 1, "");
        return 0;
      }
      return column == kGridColumnDL ? RippleL(row) : RippleH(row);
    case kGridColumnPhi:
      return RippleL(row);
    default:
      return 0;
  }
}

// An empty cell is left as typed with no recomputation; otherwise the cell is rewritten in the
// fixed format first.
int PointGrid::LeaveCell(int column, int row) {
  double value = 0.0;
  if (GetGridCellValue(column, row, value) < 0) return 0;
  SetGridCellValue(column, row, value);
  return RecomputeGridColumns(column, row, value);
}

bool PointGrid::Fits(const LayerLine& line) { return line.Count() <= kGridPointRows; }

void PointGrid::Clear() {
  for (auto& row : cells_)
    for (auto& cell : row) cell.clear();
}

// A line that is too long leaves the grid cleared and returns false. A point that is not valid
// leaves its row blank, so row k+1 always stays aligned with point k.
bool PointGrid::Fill(const LayerLine& line) {
  Clear();
  if (!Fits(line)) return false;
  for (int k = 0; k < line.Count(); ++k) {
    const SectionPoint& p = line[k];
    if (!p.Valid()) continue;
    const int row = k + 1;
    const double values[kGridValueColumns] = {p.L, p.DL, p.H, p.DH, p.Phi, p.Road};
    for (int c = 0; c < kGridValueColumns; ++c) SetGridCellValue(c + 1, row, values[c]);
  }
  SetCell(kGridColumnDL, 1, "");
  SetCell(kGridColumnDH, 1, "");
  return true;
}

// A row needs both L and H; otherwise it becomes a point with Number -row. The resize drops blank
// rows after the last filled row, while inner blank rows stay as invalid points. Example: rows 1
// and 3 filled give three points, and the second has Number -2.
void PointGrid::Read(LayerLine& line) const {
  std::vector<SectionPoint> points;
  int count = 0;
  for (int row = 1; row <= kGridPointRows; ++row) {
    SectionPoint p;
    if (IsEmpty(kGridColumnL, row) || IsEmpty(kGridColumnH, row)) {
      p.Number = -row;
    } else {
      p.Number = row;
      double* fields[kGridValueColumns] = {&p.L, &p.DL, &p.H, &p.DH, &p.Phi, &p.Road};
      for (int c = 0; c < kGridValueColumns; ++c) GetGridCellValue(c + 1, row, *fields[c]);
      count = row;
    }
    points.push_back(p);
  }
  points.resize(static_cast<std::size_t>(count));
  line.Assign(std::move(points));
}

void PointGrid::InsertRow(int row) {
  if (row < 1 || row > kGridPointRows) return;
  // Shifts rows down from the bottom, so the last row is lost.
  for (int r = kGridPointRows; r > row; --r) cells_[static_cast<std::size_t>(r - 1)] = cells_[static_cast<std::size_t>(r - 2)];
  for (auto& cell : cells_[static_cast<std::size_t>(row - 1)]) cell.clear();
}

// Row 1 is refused because the new row needs a previous row. The row at `row` is duplicated into a
// new row in its place. That new row's filled L to ΔH cells become 0, and φ and road thickness
// take the previous row's text. The ΔL and ΔH recomputes then set its L and H equal to the
// previous row's and ripple the rows below.
bool PointGrid::CopyPreviousRow(int row) {
  if (row < 2 || row > kGridPointRows) return false;
  const auto old = cells_[static_cast<std::size_t>(row - 1)];
  InsertRow(row);
  cells_[static_cast<std::size_t>(row - 1)] = old;
  for (int c = kGridColumnL; c <= kGridColumnDH; ++c)
    if (!IsEmpty(c, row)) SetGridCellValue(c, row, 0.0);
  SetCell(kGridColumnPhi, row, Cell(kGridColumnPhi, row - 1));
  SetCell(kGridColumnRoad, row, Cell(kGridColumnRoad, row - 1));
  RecomputeGridColumns(kGridColumnDL, row, 0.0);
  RecomputeGridColumns(kGridColumnDH, row, 0.0);
  return true;
}

void PointGrid::DeleteRow(int row) {
  if (row < 1 || row > kGridPointRows) return;
  // Shifts rows up and clears the last row. The row that moved into place then gets its ΔL and ΔH
  // recomputed against its new predecessor.
  for (int r = row; r < kGridPointRows; ++r) cells_[static_cast<std::size_t>(r - 1)] = cells_[static_cast<std::size_t>(r)];
  for (auto& cell : cells_[kGridPointRows - 1]) cell.clear();
  double l = 0.0, h = 0.0;
  GetGridCellValue(kGridColumnL, row, l);
  GetGridCellValue(kGridColumnH, row, h);
  RecomputeGridColumns(kGridColumnL, row, l);
  RecomputeGridColumns(kGridColumnH, row, h);
}

// ---- Cursor rules ---------------------------------------------------------------

namespace {

// Maps a target that is a derived cell to an entry cell, choosing by the direction from `from`.
// Returning `from` leaves the cursor where it was. The depth limit ends any cycle of redirections.
// Example: with L mode 1, a move from H to ΔL goes to L.
int Resolve(const GridEntryModes& m, int columns, int from, int target, int depth) {
  if (depth > 8 || target == from) return target;
  auto go = [&](int column) { return Resolve(m, columns, from, column, depth + 1); };
  const int hEntry = m.H == 1 ? kGridColumnH : kGridColumnDH;
  if (m.L == 1 && target == kGridColumnDL) {
    if (from == kGridColumnH) return go(kGridColumnL);
    if (from == kGridColumnL) return go(hEntry);
    return from;
  }
  if (m.L == 1 && target == kGridColumnPhi) {
    if (from == kGridColumnH || from == kGridColumnDH) return go(kGridColumnRoad);
    if (from == kGridColumnRoad) return go(hEntry);
    return from;
  }
  if (m.L == 2 && target == kGridColumnL) return go(kGridColumnDL);
  if (m.H == 1 && target == kGridColumnDH) {
    // In a 7-column grid a move onward from a column left of ΔH goes on to φ instead of back to H.
    if (columns == 7 && from < kGridColumnDH) return go(kGridColumnPhi);
    return go(kGridColumnH);
  }
  if (m.H == 2 && target == kGridColumnH) {
    if (from == kGridColumnDH) return go(m.L == 1 ? kGridColumnL : kGridColumnDL);
    if (from == kGridColumnL || from == kGridColumnDL) return go(kGridColumnDH);
    return from;
  }
  return target;
}

}  // namespace

int NextCell(const GridEntryModes& modes, int columnCount, int from, int target) {
  return Resolve(modes, columnCount, from, target, 0);
}

// Enter moves one column right. At the last column, or at H in H mode 1 of a 5-column grid, it
// goes to L of the next row instead, and on the last row it stays put. The result then passes
// through NextCell.
GridCursor EnterKeyTarget(const GridEntryModes& modes, int columnCount, const GridCursor& at) {
  const int last = columnCount - 1;
  GridCursor to = at;
  if ((modes.H == 1 && at.Column == kGridColumnH && columnCount == 5) || at.Column >= last) {
    if (at.Row >= kGridPointRows) return at;
    to = GridCursor{kGridColumnL, at.Row + 1};
  } else {
    to.Column = at.Column + 1;
  }
  to.Column = NextCell(modes, columnCount, at.Column, to.Column);
  return to;
}

int EntryColumnL(int32_t lMode) { return lMode == 2 ? kGridColumnDL : kGridColumnL; }
int EntryColumnH(int32_t hMode) { return hMode == 2 ? kGridColumnDH : kGridColumnH; }

// Uses the same mode rules that Resolve uses to redirect the cursor.
bool IsDerivedCell(const GridEntryModes& modes, int column) {
  if (modes.L == 1 && (column == kGridColumnDL || column == kGridColumnPhi)) return true;
  if (modes.L == 2 && column == kGridColumnL) return true;
  if (modes.H == 1 && column == kGridColumnDH) return true;
  if (modes.H == 2 && column == kGridColumnH) return true;
  return false;
}

}  // namespace tindel
