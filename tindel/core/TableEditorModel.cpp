/*
 * Checks the table editor's section-level input and commits it. Each refusal shows its message
 * through ShowInputError and returns a flag or a RegisterResult, so the caller only has to stop.
 * RegisterWorkingSection checks in a fixed order: name, chainage text, chainage number, plan-line
 * road thickness, then the target slot. It writes nothing into the document until every check
 * passes; only then does it fill the working copy, store it, re-sort and mark the document
 * changed. AbandonTableEdit either reloads the working copy or empties it.
 */
#include "tindel/core/TableEditorModel.h"

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "tindel/core/PointGrid.h"

namespace tindel {

const char* const kNoSectionNameMessage = "断面名称が入っていません。";
const char* const kNoChainageMessage = "追加距離が入っていません。";
const char* const kSectionTableFullMessage = "断面数が上限の500に達しています。これ以上断面を追加できません。";
const char* const kChainageNotANumberMessage = "追加距離には数値を入力してください。";
const char* const kNegativeRoadMessage = "計画高の%d行目の路厚がマイナスです。\n0以上の値を入力してください。";

namespace {

// Every input refusal uses the same wide error caption, a single OK button and no icon.
void ShowInputError(std::string_view text) {
  platform::ShowMessage(text, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
}

}  // namespace

bool RefuseAddWhenTableFull(const SectionDocument& doc) {
  // A negative slot means no slot is free; any index of 0 or more lets the add go ahead.
  if (doc.FindFreeSectionSlot() >= 0) return false;
  ShowInputError(kSectionTableFullMessage);
  return true;
}

bool RefuseNegativeRoad(int column, int row, double value) {
  // Because the test is written as !(value < 0.0), a NaN passes rather than being refused, and
  // -0.0 passes too.
  if (column != kGridColumnRoad || !(value < 0.0)) return false;
  ShowInputError(platform::Format(kNegativeRoadMessage, row));
  return true;
}

bool ReformatChainageText(std::string_view text, std::string& shown) {
  double v = 0.0;
  if (!platform::ParseDouble(text, v)) return false;
  // For example, "12.5" is shown again as "12.500".
  shown = platform::Format("%4.3f", v);
  return true;
}

RegisterResult RegisterWorkingSection(SectionDocument& doc, bool adding, int selected, std::string_view nameUtf8,
                                      std::string_view chainageText) {
  if (nameUtf8.empty()) {
    ShowInputError(kNoSectionNameMessage);
    return RegisterResult::NoName;
  }
  if (chainageText.empty()) {
    ShowInputError(kNoChainageMessage);
    return RegisterResult::NoChainage;
  }
  double chainage = 0.0;
  if (!platform::ParseDouble(chainageText, chainage)) {
    ShowInputError(kChainageNotANumberMessage);
    return RegisterResult::BadChainage;
  }
  // FirstNegativeRoad gives a zero-based index, so the message below adds 1 to name the grid row;
  // a negative result means no row is below 0.
  const int negative = FirstNegativeRoad(doc.WorkingSection.Lines[kPlanLine]);
  if (negative >= 0) {
    ShowInputError(platform::Format(kNegativeRoadMessage, negative + 1));
    return RegisterResult::NegativeRoad;
  }
  // When editing, the selected index is used as it stands; the next check but one makes sure it
  // names an existing section.
  const int slot = adding ? doc.FindFreeSectionSlot() : selected;
  if (adding && slot < 0) {
    ShowInputError(kSectionTableFullMessage);
    return RegisterResult::TableFull;
  }
  // An edit target with no section returns TableFull without showing any message.
  if (!adding && !doc.Section(slot)) return RegisterResult::TableFull;

  SectionWorkingCopy& w = doc.WorkingSection;
  // The name is converted to CP932 before it is cut, because kSectionNameLimit counts CP932 bytes
  // and not UTF-8 bytes.
  w.Name = std::string(platform::TruncateCp932(platform::ToCp932(nameUtf8), kSectionNameLimit));
  w.Chainage = chainage;
  // The section is stored first so the sort sees its new chainage; the same slot is passed on to
  // the sort.
  doc.StoreWorkingSection(slot);
  doc.SortSectionsByChainage(slot);
  doc.DocumentModified = 1;
  return RegisterResult::Stored;
}

void AbandonTableEdit(SectionDocument& doc, int selected) {
  // A non-zero result from LoadWorkingSection means nothing was loaded for that index, so the
  // working copy is emptied instead.
  if (doc.LoadWorkingSection(selected) != 0) doc.ClearWorkingSection();
}

}  // namespace tindel
