// Every form of the editor, shown in the program's own font: no label,
// check box or radio button cuts its text or wraps a line the form gave it,
// whichever option is chosen, and the form opens in the middle of the screen
// (KELVARO_DIALOG_SHOTS: also saved as PNGs).
#include <gtest/gtest.h>

#include <QDialog>
#include <string>
#include <utility>

#include "platform/qt/QtCanvas.h"
#include "support/DialogTextFit.h"
#include "tindel/core/SectionFixtures.h"
#include "tindel/ui/AboutBox.h"
#include "tindel/ui/ColourDialog.h"
#include "tindel/ui/ConversionDialog.h"
#include "tindel/ui/DigitsDialog.h"
#include "tindel/ui/EditorDialogFixture.h"
#include "tindel/ui/LayerCsvDialog.h"
#include "tindel/ui/SectionCheckDialog.h"
#include "tindel/ui/SectionChoiceDialog.h"
#include "tindel/ui/SectionDrawingDialog.h"
#include "tindel/ui/SectionReportDialog.h"
#include "tindel/ui/SoilLayerDialog.h"
#include "tindel/ui/TableEditor.h"
#include "tindel/ui/TabletCornerDialog.h"
#include "tindel/ui/TabletSettingsDialog.h"

namespace tindel {
namespace {

class DialogTextFitTest : public testing::EditorDialogFixture {};

TEST_F(DialogTextFitTest, EveryFormShowsItsTextsWhole) {
  messages_.AnswerUnexpectedWith(platform::MsgResult::Ok);
  platform_test::ProgramFont font(platform::MakeQFont("ＭＳ Ｐゴシック", 12));
  testing::AddSection(doc(), "A", 10.0);
  testing::AddSection(doc(), "B", 20.0);
  doc().SortSectionsByChainage(0);
  doc().LoadWorkingSection(0);
  window_->SectionListChanged();
  TMain_Frm& w = *window_;
  const std::pair<const char*, QWidget*> forms[] = {
      {"Edit_Frm", w.Edit_Frm},        {"Color_Frm", w.Color_Frm}, {"Frm_EnvDo", w.Frm_EnvDo}, {"Keta_Frm", w.Keta_Frm},
      {"AboutBox", w.AboutBox},        {"Check_Frm", w.Check_Frm}, {"Print_Frm", w.Print_Frm}, {"Cnv_Frm", w.Cnv_Frm},
      {"Dan_Frm", w.Cnv_Frm->Dan_Frm}, {"Csv_Frm", w.Csv_Frm},     {"ZSet_Frm", w.ZSet_Frm},   {"RS_Frm", w.RS_Frm},
      {"Hosei_Frm", w.Hosei_Frm},
  };
  for (const auto& [name, form] : forms) {
    SCOPED_TRACE(name);
    ASSERT_NE(form, nullptr);
    const std::string faults = platform_test::FormFaults(*form, name) + platform_test::TextsOfEveryOption(*form, name);
    EXPECT_TRUE(faults.empty()) << faults;
  }
}

}  // namespace
}  // namespace tindel
