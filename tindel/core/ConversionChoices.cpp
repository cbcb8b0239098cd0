/*
 * Backs the section and conversion dialogs. It edits the list of chosen names, resolves them to
 * section slots and parses dialog texts into the conversion settings. StoreSectionChoice resolves
 * and parses everything into locals before it writes anything, so a refusal leaves the document
 * unchanged. StoreConversionInput checks the chosen list, the interval and the orientation and
 * stores those three. It then stores the output flags and names only when all three names pass.
 */
#include "tindel/core/ConversionChoices.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "tindel/core/SectionConversion.h"

namespace tindel {

const char* const kGridNameMissingMessage = "格子点ＣＳＶファイル名が入っていません。";
const char* const kMeshNameMissingMessage = "メッシュ土量ＣＳＶファイル名が入っていません。";
const char* const kArbitraryNameMissingMessage = "任意点ファイル名が入っていません。";
const char* const kFileNameNotCp932Message = "ファイル名(%s)に使えない文字が含まれています。";
const char* const kFieldNotANumberMessage = "%sに数値を入力してください。";

// Walks all rather than selectedRows, so the order follows all; rows past its end are ignored.
// With all {A,B,C}, rows {2,0} and chosen {C}, only A is appended, giving {C,A}.
void AddChosenNames(const std::vector<std::string>& all, const std::vector<int>& selectedRows,
                    std::vector<std::string>& chosen) {
  for (std::size_t row = 0; row < all.size(); ++row) {
    if (std::find(selectedRows.begin(), selectedRows.end(), static_cast<int>(row)) == selectedRows.end()) continue;
    if (std::find(chosen.begin(), chosen.end(), all[row]) == chosen.end()) chosen.push_back(all[row]);
  }
}

void RemoveChosenNames(std::vector<std::string>& chosen, const std::vector<int>& selectedRows) {
  // Erasing from the back keeps the indexes of rows not yet checked valid; {A,B,C} with rows {0,1}
  // becomes {C}.
  for (int row = static_cast<int>(chosen.size()) - 1; row >= 0; --row)
    if (std::find(selectedRows.begin(), selectedRows.end(), row) != selectedRows.end())
      chosen.erase(chosen.begin() + row);
}

// std::find returns the first match, so a repeated name resolves to its lowest slot. On failure
// slots is cleared so the caller never sees a partial list.
bool ResolveChosenNames(const std::vector<std::string>& all, const std::vector<std::string>& chosen,
                        std::vector<int>& slots, std::string* missing) {
  slots.clear();
  for (const std::string& name : chosen) {
    const auto it = std::find(all.begin(), all.end(), name);
    if (it == all.end()) {
      if (missing) *missing = name;
      slots.clear();
      return false;
    }
    slots.push_back(static_cast<int>(it - all.begin()));
  }
  return true;
}

std::vector<std::string> InitialChosenNames(const SectionDocument& doc) {
  const ConversionSettings& s = doc.Conversion;
  if (s.ChosenCount <= 0) return doc.SectionNames();
  std::vector<std::string> out;
  // The cap keeps p inside ChosenSlots even when ChosenCount exceeds kMaxSections.
  for (int p = 0; p < s.ChosenCount && p < kMaxSections; ++p) {
    // A slot that names no section is left out: OK resolves names again.
    if (const CrossSection* c = doc.Section(s.ChosenSlots[static_cast<std::size_t>(p)])) out.push_back(c->Name);
  }
  return out;
}

namespace {

// Infinite and NaN parses are refused with the same message as text that is not a number.
bool Number(const std::string& text, const char* caption, double& v, std::string* error) {
  if (platform::ParseDouble(text, v) && std::isfinite(v)) return true;
  if (error) *error = platform::Format(kFieldNotANumberMessage, caption);
  return false;
}

// Rounds with std::lround, halves away from zero ("2.5" gives 3, "-2.5" gives -3). Magnitudes
// above 1e9 are refused so the int32 cast cannot overflow.
bool Whole(const std::string& text, const char* caption, int32_t& v, std::string* error) {
  double d = 0.0;
  if (!Number(text, caption, d, error)) return false;
  if (std::fabs(d) > 1e9) {
    if (error) *error = platform::Format(kFieldNotANumberMessage, caption);
    return false;
  }
  v = static_cast<int32_t>(std::lround(d));
  return true;
}

}  // namespace

bool StoreSectionChoice(SectionDocument& doc, const SectionChoiceInput& in, std::string* error) {
  std::vector<int> slots;
  if (!ResolveChosenNames(doc.SectionNames(), in.Chosen, slots)) {
    if (error) *error = kStaleConversionSectionMessage;
    return false;
  }
  double td = 0, l = 0, x = 0, y = 0, start = 0, interval = 0;
  int32_t bi = 0, bj = 0;
  if (!Number(in.BaseTD, "基準ＴＤ", td, error) || !Number(in.BaseL, "基準Ｌ", l, error) ||
      !Whole(in.BaseI, "I", bi, error) || !Whole(in.BaseJ, "J", bj, error) || !Number(in.BaseX, "X", x, error) ||
      !Number(in.BaseY, "Y", y, error)) {
    return false;
  }
  // Start and interval are parsed only when renumbering; otherwise their text is ignored.
  if (in.Renumber &&
      (!Number(in.Start, "開始追加距離", start, error) || !Number(in.Interval, "断面間隔", interval, error))) {
    return false;
  }
  ConversionSettings& s = doc.Conversion;
  s.ChosenCount = static_cast<int32_t>(slots.size());
  s.BaseTD = td;
  s.BaseL = l;
  s.BaseI = bi;
  s.BaseJ = bj;
  doc.ArbitraryPoints.BaseX = x;
  doc.ArbitraryPoints.BaseY = y;
  // The working copy is saved into its slot before the records change, then reloaded after the
  // loop, so it keeps its edits and shows the new chainage.
  if (in.Renumber) doc.StoreWorkingSection(doc.SectionList.CurrentSectionIndex);
  for (std::size_t p = 0; p < slots.size(); ++p) {
    CrossSection* c = doc.Section(slots[p]);
    s.ChosenSlots[p] = slots[p];
    // Start 100 and interval 20 give chainages 100, 120 and 140 for the first three chosen
    // sections.
    if (in.Renumber) c->Chainage = start + static_cast<double>(p) * interval;
    s.ChosenChainages[p] = c->Chainage;
  }
  if (in.Renumber && doc.LoadWorkingSection(doc.SectionList.CurrentSectionIndex) != 0) doc.ClearWorkingSection();
  doc.DocumentModified = 1;
  return true;
}

bool StoreConversionInput(SectionDocument& doc, const ConversionInput& in, std::string* error,
                          ConversionField* field) {
  auto fail = [&](ConversionField f, const std::string& message) {
    if (error) *error = message;
    if (field) *field = f;
    return false;
  };
  ConversionSettings& s = doc.Conversion;
  // The order of the checks decides which field gets the focus when several are wrong.
  if (s.ChosenCount <= 0) return fail(ConversionField::Sections, kNoChosenSectionMessage);
  if (doc.FirstStaleChosenSection() >= 0) return fail(ConversionField::Sections, kStaleConversionSectionMessage);
  double d = 0.0;
  // Zero and negative intervals are refused along with non-numbers.
  if (!platform::ParseDouble(in.GridInterval, d) || !std::isfinite(d) || !(d > 0.0))
    return fail(ConversionField::GridInterval, kGridIntervalMessage);
  if (in.Orientation < 0 || in.Orientation >= kOrientationCount)
    return fail(ConversionField::Orientation, kOrientationMessage);
  s.GridInterval = d;
  // An out-of-range rule is clamped, not refused: 5 becomes 2 and -1 becomes 0.
  s.VerticalStepRule = std::clamp(in.VerticalStepRule, 0, 2);
  s.Orientation = in.Orientation;

  struct Output {
    bool on;
    const std::string& name;
    ConversionField field;
    const char* missing;
    std::string cp932;
  };
  Output outs[] = {{in.GridOn, in.GridName, ConversionField::GridName, kGridNameMissingMessage, {}},
                   {in.MeshOn, in.MeshName, ConversionField::MeshName, kMeshNameMissingMessage, {}},
                   {in.ArbitraryOn, in.ArbitraryName, ConversionField::ArbitraryName, kArbitraryNameMissingMessage,
                    {}}};
  for (Output& o : outs) {
    // An empty name fails only for an enabled output, but every name must convert to CP932 and fit
    // below kConversionFileNameBytes.
    if (o.on && o.name.empty()) return fail(o.field, o.missing);
    if (!platform::Utf8ToCp932(o.name, o.cp932) || o.cp932.size() >= kConversionFileNameBytes)
      return fail(o.field, platform::Format(kFileNameNotCp932Message, o.name.c_str()));
  }
  // Reached only when all three names passed, so the flags and names change together.
  s.GridPointOutput = in.GridOn ? 1 : 0;
  s.MeshVolumeOutput = in.MeshOn ? 1 : 0;
  doc.ArbitraryPoints.OutputFlag = in.ArbitraryOn ? 1 : 0;
  s.GridPointFileName = outs[0].cp932;
  s.MeshVolumeFileName = outs[1].cp932;
  doc.ArbitraryPoints.FileName = outs[2].cp932;
  doc.DocumentModified = 1;
  return true;
}

}  // namespace tindel
