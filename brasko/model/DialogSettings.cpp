#include "brasko/model/DialogSettings.h"

#include "platform/core/Cp932.h"
#include "platform/core/FieldIo.h"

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

// The fields in the order the file holds them; the same list writes and
// reads (platform/core/FieldIo.h), which finds it next to the settings.
template <class Io>
void Fields(Io& io, platform::FieldsOf<Io, TerrainAnalysisSettings>& t) {
  io.I32(t.FlowArrowMapOn);
  io.I32(t.FlowDirectionMapOn);
  io.I32(t.ElevationClassMapOn);
  io.I32(t.GradientClassMapOn);
  io.F64(t.FlowArrowLength);
  io.F64(t.FlowArrowTextSize);
  io.I32(t.FlowArrowDecimals);
  io.F64s(t.DirectionCentre);
  io.F64s(t.DirectionRange);
  for (auto& slot : t.ElevationSymbol) io.Chars(slot);
  io.F64s(t.ElevationFrom);
  io.F64s(t.ElevationTo);
  for (auto& slot : t.GradientSymbol) io.Chars(slot);
  io.F64s(t.GradientFrom);
  io.F64s(t.GradientTo);
}

namespace {

// Writes a symbol into its slot up to and including the terminating zero;
// the bytes behind the zero keep what they held.
void PutSymbol(char (&slot)[kTerrainSymbolBytes], const char* utf8) {
  const std::string text(platform::TruncateCp932(platform::ToCp932(utf8), kTerrainSymbolBytes - 1));
  std::memcpy(slot, text.data(), text.size());
  slot[text.size()] = '\0';
}

}  // namespace

void EncodeTerrainAnalysisSettings(platform::ByteWriter& w, const TerrainAnalysisSettings& t) {
  platform::WriteFields(w, t);
}

bool DecodeTerrainAnalysisSettings(platform::ByteReader& r, TerrainAnalysisSettings& t) {
  return platform::ReadFields(r, t);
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
