// The help read against the forms: every field name a topic lists for a
// form is a caption the form shows (taken from the form itself, built
// offscreen in the states it is opened in), and every form's list stands in
// the topic its help number opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "brasko/app/ClassConditions.h"
#include "brasko/app/CommandIds.h"
#include "brasko/app/HelpContexts.h"
#include "brasko/app/PlanEditing.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "brasko/ui/AboutBox.h"
#include "brasko/ui/AccumulationBlockDialog.h"
#include "brasko/ui/BlockCentreDrawingDialog.h"
#include "brasko/ui/BlockInnerHaulDrawingDialog.h"
#include "brasko/ui/BlockInnerHaulListDialog.h"
#include "brasko/ui/BlockVolumeDrawingDialog.h"
#include "brasko/ui/BlockVolumeListDialog.h"
#include "brasko/ui/CarryBlockDialog.h"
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
#include "brasko/ui/GridPointDialog.h"
#include "brasko/ui/GridPointDrawingDialog.h"
#include "brasko/ui/GridPointListDialog.h"
#include "brasko/ui/InterBlockHaulDrawingDialog.h"
#include "brasko/ui/InterBlockHaulListDialog.h"
#include "brasko/ui/InterBlockHaulTableDialog.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/ManualHaulDeleteDialog.h"
#include "brasko/ui/ManualHaulEntryDialog.h"
#include "brasko/ui/ManualHaulGroupDialog.h"
#include "brasko/ui/MeshBlockVolumeDialog.h"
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
#include "platform/core/Format.h"
#include "support/FormCaptions.h"
#include "support/GeometryFixture.h"
#include "support/HelpDocument.h"
#include "support/HelpFieldLists.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

// This test reads the same help document as the other help tests.
const std::string kDocument = std::string(KELVARO_TEST_DATA) + "/../../brasko/help/brasko.html";

// The fixture prepares one main window, one project and one shared EditorState. CaptionsOf then
// builds each named form in the states listed for it and gathers every caption it shows.
class HelpFields : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unexpected messages are answered with Ok, and unused answers are allowed. The calculations
    // and the form constructions below therefore raise no message that a test must declare.
    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
    doubles.messages.AllowUnusedAnswers();
    w = brasko_test::StartWithTemplate(folder);
    Project& p = w->project();
    brasko_test::AddSlopedSite(p);
    // The check is made just before each trigger, so a calculation that an earlier one in this
    // list enables is also run.
    for (const char* calc : {kMnu_CalMD, kMnu_CalMU, kMnu_CalBT, kMnu_CalBU, kMnu_CalAC})
      if (w->IsCommandEnabled(calc)) w->Action(calc)->trigger();
    files.StartFolder = folder.path();
    // A plan boundary around the site, for the plan-height forms.
    const double corners[][2] = {{-5, -5}, {60, -5}, {60, 110}, {-5, 110}};
    // Line k joins point k to point (k+1)%4, so the fourth line closes the loop from point 3 back
    // to point 0.
    for (int k = 0; k < 4; ++k) {
      geometry_test::PutPoint(p.PlanBoundaryPoints, k, corners[k][0], corners[k][1]);
      geometry_test::PutLine(p.PlanBoundaryLines, k, k, (k + 1) % 4);
    }
  }

  PlanEditContext Context() {
    // The last four members of the context are left null; only the project, the editor state and
    // empty marks are supplied.
    return PlanEditContext{w->project(), editor, PlanMarks{}, nullptr, nullptr, nullptr, nullptr};
  }

  // The captions of the form `name` (its help-context name), in every state
  // the program opens it in; empty when the form is not known here.
  std::set<std::string> CaptionsOf(const std::string& name) {
    Project& p = w->project();
    std::set<std::string> c;
    // The form's captions are added as it is shown; ownership passes to the lambda, so the form is
    // destroyed as soon as the lambda returns.
    auto shown = [&](std::unique_ptr<QWidget> form) { platform_test::AddShownCaptions(c, *form); };
    // The editor is reset and filled before make runs, because these forms take the editor state
    // when they are constructed.
    auto record = [&](int32_t mode, int32_t sub, int32_t slot, auto make) {
      editor = EditorState{};
      editor.PickMode = mode, editor.EditSubMode = sub, editor.SelectedIndex = slot;
      shown(make());
    };
    using Make = std::function<void()>;
    // Each entry adds its form's captions to c, in every state that entry lists; entries that take
    // no state build their form once.
    const std::map<std::string, Make> forms{
        {"Frm_Menu",
         [&] {
           // The main window is read once with each read-out caption setting, so captions from
           // both settings count.
           for (bool gridNumbers : {true, false}) {
             w->SetReadOutCaptions(gridNumbers);
             platform_test::AddShownCaptions(c, *w);
           }
         }},
        {"TAboutBox", [&] { shown(std::make_unique<TAboutBox>()); }},
        {"TFrm_Zahyo",
         [&] {
           // Each of the four pick modes is opened with sub-mode 0 and 1, giving eight states. A
           // new context is built for each, after the editor reset.
           for (int32_t mode : {55, 60, 50, 80})
             for (int32_t sub : {0, 1}) {
               editor = EditorState{};
               editor.PickMode = mode, editor.EditSubMode = sub, editor.SelectedIndex = 0;
               PlanEditContext context = Context();
               TFrm_Zahyo form(context);
               platform_test::AddShownCaptions(c, form);
             }
         }},
        {"TFrm_Kouku",
         [&] {
           for (int32_t mode : {52, 10}) {
             editor = EditorState{};
             editor.PickMode = mode, editor.SelectedIndex = 0, editor.NewPointNumber = 1;
             PlanEditContext context = Context();
             TFrm_Kouku form(context);
             platform_test::AddShownCaptions(c, form);
           }
         }},
        {"TFrm_Block",
         [&] {
           for (int32_t mode : {70, 75})
             for (int32_t basis : {0, 1}) {
               // Both the edit basis and the stage are set to the same value before each form is
               // built, so every mode is seen with 0 and with 1.
               p.Calc.VolumeEditBasis = basis, p.Calc.VolumeEditStage = basis;
               record(mode, 1, 0, [&] { return std::make_unique<TFrm_Block>(p, editor, PlanMarks{}); });
             }
         }},
        {"TFrm_HanIO",
         [&] {
           for (int32_t mode : {65, 66})
             for (int32_t sub : {0, 1, 2})
               record(mode, sub, 0, [&] { return std::make_unique<TFrm_HanIO>(p, editor, PlanMarks{}); });
         }},
        {"TFrm_Sysek",
         [&] {
           for (int32_t sub : {0, 1, 2})
             record(67, sub, 0, [&] { return std::make_unique<TFrm_Sysek>(p, editor, PlanMarks{}); });
         }},
        {"TFrm_Koshi",
         [&] {
           for (int32_t sub : {0, 1, 2})
             record(0, sub, 0, [&] { return std::make_unique<TFrm_Koshi>(p, editor, PlanMarks{}); });
         }},
        {"TFrm_CsvIn", [&] { shown(std::make_unique<TFrm_CsvIn>(p, files)); }},
        {"TFrm_khcsv", [&] { shown(std::make_unique<TFrm_khcsv>(p, files)); }},
        {"TKH_Dist", [&] { shown(std::make_unique<TKH_Dist>(p, folder.path())); }},
        {"TFrm_MKyse", [&] { shown(std::make_unique<TFrm_MKyse>(p)); }},
        {"TFrm_Cnt", [&] { shown(std::make_unique<TFrm_Cnt>(p)); }},
        {"TKH_Draw", [&] { shown(std::make_unique<TKH_Draw>(p, files)); }},
        {"TMV_Draw", [&] { shown(std::make_unique<TMV_Draw>(p, files)); }},
        {"TMP_Draw", [&] { shown(std::make_unique<TMP_Draw>(p, files)); }},
        {"TMT_Draw", [&] { shown(std::make_unique<TMT_Draw>(p, files)); }},
        {"TBV_Draw", [&] { shown(std::make_unique<TBV_Draw>(p, files)); }},
        {"TBP_Draw", [&] { shown(std::make_unique<TBP_Draw>(p, files)); }},
        {"TBT_Draw", [&] { shown(std::make_unique<TBT_Draw>(p, files)); }},
        {"TAT_Draw", [&] { shown(std::make_unique<TAT_Draw>(p, files)); }},
        {"TAT_Table", [&] { shown(std::make_unique<TAT_Table>(p, files)); }},
        {"TKHCB_Draw", [&] { shown(std::make_unique<TKHCB_Draw>(p, files)); }},
        {"TKHV_Draw", [&] { shown(std::make_unique<TKHV_Draw>(p, files)); }},
        {"TCont_Draw", [&] { shown(std::make_unique<TCont_Draw>(p, folder.path())); }},
        {"TTKI_Draw",
         [&] {
           // The gradient unit is saved and put back afterwards, so forms built later see the
           // project's own unit.
           const int32_t unit = p.Calc.GradientUnit;
           for (int32_t u : {1, 2}) {  // 度, ％
             p.Calc.GradientUnit = u;
             shown(std::make_unique<TTKI_Draw>(p, folder.path()));
           }
           p.Calc.GradientUnit = unit;
         }},
        {"TKH_Print", [&] { shown(std::make_unique<TKH_Print>(p, files)); }},
        {"TMV_Print", [&] { shown(std::make_unique<TMV_Print>(p, files)); }},
        {"TMT_Print", [&] { shown(std::make_unique<TMT_Print>(p, files)); }},
        {"TBV_Print", [&] { shown(std::make_unique<TBV_Print>(p, files)); }},
        {"TBT_Print", [&] { shown(std::make_unique<TBT_Print>(p, files)); }},
        {"TAT_Print", [&] { shown(std::make_unique<TAT_Print>(p, files)); }},
        {"TVTBL_Print", [&] { shown(std::make_unique<TVTBL_Print>(p, files)); }},
        {"TFrm_KekS",
         [&] {
           for (int32_t mode : {97, 98}) {
             editor = EditorState{};
             editor.PickMode = mode;
             shown(std::make_unique<TFrm_KekS>(p, editor, 25, 50));
           }
         }},
        {"TFrm_KekC",
         [&] {
           for (int32_t mode : {87, 88}) {
             editor = EditorState{};
             editor.PickMode = mode;
             shown(std::make_unique<TFrm_KekC>(p, editor, 25, 50));
           }
         }},
        {"TFrm_CalSC", [&] { shown(std::make_unique<TFrm_CalSC>(p)); }},
        {"TFrm_UndSA",
         [&] {
           // A haul from the site's cut block to its fill block, as the pick lays it down.
           ManualHaulRecord m;
           m.SourceKind = m.SinkKind = kBlockNode;
           m.SourceIndex = m.SinkIndex = -1;
           // The first block with a section of 0 or more and a positive cut total becomes the
           // source, and the section is taken from it. The first such block with a positive fill
           // total becomes the sink. Blocks whose section is negative are skipped.
           for (int32_t k = 0; k < p.BlockCount; ++k) {
             const BlockRecord& b = p.BlockRemainingTable[static_cast<std::size_t>(k)];
             if (b.Section < 0) continue;
             if (m.SourceIndex < 0 && b.CutTotal > 0) m.SourceIndex = k, m.Section = b.Section;
             if (m.SinkIndex < 0 && b.FillTotal > 0) m.SinkIndex = k;
           }
           m.Group = m.Order = 1;
           editor = EditorState{};
           // The index PutManualHaul returns becomes the selected slot the form opens on.
           editor.SelectedIndex = PutManualHaul(p, -1, m);
           auto form = std::make_unique<TFrm_UndSA>(p, editor);
           // FormShow must succeed before captions are gathered, the same way the form is prepared
           // when it is run.
           EXPECT_TRUE(form->FormShow());  // as Run shows it
           shown(std::move(form));
         }},
        {"TFrm_UndSD", [&] { shown(std::make_unique<TFrm_UndSD>(p)); }},
        {"TFrm_EnvDo", [&] { shown(std::make_unique<TFrm_EnvDo>(p)); }},
        {"TFrm_EnvKe", [&] { shown(std::make_unique<TFrm_EnvKe>(p)); }},
        {"TFrm_EnvKU", [&] { shown(std::make_unique<TFrm_EnvKU>(p)); }},
        {"TFrm_EnvB",
         [&] {
           TFrm_EnvB form(p);
           // Captions are gathered before and after switching to the second tab, so fields from
           // both tabs count.
           platform_test::AddShownCaptions(c, form);
           form.TabControl1->setCurrentIndex(1);  // 勾配
           platform_test::AddShownCaptions(c, form);
         }},
        {"TFrm_EnvBI",
         [&] {
           // Two tabs, two units and two modes give eight states, each prepared with the same row
           // and with a caption built from its tab and unit.
           for (int tab : {0, 1})
             for (int32_t unit : {1, 2})
               for (int mode : {0, 2}) {
                 TFrm_EnvBI form;
                 form.Prepare(ClassRowCaption(tab, unit), ClassRow{0, 10, 1}, mode);
                 platform_test::AddShownCaptions(c, form);
               }
         }},
        {"TFrm_EnvZ", [&] { shown(std::make_unique<TFrm_EnvZ>(p)); }},
        {"TFrm_DspOp", [&] { shown(std::make_unique<TFrm_DspOp>(p)); }},
        {"TFrm_DspSo", [&] { shown(std::make_unique<TFrm_DspSo>(p, folder.path())); }},
    };
    // A name missing from the map runs nothing and returns an empty set.
    const auto it = forms.find(name);
    if (it != forms.end()) it->second();
    return c;
  }

  // Members are destroyed in reverse order of declaration, so the editor, the file locations and
  // the main window go before the doubles and the temporary folder.
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;
  kelvaro::FileLocations files;
  EditorState editor;
};

TEST_F(HelpFields, EveryFieldATopicListsIsACaptionOfItsForm) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  // CheckFieldLists is given two lookups: captions by form name and the help number by form name.
  // It returns the names of the forms whose field lists it found.
  const std::set<std::string> listed = kelvaro_test::CheckFieldLists(
      doc, [this](const std::string& form) { return CaptionsOf(form); },
      [](const std::string& form) { return HelpContextOf(form.c_str()); });
  // Every form with a help topic has its fields listed there.
  for (const HelpContext& c : HelpContexts()) {
    // A context counts as a form when its name starts with 'T' or is the main window's name; every
    // such form must have had a field list.
    const bool form = c.name[0] == 'T' || std::string(c.name) == "Frm_Menu";
    if (form) {
      EXPECT_TRUE(listed.count(c.name)) << c.name << " has no list of its fields in its topic";
    }
  }
}

}  // namespace
}  // namespace brasko
