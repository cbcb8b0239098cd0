// The two volume panels the plan-height dialogs share: column headings
// 地山土量 / 換算土量 / 運搬中土量 over the disabled group boxes 対象工区
// (Edt_KJ1..4, Edt_KK1..4, Edt_KU1..4) and 計画領域 (Edt_PJ1..4,
// Edt_PK1..4, Edt_PU1..4), rows 切土量, 盛土量, 切盛差, 面   積.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <array>

#include "brasko/app/PlanHeightEdit.h"

class QLayout;

namespace brasko {

struct PlanHeightVolumePanels {
  QGroupBox* Section = nullptr;  // 対象工区
  QGroupBox* Region = nullptr;   // 計画領域
  // [column][row]: columns J (ground), K (converted), U (in transit).
  std::array<std::array<QLineEdit*, 4>, 3> SectionEdits{};
  std::array<std::array<QLineEdit*, 4>, 3> RegionEdits{};
  QLayout* Layout = nullptr;  // headings and both boxes, for the form's layout

  void Fill(const PlanHeightPanels& texts);
};

PlanHeightVolumePanels BuildPlanHeightVolumePanels(QWidget* form);

}  // namespace brasko
