// Settings of the conversion of cross-sections into the exchange files for
// Brasko, together with the list of chosen sections the reports share, the
// decimals of the editor's outputs and the layer-use flags.
//
// The block is saved whole in the section data file, 7176 bytes in the current
// layout; files of version 1200 or older hold a 5176-byte block whose chosen
// chainages are whole metres (int32) instead of doubles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tindel/core/SectionTypes.h"

namespace tindel {

constexpr int kLayerFlagCount = 20;
constexpr std::size_t kConversionFileNameBytes = 512;
constexpr std::size_t kConversionSettingsBytes = 7176;
constexpr std::size_t kOldConversionSettingsBytes = 5176;

struct ConversionSettings {
  // Slots of the section table in the chosen order, and the chainage (TD)
  // used for each; entries 0 .. ChosenCount-1 are in use.
  std::array<int32_t, kMaxSections> ChosenSlots;
  std::array<double, kMaxSections> ChosenChainages;
  int32_t ChosenCount = 0;
  // 0 upper point, 1 centre of the two points, 2 lower point.
  int32_t VerticalStepRule = 1;
  double BaseTD = 0.0;  // chainage of the base section (m)
  double BaseL = 0.0;   // offset of the base grid point on it (m)
  int32_t BaseI = 0;
  int32_t BaseJ = 0;
  double GridInterval = 20.0;  // m
  int32_t GridPointOutput = 1;   // 1 = write the grid-point CSV
  int32_t MeshVolumeOutput = 0;  // 1 = write the mesh-volume CSV
  // Full paths of the two CSV files, CP932 bytes (at most 511).
  std::string GridPointFileName;
  std::string MeshVolumeFileName;
  int32_t Orientation = 0;  // 0-7
  int32_t GridElevationDigits = 2;
  int32_t VolumeDigits = 0;
  int32_t SectionAreaDigits = 0;
  // Per layer line slot 0-19: 1 = the layer is in use.
  std::array<int32_t, kLayerFlagCount> LayerFlags;
  int32_t TreadSettlementOption = 0;  // enables the tread-settlement repair
  int32_t Spare = 0;                  // kept and saved, not used

  ConversionSettings() {
    ChosenSlots.fill(-1);
    ChosenChainages.fill(0.0);
    LayerFlags.fill(1);
  }

  // Whether layer line (or slot) j is in use.
  bool LayerInUse(int j) const {
    return j >= 0 && j < kLayerFlagCount && LayerFlags[static_cast<std::size_t>(j)] != 0;
  }

  friend bool operator==(const ConversionSettings&, const ConversionSettings&) = default;
};

// Appends the block in the current 7176-byte layout.
void EncodeConversionSettings(const ConversionSettings& s, std::string& out);

// Decodes a block of the current layout (7176 bytes) or, with oldLayout, of
// the layout of version 1200 and older (5176 bytes). False when the size is
// wrong; the chosen count is not checked here (see the file reader).
bool DecodeConversionSettings(std::string_view bytes, bool oldLayout, ConversionSettings& s);

}  // namespace tindel
