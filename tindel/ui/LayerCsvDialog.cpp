/*
 * Reads or writes one CSV file for each of up to sixteen layer lines, moving data between the
 * form's fields and the document's section table. SetReadMode sets the caption of Button17, and
 * that caption is the only record of the mode. ReadMode compares against it, and both the browse
 * buttons and Button17Click branch on the result. Button17Click walks the layers in order under a
 * progress window and stops at the first failure. After reading, it resets the working section and
 * asks the DocumentView to refresh.
 */
#include "tindel/ui/LayerCsvDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "platform/core/FileDialogs.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/LayerCsv.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/ui/FormButtons.h"

namespace tindel {

namespace {

const char* const kRowLabels[16] = {"計 画 高", "現 況 高", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬　　岩",
                                    "予 備 １", "予 備 ２", "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６",
                                    "表 土 厚", "構 造 物", "踏込沈下", "圧密沈下"};
const char* const kProgressNames[16] = {"計画高", "現況高", "軟岩Ⅰ", "軟岩Ⅱ", "中硬岩", "硬岩",
                                        "予備１", "予備２", "予備３", "予備４", "予備５", "予備６",
                                        "表土厚", "構造物", "踏込沈下", "圧密沈下"};

}  // namespace

TCsv_Frm::TCsv_Frm(SectionDocument& doc, DocumentView& view, QWidget* parent)
    : QDialog(parent), doc_(doc), view_(view), form_(new platform::FormBehaviour(this)) {
  setObjectName("Csv_Frm");
  setWindowTitle(QStringLiteral("CSVファイルの指定"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  Label17 = new QLabel(this);
  auto* rows = new QGridLayout;
  for (int k = 0; k < 16; ++k) {
    Edit[k] = new QLineEdit(this);
    Edit[k]->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
    Edit[k]->setMinimumWidth(360);
    Browse[k] = new QPushButton(QStringLiteral("参照"), this);
    Browse[k]->setObjectName(QStringLiteral("Button%1").arg(k + 1));
    rows->addWidget(new QLabel(QString::fromUtf8(kRowLabels[k])), k, 0);
    rows->addWidget(Edit[k], k, 1);
    rows->addWidget(Browse[k], k, 2);
    // k is captured by value, so each browse button keeps its own layer line.
    form_->OnClick(Browse[k], [this, k] { BrowseLayerCsvFile(k); });
  }
  auto* memo = new QPlainTextEdit(this);
  memo->setReadOnly(true);
  memo->setFocusPolicy(Qt::NoFocus);
  memo->setPlainText(QStringLiteral(
      "参照を押すとファイルを選択できます。各土層毎に対応するＣＳＶファイル\nを指定してください。\n"
      "ファイル名が空白か、ファイルが存在しない土層は無視されます。"));
  memo->setFixedHeight(70);
  // The caption is left empty here; SetReadMode below gives it one, and ReadMode depends on that
  // caption.
  QHBoxLayout* buttons = OkCancelRow(this, QString(), "Button17", Button17, "Button18", Button18);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Label17);
  all->addLayout(rows);
  all->addWidget(memo);
  all->addLayout(buttons);
  form_->OnOk(Button17, [this] { Button17Click(); });
  form_->OnClick(Button18, [this] { reject(); });
  form_->SetReturnButton(Button17);
  SetReadMode(true);
  adjustSize();
  platform::CentreOnScreen(this);
}

void TCsv_Frm::SetReadMode(bool read) {
  Label17->setText(read ? QStringLiteral("読み込むＣＳＶファイル名") : QStringLiteral("書き込むＣＳＶファイル名"));
  Button17->setText(read ? QStringLiteral("読み込み") : QStringLiteral("書き出し"));
}

// The caption itself is compared, so any caption other than the read one counts as write mode.
bool TCsv_Frm::ReadMode() const { return Button17->text() == QStringLiteral("読み込み"); }

void TCsv_Frm::BrowseLayerCsvFile(int layer) {
  platform::FileDialogRequest req;
  req.title = ReadMode() ? "CSVﾌｧｲﾙを開く" : "CSVﾌｧｲﾙを保存する";
  req.folder = doc_.Files.DataFolder;
  req.filter = "「CSVﾌｧｲﾙ (*.csv)」|*.CSV";
  req.defaultExt = "csv";
  auto chosen = ReadMode() ? platform::FileDialogs().Open(req) : platform::FileDialogs().Save(req);
  // A cancelled file dialog leaves the field unchanged.
  if (chosen) Edit[static_cast<std::size_t>(layer)]->setText(QString::fromStdString(chosen->path));
}

void TCsv_Frm::Button17Click() {
  const bool read = ReadMode();
  std::string error;
  bool failed = false;
  {
    platform::ProgressScope progress("");
    // Layers go in order and the loop stops at the first failure, so the layers after it are
    // neither read nor written.
    for (int k = 0; k < 16 && !failed; ++k) {
      const std::string path = Edit[static_cast<std::size_t>(k)]->text().toStdString();
      if (path.empty()) continue;
      progress.SetLine1(std::string(kProgressNames[k]) +
                        (read ? "ＣＳＶファイルの読み込み中です" : "ＣＳＶファイルの書き出し中です"));
      if (read) {
        // A file that does not exist is passed over, as the form says; one
        // that is there but cannot be read stops the reading with its message.
        std::string openError;
        const int n = ReadLayerCsv(doc_, path, k, &openError);
        if (n <= 0 && !openError.empty()) {
          error = openError;
          failed = true;
        }
      } else if (!WriteLayerCsv(doc_, path, k, &error)) {
        failed = true;
      }
    }
  }
  // Even after a failed read the working section is reset and the view refreshed, since layers
  // read before the failure may already have changed the table.
  if (read) {
    // With no cross sections nothing is current; otherwise the first section becomes the working
    // one.
    if (doc_.SectionList.CrossSectionCount <= 0) {
      doc_.SectionList.CurrentSectionIndex = -1;
      doc_.ClearWorkingSection();
    } else {
      doc_.SectionList.CurrentSectionIndex = 0;
      doc_.LoadWorkingSection(0);
    }
    view_.SectionListChanged();
    view_.ShowWholeSection();
  }
  // The progress window has closed with its scope before the message appears, and the form stays
  // open so the paths can be corrected.
  if (failed) {
    platform::ShowMessage(error, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
    return;
  }
  accept();
}

}  // namespace tindel
