#include "brasko/model/DialogSettings.h"

#include "platform/core/Cp932.h"

namespace brasko {

void SetOldKhcbDrawDefaults(OptionBlock<24>& b) {
  const int32_t words[6] = {15, 8, 1, 1, 0, 1};
  for (int k = 0; k < 6; ++k) b.SetWord(k, words[k]);
}

void SetOldKhvDrawDefaults(OptionBlock<404>& b) {
  for (int k = 0; k < 96; ++k) b.SetWord(k, 0);
  const int32_t tail[5] = {8, 8, 1, 0, 1};
  for (int k = 0; k < 5; ++k) b.SetWord(96 + k, tail[k]);
}

namespace {

template <std::size_t N>
void EncodeSymbols(platform::ByteWriter& w, const char (&s)[N][kTerrainSymbolBytes]) {
  for (const auto& slot : s) w.Chars(slot);
}
template <std::size_t N>
void DecodeSymbols(platform::ByteReader& r, char (&s)[N][kTerrainSymbolBytes]) {
  for (auto& slot : s) r.Chars(slot);
}

// Writes a symbol into its slot up to and including the terminating zero;
// the bytes behind the zero keep what they held.
void PutSymbol(char (&slot)[kTerrainSymbolBytes], const char* utf8) {
  const std::string text(platform::TruncateCp932(platform::ToCp932(utf8), kTerrainSymbolBytes - 1));
  std::memcpy(slot, text.data(), text.size());
  slot[text.size()] = '\0';
}

}  // namespace

void EncodeTerrainAnalysisSettings(platform::ByteWriter& w, const TerrainAnalysisSettings& t) {
  w.I32(t.FlowArrowMapOn);
  w.I32(t.FlowDirectionMapOn);
  w.I32(t.ElevationClassMapOn);
  w.I32(t.GradientClassMapOn);
  w.F64(t.FlowArrowLength);
  w.F64(t.FlowArrowTextSize);
  w.I32(t.FlowArrowDecimals);
  w.F64s(t.DirectionCentre);
  w.F64s(t.DirectionRange);
  EncodeSymbols(w, t.ElevationSymbol);
  w.F64s(t.ElevationFrom);
  w.F64s(t.ElevationTo);
  EncodeSymbols(w, t.GradientSymbol);
  w.F64s(t.GradientFrom);
  w.F64s(t.GradientTo);
}

bool DecodeTerrainAnalysisSettings(platform::ByteReader& r, TerrainAnalysisSettings& t) {
  t.FlowArrowMapOn = r.I32();
  t.FlowDirectionMapOn = r.I32();
  t.ElevationClassMapOn = r.I32();
  t.GradientClassMapOn = r.I32();
  t.FlowArrowLength = r.F64();
  t.FlowArrowTextSize = r.F64();
  t.FlowArrowDecimals = r.I32();
  r.F64s(t.DirectionCentre);
  r.F64s(t.DirectionRange);
  DecodeSymbols(r, t.ElevationSymbol);
  r.F64s(t.ElevationFrom);
  r.F64s(t.ElevationTo);
  DecodeSymbols(r, t.GradientSymbol);
  r.F64s(t.GradientFrom);
  r.F64s(t.GradientTo);
  return r.ok();
}

void SetOldTerrainAnalysisDefaults(TerrainAnalysisSettings& t) {
  t.FlowArrowMapOn = t.FlowDirectionMapOn = t.ElevationClassMapOn = t.GradientClassMapOn = 1;
  t.FlowArrowLength = 1.0;
  t.FlowArrowTextSize = 3.0;
  t.FlowArrowDecimals = 1;
  for (int k = 0; k < 8; ++k) t.DirectionCentre[k] = t.DirectionRange[k] = 0.0;
  static const char* const kElevation[9] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
  static const char* const kGradient[9] = {"ⅠＡ", "ⅠＢ", "ⅠＣ", "ⅡＡ", "ⅡＢ", "ⅡＣ", "ⅢＡ", "ⅢＢ", "ⅢＣ"};
  for (int k = 0; k < 9; ++k) {
    PutSymbol(t.ElevationSymbol[k], kElevation[k]);
    PutSymbol(t.GradientSymbol[k], kGradient[k]);
    t.ElevationFrom[k] = t.ElevationTo[k] = 0.0;
    t.GradientFrom[k] = t.GradientTo[k] = 0.0;
  }
}

}  // namespace brasko
