// The contour conditions dialog (コンタ図の作図条件) without its widgets: a
// working copy of both contour rows and the cut/fill text size, the thick
// interval kept a whole multiple of the thin one, the checks of OK, and the
// store of the chosen map kind only.
//
//   ContourConditionsModel m(project);
//   m.SetKind(0);
//   m.SetThin(0.5); m.SetThick(2.2);      // thick becomes 2.0
//   if (m.Check().field == ContourField::kNone) m.Store(project);
#pragma once

#include <cstdint>
#include <string>

#include "brasko/model/ContourData.h"

namespace brasko {

struct Project;

inline constexpr const char* kContourTextSizeMessage = "文字サイズは正数を指定してください。";
inline constexpr const char* kContourIntervalMessage = "コンタ間隔は正数を指定してください。";
// A range end whose text is not a number.
inline constexpr const char* kContourRangeMessage = "コンタ範囲を数値で指定して下さい。";

enum class ContourConditionField { kNone, kSize, kThin, kThick, kFrom, kTo };

class ContourConditionsModel {
 public:
  explicit ContourConditionsModel(const Project& p);

  // The kind chosen (0 plan, 1 ground, 2 cut/fill); loads the intervals of a
  // contour kind into the working pair.
  void SetKind(int32_t kind);
  int32_t kind() const { return kind_; }

  // What the fields show for the chosen kind.
  double Size() const;
  double Thin() const { return thin_; }
  double Thick() const { return thick_; }
  double From() const { return rows_[Row()].RangeFrom; }
  double To() const { return rows_[Row()].RangeTo; }
  // The live grid heights of the chosen contour kind, for the information
  // panel: "0.0" both when there is no live point.
  std::string RangeLowText() const;
  std::string RangeHighText() const;
  // "計画標高の範囲" or "現況標高の範囲".
  const char* RangeCaption() const;

  // Field exits. The thin interval snaps the thick one down to a whole
  // multiple of it (when above 0.01); a thick interval below the thin one
  // becomes 0.
  void SetSize(double v);
  void SetThin(double v);
  void SetThick(double v);
  void SetFrom(double v) { rows_[Row()].RangeFrom = v; }
  void SetTo(double v) { rows_[Row()].RangeTo = v; }

  // The first field OK refuses, with its message; kNone when all is well.
  struct Problem {
    ContourConditionField field = ContourConditionField::kNone;
    const char* message = nullptr;
  };
  Problem Check() const;

  // Stores the kind and the chosen kind's settings that differ from the
  // project's; each change sets ModifiedFlag. True when anything changed.
  bool Store(Project& p) const;

 private:
  int Row() const { return kind_ == kContourPlan ? 0 : 1; }

  const Project& project_;
  int32_t kind_ = kContourGround;
  ContourSettings rows_[2];
  double cutFillSize_ = 0;
  double thin_ = 0, thick_ = 0;
  double min_[2] = {999999.0, 999999.0};
  double max_[2] = {-999999.0, -999999.0};
};

// The thick interval as a whole multiple of the thin one:
// floor(thick / thin + 1e-7) * thin.
double SnapThickInterval(double thick, double thin);

}  // namespace brasko
