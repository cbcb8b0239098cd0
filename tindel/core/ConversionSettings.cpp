#include "tindel/core/ConversionSettings.h"

#include "tindel/core/BlockCodec.h"

namespace tindel {

using detail::GetField;
using detail::PutField;

namespace {

// Everything from the chosen count on: identical in both layouts.
void EncodeTail(const ConversionSettings& s, platform::ByteWriter& w) {
  w.I32(s.ChosenCount);
  w.I32(s.VerticalStepRule);
  w.F64(s.BaseTD);
  w.F64(s.BaseL);
  w.I32(s.BaseI);
  w.I32(s.BaseJ);
  w.F64(s.GridInterval);
  w.I32(s.GridPointOutput);
  w.I32(s.MeshVolumeOutput);
  PutField(w, s.GridPointFileName, kConversionFileNameBytes);
  PutField(w, s.MeshVolumeFileName, kConversionFileNameBytes);
  w.I32(s.Orientation);
  w.I32(s.GridElevationDigits);
  w.I32(s.VolumeDigits);
  w.I32(s.SectionAreaDigits);
  for (int32_t f : s.LayerFlags) w.I32(f);
  w.I32(s.TreadSettlementOption);
  w.I32(s.Spare);
}

void DecodeTail(platform::ByteReader& r, ConversionSettings& s) {
  s.ChosenCount = r.I32();
  s.VerticalStepRule = r.I32();
  s.BaseTD = r.F64();
  s.BaseL = r.F64();
  s.BaseI = r.I32();
  s.BaseJ = r.I32();
  s.GridInterval = r.F64();
  s.GridPointOutput = r.I32();
  s.MeshVolumeOutput = r.I32();
  s.GridPointFileName = GetField(r, kConversionFileNameBytes);
  s.MeshVolumeFileName = GetField(r, kConversionFileNameBytes);
  s.Orientation = r.I32();
  s.GridElevationDigits = r.I32();
  s.VolumeDigits = r.I32();
  s.SectionAreaDigits = r.I32();
  for (int32_t& f : s.LayerFlags) f = r.I32();
  s.TreadSettlementOption = r.I32();
  s.Spare = r.I32();
}

}  // namespace

void EncodeConversionSettings(const ConversionSettings& s, std::string& out) {
  platform::ByteWriter w(out);
  for (int32_t v : s.ChosenSlots) w.I32(v);
  for (double v : s.ChosenChainages) w.F64(v);
  EncodeTail(s, w);
}

bool DecodeConversionSettings(std::string_view bytes, bool oldLayout, ConversionSettings& s) {
  const std::size_t expected = oldLayout ? kOldConversionSettingsBytes : kConversionSettingsBytes;
  if (bytes.size() != expected) return false;
  platform::ByteReader r(bytes);
  ConversionSettings t;
  for (int32_t& v : t.ChosenSlots) v = r.I32();
  if (oldLayout) {
    for (double& v : t.ChosenChainages) v = static_cast<double>(r.I32());
  } else {
    for (double& v : t.ChosenChainages) v = r.F64();
  }
  DecodeTail(r, t);
  if (!r.ok() || r.remaining() != 0) return false;
  s = std::move(t);
  return true;
}

}  // namespace tindel
