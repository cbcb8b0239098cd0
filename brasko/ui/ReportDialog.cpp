/*
 * Builds the shared report frame and runs its print cycle. The constructor lays out the item
 * group, an empty options column and the width row. A derived report adds boxes with AddItemBox
 * and controls to OptionsColumn, then calls FinishLayout. Each programmatic show clears the
 * closing latch and calls ShowOptions. 印刷 checks the width, rewrites the box, prepares
 * PrintRunFiles for the start folder and lets WriteReport fill the data. Every close passes
 * through done, which runs FormClose once.
 */
#include "brasko/ui/ReportDialog.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <filesystem>

#include "brasko/model/Project.h"
#include "brasko/ui/FormStyle.h"
#include "common/FileLocations.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {
ReportDialog::ReportDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption, int helpContext,
                           QWidget* parent)
    : QDialog(parent), project_(project), locations_(locations), helpContext_(helpContext) {
  setWindowTitle(caption);
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  GroupBox1 = new QGroupBox(QStringLiteral("印刷項目"), this);
  itemGrid_ = new QGridLayout(GroupBox1);
  itemGrid_->setHorizontalSpacing(16);
  itemGrid_->setVerticalSpacing(4);

  optionsColumn_ = new QVBoxLayout;
  optionsColumn_->setSpacing(8);

  Label1 = new QLabel(QStringLiteral("データ桁数/項目"), this);
  // The box shows 99 until ShowOptions calls SetWidthBox, and accepts at most nine typed
  // characters.
  Edit1 = new QLineEdit(QStringLiteral("99"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaximumWidth(60);
  Edit1->setMaxLength(9);
  Label3 = new QLabel(QStringLiteral("桁"), this);

  Panel1 = new QFrame(this);
  Panel1->setFrameShape(QFrame::StyledPanel);
  Label4 = new QLabel(QStringLiteral("・８文字以上"), Panel1);
  Label5 = new QLabel(QStringLiteral("・文字数は偶数"), Panel1);
  Label2 = new QLabel(QStringLiteral("・文字数は半角で"), Panel1);
  Label6 = new QLabel(QStringLiteral("　指定"), Panel1);
  for (QLabel* l : {Label4, Label5, Label2, Label6}) MakeRed(l);
  auto* notes = new QGridLayout(Panel1);
  notes->setContentsMargins(6, 4, 6, 4);
  notes->addWidget(Label4, 0, 0);
  notes->addWidget(Label5, 1, 0);
  notes->addWidget(Label2, 0, 1);
  notes->addWidget(Label6, 1, 1);

  Button3 = new QPushButton(QStringLiteral("印　　刷"), this);
  Button4 = new QPushButton(QStringLiteral("戻　　る"), this);
  PrepareFooterButtons(Button3, Button4);
  connect(Button3, &QPushButton::clicked, this, &ReportDialog::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &ReportDialog::Button4Click);

  auto* top = new QHBoxLayout;
  top->addWidget(GroupBox1);
  top->addLayout(optionsColumn_);

  auto* width = new QHBoxLayout;
  width->addWidget(Label1);
  width->addWidget(Edit1);
  width->addWidget(Label3);
  width->addSpacing(12);
  width->addWidget(Panel1);
  width->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);

  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addLayout(width);
  main->addLayout(buttons);
}

ReportDialog::~ReportDialog() = default;

QCheckBox* ReportDialog::AddItemBox(const QString& caption, int row, int column) {
  auto* box = new QCheckBox(caption, GroupBox1);
  // Names follow the order of adding, not the grid cell: the third box added is CheckBox3 wherever
  // it sits.
  box->setObjectName(QStringLiteral("CheckBox%1").arg(itemBoxes_.size() + 1));
  itemGrid_->addWidget(box, row, column);
  itemBoxes_.push_back(box);
  return box;
}

void ReportDialog::FinishLayout() {
  // The stretch goes in last so the report's options stay at the top of the column. Anything added
  // after FinishLayout would land below the stretch.
  optionsColumn_->addStretch(1);
  adjustSize();
  // The size is fixed to the hint computed by adjustSize, so the user cannot resize the dialog.
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
}

void ReportDialog::SetWidthBox(int32_t columnWidth) {
  // The width is kept so FormClose can restore it if the box is left holding text that does not
  // parse.
  acceptedWidth_ = columnWidth;
  Edit1->setText(QString::number(columnWidth));
}

std::string ReportDialog::WidthText() const { return Edit1->text().toStdString(); }

void ReportDialog::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    // The latch is cleared on each show so that the next close of a reopened dialog runs the
    // clean-up again.
    closing_ = false;
    platform::GuardCommand([&] { ShowOptions(); });
  }
  QDialog::showEvent(event);
}

PrintRunFiles& ReportDialog::FilesForStartFolder() {
  const std::filesystem::path folder = std::filesystem::path(locations_.StartFolder);
  // A PrintRunFiles is made on first use, or when the start folder differs from the folder the
  // current one was made for.
  if (!files_ || files_->Folder() != folder) {
    // The start folder does not change while the program runs; should it,
    // the files of the old one are cleaned up first.
    if (files_) files_->DeleteOnClose(project_);
    files_ = std::make_unique<PrintRunFiles>(folder);
  }
  return *files_;
}

void ReportDialog::Button3Click() {
  platform::GuardCommand([&] {
    int32_t width = 0;
    // An unparsable width stops the run before any file is touched, and the whole text is selected
    // for correction.
    if (!ParseReportWidth(WidthText(), width)) {
      platform::ShowMessage(kReportWidthMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                            platform::MsgIcon::Exclamation);
      Edit1->setFocus();
      Edit1->selectAll();
      return;
    }
    // The glyph count, not the parsed number, sets the width: a count of 5 rewrites the box to 10.
    const int glyphs = ReportGlyphCount(WidthText());
    SetWidthBox(2 * glyphs);
    PrintRunFiles& files = FilesForStartFolder();
    files.TakeSectionNumbers(project_);
    files.BeginRun(kelvaro::PrintTimeNow(), locations_.CurrentFileName);
    kelvaro::PrintDataFile data;
    WriteReport(files, data, glyphs);
    bool tooNarrow = false;
    // The result is stored for LastRunResult even when the run was refused for a too-narrow width.
    lastResult_ = FinishPrintRun(files, data, &tooNarrow);
    if (tooNarrow) {
      // Refused for a value wider than its column: the width is to change.
      Edit1->setFocus();
      Edit1->selectAll();
    }
  });
}

// 戻る closes through done like every other way out, so FormClose still runs.
void ReportDialog::Button4Click() { done(1); }

void ReportDialog::FormClose() {
  // If no 印刷 ever ran, FilesForStartFolder creates a PrintRunFiles here, so there is always an
  // object to clean up with.
  platform::GuardCommand([&] { FilesForStartFolder().DeleteOnClose(project_); });
  // A width box left without a number keeps the last width it showed.
  int32_t width = 0;
  // This makes WidthText hold a number when StoreOptions reads it: a box left holding "ab" gets
  // the last shown width back.
  if (!ParseReportWidth(WidthText(), width)) SetWidthBox(acceptedWidth_);
  platform::GuardCommand([&] { StoreOptions(); });
}

void ReportDialog::done(int result) {
  // The latch makes FormClose run once per showing even if done is reached more than once.
  if (!closing_) {
    closing_ = true;
    FormClose();
  }
  QDialog::done(result);
}

}  // namespace brasko
