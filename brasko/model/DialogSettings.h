// The option blocks of the drawing and report dialogs, kept whole in the
// project file. Each dialog reads and writes its own block; the file keeps
// them as fixed little-endian images.
//
// The sixteen drawing and report blocks are held as byte images of their
// exact size (OptionBlock), so that every byte a dialog stores, spare words
// included, travels through the file unchanged; a dialog reads and writes its
// fields through the int32 / double accessors at their byte offsets. The
// terrain-analysis block is fully typed: its fields cover all 1060 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/LittleEndian.h"

namespace brasko {

template <std::size_t N>
struct OptionBlock {
  static constexpr std::size_t kSize = N;
  std::array<unsigned char, N> Bytes{};

  // Little-endian field access by byte offset; an access that would run
  // past the block reads 0 and writes nothing.
  int32_t I32(std::size_t offset) const {
    if (offset + 4 > N) return 0;
    return static_cast<int32_t>(uint32_t(Bytes[offset]) | uint32_t(Bytes[offset + 1]) << 8 |
                                uint32_t(Bytes[offset + 2]) << 16 | uint32_t(Bytes[offset + 3]) << 24);
  }
  void SetI32(std::size_t offset, int32_t v) {
    if (offset + 4 > N) return;
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) Bytes[offset + i] = static_cast<unsigned char>(u >> (8 * i));
  }
  double F64(std::size_t offset) const {
    if (offset + 8 > N) return 0.0;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t(Bytes[offset + i]) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
  }
  void SetF64(std::size_t offset, double v) {
    if (offset + 8 > N) return;
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) Bytes[offset + i] = static_cast<unsigned char>(u >> (8 * i));
  }
  // int32 word k (byte offset 4k), the unit most blocks are laid out in.
  int32_t Word(std::size_t k) const { return I32(4 * k); }
  void SetWord(std::size_t k, int32_t v) { SetI32(4 * k, v); }

  bool operator==(const OptionBlock&) const = default;
};

template <std::size_t N>
void EncodeOptionBlock(platform::ByteWriter& w, const OptionBlock<N>& b) {
  w.Bytes(b.Bytes.data(), N);
}
template <std::size_t N>
bool DecodeOptionBlock(platform::ByteReader& r, OptionBlock<N>& b) {
  r.Bytes(b.Bytes.data(), N);
  return r.ok();
}

// The sixteen blocks, in the order the project file keeps them.
struct DialogSettings {
  OptionBlock<132> KhPrintSettings;    // 格子点標高一覧 report (TKH_Print)
  OptionBlock<144> MvPrintSettings;    // メッシュ土量一覧 report (TMV_Print)
  OptionBlock<148> MtPrintSettings;    // メッシュ内運土一覧 report (TMT_Print)
  OptionBlock<144> BvPrintSettings;    // ブロック土量一覧 report (TBV_Print)
  OptionBlock<148> BtPrintSettings;    // ブロック内運土一覧 report (TBT_Print)
  OptionBlock<160> AtPrintSettings;    // ブロック間運土一覧 report (TAT_Print)
  OptionBlock<136> VtblPrintSettings;  // 地山換算土量表 report (TVTBL_Print)
  OptionBlock<404> KhDrawSettings;     // 格子点標高図 (TKH_Draw)
  OptionBlock<24> KhcbDrawSettings;    // 格子点標高切高図 (TKHCB_Draw)
  OptionBlock<404> KhvDrawSettings;    // 格子点標高土量計算図 (TKHV_Draw)
  OptionBlock<412> MvDrawSettings;     // メッシュ土量図 (TMV_Draw)
  OptionBlock<152> MtDrawSettings;     // メッシュ内運土矢線図 (TMT_Draw)
  OptionBlock<412> BvDrawSettings;     // ブロック土量図 (TBV_Draw)
  OptionBlock<408> BtDrawSettings;     // ブロック内運土矢線図 (TBT_Draw; also TBP_Draw, TMP_Draw)
  OptionBlock<152> AtDrawSettings;     // ブロック間運土矢線図 (TAT_Draw)
  OptionBlock<168> AtTableSettings;    // ブロック間運土表 (TAT_Table)

  bool operator==(const DialogSettings&) const = default;
};

// What files without the block get: KhcbDrawSettings for files of version
// 100 and older, KhvDrawSettings for files older than version 133.
void SetOldKhcbDrawDefaults(OptionBlock<24>& b);   // int32 15, 8, 1, 1, 0, 1
void SetOldKhvDrawDefaults(OptionBlock<404>& b);   // words 0..95 = 0, 96..100 = 8, 8, 1, 0, 1

constexpr int kTerrainClassSlots = 16;
constexpr int kTerrainSymbolBytes = 8;

// 地形分析図 settings (TTKI_Draw), 1060 bytes. Class arrays have 16 entries;
// 8 direction classes and 9 elevation and gradient classes are used.
struct TerrainAnalysisSettings {
  int32_t FlowArrowMapOn = 0;        // 流水方向図(1)
  int32_t FlowDirectionMapOn = 0;    // 流水方向図(2)
  int32_t ElevationClassMapOn = 0;   // 標高分類図
  int32_t GradientClassMapOn = 0;    // 勾配分析図
  double FlowArrowLength = 0;        // mm per degree or percent
  double FlowArrowTextSize = 0;      // mm
  int32_t FlowArrowDecimals = 0;
  double DirectionCentre[kTerrainClassSlots] = {};  // degrees, counter-clockwise from +x
  double DirectionRange[kTerrainClassSlots] = {};   // ± degrees
  char ElevationSymbol[kTerrainClassSlots][kTerrainSymbolBytes] = {};  // CP932
  double ElevationFrom[kTerrainClassSlots] = {};
  double ElevationTo[kTerrainClassSlots] = {};
  char GradientSymbol[kTerrainClassSlots][kTerrainSymbolBytes] = {};
  double GradientFrom[kTerrainClassSlots] = {};
  double GradientTo[kTerrainClassSlots] = {};

  bool operator==(const TerrainAnalysisSettings&) const = default;
};

constexpr std::size_t kTerrainAnalysisSettingsSize = 1060;

void EncodeTerrainAnalysisSettings(platform::ByteWriter& w, const TerrainAnalysisSettings& t);
// Symbols are forced to end in a zero byte inside their 8-byte slot.
bool DecodeTerrainAnalysisSettings(platform::ByteReader& r, TerrainAnalysisSettings& t);

// The defaults a file older than version 120 gets: the four maps on, arrow
// length 1.0 mm, text 3.0 mm, 1 decimal, the used class entries zero, the
// symbols "１".."９" and "ⅠＡ".."ⅢＣ". Spare entries keep what they hold.
void SetOldTerrainAnalysisDefaults(TerrainAnalysisSettings& t);

// The 作図枠 check boxes of the contour drawing dialog: [0] 格子点,
// [1] ﾒｯｼｭ境界, [2] ﾌﾞﾛｯｸ境界; 1 on, 0 off.
constexpr int kContourPlotFrameOptionCount = 3;

}  // namespace brasko
