#include "brasko/ui/CsvImportWarning.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"

namespace brasko {

// Builds the red 警告 group for the CSV import forms. A style sheet colours the caption and a
// palette colours the one label, which holds the warning text broken into sentence lines.
QGroupBox* CsvImportWarningGroup(QWidget* parent) {
  auto* group = new QGroupBox(QStringLiteral("警告"), parent);
  group->setStyleSheet(QStringLiteral("QGroupBox { color: red; }"));
  auto* text = new QLabel(platform::SentenceLines(QString::fromUtf8(kCsvImportWarningText)), group);
  // The label carries the same object name as the Label3 member of the form that uses the group.
  text->setObjectName(QStringLiteral("Label3"));
  QPalette red = text->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  text->setPalette(red);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(text);
  return group;
}

}  // namespace brasko
