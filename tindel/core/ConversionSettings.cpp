#include "tindel/core/ConversionSettings.h"

#include "platform/core/FieldIo.h"

namespace tindel {

namespace {

// The block's fields in the order the file holds them; the same list writes
// and reads (platform/core/FieldIo.h). The old layout, which only a read
// meets, held the chosen chainages as whole numbers (int32); everything from
// the chosen count on is identical in both layouts.
template <class Io>
void Fields(Io& io, platform::FieldsOf<Io, ConversionSettings>& s, bool oldLayout) {
  io.I32s(s.ChosenSlots);
  if constexpr (Io::kReads) {
    if (oldLayout)
      io.I32sAsF64(s.ChosenChainages);
    else
      io.F64s(s.ChosenChainages);
  } else {
    io.F64s(s.ChosenChainages);
  }
  io.I32(s.ChosenCount);
  io.I32(s.VerticalStepRule);
  io.F64(s.BaseTD);
  io.F64(s.BaseL);
  io.I32(s.BaseI);
  io.I32(s.BaseJ);
  io.F64(s.GridInterval);
  io.I32(s.GridPointOutput);
  io.I32(s.MeshVolumeOutput);
  io.Text(s.GridPointFileName, kConversionFileNameBytes);
  io.Text(s.MeshVolumeFileName, kConversionFileNameBytes);
  io.I32(s.Orientation);
  io.I32(s.GridElevationDigits);
  io.I32(s.VolumeDigits);
  io.I32(s.SectionAreaDigits);
  io.I32s(s.LayerFlags);
  io.I32(s.TreadSettlementOption);
  io.I32(s.Spare);
}

}  // namespace

void EncodeConversionSettings(const ConversionSettings& s, std::string& out) {
  platform::ByteWriter w(out);
  platform::FieldWriter io(w);
  Fields(io, s, false);
}

bool DecodeConversionSettings(std::string_view bytes, bool oldLayout, ConversionSettings& s) {
  const std::size_t expected = oldLayout ? kOldConversionSettingsBytes : kConversionSettingsBytes;
  if (bytes.size() != expected) return false;
  platform::ByteReader r(bytes);
  platform::FieldReader io(r);
  ConversionSettings t;
  Fields(io, t, oldLayout);
  if (!r.ok() || r.remaining() != 0) return false;
  s = std::move(t);
  return true;
}

}  // namespace tindel
