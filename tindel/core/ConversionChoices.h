// The logic behind the conversion dialog (データ変換) and the section dialog
// (断面の設定): the list of chosen sections the user edits by name, and the
// OK of each dialog, which checks the fields and stores them into the
// conversion settings. The forms only move texts in and out.
#pragma once

#include <string>
#include <vector>

#include "tindel/core/SectionDocument.h"

namespace tindel {

// ---- The chosen-section list (names, CP932) -------------------------------
// Appends the names of `all` at the selected rows that `chosen` does not yet
// hold, in the order of `all`.
void AddChosenNames(const std::vector<std::string>& all, const std::vector<int>& selectedRows,
                    std::vector<std::string>& chosen);
// Removes the selected rows of `chosen`.
void RemoveChosenNames(std::vector<std::string>& chosen, const std::vector<int>& selectedRows);
// The slot of each chosen name: the first section of `all` with that name.
// False, with *missing set to the first name without a section, when a name
// matches none.
bool ResolveChosenNames(const std::vector<std::string>& all, const std::vector<std::string>& chosen,
                        std::vector<int>& slots, std::string* missing = nullptr);
// What the section dialog lists as chosen when it opens: the names of the
// chosen slots in their order, or every section while nothing is chosen.
std::vector<std::string> InitialChosenNames(const SectionDocument& doc);

// ---- The section dialog's OK ------------------------------------------------
struct SectionChoiceInput {
  std::vector<std::string> Chosen;  // names in the chosen order
  std::string BaseTD, BaseL, BaseI, BaseJ, BaseX, BaseY;
  bool Renumber = false;  // 断面追加距離を振り直す
  std::string Start, Interval;
};

// Resolves the names, stores the choice and the base section and, when
// renumbering, gives the chosen sections the chainages start + p x interval
// (the records change; the table is not re-sorted). False with *error (UTF-8)
// when a name matches no section or a field is not a number; nothing is
// stored then. Marks the document modified.
bool StoreSectionChoice(SectionDocument& doc, const SectionChoiceInput& in, std::string* error);

// ---- The conversion dialog's OK ---------------------------------------------
struct ConversionInput {
  std::string GridInterval;  // text of the field
  int VerticalStepRule = 1;
  int Orientation = 0;       // item index of the list (8 = its empty item)
  bool GridOn = false, MeshOn = false, ArbitraryOn = false;
  std::string GridName, MeshName, ArbitraryName;  // UTF-8 paths
};

// Which control an error concerns, for the focus.
enum class ConversionField { None, Sections, GridInterval, Orientation, GridName, MeshName, ArbitraryName };

// Checks and stores the fields. False with *error (UTF-8) and *field set
// when something is refused: no chosen section, a stale chosen section, an
// interval that is not a number above 0, an orientation outside 0-7, an
// output without a file name, or a name CP932 cannot hold. The interval,
// rule and orientation are stored before the names are checked.
bool StoreConversionInput(SectionDocument& doc, const ConversionInput& in, std::string* error,
                          ConversionField* field);

// Messages.
extern const char* const kGridNameMissingMessage;       // "格子点ＣＳＶファイル名が入っていません。"
extern const char* const kMeshNameMissingMessage;       // "メッシュ土量ＣＳＶファイル名が入っていません。"
extern const char* const kArbitraryNameMissingMessage;  // "任意点ファイル名が入っていません。"
extern const char* const kFileNameNotCp932Message;
extern const char* const kFieldNotANumberMessage;  // "%s" the field's caption

}  // namespace tindel
