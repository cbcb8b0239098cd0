// The display state block, the display-kind mapping and the defaults that
// older files get for the dialog option blocks.
#include <gtest/gtest.h>

#include <string>

#include "brasko/model/DialogSettings.h"
#include "brasko/model/ViewState.h"
#include "platform/core/Cp932.h"
#include "platform/core/LittleEndian.h"

namespace brasko {
namespace {

// Decodes the four little-endian bytes at off as a signed integer, so expectations can check a
// field by its byte offset in an encoded block.
int32_t I32At(const std::string& b, std::size_t off) {
  platform::ByteReader r(b.data() + off, 4);
  return r.I32();
}
// Same as I32At for the eight bytes of a little-endian double at off.
double F64At(const std::string& b, std::size_t off) {
  platform::ByteReader r(b.data() + off, 8);
  return r.F64();
}

// Each field gets a distinct value so a field written at the wrong offset shows up: the layer
// flags fill offsets 0 to 35, the haul group sits at 36, the scale as a double at 40, the section
// at 48, and the switches follow.
TEST(ViewStateCodec, FieldsAtTheirOffsetsAndRoundTrip) {
  ViewState v;
  for (int k = 0; k < kLayerCount; ++k) v.LayerFlags[k] = 100 + k;
  v.DisplayHaulGroup = 7;
  v.ViewScale = 0.125;
  v.DisplaySection = 3;
  v.ShowPointNumbers = 11;
  v.ShowGridPointGrid = 12;
  v.ShowSectionBoundaries = 13;
  v.ShowObstacleLines = 14;
  v.ShowDetourPoints = 15;
  v.ShowMeshGrid = 16;
  v.ShowBlockGrid = 17;
  v.ShowFrames = 18;
  std::string bytes;
  platform::ByteWriter w(bytes);
  EncodeViewState(w, v);
  ASSERT_EQ(bytes.size(), kViewStateSize);
  for (int k = 0; k < kLayerCount; ++k) EXPECT_EQ(I32At(bytes, 4 * k), 100 + k);
  EXPECT_EQ(I32At(bytes, 36), 7);
  EXPECT_EQ(F64At(bytes, 40), 0.125);
  EXPECT_EQ(I32At(bytes, 48), 3);
  // The eight switches follow in declaration order from ShowPointNumbers to ShowFrames, four bytes
  // each, so the last one ends at offset 84.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(I32At(bytes, 52 + 4 * k), 11 + k) << "switch " << k;

  ViewState back;
  platform::ByteReader r(bytes);
  ASSERT_TRUE(DecodeViewState(r, back));
  // Re-encoding the decoded state must give the same bytes, so decode reads back every field that
  // encode writes.
  std::string again;
  platform::ByteWriter w2(again);
  EncodeViewState(w2, back);
  EXPECT_EQ(again, bytes);

  // 83 bytes stop short of the last switch, which ends at 84: decoding must report failure instead
  // of filling the state from a partial read.
  platform::ByteReader shortReader(bytes.data(), 83);
  EXPECT_FALSE(DecodeViewState(shortReader, back));
}

// Each kind clears all layer flags and the contour flag, then sets just one: kinds 0 to 6 set one
// layer to 1, kinds 7 and 8 set layers 1 and 3 to 2, kinds 9 and 10 set layers 2 and 4, and kind
// 11 sets only the contour flag.
TEST(SetDisplayFlags, EachKindSetsExactlyItsFlag) {
  struct Case {
    int32_t kind;
    int layer;  // -1: the contour flag
    int32_t value;
  };
  const Case cases[] = {{0, 0, 1}, {1, 1, 1}, {2, 3, 1}, {3, 5, 1}, {4, 6, 1},  {5, 7, 1},
                        {6, 8, 1}, {7, 1, 2}, {8, 3, 2}, {9, 2, 1}, {10, 4, 1}, {11, -1, 1}};
  for (const Case& c : cases) {
    ViewState v;
    // Every flag starts at 1 so a flag the call fails to clear shows up.
    for (int32_t& f : v.LayerFlags) f = 1;
    int32_t contour = 1;
    SetDisplayFlags(v, contour, c.kind);
    for (int k = 0; k < kLayerCount; ++k)
      EXPECT_EQ(v.LayerFlags[k], k == c.layer ? c.value : 0) << "kind " << c.kind << " flag " << k;
    EXPECT_EQ(contour, c.layer == -1 ? 1 : 0) << "kind " << c.kind;
  }
  // Kind 12 is past the last kind: it still clears every flag, the contour flag included, and sets
  // none.
  ViewState v;
  v.LayerFlags[4] = 1;
  int32_t contour = 1;
  SetDisplayFlags(v, contour, 12);
  for (int32_t f : v.LayerFlags) EXPECT_EQ(f, 0);
  EXPECT_EQ(contour, 0);
}

TEST(DisplayKindAfterLoad, FirstFlagThatHoldsWins) {
  // manual and contourOn say whether the manual-haul and contour commands are enabled; both
  // default to true so most cases test the layer flag alone.
  auto kindFor = [](int layer, int32_t value, int32_t contour, bool manual = true, bool contourOn = true) {
    ViewState v;
    if (layer >= 0) v.LayerFlags[layer] = value;
    return DisplayKindAfterLoad(v, contour, manual, contourOn);
  };
  EXPECT_EQ(kindFor(0, 1, 0), kShowGridPoints);
  EXPECT_EQ(kindFor(1, 1, 0), kShowMeshesBefore);
  EXPECT_EQ(kindFor(1, 2, 0), kShowMeshesBeforeNumbered);
  EXPECT_EQ(kindFor(2, 1, 0), kShowMeshesAfter);
  EXPECT_EQ(kindFor(3, 1, 0), kShowBlocksBefore);
  EXPECT_EQ(kindFor(3, 2, 0), kShowBlocksBeforeNumbered);
  EXPECT_EQ(kindFor(4, 1, 0), kShowBlocksAfter);
  EXPECT_EQ(kindFor(5, 1, 0), kShowMeshInnerHaul);
  EXPECT_EQ(kindFor(6, 1, 0), kShowBlockInnerHaul);
  EXPECT_EQ(kindFor(8, 1, 0), kShowAutoHaul);
  EXPECT_EQ(kindFor(7, 1, 0), kShowManualHaul);
  // Manual haul only while its command is enabled; then the contour flag.
  EXPECT_EQ(kindFor(7, 1, 0, false), kShowGridPoints);
  // With manual haul disabled its flag is passed over and the contour flag decides.
  EXPECT_EQ(kindFor(7, 1, 1, false), kShowContourMap);
  EXPECT_EQ(kindFor(-1, 0, 1), kShowContourMap);
  EXPECT_EQ(kindFor(-1, 0, 1, true, false), kShowGridPoints);
  // A value the renderer does not know (3) counts as nothing.
  EXPECT_EQ(kindFor(2, 3, 0), kShowGridPoints);
  // With no flag set at all the result falls back to grid points.
  EXPECT_EQ(kindFor(-1, 0, 0), kShowGridPoints);
  // Grid points win over everything after them.
  ViewState v;
  v.LayerFlags[0] = 1;
  v.LayerFlags[8] = 1;
  EXPECT_EQ(DisplayKindAfterLoad(v, 1, true, true), kShowGridPoints);
}

// Old files get fixed draw settings in four-byte words: six words for the 24-byte block, and 96
// zero words then five set words for the 404-byte block.
TEST(OptionBlocks, OldFileDefaultsAndAccessors) {
  OptionBlock<24> khcb;
  SetOldKhcbDrawDefaults(khcb);
  const int32_t expectKhcb[6] = {15, 8, 1, 1, 0, 1};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(khcb.Word(k), expectKhcb[k]);

  OptionBlock<404> khv;
  // Filling with 0xAB first proves the defaults write all 96 leading words instead of relying on a
  // zeroed block.
  khv.Bytes.fill(0xAB);
  SetOldKhvDrawDefaults(khv);
  for (int k = 0; k < 96; ++k) EXPECT_EQ(khv.Word(k), 0) << k;
  const int32_t tail[5] = {8, 8, 1, 0, 1};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(khv.Word(96 + k), tail[k]);

  OptionBlock<12> b;
  // Offsets here are in bytes, not words: the double at 2 spans bytes 2 to 9, and the integer
  // written at 8 overlaps its last two bytes.
  b.SetF64(2, -1.5);
  EXPECT_EQ(b.F64(2), -1.5);
  b.SetI32(8, -7);
  EXPECT_EQ(b.I32(8), -7);
  EXPECT_EQ(b.Bytes[8], 0xF9);  // little-endian
  b.SetI32(10, 5);              // would run past the block: ignored
  // The read at 10 also runs past the block and yields 0, although bytes 10 and 11 hold 0xFF from
  // writing -7.
  EXPECT_EQ(b.I32(10), 0);
}

// After the old-file defaults: four integer flags of 1 at 0 to 15, doubles 1.0 and 3.0 at 16 and
// 24, an integer 1 at 32, direction centres as doubles from 36, eight-byte elevation symbols from
// 292, elevation-from values at 420 and a second symbol table at 676.
TEST(TerrainAnalysisSettings, LayoutAndOldFileDefaults) {
  TerrainAnalysisSettings t;
  // Spare entries and bytes behind a symbol's zero keep what they hold.
  t.DirectionCentre[10] = 77.0;
  std::memset(t.ElevationSymbol[0], 'x', kTerrainSymbolBytes);
  // The defaults reset ElevationFrom[0] to 0.0, while spare DirectionCentre[10] keeps its 77.0.
  t.ElevationFrom[0] = 5.0;
  SetOldTerrainAnalysisDefaults(t);
  std::string bytes;
  platform::ByteWriter w(bytes);
  EncodeTerrainAnalysisSettings(w, t);
  ASSERT_EQ(bytes.size(), kTerrainAnalysisSettingsSize);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(I32At(bytes, 4 * k), 1);
  EXPECT_EQ(F64At(bytes, 16), 1.0);
  EXPECT_EQ(F64At(bytes, 24), 3.0);
  EXPECT_EQ(I32At(bytes, 32), 1);
  EXPECT_EQ(F64At(bytes, 36 + 8 * 10), 77.0);  // direction centre entry 10
  EXPECT_EQ(F64At(bytes, 420), 0.0);           // elevation from, entry 0

  // Symbols are stored in CP932: slot 0 holds the two-byte full-width 1 with its zero at byte 294,
  // and slot 8, at 292 + 64, holds the full-width 9.
  const std::string one = platform::ToCp932("１");
  EXPECT_EQ(bytes.substr(292, 3), one + std::string(1, '\0'));
  // Bytes after the zero keep the 'x' filler, so the defaults write only the symbol and its
  // terminator.
  EXPECT_EQ(bytes.substr(295, 5), "xxxxx");
  EXPECT_EQ(bytes.substr(292 + 8 * 8, 2), platform::ToCp932("９"));
  const std::string ia = platform::ToCp932("ⅠＡ");
  ASSERT_EQ(ia.size(), 4u);
  EXPECT_EQ(bytes.substr(676, 5), ia + std::string(1, '\0'));
  EXPECT_EQ(bytes.substr(676 + 8 * 8, 4), platform::ToCp932("ⅢＣ"));

  // A symbol without its zero comes back terminated inside its slot.
  std::string damaged = bytes;
  // All eight bytes of slot 0 become 'A' with no zero; decoding keeps seven and puts the
  // terminator in the slot's last byte, so the string cannot run into slot 1.
  for (int i = 0; i < 8; ++i) damaged[292 + i] = 'A';
  TerrainAnalysisSettings back;
  platform::ByteReader r(damaged);
  ASSERT_TRUE(DecodeTerrainAnalysisSettings(r, back));
  EXPECT_EQ(std::string(back.ElevationSymbol[0]), "AAAAAAA");
}

}  // namespace
}  // namespace brasko
