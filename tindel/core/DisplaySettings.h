// The logic of the display settings dialog: the vertical ratio of the view
// and the colours of the layer lines and of the road-deduction line, chosen
// from a fixed list of fifteen colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tindel/core/SectionDocument.h"

namespace tindel {

constexpr int kColourItemCount = 15;
// Colour entries the dialog edits: 0-11 the layer lines, 12 the road deduction.
constexpr int kEditedColourCount = 13;

extern const char* const kColourItemNames[kColourItemCount];  // "水　　色" ...
extern const char* const kRatioMessage;  // the ratio is not a number above zero

// 0x00BBGGRR value of a list item; white for an item outside the list (no
// selection).
uint32_t ColourOfItem(int item);
// The item that shows a value: the first with that value (0xC0C0C0 is 明 灰 色);
// a value not in the list, black included, shows as 白　　色.
int ColourItemOf(uint32_t value);

struct DisplayEntries {
  std::string Ratio;  // "%3.1f"
  std::array<int, kEditedColourCount> ColourItems{};
};

DisplayEntries DisplayEntriesOf(const SectionDocument& doc);

// OK: the document is marked changed; a non-empty ratio must be a number
// above zero (else -1 and nothing is stored) and sets the vertical ratio and
// the drawing's vertical scale (horizontal scale / ratio); an empty ratio
// keeps the old one; the colours follow the items.
int StoreDisplaySettings(SectionDocument& doc, const DisplayEntries& entries);

}  // namespace tindel
