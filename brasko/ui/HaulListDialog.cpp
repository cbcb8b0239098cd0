/*
 * A shared base for the haul list dialogs. It puts numbered item boxes and four radio groups on
 * the report dialog, and converts between those widgets and HaulListOptions. Boxes are stored in
 * boxes_ by their number, and options entry k maps to a box number through BoxNumber, which skips
 * 19. AddHaulBoxes must run before ListOptions or ShowListOptions, since both use the boxes and
 * groups it creates.
 */
#include "brasko/ui/HaulListDialog.h"

#include "brasko/output/VolumeList.h"

namespace brasko {
namespace {

// The box number of options entry k: CheckBox1..18, then 20, 21, 22.
int BoxNumber(int k) { return k < kVolumeListItems ? k + 1 : k + 2; }

}  // namespace

HaulListDialog::HaulListDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption,
                               int helpContext, QWidget* parent)
    : ReportDialog(project, locations, caption, helpContext, parent) {}

void HaulListDialog::AddNumberedBox(int n, const QString& caption, int row, int column) {
  QCheckBox* box = AddItemBox(caption, row, column);
  box->setObjectName(QStringLiteral("CheckBox%1").arg(n));
  // boxes_ is indexed by the box number itself, not by the order in which boxes are added.
  boxes_[n] = box;
}

void HaulListDialog::AddHaulBoxes(int firstRow) {
  // The cut items and the cut total in two columns of seven, the fill items,
  // the fill total and the haul boxes in a third.
  for (int k = 0; k < kVolumeListItems; ++k) {
    const QString box = QString::fromUtf8(VolumeListItemAt(k).boxCaption);
    // Items 0 to 13 fill two columns of seven, so k = 9 goes to row firstRow + 2, column 1. Later
    // items go down column 2 starting at firstRow.
    if (k < 14)
      AddNumberedBox(k + 1, box, firstRow + k % 7, k / 7);
    else
      AddNumberedBox(k + 1, box, firstRow + k - 14, 2);
  }
  // Boxes 20 to 22 take rows firstRow + 4 to firstRow + 6 of column 2, below the fill items.
  AddNumberedBox(20, QStringLiteral("運搬距離"), firstRow + 4, 2);
  AddNumberedBox(21, QStringLiteral("運搬勾配"), firstRow + 5, 2);
  AddNumberedBox(22, QStringLiteral("仕 事 量"), firstRow + 6, 2);

  RadioGroup2 = new platform::RadioGroup(
      QStringLiteral("土量の種別"),
      {QStringLiteral("地山土量"), QStringLiteral("換算土量"), QStringLiteral("運搬中土量")}, this);
  RadioGroup1 = new platform::RadioGroup(
      QStringLiteral("重心印刷"),
      {QStringLiteral("印刷しない"), QStringLiteral("X,Yのみ印刷"), QStringLiteral("X,Y,Zを印刷")}, this);
  RadioGroup3 = new platform::RadioGroup(QStringLiteral("平均運搬距離"),
                                         {QStringLiteral("全体のみ"), QStringLiteral("土層別")}, this);
  RadioGroup4 = new platform::RadioGroup(
      QStringLiteral("分類区分"),
      {QStringLiteral("分類しない"), QStringLiteral("距離で分類"), QStringLiteral("勾配で分類")}, this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
  RadioGroup4->setObjectName(QStringLiteral("RadioGroup4"));
  // The defaults before any options are shown are 換算土量 (index 1) for the volume type and the first
  // item for each other group.
  RadioGroup2->SetItemIndex(1);
  RadioGroup1->SetItemIndex(0);
  RadioGroup3->SetItemIndex(0);
  RadioGroup4->SetItemIndex(0);
  // The groups are added in this order, so 土量の種別 stands above 重心印刷 even though it is RadioGroup2.
  for (platform::RadioGroup* g : {RadioGroup2, RadioGroup1, RadioGroup3, RadioGroup4}) OptionsColumn()->addWidget(g);
}

HaulListOptions HaulListDialog::ListOptions() const {
  HaulListOptions o;
  // Entry k of itemOn comes from box BoxNumber(k), so k = kVolumeListItems reads CheckBox20.
  for (int k = 0; k < kHaulListBoxes; ++k) o.itemOn[static_cast<std::size_t>(k)] = CheckBox(BoxNumber(k))->isChecked();
  o.volumeBasis = RadioGroup2->ItemIndex();
  o.centroidPrint = RadioGroup1->ItemIndex();
  o.averageDistanceMode = RadioGroup3->ItemIndex();
  o.classMode = RadioGroup4->ItemIndex();
  return o;
}

void HaulListDialog::ShowListOptions(const HaulListOptions& o) {
  for (int k = 0; k < kHaulListBoxes; ++k) CheckBox(BoxNumber(k))->setChecked(o.itemOn[static_cast<std::size_t>(k)]);
  RadioGroup2->SetItemIndex(o.volumeBasis);
  RadioGroup1->SetItemIndex(o.centroidPrint);
  RadioGroup3->SetItemIndex(o.averageDistanceMode);
  RadioGroup4->SetItemIndex(o.classMode);
}

}  // namespace brasko
