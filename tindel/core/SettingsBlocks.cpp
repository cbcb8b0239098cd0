/*
 * Encodes and decodes the five settings blocks of the section data file. Each block has one Fields
 * template that lists its members in file order, and the same list serves both directions. Write
 * hands a block to platform::WriteFields. ReadExact checks the byte count, reads into a copy with
 * platform::ReadFields, and assigns the copy only when every byte was used, so a failed decode
 * leaves the target as it was.
 */
#include "tindel/core/SettingsBlocks.h"

#include "platform/core/Cp932.h"
#include "platform/core/FieldIo.h"

namespace tindel {

using platform::ByteReader;
using platform::ByteWriter;
using platform::FieldsOf;

namespace {

// The default name of each of the 20 slots, converted to CP932 by the SoilLayerSettings
// constructor.
const char* const kDefaultSoilLayerNames[kSoilLayerSlots] = {
    "土　　砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬　　岩", "予 備 １", "予 備 ２",
    "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚", "構造残土", "踏込沈下",
    "圧密沈下", "盛　　土", "",         "",         "",         "",
};

}  // namespace

// Each block's fields in the order the file holds them; the same list writes
// and reads (platform/core/FieldIo.h), which finds them next to the blocks.

template <class Io>
void Fields(Io& io, FieldsOf<Io, SectionViewSettings>& s) {
  // The order of these calls is the file's byte order; moving or adding a field shifts every later
  // one and changes the size that ReadExact checks.
  io.F64(s.Scale);
  io.F64(s.VerticalRatio);
  io.F64(s.CentreH);
  io.F64(s.CentreL);
  io.I32(s.ImageWidth);
  io.I32(s.ImageHeight);
  io.I32(s.HighlightCount);
  // The arrays are taken whole, whatever HighlightCount says: 4 doubles (32) + 3 ints (12) + 3 x
  // 999 ints (11988) + 16 colours (64) = 12096 bytes, kSectionViewSettingsBytes.
  io.I32s(s.HighlightX);
  io.I32s(s.HighlightY);
  io.I32s(s.HighlightPen);
  io.U32s(s.Colours);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, ArbitraryPointSettings>& s) {
  io.F64(s.BaseX);
  io.F64(s.BaseY);
  io.I32(s.OutputFlag);
  // The name fills a 512-byte field: 8 + 8 + 4 + 512 = 532 bytes, kArbitraryPointSettingsBytes.
  io.Text(s.FileName, 512);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, SoilLayerSettings>& s) {
  // Twenty 32-byte names, then three arrays of 20: 640 + 80 + 160 + 160 = 1040 bytes,
  // kSoilLayerSettingsBytes.
  for (auto& name : s.LayerName) io.Text(name, kSoilLayerNameBytes);
  io.I32s(s.LayerInputMethod);
  io.F64s(s.RateAfterHaul);
  io.F64s(s.RateInHaul);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, DrawingSettings>& s) {
  io.F64(s.HorizontalScale);
  io.F64(s.VerticalScale);
  io.F64(s.AreaWidth);
  io.F64(s.AreaHeight);
  io.F64(s.GridL);
  io.F64(s.GridH);
  io.I32s(s.LineTypes);
  io.F64(s.FrameCentreL);
  io.F64(s.FrameCentreH);
  io.F64(s.NameTextSize);
  io.F64(s.LegendTextSize);
  // The spare bytes are carried through unchanged: 48 + 80 + 32 + 16 = 176 bytes,
  // kDrawingSettingsBytes.
  io.Raw(s.SpareBytes);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, TabletSettings>& s) {
  // Seven ints: 28 bytes, kTabletSettingsBytes.
  io.I32(s.Model);
  io.I32(s.Port);
  io.I32(s.Speed);
  io.I32(s.Parity);
  io.I32(s.DataBits);
  io.I32(s.StopBits);
  io.I32(s.Handshake);
}

namespace {

template <class Block>
void Write(const Block& b, std::string& out) {
  ByteWriter w(out);
  platform::WriteFields(w, b);
}

// Reads exactly `size` bytes into a copy, committing it on success.
template <class Block>
bool ReadExact(std::string_view bytes, std::size_t size, Block& target) {
  // A wrong length is refused before anything is read.
  if (bytes.size() != size) return false;
  ByteReader r(bytes);
  // Reading into a copy keeps the target unchanged when ReadFields fails or bytes are left over.
  Block t = target;
  if (!platform::ReadFields(r, t) || r.remaining() != 0) return false;
  target = std::move(t);
  return true;
}

}  // namespace

// In a new document every slot is entered and both of its rates are 1.0.
SoilLayerSettings::SoilLayerSettings() {
  for (int i = 0; i < kSoilLayerSlots; ++i) LayerName[i] = platform::ToCp932(kDefaultSoilLayerNames[i]);
  LayerInputMethod.fill(1);
  RateAfterHaul.fill(1.0);
  RateInHaul.fill(1.0);
}

void EncodeSectionViewSettings(const SectionViewSettings& s, std::string& out) { Write(s, out); }
bool DecodeSectionViewSettings(std::string_view bytes, SectionViewSettings& s) {
  return ReadExact(bytes, kSectionViewSettingsBytes, s);
}

void EncodeArbitraryPointSettings(const ArbitraryPointSettings& s, std::string& out) { Write(s, out); }
bool DecodeArbitraryPointSettings(std::string_view bytes, ArbitraryPointSettings& s) {
  return ReadExact(bytes, kArbitraryPointSettingsBytes, s);
}

void EncodeSoilLayerSettings(const SoilLayerSettings& s, std::string& out) { Write(s, out); }
bool DecodeSoilLayerSettings(std::string_view bytes, SoilLayerSettings& s) {
  return ReadExact(bytes, kSoilLayerSettingsBytes, s);
}

void EncodeDrawingSettings(const DrawingSettings& s, std::string& out) { Write(s, out); }
bool DecodeDrawingSettings(std::string_view bytes, DrawingSettings& s) {
  return ReadExact(bytes, kDrawingSettingsBytes, s);
}

void EncodeTabletSettings(const TabletSettings& s, std::string& out) { Write(s, out); }
bool DecodeTabletSettings(std::string_view bytes, TabletSettings& s) {
  return ReadExact(bytes, kTabletSettingsBytes, s);
}

}  // namespace tindel
