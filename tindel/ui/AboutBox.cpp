/*
 * Builds the modal version box: an icon and four stacked text labels side by side, with a default
 * OK button under them that accepts the dialog. The box is laid out once and then fixed at that
 * size.
 */
#include "tindel/ui/AboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"

namespace tindel {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  ProgramIcon = new QLabel(this);
  // The icon is the current style's standard computer icon, scaled to 32 by 32 pixels.
  ProgramIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
  ProductName = new QLabel(QStringLiteral("Kelvaro"), this);
  ProductName->setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 16, true));
  Version = new QLabel(QStringLiteral("(Version 1.2.11)"), this);
  // The platform the program runs on.
  Copyright = new QLabel(QStringLiteral("for Linux"), this);
  Comments = new QLabel(QStringLiteral("横断編集プログラム"), this);
  OKButton = new QPushButton(QStringLiteral("Ｏ　Ｋ"), this);
  OKButton->setObjectName("OKButton");
  // As the default button, OK is pressed by Return from anywhere in the box.
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* texts = new QVBoxLayout;
  for (QLabel* l : {ProductName, Version, Copyright, Comments}) texts->addWidget(l);
  auto* top = new QHBoxLayout;
  top->addWidget(ProgramIcon, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(OKButton, 0, Qt::AlignHCenter);
  // adjustSize lays the box out first, so the fixed size taken from sizeHint matches its content
  // and the box cannot be resized.
  adjustSize();
  setFixedSize(sizeHint());
  // Centred only after the size is fixed, so the final size is what gets centred.
  platform::CentreOnScreen(this);
}

}  // namespace tindel
