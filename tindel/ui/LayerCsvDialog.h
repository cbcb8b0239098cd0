// TCsv_Frm (CSVファイルの指定): one file per layer line, read into the
// section table or written from it; the mode is the caption of Button17.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class FormBehaviour;
}

namespace tindel {

class DocumentView;
class SectionDocument;

class TCsv_Frm : public QDialog {
  Q_OBJECT

 public:
  TCsv_Frm(SectionDocument& doc, DocumentView& view, QWidget* parent = nullptr);

  std::array<QLineEdit*, 16> Edit{};     // Edit1 .. Edit16, layer lines 0-15
  std::array<QPushButton*, 16> Browse{};  // Button1 .. Button16
  QLabel* Label17 = nullptr;              // the mode text
  QPushButton* Button17 = nullptr;        // 読み込み or 書き出し
  QPushButton* Button18 = nullptr;        // 取り消し

  // Sets the texts of read (true) or write mode.
  void SetReadMode(bool read);
  bool ReadMode() const;
  void BrowseLayerCsvFile(int layer);
  void Button17Click();

 private:
  SectionDocument& doc_;
  DocumentView& view_;
  platform::FormBehaviour* form_;
};

}  // namespace tindel
