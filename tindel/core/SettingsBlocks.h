// The settings blocks the section data file carries besides the conversion
// settings: the view, the arbitrary-point export, the soil layers, the
// drawing and the digitizer tablet. Each is written field by field in the
// byte layout the file has always used; the member defaults are those of a
// new document.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tindel {

// ---- Section view ---------------------------------------------------------
constexpr int kHighlightCapacity = 999;
constexpr int kViewColourCount = 16;
constexpr std::size_t kSectionViewSettingsBytes = 12096;

struct SectionViewSettings {
  double Scale = 1.0;          // pixels per metre along L
  double VerticalRatio = 1.0;  // vertical exaggeration (縦/横)
  double CentreH = 0.0;        // height shown at the image's vertical middle
  double CentreL = 0.0;        // offset shown at the image's horizontal middle
  int32_t ImageWidth = 0;      // recorded at every redraw
  int32_t ImageHeight = 0;
  // Screen polyline of the line last highlighted (0-999 entries); the next
  // highlight erases it by drawing it again in black.
  int32_t HighlightCount = 0;
  std::array<int32_t, kHighlightCapacity> HighlightX{};
  std::array<int32_t, kHighlightCapacity> HighlightY{};
  std::array<int32_t, kHighlightCapacity> HighlightPen{};  // 3 move, 2 draw
  // 0x00BBGGRR: 0-11 the layer lines, 12 the road-deduction line, 13-15 spare.
  std::array<uint32_t, kViewColourCount> Colours = DefaultColours();

  static constexpr std::array<uint32_t, kViewColourCount> DefaultColours() {
    return {0x0000FF, 0xFFFF00, 0x00FF00, 0x000080, 0xFFFFFF, 0xC0C0C0, 0xFF00FF, 0xFF00FF,
            0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0x800080, 0xFF00FF, 0xFF00FF, 0xFF00FF};
  }
  friend bool operator==(const SectionViewSettings&, const SectionViewSettings&) = default;
};

// ---- Arbitrary-point export ------------------------------------------------
constexpr std::size_t kArbitraryPointSettingsBytes = 532;

struct ArbitraryPointSettings {
  double BaseX = 0.0;  // site X of the base grid point
  double BaseY = 0.0;
  int32_t OutputFlag = 0;  // 1 = write the arbitrary-point files
  std::string FileName;    // full path of the .axy file, CP932 (at most 511)
  friend bool operator==(const ArbitraryPointSettings&, const ArbitraryPointSettings&) = default;
};

// ---- Soil layers -----------------------------------------------------------
// Slot k - 1 belongs to layer line k for k = 1..15; slot 15 is the fill (盛土),
// slots 16-19 are saved but not used.
constexpr int kSoilLayerSlots = 20;
constexpr std::size_t kSoilLayerNameBytes = 32;
constexpr std::size_t kSoilLayerSettingsBytes = 1040;

struct SoilLayerSettings {
  std::array<std::string, kSoilLayerSlots> LayerName;  // CP932, at most 31 bytes
  // 0 = not entered or computed (計算しない), 1 = entered.
  std::array<int32_t, kSoilLayerSlots> LayerInputMethod;
  std::array<double, kSoilLayerSlots> RateAfterHaul;  // 運搬後
  std::array<double, kSoilLayerSlots> RateInHaul;     // 運搬中

  SoilLayerSettings();
  friend bool operator==(const SoilLayerSettings&, const SoilLayerSettings&) = default;
};

// ---- Drawing ---------------------------------------------------------------
constexpr int kDrawingLineTypes = 20;
constexpr std::size_t kDrawingSpareBytes = 16;
constexpr std::size_t kDrawingSettingsBytes = 176;

struct DrawingSettings {
  double HorizontalScale = 1000.0;  // denominators (1/n)
  double VerticalScale = 1000.0;
  double AreaWidth = 1000.0;  // drawing area on paper (mm)
  double AreaHeight = 800.0;
  double GridL = 50.0;  // grid intervals on paper (mm)
  double GridH = 50.0;
  // 0-11 the layer lines, 12 the grid, 13 the road-deduction line, 14-19 spare.
  std::array<int32_t, kDrawingLineTypes> LineTypes;
  double FrameCentreL = 0.0;  // m
  double FrameCentreH = 0.0;
  double NameTextSize = 5.0;    // mm
  double LegendTextSize = 2.5;  // mm
  std::array<char, kDrawingSpareBytes> SpareBytes{};  // written back unchanged

  DrawingSettings() { LineTypes.fill(4); }
  friend bool operator==(const DrawingSettings&, const DrawingSettings&) = default;
};

// ---- Digitizer tablet ------------------------------------------------------
// Item indexes of the boxes of the tablet settings dialog.
constexpr std::size_t kTabletSettingsBytes = 28;

struct TabletSettings {
  int32_t Model = 0;
  int32_t Port = 0;      // COM1
  int32_t Speed = 5;     // 9600 bps
  int32_t Parity = 0;    // none
  int32_t DataBits = 4;  // 8 bits
  int32_t StopBits = 0;  // 1 bit
  int32_t Handshake = 0;
  friend bool operator==(const TabletSettings&, const TabletSettings&) = default;
};

// The 4-point correction of the tablet (not saved).
struct FourPointCorrection {
  double LMin = -100.0, LMax = 100.0, HMin = 100.0, HMax = 150.0;
  // Tablet readings of the corners: (1) lower left, (4) upper left,
  // (2) lower right, (3) upper right, as (X, Y).
  std::array<double, 8> Corners = {0.0, 0.0, 0.0, 100.0, 100.0, 0.0, 100.0, 100.0};
  friend bool operator==(const FourPointCorrection&, const FourPointCorrection&) = default;
};

// Field-by-field codecs. The decoders take exactly the block's size and
// return false otherwise.
void EncodeSectionViewSettings(const SectionViewSettings& s, std::string& out);
bool DecodeSectionViewSettings(std::string_view bytes, SectionViewSettings& s);
void EncodeArbitraryPointSettings(const ArbitraryPointSettings& s, std::string& out);
bool DecodeArbitraryPointSettings(std::string_view bytes, ArbitraryPointSettings& s);
void EncodeSoilLayerSettings(const SoilLayerSettings& s, std::string& out);
bool DecodeSoilLayerSettings(std::string_view bytes, SoilLayerSettings& s);
void EncodeDrawingSettings(const DrawingSettings& s, std::string& out);
bool DecodeDrawingSettings(std::string_view bytes, DrawingSettings& s);
void EncodeTabletSettings(const TabletSettings& s, std::string& out);
bool DecodeTabletSettings(std::string_view bytes, TabletSettings& s);

}  // namespace tindel
