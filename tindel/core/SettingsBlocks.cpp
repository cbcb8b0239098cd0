#include "tindel/core/SettingsBlocks.h"

#include "platform/core/Cp932.h"
#include "tindel/core/BlockCodec.h"

namespace tindel {

using detail::GetField;
using detail::PutField;
using platform::ByteReader;
using platform::ByteWriter;

namespace {

// Runs a decoder over exactly `size` bytes into a copy, committing on success.
template <typename T, typename F>
bool DecodeExact(std::string_view bytes, std::size_t size, T& target, F body) {
  if (bytes.size() != size) return false;
  ByteReader r(bytes);
  T t = target;
  body(r, t);
  if (!r.ok() || r.remaining() != 0) return false;
  target = std::move(t);
  return true;
}

const char* const kDefaultSoilLayerNames[kSoilLayerSlots] = {
    "土　　砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬　　岩", "予 備 １", "予 備 ２",
    "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚", "構造残土", "踏込沈下",
    "圧密沈下", "盛　　土", "",         "",         "",         "",
};

}  // namespace

SoilLayerSettings::SoilLayerSettings() {
  for (int i = 0; i < kSoilLayerSlots; ++i) LayerName[i] = platform::ToCp932(kDefaultSoilLayerNames[i]);
  LayerInputMethod.fill(1);
  RateAfterHaul.fill(1.0);
  RateInHaul.fill(1.0);
}

// ---- Section view ---------------------------------------------------------

void EncodeSectionViewSettings(const SectionViewSettings& s, std::string& out) {
  ByteWriter w(out);
  w.F64(s.Scale);
  w.F64(s.VerticalRatio);
  w.F64(s.CentreH);
  w.F64(s.CentreL);
  w.I32(s.ImageWidth);
  w.I32(s.ImageHeight);
  w.I32(s.HighlightCount);
  for (int32_t v : s.HighlightX) w.I32(v);
  for (int32_t v : s.HighlightY) w.I32(v);
  for (int32_t v : s.HighlightPen) w.I32(v);
  for (uint32_t v : s.Colours) w.U32(v);
}

bool DecodeSectionViewSettings(std::string_view bytes, SectionViewSettings& s) {
  return DecodeExact(bytes, kSectionViewSettingsBytes, s, [](ByteReader& r, SectionViewSettings& t) {
    t.Scale = r.F64();
    t.VerticalRatio = r.F64();
    t.CentreH = r.F64();
    t.CentreL = r.F64();
    t.ImageWidth = r.I32();
    t.ImageHeight = r.I32();
    t.HighlightCount = r.I32();
    for (int32_t& v : t.HighlightX) v = r.I32();
    for (int32_t& v : t.HighlightY) v = r.I32();
    for (int32_t& v : t.HighlightPen) v = r.I32();
    for (uint32_t& v : t.Colours) v = r.U32();
  });
}

// ---- Arbitrary points ------------------------------------------------------

void EncodeArbitraryPointSettings(const ArbitraryPointSettings& s, std::string& out) {
  ByteWriter w(out);
  w.F64(s.BaseX);
  w.F64(s.BaseY);
  w.I32(s.OutputFlag);
  PutField(w, s.FileName, 512);
}

bool DecodeArbitraryPointSettings(std::string_view bytes, ArbitraryPointSettings& s) {
  return DecodeExact(bytes, kArbitraryPointSettingsBytes, s, [](ByteReader& r, ArbitraryPointSettings& t) {
    t.BaseX = r.F64();
    t.BaseY = r.F64();
    t.OutputFlag = r.I32();
    t.FileName = GetField(r, 512);
  });
}

// ---- Soil layers -----------------------------------------------------------

void EncodeSoilLayerSettings(const SoilLayerSettings& s, std::string& out) {
  ByteWriter w(out);
  for (const std::string& name : s.LayerName) PutField(w, name, kSoilLayerNameBytes);
  for (int32_t v : s.LayerInputMethod) w.I32(v);
  for (double v : s.RateAfterHaul) w.F64(v);
  for (double v : s.RateInHaul) w.F64(v);
}

bool DecodeSoilLayerSettings(std::string_view bytes, SoilLayerSettings& s) {
  return DecodeExact(bytes, kSoilLayerSettingsBytes, s, [](ByteReader& r, SoilLayerSettings& t) {
    for (std::string& name : t.LayerName) name = GetField(r, kSoilLayerNameBytes);
    for (int32_t& v : t.LayerInputMethod) v = r.I32();
    for (double& v : t.RateAfterHaul) v = r.F64();
    for (double& v : t.RateInHaul) v = r.F64();
  });
}

// ---- Drawing ---------------------------------------------------------------

void EncodeDrawingSettings(const DrawingSettings& s, std::string& out) {
  ByteWriter w(out);
  w.F64(s.HorizontalScale);
  w.F64(s.VerticalScale);
  w.F64(s.AreaWidth);
  w.F64(s.AreaHeight);
  w.F64(s.GridL);
  w.F64(s.GridH);
  for (int32_t v : s.LineTypes) w.I32(v);
  w.F64(s.FrameCentreL);
  w.F64(s.FrameCentreH);
  w.F64(s.NameTextSize);
  w.F64(s.LegendTextSize);
  w.Bytes(s.SpareBytes.data(), s.SpareBytes.size());
}

bool DecodeDrawingSettings(std::string_view bytes, DrawingSettings& s) {
  return DecodeExact(bytes, kDrawingSettingsBytes, s, [](ByteReader& r, DrawingSettings& t) {
    t.HorizontalScale = r.F64();
    t.VerticalScale = r.F64();
    t.AreaWidth = r.F64();
    t.AreaHeight = r.F64();
    t.GridL = r.F64();
    t.GridH = r.F64();
    for (int32_t& v : t.LineTypes) v = r.I32();
    t.FrameCentreL = r.F64();
    t.FrameCentreH = r.F64();
    t.NameTextSize = r.F64();
    t.LegendTextSize = r.F64();
    r.Bytes(t.SpareBytes.data(), t.SpareBytes.size());
  });
}

// ---- Tablet ----------------------------------------------------------------

void EncodeTabletSettings(const TabletSettings& s, std::string& out) {
  ByteWriter w(out);
  w.I32(s.Model);
  w.I32(s.Port);
  w.I32(s.Speed);
  w.I32(s.Parity);
  w.I32(s.DataBits);
  w.I32(s.StopBits);
  w.I32(s.Handshake);
}

bool DecodeTabletSettings(std::string_view bytes, TabletSettings& s) {
  return DecodeExact(bytes, kTabletSettingsBytes, s, [](ByteReader& r, TabletSettings& t) {
    t.Model = r.I32();
    t.Port = r.I32();
    t.Speed = r.I32();
    t.Parity = r.I32();
    t.DataBits = r.I32();
    t.StopBits = r.I32();
    t.Handshake = r.I32();
  });
}

}  // namespace tindel
