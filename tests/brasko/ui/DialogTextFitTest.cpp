// Every dialog of the program, shown in the program's own font: no label,
// check box or radio button cuts its text or wraps a line the form gave it,
// whichever option is chosen, and the dialog opens in the middle of the
// screen.
// With KELVARO_DIALOG_SHOTS naming a folder, each dialog is saved there as a
// PNG for a look.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "brasko/app/CommandIds.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/ui/AboutBox.h"
#include "brasko/ui/BlockCentreDrawingDialog.h"
#include "brasko/ui/BlockInnerHaulDrawingDialog.h"
#include "brasko/ui/BlockInnerHaulListDialog.h"
#include "brasko/ui/BlockVolumeDrawingDialog.h"
#include "brasko/ui/BlockVolumeListDialog.h"
#include "brasko/ui/ClassConditionsDialog.h"
#include "brasko/ui/ClassRowDialog.h"
#include "brasko/ui/ContourConditionsDialog.h"
#include "brasko/ui/ContourDrawingDialog.h"
#include "brasko/ui/ConvertedVolumeSheetDialog.h"
#include "brasko/ui/CoordinateEntryDialog.h"
#include "brasko/ui/CsvImportDialog.h"
#include "brasko/ui/CutHeightDrawingDialog.h"
#include "brasko/ui/DisplayOptionsDialog.h"
#include "brasko/ui/DrawingConditionsDialog.h"
#include "brasko/ui/ForcedChangeDialog.h"
#include "brasko/ui/GridCsvMappingDialog.h"
#include "brasko/ui/GridIntervalDialog.h"
#include "brasko/ui/GridPointDrawingDialog.h"
#include "brasko/ui/GridPointListDialog.h"
#include "brasko/ui/InterBlockHaulDrawingDialog.h"
#include "brasko/ui/InterBlockHaulListDialog.h"
#include "brasko/ui/InterBlockHaulTableDialog.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/ManualHaulDeleteDialog.h"
#include "brasko/ui/ManualHaulEntryDialog.h"
#include "brasko/ui/ManualHaulGroupDialog.h"
#include "brasko/ui/MeshCentreDrawingDialog.h"
#include "brasko/ui/MeshInnerHaulDrawingDialog.h"
#include "brasko/ui/MeshInnerHaulListDialog.h"
#include "brasko/ui/MeshVolumeDrawingDialog.h"
#include "brasko/ui/MeshVolumeListDialog.h"
#include "brasko/ui/PlanHeightChangeDialog.h"
#include "brasko/ui/PlanHeightSettingDialog.h"
#include "brasko/ui/ProtectionDialog.h"
#include "brasko/ui/SectionFrameNumberDialog.h"
#include "brasko/ui/SoilLayerConditionsDialog.h"
#include "brasko/ui/StudyConditionsDialog.h"
#include "brasko/ui/TerrainAnalysisDialog.h"
#include "brasko/ui/VolumeCalcDrawingDialog.h"
#include "brasko/ui/VolumeSummaryDialog.h"
#include "platform/qt/QtCanvas.h"
#include "support/DialogTextFit.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

// One test walks a table of dialog factories and then the add commands of the edit menu. Each form
// is checked in the program font for cut or wrapped texts and for its position.
TEST(DialogTextFit, EveryDialogShowsItsTextsWhole) {
  platform_test::PlatformDoubles doubles;
  // Any message box not planned by the test is answered with OK, so no dialog blocks while being
  // built.
  doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
  // The font object lives for the whole test, so every dialog below is built in it.
  platform_test::ProgramFont font(platform::MakeQFont("ＭＳ Ｐゴシック", 12));
  brasko_test::TempFolder folder;
  std::unique_ptr<TFrm_Menu> w = brasko_test::StartWithTemplate(folder);
  Project& p = w->project();
  // The project carries a sloped site and the results of the three calculation commands before any
  // dialog is built.
  brasko_test::AddSlopedSite(p);
  for (const char* calc : {kMnu_CalMD, kMnu_CalBT, kMnu_CalAC}) w->Action(calc)->trigger();
  // Only StartFolder is set; the other locations keep their defaults.
  kelvaro::FileLocations files;
  files.StartFolder = folder.path();
  const std::string start = folder.path();
  EditorState editor;
  // The number dialog names a frame (枠登録) or a construction section (工区登録)
  // by the pick mode that opened it; the coordinate dialog asks for an obstacle point.
  EditorState frames, sections, obstacles;
  frames.PickMode = 10, sections.PickMode = 52, obstacles.PickMode = 55;
  // The three contexts share the project and differ only in the editor state's pick mode. The
  // remaining pointers are null.
  PlanEditContext frameNumber{p, frames, {}, nullptr, nullptr, nullptr, nullptr};
  PlanEditContext sectionNumber{p, sections, {}, nullptr, nullptr, nullptr, nullptr};
  PlanEditContext obstaclePoint{p, obstacles, {}, nullptr, nullptr, nullptr, nullptr};

  using Make = std::function<std::unique_ptr<QDialog>()>;
  // The factories capture by reference, so p, files, editor and the contexts must outlive the loop
  // below, which they do.
  const std::pair<const char*, Make> dialogs[] = {
      {"AboutBox", [&] { return std::make_unique<TAboutBox>(); }},
      {"EnvKe", [&] { return std::make_unique<TFrm_EnvKe>(p); }},
      {"EnvKU", [&] { return std::make_unique<TFrm_EnvKU>(p); }},
      {"EnvDo", [&] { return std::make_unique<TFrm_EnvDo>(p); }},
      {"EnvB", [&] { return std::make_unique<TFrm_EnvB>(p); }},
      {"EnvBI", [&] { return std::make_unique<TFrm_EnvBI>(); }},
      {"EnvZ", [&] { return std::make_unique<TFrm_EnvZ>(p); }},
      {"Cnt", [&] { return std::make_unique<TFrm_Cnt>(p); }},
      {"DspOp", [&] { return std::make_unique<TFrm_DspOp>(p); }},
      {"MKyse", [&] { return std::make_unique<TFrm_MKyse>(p); }},
      {"CsvIn", [&] { return std::make_unique<TFrm_CsvIn>(p, files); }},
      {"khcsv", [&] { return std::make_unique<TFrm_khcsv>(p, files); }},
      {"KH_Dist", [&] { return std::make_unique<TKH_Dist>(p, start); }},
      {"UndSD", [&] { return std::make_unique<TFrm_UndSD>(p); }},
      {"UndSA", [&] { return std::make_unique<TFrm_UndSA>(p, editor); }},
      {"CalSC", [&] { return std::make_unique<TFrm_CalSC>(p); }},
      {"DspSo", [&] { return std::make_unique<TFrm_DspSo>(p, start); }},
      {"Cont_Draw", [&] { return std::make_unique<TCont_Draw>(p, start); }},
      {"TKI_Draw", [&] { return std::make_unique<TTKI_Draw>(p, start); }},
      {"KH_Draw", [&] { return std::make_unique<TKH_Draw>(p, files); }},
      {"KHCB_Draw", [&] { return std::make_unique<TKHCB_Draw>(p, files); }},
      {"KHV_Draw", [&] { return std::make_unique<TKHV_Draw>(p, files); }},
      {"MV_Draw", [&] { return std::make_unique<TMV_Draw>(p, files); }},
      {"BV_Draw", [&] { return std::make_unique<TBV_Draw>(p, files); }},
      {"MP_Draw", [&] { return std::make_unique<TMP_Draw>(p, files); }},
      {"BP_Draw", [&] { return std::make_unique<TBP_Draw>(p, files); }},
      {"AT_Draw", [&] { return std::make_unique<TAT_Draw>(p, files); }},
      {"MT_Draw", [&] { return std::make_unique<TMT_Draw>(p, files); }},
      {"BT_Draw", [&] { return std::make_unique<TBT_Draw>(p, files); }},
      {"AT_Table", [&] { return std::make_unique<TAT_Table>(p, files); }},
      {"KH_Print", [&] { return std::make_unique<TKH_Print>(p, files); }},
      {"MV_Print", [&] { return std::make_unique<TMV_Print>(p, files); }},
      {"BV_Print", [&] { return std::make_unique<TBV_Print>(p, files); }},
      {"MT_Print", [&] { return std::make_unique<TMT_Print>(p, files); }},
      {"BT_Print", [&] { return std::make_unique<TBT_Print>(p, files); }},
      {"AT_Print", [&] { return std::make_unique<TAT_Print>(p, files); }},
      {"VTBL_Print", [&] { return std::make_unique<TVTBL_Print>(p, files); }},
      {"Kouku 枠登録", [&] { return std::make_unique<TFrm_Kouku>(frameNumber); }},
      {"Kouku 工区登録", [&] { return std::make_unique<TFrm_Kouku>(sectionNumber); }},
      {"Zahyo", [&] { return std::make_unique<TFrm_Zahyo>(obstaclePoint); }},
      {"KekC", [&] { return std::make_unique<TFrm_KekC>(p, editor, 0.0, 0.0); }},
      {"KekS", [&] { return std::make_unique<TFrm_KekS>(p, editor, 0.0, 0.0); }},
  };
  // Each dialog is built fresh and destroyed at the end of its pass. An empty concatenation of
  // both fault reports means the form passed, whichever option is chosen.
  for (const auto& [name, make] : dialogs) {
    SCOPED_TRACE(name);
    std::unique_ptr<QDialog> d = make();
    const std::string faults = platform_test::FormFaults(*d, name) + platform_test::TextsOfEveryOption(*d, name);
    EXPECT_TRUE(faults.empty()) << faults;
  }

  // The forms the edit menu's add commands open at once (grid point, mesh,
  // block, carry-in, carry-out and accumulation blocks).
  for (const char* item : {kMnu_KAdd, kMnu_MA, kMnu_BA, kMnu_HIAdd, kMnu_HOAdd, kMnu_SAdd}) {
    SCOPED_TRACE(item);
    // Commands disabled for this project are skipped, not failed.
    if (!w->IsCommandEnabled(item)) continue;
    std::string faults;
    // The zero-delay timer is queued before the trigger, so it fires inside the modal form's own
    // event loop. If no modal widget is active, faults stays empty and the command passes.
    QTimer::singleShot(0, [&] {
      if (QWidget* d = QApplication::activeModalWidget()) {
        faults = platform_test::FormFaults(*d, item);  // hiding it ends the form
        if (d->isVisible()) d->close();
      }
    });
    w->Action(item)->trigger();
    // Processing events here flushes whatever the closed form left queued before the next command.
    QApplication::processEvents();
    EXPECT_TRUE(faults.empty()) << faults;
  }
  // The window is destroyed while the doubles, the font and the folder it was built with still
  // exist.
  w.reset();
}

}  // namespace
}  // namespace brasko
