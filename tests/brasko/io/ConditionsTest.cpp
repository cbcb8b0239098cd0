// Byte images of the condition blocks, the VolumeFormula / rounding-rule
// packing and the checks of values calculations divide or count by.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "brasko/io/ConditionCodec.h"
#include "brasko/model/Conditions.h"
#include "platform/core/LittleEndian.h"

namespace brasko {
namespace {

// Reads a little-endian int32 at a byte offset of an encoded block. The reader is limited to the
// bytes left after that offset.
int32_t I32At(const std::string& bytes, std::size_t offset) {
  platform::ByteReader r(bytes.data() + offset, bytes.size() - offset);
  return r.I32();
}

// Reads a double at any byte offset, with no alignment needed; the drawing block keeps one at
// offset 4.
double F64At(const std::string& bytes, std::size_t offset) {
  platform::ByteReader r(bytes.data() + offset, bytes.size() - offset);
  return r.F64();
}

// Every field gets a value of its own, so a field written at the wrong place
// or skipped shows up in the offsets and in the round trip.
DesignConditions SampleDesign() {
  // Each field gets a value no other field has, so two swapped fields give wrong values at both of
  // their offsets.
  DesignConditions d;
  // The job name is stored as raw CP932 bytes; the codec must copy them without conversion.
  std::strcpy(d.JobName, "\x8b\xc6\x96\xb1 job");  // 業務 job
  std::strcpy(d.Remarks, "remarks");
  d.MeshWidthI = 10.5;
  d.MeshWidthJ = 20.25;
  d.BlockPitchI = 3;
  d.BlockPitchJ = 4;
  // The four range values 11 to 14 lie 4 bytes apart: the offsets test finds the first at 280 and
  // the last at 292.
  d.BlockRange[0] = 11;
  d.BlockRange[1] = 12;
  d.BlockRange[2] = 13;
  d.BlockRange[3] = 14;
  d.AutoExtendRange = 1;
  d.GridAxes = 2;
  d.CoordAxes = 3;
  d.RefGridI = -5;
  d.RefGridJ = 6;
  d.RefX = 1234.5;
  d.RefY = -6789.25;
  return d;
}

CalcConditions SampleCalc() {
  CalcConditions c;
  // Formula 3 stays below 100, so packing a rounding rule into it (103) can be split again without
  // ambiguity.
  c.VolumeFormula = 3;
  c.FourPointMinCorners = 2;
  c.GradientHeightBasis = 3;
  c.GradientUnit = 2;
  c.MeshCalcAllowed = 1;
  c.BlockCalcAllowed = 0;
  c.MeshHaulOn = 1;
  c.BlockInnerHaulOn = 0;
  c.ManualHaulOn = 1;
  c.AutoHaulOn = 1;
  // Two reserved slots get values as well, so the offsets test and the round trip show they are
  // written and read back rather than zeroed.
  c.Reserved[0] = 41;
  c.Reserved[3] = 44;
  c.VolumeEditBasis = 1;
  c.VolumeEditStage = 1;
  c.TreadSettlementMode = 2;
  c.TopsoilMode = 3;
  // Decimals[k] is 70 + k, so offset 72 reads 70 and offset 96, Decimals[6], reads 76.
  for (int k = 0; k < kQuantityKinds; ++k) c.Decimals[k] = 70 + k;
  return c;
}

SoilLayerConditions SampleSoil() {
  SoilLayerConditions s;
  for (int code = 0; code < kSoilItemSlots; ++code) {
    // Each name is itemNN plus a zero byte within its slot, so slot 1 reads "item01" and a zero at
    // offset 32.
    std::snprintf(s.ItemName[code], sizeof s.ItemName[code], "item%02d", code);
    s.ItemUsed[code] = code % 2;
    s.InputMethod[code] = 100 + code;
    // A rate of 1.00 + code/100 makes every slot distinct; the in-haul rate of slot 23, 2.23, is
    // found at 1152 + 23 × 8.
    s.ChangeRateAfterHaul[code] = 1.0 + code / 100.0;
    s.ChangeRateInHaul[code] = 2.0 + code / 100.0;
  }
  return s;
}

ClassTables SampleClasses() {
  ClassTables t;
  // A gradient count of 128 is the largest that decoding accepts without clamping, as the clamping
  // test shows.
  t.DistanceClasses.Count = 3;
  t.GradientClasses.Count = 128;
  // Every row is filled, even past Count, because the block stores all rows and the round trip
  // must keep them.
  for (int i = 0; i < kClassRows; ++i) {
    t.DistanceClasses.From[i] = i;
    t.DistanceClasses.To[i] = i + 1;
    t.DistanceClasses.Weight[i] = 1.5;
    t.GradientClasses.From[i] = -i;
    t.GradientClasses.To[i] = -i + 0.5;
    // Weight[127] is 2.0 + 127 = 129.0, in the last 8 bytes of the class block.
    t.GradientClasses.Weight[i] = 2.0 + i;
  }
  return t;
}

DrawingConditions SampleDrawing() {
  DrawingConditions d;
  d.PlotScale = 500;
  d.PlotTextSize = 2.5;
  d.FrameMeshesI = 7;
  d.FrameMeshesJ = 9;
  d.LegendPosition = 3;
  d.LegendOffset = 15;
  d.GridSquareMode = 2;
  return d;
}

// Runs an encoder against a ByteWriter that appends to a fresh string, and returns the bytes it
// wrote.
template <typename Encode>
std::string Bytes(Encode encode) {
  std::string out;
  platform::ByteWriter w(out);
  encode(w);
  return out;
}

TEST(ConditionCodec, BlocksHaveTheirStoredSizes) {
  // Default-constructed structs still encode to the full stored size, so a block's size never
  // depends on its contents.
  EXPECT_EQ(Bytes([](auto& w) { EncodeDesignConditions(w, DesignConditions{}); }).size(), 332u);
  EXPECT_EQ(Bytes([](auto& w) { EncodeCalcConditions(w, CalcConditions{}, 0); }).size(), 100u);
  EXPECT_EQ(Bytes([](auto& w) { EncodeSoilLayerConditions(w, SoilLayerConditions{}); }).size(), 1344u);
  EXPECT_EQ(Bytes([](auto& w) { EncodeClassTables(w, ClassTables{}); }).size(), 6152u);
  EXPECT_EQ(Bytes([](auto& w) { EncodeDrawingConditions(w, DrawingConditions{}); }).size(), 32u);
  EXPECT_EQ(kDesignConditionsSize, 332u);
  EXPECT_EQ(kCalcConditionsSize, 100u);
  EXPECT_EQ(kSoilLayerConditionsSize, 1344u);
  // A class table is 4 + 3 × 128 × 8 = 3076 bytes: a count, then the From, To and Weight arrays.
  // Two tables make 6152 bytes.
  EXPECT_EQ(kClassTableSize, 3076u);
  EXPECT_EQ(kClassTablesSize, 6152u);
  EXPECT_EQ(kDrawingConditionsSize, 32u);
}

TEST(ConditionCodec, DesignConditionsFieldOffsets) {
  std::string b = Bytes([](auto& w) { EncodeDesignConditions(w, SampleDesign()); });
  // JobName fills bytes 0–127 and Remarks 128–255, so the first double starts at 256.
  EXPECT_EQ(b.substr(0, 8), "\x8b\xc6\x96\xb1 job");
  EXPECT_EQ(b.substr(128, 8), std::string("remarks\0", 8));
  // Design layout: mesh widths at 256 and 264, pitches at 272 and 276, the four range ints at 280
  // to 295, then five ints from 296 to 312, and the reference coordinates at 316 and 324, ending
  // at 332.
  EXPECT_EQ(F64At(b, 256), 10.5);
  EXPECT_EQ(F64At(b, 264), 20.25);
  EXPECT_EQ(I32At(b, 272), 3);
  EXPECT_EQ(I32At(b, 276), 4);
  EXPECT_EQ(I32At(b, 280), 11);
  EXPECT_EQ(I32At(b, 292), 14);
  EXPECT_EQ(I32At(b, 296), 1);
  EXPECT_EQ(I32At(b, 300), 2);
  EXPECT_EQ(I32At(b, 304), 3);
  EXPECT_EQ(I32At(b, 308), -5);
  EXPECT_EQ(I32At(b, 312), 6);
  EXPECT_EQ(F64At(b, 316), 1234.5);
  EXPECT_EQ(F64At(b, 324), -6789.25);
}

TEST(ConditionCodec, CalcSoilClassAndDrawingFieldOffsets) {
  std::string c = Bytes([](auto& w) { EncodeCalcConditions(w, SampleCalc(), 0); });
  // With rule 0, VolumeFormula 3 is stored unpacked at offset 0.
  EXPECT_EQ(I32At(c, 0), 3);
  EXPECT_EQ(I32At(c, 4), 2);
  EXPECT_EQ(I32At(c, 12), 2);
  EXPECT_EQ(I32At(c, 36), 1);
  // Reserved[0] at 40 and Reserved[3] at 52 lie twelve bytes apart, with the four slots stored as
  // consecutive ints.
  EXPECT_EQ(I32At(c, 40), 41);
  EXPECT_EQ(I32At(c, 52), 44);
  EXPECT_EQ(I32At(c, 56), 1);
  EXPECT_EQ(I32At(c, 64), 2);
  EXPECT_EQ(I32At(c, 68), 3);
  EXPECT_EQ(I32At(c, 72), 70);  // Decimals[0], height
  EXPECT_EQ(I32At(c, 96), 76);  // Decimals[6], gradient

  // Soil layout: 24 names of 32 bytes end at 768. ItemUsed ints start at 768 and InputMethod at
  // 864. Then come the after-haul doubles at 960 and the in-haul doubles at 1152; 1152 + 24 × 8 =
  // 1344.
  std::string s = Bytes([](auto& w) { EncodeSoilLayerConditions(w, SampleSoil()); });
  EXPECT_EQ(s.substr(32, 7), std::string("item01\0", 7));
  EXPECT_EQ(s.substr(23 * 32, 6), "item23");
  EXPECT_EQ(I32At(s, 768 + 4), 1);  // ItemUsed[1]
  EXPECT_EQ(I32At(s, 864), 100);    // InputMethod[0]
  EXPECT_EQ(F64At(s, 960), 1.0);
  EXPECT_EQ(F64At(s, 1152 + 23 * 8), 2.23);

  std::string t = Bytes([](auto& w) { EncodeClassTables(w, SampleClasses()); });
  EXPECT_EQ(I32At(t, 0), 3);
  // From[1] sits after the 4-byte count and the 8 bytes of From[0].
  EXPECT_EQ(F64At(t, 4 + 8), 1.0);         // DistanceClasses.From[1]
  EXPECT_EQ(F64At(t, 1028), 1.0);          // DistanceClasses.To[0]
  EXPECT_EQ(F64At(t, 2052), 1.5);          // DistanceClasses.Weight[0]
  EXPECT_EQ(I32At(t, 3076), 128);          // GradientClasses.Count
  // The gradient table starts at 3076 with its own count, in the same layout as the distance
  // table.
  EXPECT_EQ(F64At(t, 3076 + 4 + 8), -1.0);
  EXPECT_EQ(F64At(t, 6144), 2.0 + 127);    // GradientClasses.Weight[127], last 8 bytes

  std::string d = Bytes([](auto& w) { EncodeDrawingConditions(w, SampleDrawing()); });
  EXPECT_EQ(I32At(d, 0), 500);
  EXPECT_EQ(F64At(d, 4), 2.5);  // unaligned double
  EXPECT_EQ(I32At(d, 12), 7);
  EXPECT_EQ(I32At(d, 16), 9);
  EXPECT_EQ(I32At(d, 20), 3);
  EXPECT_EQ(I32At(d, 24), 15);
  EXPECT_EQ(I32At(d, 28), 2);
}

TEST(ConditionCodec, EveryBlockRoundTripsByteForByte) {
  // All five blocks are encoded back to back in stored order, with rounding rule 1 packed into the
  // formula.
  std::string all = Bytes([](auto& w) {
    EncodeDesignConditions(w, SampleDesign());
    EncodeCalcConditions(w, SampleCalc(), 1);
    EncodeSoilLayerConditions(w, SampleSoil());
    EncodeClassTables(w, SampleClasses());
    EncodeDrawingConditions(w, SampleDrawing());
  });
  ASSERT_EQ(all.size(), 332u + 100 + 1344 + 6152 + 32);

  DesignConditions design;
  CalcConditions calc;
  SoilLayerConditions soil;
  ClassTables classes;
  DrawingConditions drawing;
  // rule starts at -1, so a decoder that left it unset would fail the check below.
  int32_t rule = -1;
  std::string problem;
  platform::ByteReader r(all);
  ASSERT_TRUE(DecodeDesignConditions(r, design));
  ASSERT_TRUE(DecodeCalcConditions(r, calc, rule));
  ASSERT_TRUE(DecodeSoilLayerConditions(r, soil));
  // problem receives a message only when a class count is outside its table.
  ASSERT_TRUE(DecodeClassTables(r, classes, &problem));
  ASSERT_TRUE(DecodeDrawingConditions(r, drawing));
  // Together the five decoders consume exactly the bytes that were encoded.
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_TRUE(problem.empty());

  EXPECT_EQ(calc.VolumeFormula, 3);
  EXPECT_EQ(rule, 1);
  EXPECT_STREQ(design.JobName, "\x8b\xc6\x96\xb1 job");
  EXPECT_EQ(design.RefY, -6789.25);
  EXPECT_STREQ(soil.ItemName[17], "item17");
  EXPECT_EQ(classes.GradientClasses.Weight[127], 129.0);
  EXPECT_EQ(drawing.PlotTextSize, 2.5);

  std::string again = Bytes([&](auto& w) {
    EncodeDesignConditions(w, design);
    EncodeCalcConditions(w, calc, rule);
    EncodeSoilLayerConditions(w, soil);
    EncodeClassTables(w, classes);
    EncodeDrawingConditions(w, drawing);
  });
  // Encoding the decoded structs with the decoded rule gives the same bytes again, reserved slots
  // included.
  EXPECT_EQ(again, all);
}

TEST(ConditionCodec, VolumeFormulaCarriesTheRoundingRule) {
  // Rule B adds 100 to the formula (3 becomes 103); rule A leaves the formula as it is.
  EXPECT_EQ(PackVolumeFormula(3, kRoundingRuleB), 103);
  EXPECT_EQ(PackVolumeFormula(2, kRoundingRuleA), 2);
  EXPECT_EQ(PackVolumeFormula(5, 2), 5);  // no third rule: stored as rule A

  struct Case {
    int32_t stored, formula, rule;
  } cases[] = {{103, 3, 1}, {3, 3, 0}, {100, 0, 1}, {99, 99, 0}, {205, 5, 1}, {0, 0, 0}, {-7, -7, 0}};
  for (const Case& c : cases) {
    // Both outputs start at -100, so an output that was left unset fails.
    int32_t formula = -100, rule = -100;
    SplitVolumeFormula(c.stored, formula, rule);
    EXPECT_EQ(formula, c.formula) << c.stored;
    EXPECT_EQ(rule, c.rule) << c.stored;
  }

  // Writing packs without touching the struct; reading splits again.
  CalcConditions calc = SampleCalc();
  std::string b = Bytes([&](auto& w) { EncodeCalcConditions(w, calc, kRoundingRuleB); });
  EXPECT_EQ(I32At(b, 0), 103);
  // Packing happens in the written bytes only; the struct keeps 3.
  EXPECT_EQ(calc.VolumeFormula, 3);
  CalcConditions back;
  int32_t rule = 0;
  platform::ByteReader r(b);
  ASSERT_TRUE(DecodeCalcConditions(r, back, rule));
  EXPECT_EQ(back.VolumeFormula, 3);
  EXPECT_EQ(rule, kRoundingRuleB);

  b = Bytes([&](auto& w) { EncodeCalcConditions(w, calc, kRoundingRuleA); });
  EXPECT_EQ(I32At(b, 0), 3);
  platform::ByteReader r2(b);
  // rule is preset to 1 to show that decoding sets rule A rather than leaving the old value.
  rule = 1;
  ASSERT_TRUE(DecodeCalcConditions(r2, back, rule));
  EXPECT_EQ(rule, kRoundingRuleA);
}

// Each block is cut one byte short, and each decoder must fail. The class decoder must also report
// a message.
TEST(ConditionCodec, ShortInputFailsEveryDecoder) {
  std::string design = Bytes([](auto& w) { EncodeDesignConditions(w, SampleDesign()); });
  std::string calc = Bytes([](auto& w) { EncodeCalcConditions(w, SampleCalc(), 0); });
  std::string soil = Bytes([](auto& w) { EncodeSoilLayerConditions(w, SampleSoil()); });
  std::string classes = Bytes([](auto& w) { EncodeClassTables(w, SampleClasses()); });
  std::string drawing = Bytes([](auto& w) { EncodeDrawingConditions(w, SampleDrawing()); });

  DesignConditions d;
  CalcConditions c;
  SoilLayerConditions s;
  ClassTables t;
  DrawingConditions g;
  int32_t rule = 0;
  std::string problem;
  platform::ByteReader r1(design.data(), design.size() - 1);
  EXPECT_FALSE(DecodeDesignConditions(r1, d));
  platform::ByteReader r2(calc.data(), calc.size() - 1);
  EXPECT_FALSE(DecodeCalcConditions(r2, c, rule));
  platform::ByteReader r3(soil.data(), soil.size() - 1);
  EXPECT_FALSE(DecodeSoilLayerConditions(r3, s));
  platform::ByteReader r4(classes.data(), classes.size() - 1);
  EXPECT_FALSE(DecodeClassTables(r4, t, &problem));
  EXPECT_FALSE(problem.empty());
  platform::ByteReader r5(drawing.data(), drawing.size() - 1);
  EXPECT_FALSE(DecodeDrawingConditions(r5, g));
}

TEST(ConditionCodec, TextFieldsEndInsideTheirFieldAtACharacterBoundary) {
  DesignConditions d;
  // A default block is encoded only to get the 332-byte layout; the text fields are then
  // overwritten in place.
  std::string b = Bytes([&](auto& w) { EncodeDesignConditions(w, d); });
  // JobName: 126 ASCII bytes and a two-byte character (あ) filling the field
  // with no terminator. Keeping 127 bytes would split the character.
  std::memset(&b[0], 'A', 126);
  // The lead and trail byte of the two-byte character take the field's last two places.
  b[126] = '\x82';
  b[127] = '\xa0';
  // Remarks: 128 ASCII bytes with no terminator.
  std::memset(&b[128], 'B', 128);

  DesignConditions out;
  platform::ByteReader r(b);
  ASSERT_TRUE(DecodeDesignConditions(r, out));
  // Only 126 bytes are kept: there is room for 127 plus a terminator, and keeping 127 would cut
  // the character at 126–127, so the whole character is dropped.
  EXPECT_EQ(std::string(out.JobName), std::string(126, 'A'));
  // Single-byte text has no boundary to respect, so 127 of the 128 bytes are kept and the
  // terminator takes the last place.
  EXPECT_EQ(std::string(out.Remarks), std::string(127, 'B'));

  // A 32-byte item name without terminator; a terminated one keeps even the
  // bytes after its zero, so the block is written back as it was read.
  std::string s = Bytes([](auto& w) { EncodeSoilLayerConditions(w, SoilLayerConditions{}); });
  std::memset(&s[5 * 32], 'C', 32);
  std::memcpy(&s[6 * 32], "ab\0xy", 5);
  SoilLayerConditions soil;
  platform::ByteReader rs(s);
  ASSERT_TRUE(DecodeSoilLayerConditions(rs, soil));
  // 31 bytes are kept, and the slot's last place holds the terminator.
  EXPECT_EQ(std::string(soil.ItemName[5]), std::string(31, 'C'));
  // Five raw bytes are compared, so "xy" after the zero must still be there.
  EXPECT_EQ(std::string(soil.ItemName[6], 5), std::string("ab\0xy", 5));
}

// Decoding returns false for a count outside 0..128, names the table in the message and clamps the
// count: 129 and 100000 become 128, and -1 becomes 0.
TEST(ConditionCodec, ClassCountOutsideItsTableIsReportedAndClamped) {
  struct Case {
    int32_t distanceCount, gradientCount;
    bool ok;
    int32_t distanceAfter, gradientAfter;
    const char* named;  // the table the message names
  } cases[] = {
      {0, 128, true, 0, 128, nullptr},
      {129, 5, false, 128, 5, "運搬距離"},
      {-1, 5, false, 0, 5, "運搬距離"},
      {5, 100000, false, 5, 128, "勾配"},
  };
  for (const Case& c : cases) {
    ClassTables in = SampleClasses();
    in.DistanceClasses.Count = c.distanceCount;
    in.GradientClasses.Count = c.gradientCount;
    std::string b = Bytes([&](auto& w) { EncodeClassTables(w, in); });
    ClassTables out;
    std::string problem;
    platform::ByteReader r(b);
    EXPECT_EQ(DecodeClassTables(r, out, &problem), c.ok) << c.distanceCount << "/" << c.gradientCount;
    EXPECT_EQ(r.remaining(), 0u);  // the whole block is consumed either way
    EXPECT_EQ(out.DistanceClasses.Count, c.distanceAfter);
    EXPECT_EQ(out.GradientClasses.Count, c.gradientAfter);
    if (c.named) {
      EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
    } else {
      EXPECT_TRUE(problem.empty()) << problem;
    }
  }
}

// A width must be finite and above zero. NaN and infinity fail just like zero and negative widths.
TEST(ConditionChecks, MeshWidthsMustBeFiniteAndAboveZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double wi, wj;
    bool ok;
  } cases[] = {{10, 5, true},   {0.001, 1e6, true}, {0, 5, false},  {10, 0, false},
               {-10, 5, false}, {10, -0.5, false},  {nan, 5, false}, {10, inf, false}};
  for (const Case& c : cases) {
    DesignConditions d;
    d.MeshWidthI = c.wi;
    d.MeshWidthJ = c.wj;
    std::string problem = CheckMeshWidths(d);
    // An empty string means the widths pass; any failure returns a message that names the mesh
    // width.
    EXPECT_EQ(problem.empty(), c.ok) << c.wi << " " << c.wj;
    if (!c.ok) {
      EXPECT_NE(problem.find("ﾒｯｼｭ幅"), std::string::npos);
    }
  }
}

// 1 is the smallest pitch accepted; 0 and negative pitches return a message.
TEST(ConditionChecks, BlockPitchesMustBeAtLeastOne) {
  DesignConditions d;
  d.BlockPitchI = 1;
  d.BlockPitchJ = 4;
  EXPECT_EQ(CheckBlockPitches(d), "");
  d.BlockPitchJ = 0;
  EXPECT_NE(CheckBlockPitches(d).find("ﾌﾞﾛｯｸ集計間隔"), std::string::npos);
  d.BlockPitchJ = 4;
  d.BlockPitchI = -2;
  EXPECT_NE(CheckBlockPitches(d), "");
}

// Only rows below Count are checked, and their weights must be above zero and not NaN. A count
// above 128 is rejected.
TEST(ConditionChecks, ClassTablesNeedAValidCountAndPositiveWeightsInUse) {
  ClassTables t = SampleClasses();
  EXPECT_EQ(CheckClassTables(t), "");
  t.DistanceClasses.Weight[3] = 0.0;  // beyond Count 3: not in use
  EXPECT_EQ(CheckClassTables(t), "");
  t.DistanceClasses.Weight[2] = 0.0;
  EXPECT_NE(CheckClassTables(t).find("運搬距離"), std::string::npos);
  t = SampleClasses();
  // Row 127 is in use here because the gradient Count is 128.
  t.GradientClasses.Weight[127] = -1.0;
  EXPECT_NE(CheckClassTables(t).find("勾配"), std::string::npos);
  t = SampleClasses();
  t.GradientClasses.Weight[0] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_NE(CheckClassTables(t), "");
  t = SampleClasses();
  t.DistanceClasses.Count = 129;
  EXPECT_NE(CheckClassTables(t), "");
  // Zero counts leave no rows to check, so the empty tables pass.
  t.DistanceClasses.Count = 0;
  t.GradientClasses.Count = 0;
  EXPECT_EQ(CheckClassTables(t), "");
}

}  // namespace
}  // namespace brasko
