/*
 * Each check stops at the first problem it finds and returns that one message. A bad weight is
 * reported with its 1-based row and the table's name.
 */
#include "brasko/model/ConditionChecks.h"

#include <cmath>

#include "platform/core/Format.h"

namespace brasko {
namespace {

std::string CheckClassTable(const ClassTable& t, const char* name) {
  if (t.Count < 0 || t.Count > kClassRows)
    return platform::Format("分類条件（%s）の行数 %d は 0～%d の範囲にありません。", name, t.Count,
                            kClassRows);
  for (int i = 0; i < t.Count; ++i) {
    // The negated form also rejects NaN, since every comparison with NaN is false.
    if (!(std::isfinite(t.Weight[i]) && t.Weight[i] > 0.0))
      return platform::Format(
          "分類条件（%s）の %d 行目の重み付け係数が正しくありません。0より大きい値を指定して下さい。",
          name, i + 1);
  }
  return std::string();
}

}  // namespace

std::string CheckMeshWidths(const DesignConditions& d) {
  auto usable = [](double w) { return std::isfinite(w) && w > 0.0; };
  if (usable(d.MeshWidthI) && usable(d.MeshWidthJ)) return std::string();
  return "ﾒｯｼｭ幅が正しくありません。検討条件でﾒｯｼｭ幅(I, J)に0より大きい値を指定して下さい。";
}

std::string CheckBlockPitches(const DesignConditions& d) {
  if (d.BlockPitchI >= 1 && d.BlockPitchJ >= 1) return std::string();
  return "ﾌﾞﾛｯｸ集計間隔が正しくありません。検討条件でﾌﾞﾛｯｸ集計間隔(I, J)に1以上を指定して下さい。";
}

std::string CheckClassTables(const ClassTables& t) {
  std::string problem = CheckClassTable(t.DistanceClasses, "運搬距離");
  // The gradient table is checked only when the distance table passed.
  if (problem.empty()) problem = CheckClassTable(t.GradientClasses, "勾配");
  return problem;
}

}  // namespace brasko
