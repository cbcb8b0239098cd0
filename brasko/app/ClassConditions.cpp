/*
 * Keeps the distance and gradient class tables as sorted, gap-free ranges, where each row's to
 * equals the next row's from, stored in fixed parallel arrays with a count. ClassInsertPosition
 * finds a row's sorted slot. Add, correct and delete shift rows around that slot, then rewrite the
 * neighbouring bounds so the ranges stay joined. FindClassFault checks that rule and that every
 * weight is positive and finite. ClassConditionsEditor applies these functions to a value copy of
 * both tables, tracking the tab, the selected row and a dirty flag, and Accept writes to the
 * project only after FindClassFault passes.
 */
#include "brasko/app/ClassConditions.h"

#include <algorithm>
#include <cmath>

#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// Rows in use, whatever a damaged file put in the count.
int Rows(const ClassTable& t) { return std::clamp(t.Count, 0, kClassRows); }

// Copies row k out of the three parallel arrays; callers keep k within 0..kClassRows-1.
ClassRow RowAt(const ClassTable& t, int k) { return ClassRow{t.From[k], t.To[k], t.Weight[k]}; }

void SetRow(ClassTable& t, int k, const ClassRow& r) {
  t.From[k] = r.from;
  t.To[k] = r.to;
  t.Weight[k] = r.weight;
}

}  // namespace

// Any tab value other than kGradientTab gets the distance default, and both defaults carry weight
// 1.0.
ClassRow DefaultClassRow(int tab) { return tab == kGradientTab ? ClassRow{-99.0, 99.0, 1.0} : ClassRow{0.0, 9999.0, 1.0}; }

// Any tab other than kGradientTab, including an out-of-range one, selects the distance table.
ClassTable& TableOfTab(ClassTables& t, int tab) { return tab == kGradientTab ? t.GradientClasses : t.DistanceClasses; }
const ClassTable& TableOfTab(const ClassTables& t, int tab) {
  return tab == kGradientTab ? t.GradientClasses : t.DistanceClasses;
}

void SetDefaultFirstRows(ClassTables& t) {
  for (int tab : {kDistanceTab, kGradientTab}) {
    ClassTable& table = TableOfTab(t, tab);
    // Count is not raised, so the default row fills slot 0 without being listed; a later
    // ClassAddRow on that table writes its row over slot 0. A negative Count also counts as empty
    // here.
    if (table.Count < 1) SetRow(table, 0, DefaultClassRow(tab));
  }
}

// Scans down from the last row and returns the slot just after the first row that sorts at or
// before (from, to), so an exact tie goes after the existing row. Example: with rows (0,50) and
// (50,100), the pair (50,80) stops at row 0 and returns 1, ahead of (50,100). The result counts
// the skipped slot, so it can be s+1 or more while row s is still in place.
int ClassInsertPosition(const ClassTable& t, double from, double to, int skip) {
  for (int n = Rows(t) - 1; n >= 0; --n) {
    if (n == skip) continue;
    if (t.From[n] < from || (t.From[n] == from && t.To[n] <= to)) return n + 1;
  }
  return 0;
}

ClassRow ClassProposal(const ClassTable& t, int tab, int selected) {
  const int n = Rows(t);
  if (n == 0) return DefaultClassRow(tab);
  // Proposes the gap between the selected row and the next: from the selected row's to, to the
  // next row's from, with the selected row's weight.
  if (selected >= 0 && selected < n - 1) return ClassRow{t.To[selected], t.From[selected + 1], t.Weight[selected]};
  // With no selection, or with the last row or an out-of-range index selected, the proposal starts
  // at the last row's to with to 0.0.
  return ClassRow{t.To[n - 1], 0.0, t.Weight[n - 1]};
}

int ClassAddRow(ClassTable& t, const ClassRow& row) {
  const int n = Rows(t);
  // A full table is left unchanged and -1 is returned.
  if (n >= kClassRows) return -1;
  const int d = ClassInsertPosition(t, row.from, row.to);
  // Shifts from the top down so that no row is overwritten before it has moved.
  for (int k = n; k > d; --k) SetRow(t, k, RowAt(t, k - 1));
  SetRow(t, d, row);
  // Example: with (0,50) and (50,100), adding (30,70) gives d = 1, and the table becomes (0,30),
  // (30,70), (70,100).
  if (d > 0) t.To[d - 1] = row.from;
  if (d < n) t.From[d + 1] = row.to;
  t.Count = n + 1;
  return d;
}

int ClassCorrectRow(ClassTable& t, int s, const ClassRow& row) {
  const int n = Rows(t);
  if (s < 0 || s >= n) return -1;
  // An identical row returns -1 as well, which keeps the editor from marking a change.
  if (RowAt(t, s) == row) return -1;
  int p = ClassInsertPosition(t, row.from, row.to, s);
  if (p < s) {
    for (int k = s; k > p; --k) SetRow(t, k, RowAt(t, k - 1));
    // The rows around the old place join up.
    if (s < n - 1) t.To[s] = t.From[s + 1];
  } else if (p > s) {
    // The slot is one lower once row s is taken out. Example: A(0,10), B(10,20), C(20,30), with s
    // = 0 corrected to (25,28), gives p = 3, then 2, and the result is B, C(20,25), (25,28).
    p = p - 1;
    for (int k = s; k < p; ++k) SetRow(t, k, RowAt(t, k + 1));
    // The row that slid into slot s now begins where the row before the old place must end.
    if (s > 0) t.To[s - 1] = t.From[s];
  }
  SetRow(t, p, row);
  // The new neighbours take the corrected bounds; Count is unchanged in every branch.
  if (p > 0) t.To[p - 1] = row.from;
  if (p < n - 1) t.From[p + 1] = row.to;
  return p;
}

int ClassDeleteRow(ClassTable& t, int s) {
  const int n = Rows(t);
  if (s < 0 || s >= n) return -1;
  // Only a middle deletion joins its neighbours; deleting the first or last row leaves the
  // remaining end as it was.
  if (s > 0 && s < n - 1) t.To[s - 1] = t.From[s + 1];
  for (int k = s; k < n - 1; ++k) SetRow(t, k, RowAt(t, k + 1));
  t.Count = n - 1;
  // Selects the row that moved into slot s, or the new last row; deleting the only row gives -1.
  return s == n - 1 ? s - 1 : s;
}

ClassFault FindClassFault(const ClassTables& t) {
  for (int tab : {kDistanceTab, kGradientTab}) {
    const ClassTable& table = TableOfTab(t, tab);
    const int n = Rows(table);
    // The negated comparison also rejects NaN bounds. Only the last row needs its own from < to
    // check below, because the others are bounded by the next row's larger from.
    for (int a = 0; a + 1 < n; ++a)
      if (!(table.From[a] < table.From[a + 1]) || table.To[a] != table.From[a + 1])
        return ClassFault{tab, a, kClassTableFaultMessage};
    if (n >= 1 && !(table.From[n - 1] < table.To[n - 1])) return ClassFault{tab, n - 1, kClassTableFaultMessage};
    // The weights multiply the haul costs.
    for (int a = 0; a < n; ++a)
      if (!(table.Weight[a] > 0.0) || !std::isfinite(table.Weight[a])) return ClassFault{tab, a, kClassWeightMessage};
  }
  // The default fault has tab -1, which tells Accept that both tables passed.
  return ClassFault{};
}

std::string ClassListLine(int tab, int32_t gradientUnit, const ClassRow& row) {
  // Any tab other than kGradientTab shows metres. For gradients, a gradientUnit of 1 shows degrees
  // and any other value shows percent. %6.1f pads 50.0 to "  50.0".
  const char* fmt = tab != kGradientTab  ? "%6.1f～%6.1f(ｍ)   %4.2f"
                    : gradientUnit == 1 ? "%6.1f～%6.1f(度)   %4.2f"
                                        : "%6.1f～%6.1f(％)   %4.2f";
  return platform::Format(fmt, row.from, row.to, row.weight);
}

std::string ClassRowCaption(int tab, int32_t gradientUnit) {
  if (tab != kGradientTab) return "分類距離(ｍ)";
  return gradientUnit == 1 ? "分類勾配(度)" : "分類勾配(％)";
}

const NumericField& ClassFromField() {
  // Built once on the first call and then returned by reference for the rest of the program.
  static const NumericField f = DoubleField("分類範囲（開始）", "%.1f");
  return f;
}

const NumericField& ClassToField() {
  static const NumericField f = DoubleField("分類範囲（終了）", "%.1f");
  return f;
}

const NumericField& ClassWeightField() {
  static const NumericField f = DoubleField("重み付け係数", "%.2f");
  return f;
}

std::vector<std::string> ClassConditionsEditor::Refresh(int32_t gradientUnit) {
  // Writes the uncounted default rows into both tables of the copy before listing the current tab;
  // an empty table yields an empty vector.
  SetDefaultFirstRows(copy_);
  std::vector<std::string> lines;
  const ClassTable& t = Current();
  for (int k = 0; k < Rows(t); ++k) lines.push_back(ClassListLine(tab, gradientUnit, RowAt(t, k)));
  return lines;
}

std::string ClassConditionsEditor::CheckAdd() const {
  // An empty string means the add may go ahead.
  return Rows(Current()) >= kClassRows ? kClassTableFullMessage : "";
}

void ClassConditionsEditor::Add(const ClassRow& row) {
  // Add does not call CheckAdd; a full table makes ClassAddRow return -1, and selected and dirty_
  // stay as they were.
  const int d = ClassAddRow(Current(), row);
  if (d < 0) return;
  selected = d;
  dirty_ = true;
}

std::string ClassConditionsEditor::CheckCorrect() const {
  // Returns an empty string only when selected indexes a counted row of the current tab.
  return selected >= 0 && selected < Rows(Current()) ? "" : kClassCorrectNoSelectionMessage;
}

std::string ClassConditionsEditor::CheckDelete() const {
  return selected >= 0 && selected < Rows(Current()) ? "" : kClassDeleteNoSelectionMessage;
}

// Indexes without a range check, so it relies on CheckCorrect having returned an empty string.
ClassRow ClassConditionsEditor::SelectedRow() const { return RowAt(Current(), selected); }

bool ClassConditionsEditor::Correct(const ClassRow& row) {
  // ClassCorrectRow rejects an out-of-range selection itself, so Correct then returns false.
  const int p = ClassCorrectRow(Current(), selected, row);
  if (p < 0) return false;
  selected = p;
  dirty_ = true;
  return true;
}

void ClassConditionsEditor::Delete() {
  // Guards itself, so a call with no valid selection changes nothing.
  if (!CheckDelete().empty()) return;
  selected = ClassDeleteRow(Current(), selected);
  dirty_ = true;
}

ClassFault ClassConditionsEditor::Accept(Project& p) {
  const ClassFault fault = FindClassFault(copy_);
  // Moves the tab and selection onto the fault so the dialog shows the row; the project is not
  // touched.
  if (fault.tab >= 0) {
    tab = fault.tab;
    selected = fault.row;
    return fault;
  }
  SetDefaultFirstRows(copy_);
  // The whole pair of tables is assigned; with no edits ModifiedFlag keeps its previous value.
  p.Classes = copy_;
  if (dirty_) p.ModifiedFlag = 1;
  return fault;
}

}  // namespace brasko
