/*
 * Converts between a document's soil-layer settings and the texts of the conditions dialog.
 * SoilLayerEntriesOf fills the entries for display. NormaliseMethodText and ReformatRateText tidy
 * a field when the user leaves it. StoreSoilLayerConditions parses every rate first, then writes
 * names, methods, rates and the conversion's layer flags, setting DocumentModified for each
 * change.
 */
#include "tindel/core/SoilLayerConditions.h"

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace tindel {

const char* const kNotComputedItem = "計算しない";
const char* const kRateNotANumberMessage = "変化率には数値を入力してください。";

namespace {

// Only ASCII spaces are removed; other blank characters stay.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view TrimBoth(std::string_view s) {
  s = TrimRight(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// The fill slot has no in-haul rate field; StoreSoilLayerConditions forces its rate to 1.0.
bool HasRateInHaul(int slot) { return slot != kFillSlot; }
bool HasMethodBox(int slot) { return slot >= 1 && slot <= 14; }

std::string RateText(double v) { return platform::Format("%.5f", v); }

}  // namespace

const char* EnteredMethodItem(int slot) { return slot >= 11 && slot <= 14 ? "層厚入力" : "標高入力"; }

SoilLayerEntries SoilLayerEntriesOf(const SectionDocument& doc) {
  const SoilLayerSettings& s = doc.SoilLayers;
  SoilLayerEntries e;
  for (int k = 0; k < kSoilLayerRows; ++k) {
    e.Names[k] = platform::ToUtf8(s.LayerName[k]);
    // Any nonzero stored method is shown as item 1.
    e.MethodItems[k] = s.LayerInputMethod[k] == 0 ? 0 : 1;
    e.RatesAfterHaul[k] = RateText(s.RateAfterHaul[k]);
    // The in-haul text of slot 15 is left empty.
    if (HasRateInHaul(k)) e.RatesInHaul[k] = RateText(s.RateInHaul[k]);
  }
  return e;
}

std::string NormaliseMethodText(std::string_view text, int slot) {
  const std::string_view trimmed = TrimBoth(text);
  // Only an exact match after trimming keeps item 0; any other text, including an empty one,
  // becomes the slot's entered item.
  if (trimmed == kNotComputedItem) return kNotComputedItem;
  return EnteredMethodItem(slot);
}

int MethodItemOf(std::string_view normalisedText) { return normalisedText == kNotComputedItem ? 0 : 1; }

bool ReformatRateText(std::string_view text, std::string& shown) {
  double v = 0.0;
  if (!platform::ParseDouble(text, v)) return false;
  shown = RateText(v);
  return true;
}

int StoreSoilLayerConditions(SectionDocument& doc, const SoilLayerEntries& entries, int* refusedSlot,
                             bool* refusedInHaul) {
  // Every rate must read before anything is stored.
  std::array<double, kSoilLayerRows> after{}, inHaul{};
  // Parsing runs before any store, so a bad rate in a late slot leaves the document untouched;
  // within a slot the after-haul column is checked first.
  for (int k = 0; k < kSoilLayerRows; ++k) {
    if (!platform::ParseDouble(entries.RatesAfterHaul[k], after[k])) {
      if (refusedSlot) *refusedSlot = k;
      if (refusedInHaul) *refusedInHaul = false;
      return -1;
    }
    if (HasRateInHaul(k) && !platform::ParseDouble(entries.RatesInHaul[k], inHaul[k])) {
      if (refusedSlot) *refusedSlot = k;
      if (refusedInHaul) *refusedInHaul = true;
      return -1;
    }
  }

  SoilLayerSettings& s = doc.SoilLayers;
  // These forced values do not set DocumentModified.
  s.LayerInputMethod[0] = 1;
  s.LayerInputMethod[kFillSlot] = 1;
  s.RateInHaul[kFillSlot] = 1.0;

  for (int k = 0; k < kSoilLayerRows; ++k) {
    const std::string cp932 = platform::ToCp932(TrimRight(entries.Names[k]));
    // The name is cut to 30 CP932 bytes before it is compared, so only a change within that limit
    // marks the document changed.
    const std::string name(platform::TruncateCp932(cp932, kSoilLayerNameLimit));
    if (name != s.LayerName[k]) {
      s.LayerName[k] = name;
      doc.DocumentModified = 1;
    }
  }
  for (int k = 1; k <= 14; ++k) {
    if (!HasMethodBox(k)) continue;
    const int32_t method = entries.MethodItems[k] == 0 ? 0 : 1;
    if (method != s.LayerInputMethod[k]) {
      s.LayerInputMethod[k] = method;
      doc.DocumentModified = 1;
    }
    // Slot k sets layer flag k + 1, so slots 1-14 set flags 2-15; the flag is written even when
    // the method did not change.
    doc.Conversion.LayerFlags[static_cast<std::size_t>(k + 1)] = s.LayerInputMethod[k];
  }
  for (int k = 0; k < kSoilLayerRows; ++k) {
    // This is an exact double comparison, so a rate that differs only past the fifth decimal shown
    // still counts as changed.
    if (after[k] != s.RateAfterHaul[k]) {
      s.RateAfterHaul[k] = after[k];
      doc.DocumentModified = 1;
    }
    if (HasRateInHaul(k) && inHaul[k] != s.RateInHaul[k]) {
      s.RateInHaul[k] = inHaul[k];
      doc.DocumentModified = 1;
    }
  }
  return 0;
}

}  // namespace tindel
