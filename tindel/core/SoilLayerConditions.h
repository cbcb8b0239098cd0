// The logic of the soil-layer conditions dialog: what it shows, how its
// fields are tidied when the user leaves them, and what OK stores (names,
// whether each layer is entered, the two change rates, and the layer-use
// flags of lines 2-15 that follow from the methods).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tindel/core/SectionDocument.h"

namespace tindel {

// The dialog's rows: slots 0-15 of SoilLayerSettings.
constexpr int kSoilLayerRows = 16;
constexpr int kFillSlot = 15;
// Names take at most this many CP932 bytes.
constexpr int kSoilLayerNameLimit = 30;

extern const char* const kNotComputedItem;     // "計算しない"
extern const char* const kRateNotANumberMessage;

// The second item of a slot's method box: "標高入力" for slots 1-10,
// "層厚入力" for slots 11-14.
const char* EnteredMethodItem(int slot);

// What the dialog's controls hold (UTF-8 texts).
struct SoilLayerEntries {
  std::array<std::string, kSoilLayerRows> Names;
  std::array<int, kSoilLayerRows> MethodItems{};  // 0 計算しない, 1 entered (slots 1-14)
  std::array<std::string, kSoilLayerRows> RatesAfterHaul;
  std::array<std::string, kSoilLayerRows> RatesInHaul;  // slot 15 has none
};

// FormShow: the stored names, methods and rates ("%.5f").
SoilLayerEntries SoilLayerEntriesOf(const SectionDocument& doc);

// Leaving a method box: blanks trimmed at both ends; anything but exactly
// "計算しない" becomes the slot's second item.
std::string NormaliseMethodText(std::string_view text, int slot);
// The item index a method text stands for (after NormaliseMethodText).
int MethodItemOf(std::string_view normalisedText);

// Leaving a rate edit: a number is shown again "%.5f"; false (text kept)
// when the text is not a number.
bool ReformatRateText(std::string_view text, std::string& shown);

// OK. Slots 0 and 15 are entered and the fill's in-haul rate is 1.0 (these
// alone do not mark the document changed); changed names (trailing blanks
// removed), methods and rates are stored and mark it changed; the layer-use
// flags of lines 2-15 follow the methods of slots 1-14. Returns -1 when a
// rate is not a number (*refusedSlot names it, *refusedInHaul its column):
// nothing is stored then.
int StoreSoilLayerConditions(SectionDocument& doc, const SoilLayerEntries& entries, int* refusedSlot = nullptr,
                             bool* refusedInHaul = nullptr);

}  // namespace tindel
