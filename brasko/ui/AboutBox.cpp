/*
 * Builds the version box: a 48-pixel computer icon, with the product name, platform and version
 * labels stacked beside it, and a centred OK button that accepts the dialog. The version line is
 * built from BuildVersion, which returns KELVARO_BUILD_VERSION as the build defines it, or
 * "unknown" when the build defines none.
 */
#include "brasko/ui/AboutBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

#ifndef KELVARO_BUILD_VERSION
// Fallback so the file still compiles when the build passes no version; the box then reads
// "Version unknown".
#define KELVARO_BUILD_VERSION "unknown"
#endif

namespace brasko {

const char* BuildVersion() { return KELVARO_BUILD_VERSION; }

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));
  // The size is fixed, so the layout below must fit in 320 by 170 and cannot make the window
  // larger.
  setFixedSize(320, 170);

  auto* icon = new QLabel(this);
  icon->setObjectName("ProgramIcon");
  icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
  ProductName = new QLabel(QStringLiteral("Kelvaro"), this);
  ProductName->setObjectName("ProductName");
  QFont big = ProductName->font();
  big.setPixelSize(24);
  big.setBold(true);
  ProductName->setFont(big);
  Platform = new QLabel(QStringLiteral("for Linux"), this);
  Platform->setObjectName("Platform");
  // The prefix is joined to the build string; a build defining "1.2" shows "Version 1.2".
  Version = new QLabel(QString::fromUtf8("Version ") + QString::fromUtf8(BuildVersion()), this);
  Version->setObjectName("Version");
  OKButton = new QPushButton(QString::fromUtf8("Ｏ　Ｋ"), this);
  OKButton->setObjectName("OKButton");

  auto* text = new QVBoxLayout;
  text->addWidget(ProductName);
  text->addWidget(Platform);
  text->addWidget(Version);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);

  auto* form = new platform::FormBehaviour(this);
  form->OnClick(OKButton, [this] { accept(); });
  form->SetReturnButton(OKButton);
  // Centring comes after the size is fixed, so it works from the final size.
  platform::CentreOnScreen(this);
}

}  // namespace brasko
