/*
 * Maps colour list items to colour values and back, and moves the ratio and colours between the
 * display dialog and the document's view settings.
 */
#include "tindel/core/DisplaySettings.h"

#include "platform/core/Format.h"

namespace tindel {

const char* const kColourItemNames[kColourItemCount] = {
    "水　　色", "青　　色", "暗 灰 色", "明 紫 色", "緑　　色", "黄 緑 色", "明 灰 色", "栗　　色",
    "濃 紺 色", "オリーブ", "紫　　色", "赤　　色", "銀　　色", "緑 青 色", "白　　色"};
const char* const kRatioMessage = "表示比率には０より大きい数値を入力してください。";

namespace {

constexpr uint32_t kColourItemValues[kColourItemCount] = {0xFFFF00, 0xFF0000, 0x808080, 0xFF00FF, 0x008000,
                                                          0x00FF00, 0xC0C0C0, 0x000080, 0x800000, 0x008080,
                                                          0x800080, 0x0000FF, 0xC0C0C0, 0x808000, 0xFFFFFF};
constexpr int kWhiteItem = 14;

}  // namespace

uint32_t ColourOfItem(int item) {
  // An out-of-range item gets the same value as the last item.
  if (item < 0 || item >= kColourItemCount) return 0xFFFFFF;
  return kColourItemValues[item];
}

int ColourItemOf(uint32_t value) {
  for (int k = 0; k < kColourItemCount; ++k)
    if (kColourItemValues[k] == value) return k;
  return kWhiteItem;
}

DisplayEntries DisplayEntriesOf(const SectionDocument& doc) {
  DisplayEntries e;
  e.Ratio = platform::Format("%3.1f", doc.View.VerticalRatio);
  for (int k = 0; k < kEditedColourCount; ++k) e.ColourItems[k] = ColourItemOf(doc.View.Colours[k]);
  return e;
}

int StoreDisplaySettings(SectionDocument& doc, const DisplayEntries& entries) {
  double ratio = 0.0;
  // A blank ratio keeps the stored ratio but still stores the colours. A bad ratio returns -1 with
  // nothing changed. HorizontalScale 500 with ratio 2.0 gives VerticalScale 250.
  const bool hasRatio = entries.Ratio.find_first_not_of(' ') != std::string::npos;
  if (hasRatio && (!platform::ParseDouble(entries.Ratio, ratio) || ratio <= 0.0)) return -1;
  doc.DocumentModified = 1;
  if (hasRatio) {
    doc.View.VerticalRatio = ratio;
    doc.Drawing.VerticalScale = doc.Drawing.HorizontalScale / ratio;
  }
  for (int k = 0; k < kEditedColourCount; ++k) doc.View.Colours[k] = ColourOfItem(entries.ColourItems[k]);
  return 0;
}

}  // namespace tindel
