// The label of a haul class in the reports' subtotals: " 50.0 ｍ 未満の合計"
// for every class but the last (with its upper bound) and " 50.0 ｍ 以上の合計"
// for the last (with its lower bound); by gradient "度" (GradientUnit 1) or
// "％" in place of "ｍ". The text is the value of field 01, its leading
// blank included.
#pragma once

#include <cstdint>
#include <string>

namespace brasko {

struct Project;

// classMode 1 reads DistanceClasses, 2 GradientClasses; row is the class's
// row of that table. CP932; empty for another mode or a row outside the
// table.
std::string HaulClassLabel(const Project& p, int32_t classMode, int row);

}  // namespace brasko
