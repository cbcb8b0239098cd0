/*
 * Builds the two pieces the manual-haul dialogs share: the red warning box, and the right-aligned
 * OK / ｷｬﾝｾﾙ row.
 */
#include "brasko/ui/ManualHaulFormParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "brasko/ui/ConditionControls.h"
#include "platform/qt/QtText.h"

namespace brasko {

// Takes the first QLabel child of the box from `WarningBox` as its note, renames it, and rewraps
// its text with `SentenceLines`.
QGroupBox* HaulWarningBox(QWidget* form, const char* text, QLabel*& label) {
  QGroupBox* box = WarningBox(form, {text});
  box->setObjectName(QStringLiteral("GroupBox2"));
  label = box->findChild<QLabel*>();
  label->setObjectName(QStringLiteral("Label18"));
  label->setText(platform::SentenceLines(label->text()));
  return box;
}

// `MakeOkCancel` fills both button references. The stretch pushes them to the right, and the
// returned row has no parent, so the caller must add it to a layout.
QBoxLayout* HaulOkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel) {
  MakeOkCancel(form, ok, cancel);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace brasko
