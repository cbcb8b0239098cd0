/*
 * Encodes and decodes the condition blocks of the project file as binary fields. Each Fields
 * template lists one block's fields in file order. The same list drives both platform::WriteFields
 * and ReadFields, so writing and reading follow one sequence. The calculation block carries the
 * rounding rule packed into the stored VolumeFormula. The class tables are read with a range check
 * on each Count, and a CP932 message is returned for a table that ends early or has a bad row
 * count.
 */
#include "brasko/io/ConditionCodec.h"

#include "platform/core/FieldIo.h"
#include "platform/core/Format.h"

namespace brasko {

using platform::FieldsOf;

// Each block's fields in the order the file holds them; the same list writes
// and reads (platform/core/FieldIo.h), which finds them next to the blocks.
// Text fields read back cut at a CP932
// character boundary.

template <class Io>
void Fields(Io& io, FieldsOf<Io, DesignConditions>& d) {
  io.Text(d.JobName);
  io.Text(d.Remarks);
  io.F64(d.MeshWidthI);
  io.F64(d.MeshWidthJ);
  io.I32(d.BlockPitchI);
  io.I32(d.BlockPitchJ);
  io.I32s(d.BlockRange);
  io.I32(d.AutoExtendRange);
  io.I32(d.GridAxes);
  io.I32(d.CoordAxes);
  io.I32(d.RefGridI);
  io.I32(d.RefGridJ);
  io.F64(d.RefX);
  io.F64(d.RefY);
}

// VolumeFormula travels packed with the rounding rule.
template <class Io>
void Fields(Io& io, FieldsOf<Io, CalcConditions>& c, FieldsOf<Io, int32_t>& roundingRule) {
  // Io::kReads picks the branch at compile time. Reading splits the stored number into formula and
  // rule, and writing packs them, so this field is one int32 either way.
  if constexpr (Io::kReads) {
    int32_t stored = 0;
    io.I32(stored);
    SplitVolumeFormula(stored, c.VolumeFormula, roundingRule);
  } else {
    io.I32(PackVolumeFormula(c.VolumeFormula, roundingRule));
  }
  io.I32(c.FourPointMinCorners);
  io.I32(c.GradientHeightBasis);
  io.I32(c.GradientUnit);
  io.I32(c.MeshCalcAllowed);
  io.I32(c.BlockCalcAllowed);
  io.I32(c.MeshHaulOn);
  io.I32(c.BlockInnerHaulOn);
  io.I32(c.ManualHaulOn);
  io.I32(c.AutoHaulOn);
  io.I32s(c.Reserved);
  io.I32(c.VolumeEditBasis);
  io.I32(c.VolumeEditStage);
  io.I32(c.TreadSettlementMode);
  io.I32(c.TopsoilMode);
  io.I32s(c.Decimals);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, SoilLayerConditions>& s) {
  // Each name is its own Text field. The flag and rate arrays follow as whole arrays, in the order
  // of the dialog's columns.
  for (auto& name : s.ItemName) io.Text(name);
  io.I32s(s.ItemUsed);
  io.I32s(s.InputMethod);
  io.F64s(s.ChangeRateAfterHaul);
  io.F64s(s.ChangeRateInHaul);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, ClassTable>& t) {
  // Count comes before the arrays, and the arrays are read and written whole whatever Count holds.
  io.I32(t.Count);
  io.F64s(t.From);
  io.F64s(t.To);
  io.F64s(t.Weight);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, DrawingConditions>& d) {
  io.I32(d.PlotScale);
  io.F64(d.PlotTextSize);
  io.I32(d.FrameMeshesI);
  io.I32(d.FrameMeshesJ);
  io.I32(d.LegendPosition);
  io.I32(d.LegendOffset);
  io.I32(d.GridSquareMode);
}

namespace {

// Reads one table; *stored receives the Count as stored. Returns false when
// that Count is outside 0..kClassRows; the table's Count is then clamped.
bool DecodeClassTable(platform::ByteReader& r, ClassTable& t, int32_t* stored) {
  // The read's result is not checked here. DecodeClassTables checks the reader once, after both
  // tables.
  platform::ReadFields(r, t);
  *stored = t.Count;
  if (t.Count >= 0 && t.Count <= kClassRows) return true;
  // For example, a stored -3 becomes 0, and a stored kClassRows + 5 becomes kClassRows.
  t.Count = t.Count < 0 ? 0 : kClassRows;
  return false;
}

}  // namespace

// Rule B adds 100. For example, formula 3 is stored as 103 under rule B and as 3 under any other
// rule.
int32_t PackVolumeFormula(int32_t volumeFormula, int32_t roundingRule) {
  return volumeFormula + (roundingRule == kRoundingRuleB ? 100 : 0);
}

void SplitVolumeFormula(int32_t stored, int32_t& volumeFormula, int32_t& roundingRule) {
  // For example, 103 splits into formula 3 and rule B. A stored value below 100 gives rule A, so
  // any rule other than B that was written comes back as A. Values of 200 or more also give B,
  // with the formula taken modulo 100.
  if (stored >= 100) {
    volumeFormula = stored % 100;
    roundingRule = kRoundingRuleB;
  } else {
    volumeFormula = stored;
    roundingRule = kRoundingRuleA;
  }
}

void EncodeDesignConditions(platform::ByteWriter& w, const DesignConditions& d) { platform::WriteFields(w, d); }
bool DecodeDesignConditions(platform::ByteReader& r, DesignConditions& d) { return platform::ReadFields(r, d); }

void EncodeCalcConditions(platform::ByteWriter& w, const CalcConditions& c, int32_t roundingRule) {
  platform::WriteFields(w, c, roundingRule);
}
bool DecodeCalcConditions(platform::ByteReader& r, CalcConditions& c, int32_t& roundingRule) {
  return platform::ReadFields(r, c, roundingRule);
}

void EncodeSoilLayerConditions(platform::ByteWriter& w, const SoilLayerConditions& s) { platform::WriteFields(w, s); }
bool DecodeSoilLayerConditions(platform::ByteReader& r, SoilLayerConditions& s) { return platform::ReadFields(r, s); }

void EncodeClassTables(platform::ByteWriter& w, const ClassTables& t) {
  platform::WriteFields(w, t.DistanceClasses);
  platform::WriteFields(w, t.GradientClasses);
}

bool DecodeClassTables(platform::ByteReader& r, ClassTables& t, std::string* problem) {
  int32_t storedDistance = 0, storedGradient = 0;
  // Both tables are read before any check, so the reader always moves past both tables' fields.
  bool distanceOk = DecodeClassTable(r, t.DistanceClasses, &storedDistance);
  bool gradientOk = DecodeClassTable(r, t.GradientClasses, &storedGradient);
  if (!r.ok()) {
    if (problem) *problem = "分類条件のﾃﾞｰﾀが途中で終わっています。";
    return false;
  }
  // When both Counts are out of range, only the distance table is named, because distanceOk alone
  // chooses which table the message reports. The problem pointer may be null.
  if (!distanceOk || !gradientOk) {
    if (problem)
      *problem = platform::Format("分類条件（%s）の行数 %d は 0～%d の範囲にありません。",
                                  distanceOk ? "勾配" : "運搬距離",
                                  distanceOk ? storedGradient : storedDistance, kClassRows);
    return false;
  }
  return true;
}

void EncodeDrawingConditions(platform::ByteWriter& w, const DrawingConditions& d) { platform::WriteFields(w, d); }
bool DecodeDrawingConditions(platform::ByteReader& r, DrawingConditions& d) { return platform::ReadFields(r, d); }

}  // namespace brasko
