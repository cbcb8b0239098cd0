// What the mesh and block volume lists' dialogs (TMV_Print, TBV_Print) share
// on the report frame: the eighteen volume boxes CheckBox1..18 in
// "印刷項目", further boxes after them, and the radio groups 土量の種別
// (RadioGroup2), 重心印刷 (RadioGroup1) and 運土前/後 (RadioGroup3).
#pragma once

#include <QStringList>

#include "brasko/output/VolumeList.h"
#include "brasko/ui/ReportDialog.h"
#include "platform/qt/RadioGroup.h"

namespace brasko {

class VolumeListDialog : public ReportDialog {
  Q_OBJECT

 public:
  platform::RadioGroup* RadioGroup1 = nullptr;  // 重心印刷
  platform::RadioGroup* RadioGroup2 = nullptr;  // 土量の種別
  platform::RadioGroup* RadioGroup3 = nullptr;  // 運土前/後

  // CheckBox1 .. CheckBox<n>.
  QCheckBox* CheckBox(int n) const { return ItemBoxes().at(static_cast<std::size_t>(n - 1)); }

 protected:
  // extraBoxes: the captions of the boxes after CheckBox18; stageItems: the
  // two items of 運土前/後.
  VolumeListDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption, int helpContext,
                   const QStringList& extraBoxes, const QStringList& stageItems, QWidget* parent);

  // The options as the controls show them (extra boxes not included).
  VolumeListOptions ListOptions() const;
  void ShowListOptions(const VolumeListOptions& o);
};

}  // namespace brasko
