/*
 * Builds the RS232Cの設定 dialog: seven combo boxes, each filled from a fixed item list, so a setting
 * is simply an index into its list. FormShow selects the indices held in doc_.Tablet; Button1Click
 * reads all seven indices back into a new TabletSettings and passes it to StoreTabletSettings. If
 * that refuses, its error text is shown and the dialog stays open; otherwise the dialog is
 * accepted.
 */
#include "tindel/ui/TabletSettingsDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/core/CommandGuard.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/TabletForms.h"
#include "tindel/ui/FormButtons.h"

namespace tindel {

namespace {

// N is deduced from the array, and items are added in order, so each item's index equals its
// position in the list.
template <std::size_t N>
QComboBox* Box(QWidget* parent, const char* name, const std::array<const char*, N>& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const char* item : items) box->addItem(QString::fromUtf8(item));
  return box;
}

}  // namespace

TRS_Frm::TRS_Frm(SectionDocument& doc, QWidget* parent)
    : QDialog(parent), doc_(doc), form_(new platform::FormBehaviour(this)) {
  setObjectName("RS_Frm");
  setWindowTitle(QStringLiteral("RS232Cの設定"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  // ComboBox6 (機種名) is created and laid out first, ahead of ComboBox1.
  ComboBox6 = Box(this, "ComboBox6", kTabletModelItems);
  ComboBox1 = Box(this, "ComboBox1", kTabletPortItems);
  ComboBox2 = Box(this, "ComboBox2", kTabletSpeedItems);
  ComboBox3 = Box(this, "ComboBox3", kTabletParityItems);
  ComboBox4 = Box(this, "ComboBox4", kTabletDataBitsItems);
  ComboBox5 = Box(this, "ComboBox5", kTabletStopBitsItems);
  ComboBox7 = Box(this, "ComboBox7", kTabletHandshakeItems);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("機種名"), ComboBox6);
  fields->addRow(QStringLiteral("接続ポート"), ComboBox1);
  fields->addRow(QStringLiteral("通信速度"), ComboBox2);
  fields->addRow(QStringLiteral("パリティ"), ComboBox3);
  fields->addRow(QStringLiteral("データ長"), ComboBox4);
  fields->addRow(QStringLiteral("ストップビット"), ComboBox5);
  fields->addRow(QStringLiteral("ハンドシェーク"), ComboBox7);

  QHBoxLayout* buttons = RegisterCancelRow(this, Button1, Button2);

  auto* all = new QVBoxLayout(this);
  all->addLayout(fields);
  all->addLayout(buttons);

  FinishRegisterForm(this, form_, Button1, Button2, [this] { Button1Click(); });
}

void TRS_Frm::showEvent(QShowEvent* event) {
  // Only a show made by the program reloads the boxes from the document.
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

void TRS_Frm::FormShow() {
  const TabletSettings& s = doc_.Tablet;
  // An index no box offers (from an old file) selects nothing.
  ComboBox6->setCurrentIndex(s.Model < ComboBox6->count() ? s.Model : -1);
  ComboBox1->setCurrentIndex(s.Port < ComboBox1->count() ? s.Port : -1);
  ComboBox2->setCurrentIndex(s.Speed < ComboBox2->count() ? s.Speed : -1);
  ComboBox3->setCurrentIndex(s.Parity < ComboBox3->count() ? s.Parity : -1);
  ComboBox4->setCurrentIndex(s.DataBits < ComboBox4->count() ? s.DataBits : -1);
  ComboBox5->setCurrentIndex(s.StopBits < ComboBox5->count() ? s.StopBits : -1);
  ComboBox7->setCurrentIndex(s.Handshake < ComboBox7->count() ? s.Handshake : -1);
}

void TRS_Frm::Button1Click() {
  TabletSettings s;
  // A box with nothing selected yields -1, which is passed on to StoreTabletSettings unchanged.
  s.Model = ComboBox6->currentIndex();
  s.Port = ComboBox1->currentIndex();
  s.Speed = ComboBox2->currentIndex();
  s.Parity = ComboBox3->currentIndex();
  s.DataBits = ComboBox4->currentIndex();
  s.StopBits = ComboBox5->currentIndex();
  s.Handshake = ComboBox7->currentIndex();
  std::string error;
  if (!StoreTabletSettings(doc_, s, &error)) {
    platform::ShowMessage(error, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
    return;
  }
  accept();
}

}  // namespace tindel
