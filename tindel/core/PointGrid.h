// The table editor's point grid as a model: 999 point rows of six cells (L,
// dL, H, dH, phi, road thickness), kept as the texts the user sees, with the
// helpers that format, read, fill and recompute them, the row operations, and
// the rules that steer the cell cursor past the cells the entry modes derive.
//
// Rows are numbered 1-999 as on screen (row k holds point position k - 1);
// columns 1-6 as the grid's columns (column 0 is the row number).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tindel/core/SectionTypes.h"

namespace tindel {

constexpr int kGridPointRows = 999;
constexpr int kGridColumnL = 1;
constexpr int kGridColumnDL = 2;
constexpr int kGridColumnH = 3;
constexpr int kGridColumnDH = 4;
constexpr int kGridColumnPhi = 5;
constexpr int kGridColumnRoad = 6;
constexpr int kGridValueColumns = 6;

// Results of RecomputeGridColumns besides 0.
constexpr int kRecomputeMissingCell = -1;  // a needed cell is empty: stopped
constexpr int kRecomputeSteepAngle = -2;   // |cos phi| < 1e-9: nothing written

// Texts of the editor.
extern const char* const kGridHeadings[7];     // "No", "Ｌ   (m)", ...
extern const char* const kSteepAngleMessage;   // phi too close to 90 degrees
extern const char* const kNotANumberMessage;   // a cell or the chainage is not a number
extern const char* const kLineTooLongMessage;  // a line of 1000 points

// The entry modes: L 1 (L typed, dL derived) or 2 (dL typed); H likewise.
struct GridEntryModes {
  int32_t L = 1;
  int32_t H = 1;
};

class PointGrid {
 public:
  // "" for an empty cell; row 1..999, column 1..6 (anything else is empty).
  const std::string& Cell(int column, int row) const;
  void SetCell(int column, int row, std::string text);
  // A cell holding only blanks counts as empty.
  bool IsEmpty(int column, int row) const;

  // Writes value "%8.3f"; "" instead for dL and dH of row 1. Returns 0.
  int SetGridCellValue(int column, int row, double value);
  // An empty cell gives 0.0 and returns -1; otherwise the leading number of
  // the text (0.0 when there is none) and 1.
  int GetGridCellValue(int column, int row, double& value) const;
  // After cell (column, row) got `value`, recomputes the column that follows
  // from it: dL from L, L from dL or phi (rippling down while rows change), dH
  // from H, H from dH (rippling). 0, kRecomputeMissingCell or
  // kRecomputeSteepAngle.
  int RecomputeGridColumns(int column, int row, double value);
  // Leaving a cell: a cell with a value is written back formatted and the
  // dependent column recomputed (the result of RecomputeGridColumns; 0 for
  // an empty cell).
  int LeaveCell(int column, int row);

  // Whether a line fits the grid (at most 999 points).
  static bool Fits(const LayerLine& line);
  // Shows the line: rows of valid points get their six values, every other
  // row is empty; dL and dH of row 1 stay empty. False, and the grid emptied,
  // for a line that does not fit.
  bool Fill(const LayerLine& line);
  // The grid as a line: a row with L and H is a valid point numbered by its
  // row, a row without is an invalid point (negative row number, zeros); the
  // line ends at the last row with both.
  void Read(LayerLine& line) const;
  void Clear();

  // Rows: insert an empty row at `row` (row 999's content is lost); copy the
  // previous row into a new row at `row` with dL = dH = 0 (from row 2 on;
  // false at row 1); delete `row` (the rows below move up) and recompute the
  // row now there.
  void InsertRow(int row);
  bool CopyPreviousRow(int row);
  void DeleteRow(int row);

 private:
  static bool Inside(int column, int row);
  std::string& At(int column, int row);
  // L of a row from its dL, phi and the previous L, down from `row` while
  // rows change.
  int RippleL(int row);
  int RippleH(int row);

  std::array<std::array<std::string, kGridValueColumns>, kGridPointRows> cells_{};
};

// ---- Cursor rules ---------------------------------------------------------------
// The column the cursor ends on when it moves from column `from` to column
// `target` (columnCount 5 or 7). Cells the modes derive are refused and the
// move redirected (each redirection passes the rules again); a refusal with
// nowhere to go gives `from`.
int NextCell(const GridEntryModes& modes, int columnCount, int from, int target);

struct GridCursor {
  int Column = 1;
  int Row = 1;
  friend bool operator==(const GridCursor&, const GridCursor&) = default;
};
// Where Enter moves the cursor: to column 1 of the next row (at most row
// 999) from the last column, or from H in H mode with five columns;
// otherwise one column to the right. The cursor rules apply.
GridCursor EnterKeyTarget(const GridEntryModes& modes, int columnCount, const GridCursor& at);

// The column that takes the typed value in a mode (1 or 2 for L, 3 or 4 for
// H), where the cursor goes when the mode changes under it.
int EntryColumnL(int32_t lMode);
int EntryColumnH(int32_t hMode);

// The cells the modes do not let the user type: drawn silver.
bool IsDerivedCell(const GridEntryModes& modes, int column);

}  // namespace tindel
