// TCheck_Frm (断面チェック): runs the shape check over every section when it
// is shown and lists what it found; 登録 repairs and stores every section,
// 印刷 prints the list in columns on the program's printer, 取り消し closes
// without change.
#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace tindel {

class SectionDocument;

class TCheck_Frm : public QDialog {
  Q_OBJECT

 public:
  // redraw repaints the section view after a repair.
  TCheck_Frm(SectionDocument& doc, std::function<void()> redraw, QWidget* parent = nullptr);

  QPlainTextEdit* Memo1 = nullptr;  // the check list
  QPlainTextEdit* Memo2 = nullptr;  // the explanation
  QPushButton* Button1 = nullptr;   // 登　　録
  QPushButton* Button2 = nullptr;   // 取り消し
  QPushButton* Button3 = nullptr;   // 印　　刷

  void FormShow();
  void Button1Click();
  void Button3Click();
  void FormResize();
  void Memo1Enter();

  // Prints the list on `printer` in its default font, in equal columns.
  void PrintList(QPrinter& printer);
  // Replaces the print dialog (tests): returns true to print.
  void SetPrintDialog(std::function<bool(QPrinter&)> fn) { printDialog_ = std::move(fn); }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SectionDocument& doc_;
  std::function<void()> redraw_;
  std::function<bool(QPrinter&)> printDialog_;
};

}  // namespace tindel
