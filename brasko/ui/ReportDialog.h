// The frame of the seven report dialogs (TKH_Print, TMV_Print, TMT_Print,
// TBV_Print, TBT_Print, TAT_Print, TVTBL_Print): a fixed-size modal dialog
// with the item check boxes in "印刷項目", the column width box, 印刷 and 戻る.
//
// A report derives from ReportDialog and supplies three things:
//   ShowOptions()   presets its boxes and radio groups and calls SetWidthBox
//                   with its block's ColumnWidth (on every show);
//   StoreOptions()  stores them into its block when the dialog closes
//                   (WidthText() is the width box's text);
//   WriteReport()   writes its templates and data files for one 印刷.
// The frame does the rest: 印刷 derives the width (the box then shows 2w),
// stamps the run, writes through the report, checks, hands the files to the
// print viewer and waits; closing the dialog any way (戻る, the close box,
// Escape) deletes the data files by absolute path in the start folder and
// stores the options.
#pragma once
#include "common/FileLocations.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "brasko/output/ReportRun.h"
#include "platform/core/ProgramRunner.h"

namespace brasko {

struct Project;

class ReportDialog : public QDialog {
  Q_OBJECT

 public:
  // caption: the form's caption (格子点標高一覧表, ...); helpContext: its help
  // topic (10088 to 10094).
  ReportDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption, int helpContext,
               QWidget* parent = nullptr);
  ~ReportDialog() override;

  QGroupBox* GroupBox1 = nullptr;  // "印刷項目"
  QLabel* Label1 = nullptr;        // "データ桁数/項目"
  QLineEdit* Edit1 = nullptr;      // column width in half-width characters
  QLabel* Label3 = nullptr;        // "桁"
  QFrame* Panel1 = nullptr;        // the notes on the width, in red
  QLabel* Label4 = nullptr;        // "・８文字以上"
  QLabel* Label5 = nullptr;        // "・文字数は偶数"
  QLabel* Label2 = nullptr;        // "・文字数は半角で"
  QLabel* Label6 = nullptr;        // "　指定"
  QPushButton* Button3 = nullptr;  // "印　　刷"
  QPushButton* Button4 = nullptr;  // "戻　　る"

  int HelpContext() const { return helpContext_; }
  // The item check boxes in the order they were added (CheckBox1, ...).
  const std::vector<QCheckBox*>& ItemBoxes() const { return itemBoxes_; }
  // What the last 印刷 ended with (kShown before any).
  PrintRunResult LastRunResult() const { return lastResult_; }
  // The run's files (folder = the start folder as of the last 印刷).
  PrintRunFiles* RunFiles() { return files_.get(); }

 public slots:
  void Button3Click();  // 印刷
  void Button4Click();  // 戻る

 protected:
  // Adds CheckBox<n> to GroupBox1 at the given cell of its grid.
  QCheckBox* AddItemBox(const QString& caption, int row, int column);
  // The column right of GroupBox1, for a report's radio groups.
  QVBoxLayout* OptionsColumn() { return optionsColumn_; }
  // Fixes the size and centres the dialog; call at the end of a report's
  // constructor, once every control is in place.
  void FinishLayout();

  void SetWidthBox(int32_t columnWidth);
  std::string WidthText() const;

  virtual void ShowOptions() = 0;
  virtual void StoreOptions() = 0;
  virtual int WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) = 0;

  void showEvent(QShowEvent* event) override;
  // Every way of closing ends here, so the clean-up always runs.
  void done(int result) override;

  Project& project_;
  kelvaro::FileLocations& locations_;

 private:
  PrintRunFiles& FilesForStartFolder();
  void FormClose();

  int helpContext_;
  int32_t acceptedWidth_ = 0;  // the width the box last showed as a number
  QGridLayout* itemGrid_ = nullptr;
  QVBoxLayout* optionsColumn_ = nullptr;
  std::vector<QCheckBox*> itemBoxes_;
  std::unique_ptr<PrintRunFiles> files_;
  PrintRunResult lastResult_ = PrintRunResult::kShown;
  bool closing_ = false;
};

}  // namespace brasko
