// The logic of the classification conditions dialogs (分類条件設定,
// TFrm_EnvB, and its row dialog 分類条件入力, TFrm_EnvBI): a working copy of
// the distance and gradient class tables that add, correct and delete keep
// ordered and contiguous, and OK that accepts both tables as a whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brasko/app/ConditionFields.h"
#include "brasko/model/Conditions.h"

namespace brasko {

struct Project;

enum ClassTab : int { kDistanceTab = 0, kGradientTab = 1 };

struct ClassRow {
  double from = 0;
  double to = 0;
  double weight = 0;
  bool operator==(const ClassRow&) const = default;
};

inline constexpr const char* kClassTableFullMessage = "これ以上ﾃﾞｰﾀを追加できません。";
inline constexpr const char* kClassCorrectNoSelectionMessage = "訂正するﾃﾞｰﾀを選択して下さい。";
inline constexpr const char* kClassDeleteNoSelectionMessage = "削除するﾃﾞｰﾀを選択して下さい。";
inline constexpr const char* kClassTableFaultMessage = "ﾃﾞｰﾀ入力に誤りがあります。";
inline constexpr const char* kClassWeightMessage = "重み付け係数は、0より大きい値を入力して下さい。";
inline constexpr const char* kClassDeleteQuestion = "ﾃﾞｰﾀを削除します。よろしいですか？";

// The row a table that holds none is saved with: 0.0～9999.0 m, -99.0～99.0.
ClassRow DefaultClassRow(int tab);
ClassTable& TableOfTab(ClassTables& t, int tab);
const ClassTable& TableOfTab(const ClassTables& t, int tab);
// Row 0 of each table with no rows becomes its default row (the count stays 0).
void SetDefaultFirstRows(ClassTables& t);

// Where a row (from, to) goes: after every row with a smaller from and after
// the rows with the same from and a smaller or equal to. `skip` is the row
// being corrected (-1: none).
int ClassInsertPosition(const ClassTable& t, double from, double to, int skip = -1);

// The row the add command proposes with row `selected` (-1: none) selected.
ClassRow ClassProposal(const ClassTable& t, int tab, int selected);
// Inserts a row (the table holds fewer than kClassRows) and returns its
// position; the neighbours' bounds follow it.
int ClassAddRow(ClassTable& t, const ClassRow& row);
// Replaces row s and moves it to its place; returns the row's new position,
// or -1 when the row is unchanged (nothing done).
int ClassCorrectRow(ClassTable& t, int s, const ClassRow& row);
// Deletes row s and returns the row to select then (-1: none).
int ClassDeleteRow(ClassTable& t, int s);

// The first faulty row: the distance table is checked first, the gradient
// table only when it passes. In a table, the first row whose from is not
// below the next row's from or whose to is not the next row's from; then the
// last row when its from is not below its to; then the first row whose
// weight is not above 0. tab -1: both tables pass.
struct ClassFault {
  int tab = -1;
  int row = -1;
  std::string message;
};
ClassFault FindClassFault(const ClassTables& t);

// A line of the list: "   0.0～  50.0(ｍ)   1.00"; gradients in (度) when
// gradientUnit is 1, otherwise (％).
std::string ClassListLine(int tab, int32_t gradientUnit, const ClassRow& row);
// Lbl_Bunrui of the row dialog.
std::string ClassRowCaption(int tab, int32_t gradientUnit);

// The row dialog's fields: from and to "%.1f", the weight "%.2f".
const NumericField& ClassFromField();
const NumericField& ClassToField();
const NumericField& ClassWeightField();

// The dialog's working state between FormShow and OK or Cancel: a value copy
// of both tables; nothing reaches the project before Accept.
class ClassConditionsEditor {
 public:
  ClassConditionsEditor() = default;
  explicit ClassConditionsEditor(const ClassTables& stored) : copy_(stored) {}

  const ClassTables& Tables() const { return copy_; }
  ClassTable& Current() { return TableOfTab(copy_, tab); }
  const ClassTable& Current() const { return TableOfTab(copy_, tab); }
  bool Dirty() const { return dirty_; }

  // RefreshClassList: the default first rows, then the current tab's lines.
  std::vector<std::string> Refresh(int32_t gradientUnit);

  // Add: "" and the proposal, or the message when the table is full.
  std::string CheckAdd() const;
  ClassRow Proposal() const { return ClassProposal(Current(), tab, selected); }
  void Add(const ClassRow& row);
  // Correct and delete need a selected row: "" or the message.
  std::string CheckCorrect() const;
  std::string CheckDelete() const;
  ClassRow SelectedRow() const;
  // False when the row is unchanged (nothing marked changed).
  bool Correct(const ClassRow& row);
  void Delete();

  // OK: the first fault selects its tab and row and is returned; with none
  // the tables (default first rows set) are stored in the project, which is
  // marked modified when a row was added, corrected or deleted.
  ClassFault Accept(Project& p);

  int tab = kDistanceTab;
  int selected = -1;

 private:
  ClassTables copy_;
  bool dirty_ = false;
};

}  // namespace brasko
