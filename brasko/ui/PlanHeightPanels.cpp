/*
 * Builds the two read-only volume grids the plan-height dialogs show and fills them from computed
 * texts. Box lays out three column headings and four labelled rows of line edits, and stores each
 * edit in a [column][row] array. Fill copies the section and region text tables of a
 * PlanHeightPanels into the matching arrays.
 */
#include "brasko/ui/PlanHeightPanels.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brasko {
namespace {

constexpr const char* kColumns[3] = {"地山土量", "換算土量", "運搬中土量"};
constexpr const char* kRows[4] = {"切土量", "盛土量", "切盛差", "面   積"};
constexpr char kColumnLetters[3] = {'J', 'K', 'U'};

QGroupBox* Box(QWidget* form, const char* title, char prefix, std::array<std::array<QLineEdit*, 4>, 3>& edits) {
  auto* box = new QGroupBox(QString::fromUtf8(title), form);
  auto* grid = new QGridLayout(box);
  for (int c = 0; c < 3; ++c) {
    auto* heading = new QLabel(QString::fromUtf8(kColumns[c]), box);
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, c + 1);
  }
  for (int r = 0; r < 4; ++r) {
    grid->addWidget(new QLabel(QString::fromUtf8(kRows[r]), box), r + 1, 0);
    for (int c = 0; c < 3; ++c) {
      auto* e = new QLineEdit(box);
      // Names join the prefix, the column letter and the row counted from 1: in the region box,
      // the 換算土量 cell of row 2 becomes Edt_PK2.
      e->setObjectName(QStringLiteral("Edt_%1%2%3").arg(QChar(prefix)).arg(QChar(kColumnLetters[c])).arg(r + 1));
      e->setReadOnly(true);
      e->setAlignment(Qt::AlignRight);
      e->setMinimumWidth(110);
      grid->addWidget(e, r + 1, c + 1);
      edits[c][r] = e;
    }
  }
  // The values are shown only; the box takes no input.
  box->setEnabled(false);
  return box;
}

void FillBox(std::array<std::array<QLineEdit*, 4>, 3>& edits, const VolumePanelTexts& texts) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) edits[c][r]->setText(QString::fromStdString(texts[c][r]));
}

}  // namespace

void PlanHeightVolumePanels::Fill(const PlanHeightPanels& texts) {
  FillBox(SectionEdits, texts.section);
  FillBox(RegionEdits, texts.region);
}

PlanHeightVolumePanels BuildPlanHeightVolumePanels(QWidget* form) {
  PlanHeightVolumePanels p;
  p.Section = Box(form, "対象工区", 'K', p.SectionEdits);
  p.Region = Box(form, "計画領域", 'P', p.RegionEdits);
  auto* layout = new QVBoxLayout;
  layout->addWidget(p.Section);
  layout->addWidget(p.Region);
  p.Layout = layout;
  return p;
}

}  // namespace brasko
