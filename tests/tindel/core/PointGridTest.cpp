// The table editor's grid model: cell formats, the recomputation and its
// ripple, reading the grid back into a line (holes, all 999 rows, lines too
// long for it), the row operations, and the cursor rules as a table.
#include <gtest/gtest.h>

#include <string>

#include "tindel/core/PointGrid.h"

namespace tindel {
namespace {

// A grid from rows of (L, H) values as they are typed; "" leaves a cell empty.
PointGrid Rows(std::initializer_list<std::pair<const char*, const char*>> rows) {
  PointGrid g;
  int r = 1;
  for (auto [l, h] : rows) {
    if (*l) g.SetGridCellValue(kGridColumnL, r, std::stod(l));
    if (*h) g.SetGridCellValue(kGridColumnH, r, std::stod(h));
    ++r;
  }
  return g;
}

TEST(PointGrid, FormatsAndReadsCells) {
  PointGrid g;
  g.SetGridCellValue(kGridColumnL, 1, 4.0);
  g.SetGridCellValue(kGridColumnDL, 1, 4.0);  // dL of row 1 stays empty
  g.SetGridCellValue(kGridColumnDH, 2, -0.25);
  EXPECT_EQ(g.Cell(kGridColumnL, 1), "   4.000");
  EXPECT_EQ(g.Cell(kGridColumnDL, 1), "");
  EXPECT_EQ(g.Cell(kGridColumnDH, 2), "  -0.250");
  double v = 9.0;
  EXPECT_EQ(g.GetGridCellValue(kGridColumnH, 1, v), -1);
  EXPECT_EQ(v, 0.0);
  g.SetCell(kGridColumnH, 1, "  12.5");
  EXPECT_EQ(g.GetGridCellValue(kGridColumnH, 1, v), 1);
  EXPECT_EQ(v, 12.5);
}

TEST(PointGrid, RecomputesTheDependentColumn) {
  // L typed: dL of this row only; row 1's dL stays empty.
  PointGrid g = Rows({{"4", "1"}, {"10", "2"}});
  EXPECT_EQ(g.RecomputeGridColumns(kGridColumnL, 2, 10.0), 0);
  EXPECT_EQ(g.Cell(kGridColumnDL, 2), "   6.000");
  EXPECT_EQ(g.RecomputeGridColumns(kGridColumnL, 1, 4.0), 0);
  EXPECT_EQ(g.Cell(kGridColumnDL, 1), "");

  // dL typed: the ripple changes rows 2 and 3 and stops at the empty row 4.
  PointGrid r = Rows({{"0", "0"}, {"4", "0"}, {"9", "0"}});
  r.SetCell(kGridColumnDL, 2, "5");
  r.SetCell(kGridColumnDL, 3, "5");
  EXPECT_EQ(r.RecomputeGridColumns(kGridColumnDL, 2, 5.0), kRecomputeMissingCell);
  EXPECT_EQ(r.Cell(kGridColumnL, 2), "   5.000");
  EXPECT_EQ(r.Cell(kGridColumnL, 3), "  10.000");
  EXPECT_EQ(r.Cell(kGridColumnL, 4), "");
  // The ripple stops at the first row that already fits.
  PointGrid fits = Rows({{"0", "0"}, {"4", "0"}, {"9", "0"}});
  fits.SetCell(kGridColumnDL, 2, "5");
  fits.SetCell(kGridColumnDL, 3, "4");
  EXPECT_EQ(fits.RecomputeGridColumns(kGridColumnDL, 2, 5.0), 0);
  EXPECT_EQ(fits.Cell(kGridColumnL, 3), "   9.000");

  // phi = 60: dL 3 stretches to 6 m of L.
  PointGrid phi = Rows({{"2", "0"}, {"", "0"}});
  phi.SetCell(kGridColumnPhi, 2, "60");
  phi.SetCell(kGridColumnDL, 2, "3");
  phi.RecomputeGridColumns(kGridColumnDL, 2, 3.0);
  EXPECT_EQ(phi.Cell(kGridColumnL, 2), "   8.000");
  // phi at 90 degrees is refused and nothing is written.
  phi.SetCell(kGridColumnPhi, 2, "90");
  EXPECT_EQ(phi.RecomputeGridColumns(kGridColumnPhi, 2, 90.0), kRecomputeSteepAngle);
  EXPECT_EQ(phi.Cell(kGridColumnL, 2), "   8.000");

  // dH typed ripples H.
  PointGrid h = Rows({{"0", "10"}, {"1", "11"}, {"2", "12"}});
  h.SetCell(kGridColumnDH, 2, "2");
  h.SetCell(kGridColumnDH, 3, "1");
  h.RecomputeGridColumns(kGridColumnDH, 2, 2.0);
  EXPECT_EQ(h.Cell(kGridColumnH, 2), "  12.000");
  EXPECT_EQ(h.Cell(kGridColumnH, 3), "  13.000");
}

TEST(PointGrid, ReadsEveryRowAndMarksHoles) {
  PointGrid g = Rows({{"0", "1"}, {"5", ""}, {"9", "3"}});
  LayerLine line;
  g.Read(line);
  ASSERT_EQ(line.Count(), 3);
  EXPECT_EQ(line[1], (SectionPoint{-2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(line[2].Number, 3);
  EXPECT_EQ(line[2].L, 9.0);
  // Row 999 is stored too.
  g.SetCell(kGridColumnL, kGridPointRows, "100");
  g.SetCell(kGridColumnH, kGridPointRows, "7");
  g.Read(line);
  ASSERT_EQ(line.Count(), kGridPointRows);
  EXPECT_EQ(line[kGridPointRows - 1].H, 7.0);
  EXPECT_EQ(line[500].Number, -501);
}

TEST(PointGrid, FillsValidPointsAndRefusesLinesTooLong) {
  LayerLine line;
  line.Assign({SectionPoint{1, 0, 0, 10, 0, 0, 0.2}, SectionPoint{-2, 5, 5, 11, 1, 0, 0},
               SectionPoint{3, 8, 3, 12, 1, 30, 0}});
  PointGrid g;
  ASSERT_TRUE(g.Fill(line));
  EXPECT_EQ(g.Cell(kGridColumnRoad, 1), "   0.200");
  EXPECT_TRUE(g.IsEmpty(kGridColumnL, 2));
  EXPECT_EQ(g.Cell(kGridColumnPhi, 3), "  30.000");
  EXPECT_EQ(g.Cell(kGridColumnDL, 1), "");

  std::vector<SectionPoint> many(kMaxLinePoints);
  LayerLine full;
  full.Assign(many);
  EXPECT_FALSE(PointGrid::Fits(full));
  EXPECT_FALSE(g.Fill(full));
  EXPECT_TRUE(g.IsEmpty(kGridColumnL, 1));
}

TEST(PointGrid, RowOperations) {
  PointGrid g = Rows({{"0", "10"}, {"4", "11"}});
  g.SetCell(kGridColumnDL, 2, "   4.000");
  g.SetCell(kGridColumnDH, 2, "   1.000");
  g.SetCell(kGridColumnPhi, 1, "  10.000");
  // Copy previous: a point at the previous point's L and H, then the old row.
  EXPECT_FALSE(g.CopyPreviousRow(1));
  ASSERT_TRUE(g.CopyPreviousRow(2));
  EXPECT_EQ(g.Cell(kGridColumnL, 2), "   0.000");
  EXPECT_EQ(g.Cell(kGridColumnDL, 2), "   0.000");
  EXPECT_EQ(g.Cell(kGridColumnH, 2), "  10.000");
  EXPECT_EQ(g.Cell(kGridColumnPhi, 2), "  10.000");
  EXPECT_EQ(g.Cell(kGridColumnL, 3), "   4.000");
  // Delete row 2: the old row comes back up and its dL follows the new neighbour.
  g.DeleteRow(2);
  EXPECT_EQ(g.Cell(kGridColumnL, 2), "   4.000");
  EXPECT_TRUE(g.IsEmpty(kGridColumnL, 3));
  // Insert on row 999 empties row 999 only.
  g.SetCell(kGridColumnL, kGridPointRows, "5");
  g.InsertRow(kGridPointRows);
  EXPECT_TRUE(g.IsEmpty(kGridColumnL, kGridPointRows));
  EXPECT_EQ(g.Cell(kGridColumnL, 2), "   4.000");
}

TEST(GridCursor, RulesSteerPastDerivedCells) {
  struct Case {
    int l, h, columns, from, target, expected;
  } cases[] = {
      // L mode: dL refused; from H back to L, from L on to H or dH.
      {1, 1, 5, 3, 2, 1}, {1, 1, 5, 1, 2, 3}, {1, 2, 5, 1, 2, 4}, {1, 1, 5, 4, 2, 4},
      // L mode, plan line: phi refused; from H or dH on to the road thickness, from there back.
      {1, 1, 7, 6, 5, 3}, {1, 2, 7, 6, 5, 4}, {1, 2, 7, 4, 5, 6},
      // dL mode: L refused, always to dL; phi allowed.
      {2, 1, 5, 3, 1, 2}, {2, 1, 7, 4, 5, 5},
      // H mode: dH refused; on the plan line from the left on to phi, which L mode
      // refuses again and sends on to the road thickness (two redirections).
      {1, 1, 7, 3, 4, 6}, {2, 1, 7, 3, 4, 5}, {1, 1, 5, 3, 4, 3}, {2, 1, 7, 6, 4, 3},
      // dH mode: H refused; from dH back to L or dL, from L or dL on to dH.
      {1, 2, 5, 4, 3, 1}, {2, 2, 5, 4, 3, 2}, {1, 2, 5, 1, 3, 4}, {2, 2, 7, 6, 3, 6},
      // Allowed moves stay as they are.
      {1, 1, 5, 1, 3, 3}, {2, 2, 7, 2, 6, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextCell(GridEntryModes{c.l, c.h}, c.columns, c.from, c.target), c.expected)
        << c.l << c.h << " " << c.columns << " " << c.from << "->" << c.target;
}

TEST(GridCursor, EnterMovesRightOrToTheNextRow) {
  const GridEntryModes plain{1, 1};
  EXPECT_EQ(EnterKeyTarget(plain, 5, {1, 4}), (GridCursor{3, 4}));
  EXPECT_EQ(EnterKeyTarget(plain, 5, {3, 4}), (GridCursor{1, 5}));
  EXPECT_EQ(EnterKeyTarget(plain, 7, {3, 4}), (GridCursor{6, 4}));
  EXPECT_EQ(EnterKeyTarget(plain, 7, {6, 4}), (GridCursor{1, 5}));
  EXPECT_EQ(EnterKeyTarget(GridEntryModes{2, 2}, 5, {4, 8}), (GridCursor{2, 9}));
  EXPECT_EQ(EnterKeyTarget(plain, 5, {3, kGridPointRows}), (GridCursor{3, kGridPointRows}));
}

}  // namespace
}  // namespace tindel
