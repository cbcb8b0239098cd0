/*
 * Builds the red warning box and the right-aligned OK / ｷｬﾝｾﾙ row for a small number form, wires
 * both buttons through the form behaviour, and returns the pointers in a PointFormParts. The box
 * and the button layout are not added to any form layout here, so the caller must place them.
 */
#include "brasko/ui/PointFormParts.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

PointFormParts MakePointFormParts(QDialog* form, platform::FormBehaviour* behaviour, std::function<void()> ok,
                                  std::function<void()> cancel) {
  PointFormParts parts;
  parts.warningBox = new QGroupBox(QStringLiteral("警告"), form);
  parts.warningBox->setStyleSheet(QStringLiteral("QGroupBox { color: red; }"));
  parts.warning = new QLabel(parts.warningBox);
  parts.warning->setStyleSheet(QStringLiteral("color: red;"));
  (new QVBoxLayout(parts.warningBox))->addWidget(parts.warning);
  parts.ok = new QPushButton(QStringLiteral("OK"), form);
  parts.ok->setObjectName(QStringLiteral("Btn_Ok"));
  parts.cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), form);
  parts.cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  // Created without a parent: Qt takes ownership only once the caller adds it to a layout.
  parts.buttons = new QHBoxLayout;
  parts.buttons->addStretch();
  parts.buttons->addWidget(parts.ok);
  parts.buttons->addWidget(parts.cancel);
  behaviour->OnOk(parts.ok, std::move(ok));
  behaviour->OnCancel(parts.cancel, std::move(cancel));
  behaviour->SetReturnButton(parts.ok);
  platform::CentreOnScreen(form);
  return parts;
}

}  // namespace brasko
