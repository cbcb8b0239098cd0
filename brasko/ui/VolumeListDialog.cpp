/*
 * Lays out the controls shared by the mesh and block volume lists and converts between them and
 * VolumeListOptions. The constructor places the item boxes and three radio groups before
 * FinishLayout; ListOptions and ShowListOptions map CheckBox1..kVolumeListItems and the groups'
 * indexes one to one, leaving the extra boxes out.
 */
#include "brasko/ui/VolumeListDialog.h"

namespace brasko {

VolumeListDialog::VolumeListDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption,
                                   int helpContext, const QStringList& extraBoxes, const QStringList& stageItems,
                                   QWidget* parent)
    : ReportDialog(project, locations, caption, helpContext, parent) {
  // The cut items and the cut total in two columns of seven, the fill items,
  // the fill total and the further boxes in a third.
  for (int k = 0; k < kVolumeListItems; ++k) {
    const QString box = QString::fromUtf8(VolumeListItemAt(k).boxCaption);
    // For example, k = 9 goes to row 2 of column 1, and k = 15 to row 1 of column 2.
    if (k < 14)
      AddItemBox(box, k % 7, k / 7);
    else
      AddItemBox(box, k - 14, 2);
  }
  // Extra boxes continue the third column from row 4: the first extra at row 4, the second at row
  // 5.
  for (int k = 0; k < extraBoxes.size(); ++k) AddItemBox(extraBoxes[k], 4 + k, 2);

  RadioGroup2 = new platform::RadioGroup(QStringLiteral("土量の種別"),
                                         {QStringLiteral("地山土量"), QStringLiteral("換算土量"),
                                          QStringLiteral("運搬中土量")},
                                         this);
  RadioGroup1 = new platform::RadioGroup(QStringLiteral("重心印刷"),
                                         {QStringLiteral("印刷しない"), QStringLiteral("X,Yのみ印刷"),
                                          QStringLiteral("X,Y,Zを印刷")},
                                         this);
  RadioGroup3 = new platform::RadioGroup(QStringLiteral("運土前/後"), stageItems, this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
  OptionsColumn()->addWidget(RadioGroup2);
  OptionsColumn()->addWidget(RadioGroup1);
  OptionsColumn()->addWidget(RadioGroup3);
  // FinishLayout runs last, once every box and group is in the options column.
  FinishLayout();
}

VolumeListOptions VolumeListDialog::ListOptions() const {
  VolumeListOptions o;
  for (int k = 0; k < kVolumeListItems; ++k) o.itemOn[static_cast<std::size_t>(k)] = CheckBox(k + 1)->isChecked();
  // Indexes are stored as they stand, a negative one for an unchecked group included.
  o.volumeBasis = RadioGroup2->ItemIndex();
  o.centroidPrint = RadioGroup1->ItemIndex();
  o.haulStage = RadioGroup3->ItemIndex();
  return o;
}

void VolumeListDialog::ShowListOptions(const VolumeListOptions& o) {
  for (int k = 0; k < kVolumeListItems; ++k) CheckBox(k + 1)->setChecked(o.itemOn[static_cast<std::size_t>(k)]);
  RadioGroup2->SetItemIndex(o.volumeBasis);
  RadioGroup1->SetItemIndex(o.centroidPrint);
  RadioGroup3->SetItemIndex(o.haulStage);
}

}  // namespace brasko
