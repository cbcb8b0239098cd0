/*
 * Builds the subtotal label of one haul class row from the project's distance or gradient class
 * table.
 */
#include "brasko/output/ClassLabel.h"

#include <algorithm>

#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/Project.h"
#include "common/PrintFormat.h"
#include "platform/core/Format.h"

namespace brasko {

std::string HaulClassLabel(const Project& p, int32_t classMode, int row) {
  const ClassTable* table = classMode == kClassDistance   ? &p.Classes.DistanceClasses
                            : classMode == kClassGradient ? &p.Classes.GradientClasses
                                                          : nullptr;
  if (!table) return {};
  // Count is clamped to 0..kClassRows, so a wrong count cannot index past the table.
  const int count = std::clamp<int32_t>(table->Count, 0, kClassRows);
  if (row < 0 || row >= count) return {};
  const char* unit = classMode == kClassDistance ? "ｍ" : (p.Calc.GradientUnit == 1 ? "度" : "％");
  // Only the last row uses its lower bound From with 以上; other rows use their upper bound To with
  // 未満. Example: with 3 classes, row 2 reads From[2] and row 0 reads To[0].
  const bool last = row + 1 >= count;
  const std::string text = last ? platform::Format(" %2.1f %s 以上の合計", table->From[row], unit)
                                : platform::Format(" %2.1f %s 未満の合計", table->To[row], unit);
  return kelvaro::PrintLiteral(text);
}

}  // namespace brasko
