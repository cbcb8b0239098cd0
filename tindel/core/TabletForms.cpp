/*
 * Validates and stores what the tablet's two dialogs hold. StoreTabletSettings first checks that
 * each index names an item of its list. It then asks the platform whether the serial line those
 * indexes map to can be set, and only after that copies the block into the document. For the
 * 4-point correction, CorrectionFields turns a stored FourPointCorrection into text fields and
 * corner points, and StoreFourPointCorrection reverses it. The reverse parsing goes into a copy,
 * so any failure leaves the document's correction untouched.
 */
#include "tindel/core/TabletForms.h"

#include <cmath>

#include "platform/core/Format.h"
#include "tindel/core/ConversionChoices.h"

namespace tindel {

// The settings block stores positions in these lists, and TabletSerialSettings maps the same
// positions to line values, so reordering any list changes what saved settings mean.
const std::array<const char*, 3> kTabletModelItems = {
    "(ｸﾞﾗﾌﾃｯｸｺﾏﾝﾄﾞ-ASCIﾌｫｰﾏｯﾄ) KD,KWシリーズ",
    "(武藤工業ﾃﾞｼﾞﾀｲｻﾞ)-TXシリーズ(数学座標)",
    "(武藤工業ﾃﾞｼﾞﾀｲｻﾞ)-TXシリーズ(測量座標)",
};
const std::array<const char*, 4> kTabletPortItems = {"COM1", "COM2", "COM3", "COM4"};
const std::array<const char*, 9> kTabletSpeedItems = {"  110 bps", "  300 bps", "  600 bps",
                                                      " 1200 bps", " 2400 bps", " 9600 bps",
                                                      "14400 bps", "19200 bps", "28800 bps"};
const std::array<const char*, 3> kTabletParityItems = {"なし(None)", "偶数(Even)", "奇数(Odd)"};
const std::array<const char*, 5> kTabletDataBitsItems = {"４　ビット", "５　ビット", "６　ビット", "７　ビット",
                                                         "８　ビット"};
const std::array<const char*, 3> kTabletStopBitsItems = {"１　ビット", "1.5 ビット\t", "２  ビット"};
const std::array<const char*, 3> kTabletHandshakeItems = {"なし", "XOn/XOff", "HardWare"};

namespace {

// A negative index, as for a box with nothing chosen, fails before the unsigned size comparison.
bool InRange(int32_t v, std::size_t n) { return v >= 0 && static_cast<std::size_t>(v) < n; }

}  // namespace

bool StoreTabletSettings(SectionDocument& doc, const TabletSettings& chosen, std::string* error) {
  const TabletSettings& s = chosen;
  if (!InRange(s.Model, kTabletModelItems.size()) || !InRange(s.Port, kTabletPortItems.size()) ||
      !InRange(s.Speed, kTabletSpeedItems.size()) || !InRange(s.Parity, kTabletParityItems.size()) ||
      !InRange(s.DataBits, kTabletDataBitsItems.size()) || !InRange(s.StopBits, kTabletStopBitsItems.size()) ||
      !InRange(s.Handshake, kTabletHandshakeItems.size())) {
    if (error) *error = "すべての項目を選択してください。";
    return false;
  }
  // An index inside its range can still map to a line the platform refuses, such as data-bits item
  // 0 (4 bits) or stop-bits item 1 (1.5 bits); the platform's text is passed on as the reason.
  if (const char* refused = platform::UnsupportedSerialSettings(TabletSerialSettings(s))) {
    if (error) *error = refused;
    return false;
  }
  doc.Tablet = s;
  doc.DocumentModified = 1;
  return true;
}

bool ReformatRangeField(const std::string& text, std::string& shown) {
  double v = 0.0;
  if (!platform::ParseDouble(text, v)) return false;
  shown = platform::Format("%4.3f", v);
  return true;
}

CorrectionInput CorrectionFields(const FourPointCorrection& c) {
  CorrectionInput in;
  // Each range is shown with three decimals, the same form ReformatRangeField gives after editing.
  in.HMin = platform::Format("%4.3f", c.HMin);
  in.HMax = platform::Format("%4.3f", c.HMax);
  in.LMin = platform::Format("%4.3f", c.LMin);
  in.LMax = platform::Format("%4.3f", c.LMax);
  // Corners are numbered 1..4 for CorrectionCorner but are held at array index k-1.
  for (int k = 1; k <= 4; ++k) in.Corners[static_cast<std::size_t>(k - 1)] = CorrectionCorner(c, k);
  return in;
}

bool StoreFourPointCorrection(SectionDocument& doc, const CorrectionInput& in, std::string* error) {
  // Parsing goes into a copy, so a bad field returns before doc.FourPoint changes, even though
  // earlier fields of the copy may already hold new values.
  FourPointCorrection c = doc.FourPoint;
  const std::pair<const std::string*, double*> fields[] = {
      {&in.HMin, &c.HMin}, {&in.HMax, &c.HMax}, {&in.LMin, &c.LMin}, {&in.LMax, &c.LMax}};
  const char* captions[] = {"H-Min", "H-Max", "L-Min", "L-Max"};
  // The fields are checked in H-Min, H-Max, L-Min, L-Max order, and only the first bad one is
  // reported, with its caption filled into kFieldNotANumberMessage.
  for (std::size_t i = 0; i < 4; ++i)
    if (!platform::ParseDouble(*fields[i].first, *fields[i].second)) {
      if (error) *error = platform::Format(kFieldNotANumberMessage, captions[i]);
      return false;
    }
  for (int k = 1; k <= 4; ++k) SetCorrectionCorner(c, k, in.Corners[static_cast<std::size_t>(k - 1)]);
  // The corners are checked only after all four are set, because the convexity test needs the
  // whole quadrilateral.
  if (const char* refused = CheckCorrectionCorners(c)) {
    if (error) *error = refused;
    return false;
  }
  doc.FourPoint = c;
  return true;
}

}  // namespace tindel
