#include "brasko/io/ConditionCodec.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// Reads a fixed text field. A field without a zero byte is cut at the last
// character boundary that leaves room for one, so the text always ends inside
// its field and never in the middle of a two-byte character. A field that is
// already terminated keeps its bytes exactly as stored.
template <std::size_t N>
void ReadText(platform::ByteReader& r, char (&field)[N]) {
  r.Bytes(field, N);
  if (std::memchr(field, 0, N) != nullptr) return;
  std::size_t keep = platform::TruncateCp932(std::string_view(field, N), N - 1).size();
  std::memset(field + keep, 0, N - keep);
}

void EncodeClassTable(platform::ByteWriter& w, const ClassTable& t) {
  w.I32(t.Count);
  w.F64s(t.From);
  w.F64s(t.To);
  w.F64s(t.Weight);
}

// Reads one table; *stored receives the Count as stored. Returns false when
// that Count is outside 0..kClassRows; the table's Count is then clamped.
bool DecodeClassTable(platform::ByteReader& r, ClassTable& t, int32_t* stored) {
  t.Count = r.I32();
  *stored = t.Count;
  r.F64s(t.From);
  r.F64s(t.To);
  r.F64s(t.Weight);
  if (t.Count >= 0 && t.Count <= kClassRows) return true;
  t.Count = t.Count < 0 ? 0 : kClassRows;
  return false;
}

}  // namespace

int32_t PackVolumeFormula(int32_t volumeFormula, int32_t roundingRule) {
  return volumeFormula + (roundingRule == kRoundingRuleB ? 100 : 0);
}

void SplitVolumeFormula(int32_t stored, int32_t& volumeFormula, int32_t& roundingRule) {
  if (stored >= 100) {
    volumeFormula = stored % 100;
    roundingRule = kRoundingRuleB;
  } else {
    volumeFormula = stored;
    roundingRule = kRoundingRuleA;
  }
}

void EncodeDesignConditions(platform::ByteWriter& w, const DesignConditions& d) {
  w.Chars(d.JobName);
  w.Chars(d.Remarks);
  w.F64(d.MeshWidthI);
  w.F64(d.MeshWidthJ);
  w.I32(d.BlockPitchI);
  w.I32(d.BlockPitchJ);
  w.I32s(d.BlockRange);
  w.I32(d.AutoExtendRange);
  w.I32(d.GridAxes);
  w.I32(d.CoordAxes);
  w.I32(d.RefGridI);
  w.I32(d.RefGridJ);
  w.F64(d.RefX);
  w.F64(d.RefY);
}

bool DecodeDesignConditions(platform::ByteReader& r, DesignConditions& d) {
  ReadText(r, d.JobName);
  ReadText(r, d.Remarks);
  d.MeshWidthI = r.F64();
  d.MeshWidthJ = r.F64();
  d.BlockPitchI = r.I32();
  d.BlockPitchJ = r.I32();
  r.I32s(d.BlockRange);
  d.AutoExtendRange = r.I32();
  d.GridAxes = r.I32();
  d.CoordAxes = r.I32();
  d.RefGridI = r.I32();
  d.RefGridJ = r.I32();
  d.RefX = r.F64();
  d.RefY = r.F64();
  return r.ok();
}

void EncodeCalcConditions(platform::ByteWriter& w, const CalcConditions& c, int32_t roundingRule) {
  w.I32(PackVolumeFormula(c.VolumeFormula, roundingRule));
  w.I32(c.FourPointMinCorners);
  w.I32(c.GradientHeightBasis);
  w.I32(c.GradientUnit);
  w.I32(c.MeshCalcAllowed);
  w.I32(c.BlockCalcAllowed);
  w.I32(c.MeshHaulOn);
  w.I32(c.BlockInnerHaulOn);
  w.I32(c.ManualHaulOn);
  w.I32(c.AutoHaulOn);
  w.I32s(c.Reserved);
  w.I32(c.VolumeEditBasis);
  w.I32(c.VolumeEditStage);
  w.I32(c.TreadSettlementMode);
  w.I32(c.TopsoilMode);
  w.I32s(c.Decimals);
}

bool DecodeCalcConditions(platform::ByteReader& r, CalcConditions& c, int32_t& roundingRule) {
  SplitVolumeFormula(r.I32(), c.VolumeFormula, roundingRule);
  c.FourPointMinCorners = r.I32();
  c.GradientHeightBasis = r.I32();
  c.GradientUnit = r.I32();
  c.MeshCalcAllowed = r.I32();
  c.BlockCalcAllowed = r.I32();
  c.MeshHaulOn = r.I32();
  c.BlockInnerHaulOn = r.I32();
  c.ManualHaulOn = r.I32();
  c.AutoHaulOn = r.I32();
  r.I32s(c.Reserved);
  c.VolumeEditBasis = r.I32();
  c.VolumeEditStage = r.I32();
  c.TreadSettlementMode = r.I32();
  c.TopsoilMode = r.I32();
  r.I32s(c.Decimals);
  return r.ok();
}

void EncodeSoilLayerConditions(platform::ByteWriter& w, const SoilLayerConditions& s) {
  for (const auto& name : s.ItemName) w.Chars(name);
  w.I32s(s.ItemUsed);
  w.I32s(s.InputMethod);
  w.F64s(s.ChangeRateAfterHaul);
  w.F64s(s.ChangeRateInHaul);
}

bool DecodeSoilLayerConditions(platform::ByteReader& r, SoilLayerConditions& s) {
  for (auto& name : s.ItemName) ReadText(r, name);
  r.I32s(s.ItemUsed);
  r.I32s(s.InputMethod);
  r.F64s(s.ChangeRateAfterHaul);
  r.F64s(s.ChangeRateInHaul);
  return r.ok();
}

void EncodeClassTables(platform::ByteWriter& w, const ClassTables& t) {
  EncodeClassTable(w, t.DistanceClasses);
  EncodeClassTable(w, t.GradientClasses);
}

bool DecodeClassTables(platform::ByteReader& r, ClassTables& t, std::string* problem) {
  int32_t storedDistance = 0, storedGradient = 0;
  bool distanceOk = DecodeClassTable(r, t.DistanceClasses, &storedDistance);
  bool gradientOk = DecodeClassTable(r, t.GradientClasses, &storedGradient);
  if (!r.ok()) {
    if (problem) *problem = "分類条件のﾃﾞｰﾀが途中で終わっています。";
    return false;
  }
  if (!distanceOk || !gradientOk) {
    if (problem)
      *problem = platform::Format("分類条件（%s）の行数 %d は 0～%d の範囲にありません。",
                                  distanceOk ? "勾配" : "運搬距離",
                                  distanceOk ? storedGradient : storedDistance, kClassRows);
    return false;
  }
  return true;
}

void EncodeDrawingConditions(platform::ByteWriter& w, const DrawingConditions& d) {
  w.I32(d.PlotScale);
  w.F64(d.PlotTextSize);
  w.I32(d.FrameMeshesI);
  w.I32(d.FrameMeshesJ);
  w.I32(d.LegendPosition);
  w.I32(d.LegendOffset);
  w.I32(d.GridSquareMode);
}

bool DecodeDrawingConditions(platform::ByteReader& r, DrawingConditions& d) {
  d.PlotScale = r.I32();
  d.PlotTextSize = r.F64();
  d.FrameMeshesI = r.I32();
  d.FrameMeshesJ = r.I32();
  d.LegendPosition = r.I32();
  d.LegendOffset = r.I32();
  d.GridSquareMode = r.I32();
  return r.ok();
}

}  // namespace brasko
