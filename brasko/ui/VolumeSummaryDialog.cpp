/*
 * Shows the 総括土量 table: one read-only cell per summary column and screen row, plus the cut-fill
 * differences, for the section chosen in Cbo_KoukuNo on the basis chosen in Rdo_Kubun. Each show
 * reloads the section list, resets the basis to 換算土量 and builds the summary; a section or basis
 * change rebuilds summary_ and refills every cell. done, reached by every close, hands summary_ to
 * WriteSummaryCsv with folder_.
 */
#include "brasko/ui/VolumeSummaryDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/RadioGroup.h"

namespace brasko {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A cell's name joins its column prefix and the row's item code, e.g. prefix Edt_M and code 1 give
// Edt_M1; the code comes from ItemCodeOfRow, not the row index.
constexpr const char* kColumnPrefix[kSummaryColumns] = {"Edt_M", "Edt_MI", "Edt_B", "Edt_BI",
                                                         "Edt_Han", "Edt_BS", "Edt_BT", "Edit_ZF"};
constexpr const char* kColumnHeader[kSummaryColumns] = {"ﾒｯｼｭ土量", "ﾒｯｼｭ内運土量", "ﾌﾞﾛｯｸ土量",
                                                         "ﾌﾞﾛｯｸ内運土量", "搬入・搬出・集積土量",
                                                         "ﾌﾞﾛｯｸ間運土量\n手動", "ﾌﾞﾛｯｸ間運土量\n自動", "残/不足"};
constexpr const char* kRowCaption[kSummaryScreenRows] = {
    "土    砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬　  岩", "予 備 １", "予 備 ２", "予 備 ３", "予 備 ４",
    "予 備 ５", "予 備 ６", "表 土 厚", "構造残土", "(切土計)", "踏込沈下", "圧密沈下", "盛    土", "(盛土計)"};

// A display-only cell: read-only, skipped by focus, right-aligned, fixed width.
QLineEdit* Cell(QWidget* parent, const QString& name, int width) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAlignment(Qt::AlignRight);
  e->setFixedWidth(width);
  return e;
}

}  // namespace

TFrm_DspSo::TFrm_DspSo(Project& project, std::string folder, QWidget* parent)
    : QDialog(parent), project_(project), folder_(std::move(folder)) {
  setObjectName(QStringLiteral("Frm_DspSo"));
  setWindowTitle(QStringLiteral("総括土量"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Cbo_KoukuNo = new QComboBox(this);
  Cbo_KoukuNo->setObjectName(QStringLiteral("Cbo_KoukuNo"));
  Cbo_KoukuNo->setMinimumWidth(90);
  Rdo_Kubun = new platform::RadioGroup(QStringLiteral("土量の区分"),
                                       {QStringLiteral("地山土量"), QStringLiteral("換算土量"), QStringLiteral("運搬中土量")},
                                       this);
  Rdo_Kubun->setObjectName(QStringLiteral("Rdo_Kubun"));
  Btn_Ok = new QPushButton(QStringLiteral("OK"), this);
  Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
  Btn_Ok->setMinimumWidth(90);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(1);
  for (int c = 0; c < kSummaryColumns; ++c) {
    auto* head = new QLabel(QString::fromUtf8(kColumnHeader[c]), this);
    head->setAlignment(Qt::AlignCenter);
    grid->addWidget(head, 0, c + 1);
  }
  for (int r = 0; r < kSummaryScreenRows; ++r) {
    grid->addWidget(new QLabel(QString::fromUtf8(kRowCaption[r]), this), r + 1, 0);
    for (int c = 0; c < kSummaryColumns; ++c) {
      const QString name = QString::fromLatin1(kColumnPrefix[c]) + QString::number(ItemCodeOfRow(r));
      // The 残/不足 column (c == 7) is narrower, 70 against 100.
      SummaryCells[c][r] = Cell(this, name, c == 7 ? 70 : 100);
      grid->addWidget(SummaryCells[c][r], r + 1, c + 1);
    }
  }
  // The 切 盛 差 row has cells only in grid columns 1, 3 and 5, under the mesh, block and 搬入・搬出・集積
  // volumes, which FillSummaryTable fills from difference columns 0, 2 and 4.
  grid->addWidget(new QLabel(QStringLiteral("切 盛 差"), this), kSummaryScreenRows + 1, 0);
  Edt_M20 = Cell(this, QStringLiteral("Edt_M20"), 100);
  Edt_B20 = Cell(this, QStringLiteral("Edt_B20"), 100);
  Edt_Han20 = Cell(this, QStringLiteral("Edt_Han20"), 100);
  grid->addWidget(Edt_M20, kSummaryScreenRows + 1, 1);
  grid->addWidget(Edt_B20, kSummaryScreenRows + 1, 3);
  grid->addWidget(Edt_Han20, kSummaryScreenRows + 1, 5);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("工区番号"), this));
  top->addWidget(Cbo_KoukuNo);
  top->addSpacing(20);
  top->addWidget(Rdo_Kubun);
  top->addStretch(1);
  top->addWidget(Btn_Ok, 0, Qt::AlignBottom);

  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addLayout(grid);

  // filling_ mutes this while FormShow refills the combo, so clear and addItem do not rebuild the
  // summary part-way through.
  connect(Cbo_KoukuNo, &QComboBox::currentIndexChanged, this, [this](int) {
    if (!filling_) platform::GuardCommand([this] { Cbo_KoukuNoChange(); });
  });
  // Wired to clicked, which Qt raises for user clicks and not for setChecked calls.
  for (int k = 0; k < Rdo_Kubun->Count(); ++k)
    connect(Rdo_Kubun->Button(k), &QRadioButton::clicked, this,
            [this] { platform::GuardCommand([this] { Rdo_KubunClick(); }); });
  connect(Btn_Ok, &QPushButton::clicked, this, [this] { Btn_OkClick(); });

  adjustSize();
  platform::CentreOnScreen(this);
}

void TFrm_DspSo::showEvent(QShowEvent* event) {
  // Only shows from show() or exec() run FormShow; a re-show by the window system, such as
  // restoring from minimized, keeps the current figures.
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

void TFrm_DspSo::FormShow() {
  sections_ = SummarySections(project_, project_.ViewState.DisplaySection);
  // summary_ must name the starting section before BuildVolumeSummary runs.
  summary_.SummarySection = sections_.numbers[static_cast<std::size_t>(sections_.selected)];
  {
    filling_ = true;
    Cbo_KoukuNo->clear();
    for (const std::string& e : sections_.entries) Cbo_KoukuNo->addItem(Q(e));
    Cbo_KoukuNo->setCurrentIndex(sections_.selected);
    filling_ = false;
  }
  // Every show starts on 換算土量, whatever basis was chosen last time.
  basis_ = kSummaryConverted;
  Rdo_Kubun->SetItemIndex(basis_);
  BuildVolumeSummary(project_, summary_, basis_);
  FillSummaryTable();
}

void TFrm_DspSo::FillSummaryTable() {
  for (int c = 0; c < kSummaryColumns; ++c)
    for (int r = 0; r < kSummaryScreenRows; ++r) SummaryCells[c][r]->setText(Q(SummaryCellText(project_, summary_, c, r)));
  Edt_M20->setText(Q(SummaryDifferenceText(project_, summary_, 0)));
  Edt_B20->setText(Q(SummaryDifferenceText(project_, summary_, 2)));
  Edt_Han20->setText(Q(SummaryDifferenceText(project_, summary_, 4)));
}

void TFrm_DspSo::Cbo_KoukuNoChange() {
  const int index = Cbo_KoukuNo->currentIndex();
  // Index -1, an emptied combo, or an index past the list is ignored.
  if (index < 0 || index >= static_cast<int>(sections_.numbers.size())) return;
  const int32_t section = sections_.numbers[static_cast<std::size_t>(index)];
  // Choosing the section already shown does not rebuild.
  if (section == summary_.SummarySection) return;
  summary_.SummarySection = section;
  BuildVolumeSummary(project_, summary_, basis_);
  FillSummaryTable();
}

void TFrm_DspSo::Rdo_KubunClick() {
  const int index = Rdo_Kubun->ItemIndex();
  // Nothing happens with no button checked or with the basis unchanged.
  if (index < 0 || index == basis_) return;
  basis_ = index;
  BuildVolumeSummary(project_, summary_, basis_);
  FillSummaryTable();
}

// accept ends in done, which writes the CSV.
void TFrm_DspSo::Btn_OkClick() { accept(); }

void TFrm_DspSo::FormClose() { WriteSummaryCsv(project_, summary_, folder_); }

void TFrm_DspSo::done(int result) {
  // OK, Escape and the close box all end here.
  platform::GuardCommand([this] { FormClose(); });
  QDialog::done(result);
}

}  // namespace brasko
