// The editor's help read against its forms: every field name a topic lists
// for a form is a caption the form shows (taken from the form itself, built
// offscreen with the sample road open), and every form's list stands in the
// topic its help number opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "support/FileTestSupport.h"
#include "support/FormCaptions.h"
#include "support/HelpDocument.h"
#include "support/HelpFieldLists.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/EditorHelp.h"
#include "tindel/ui/AboutBox.h"
#include "tindel/ui/ColourDialog.h"
#include "tindel/ui/ConversionDialog.h"
#include "tindel/ui/DigitsDialog.h"
#include "tindel/ui/LayerCsvDialog.h"
#include "tindel/ui/MainWindow.h"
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

const std::string kDocument = std::string(KELVARO_TEST_DATA) + "/../../tindel/help/tindel.html";
const std::string kSample = std::string(KELVARO_TEST_DATA) + "/../../examples/sample_road.tdw";

class EditorHelpFields : public ::testing::Test {
 protected:
  void SetUp() override {
    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
    doubles.messages.AllowUnusedAnswers();
    w = std::make_unique<TMain_Frm>(folder.path());
    doubles.files.ExpectOpen(kSample);
    w->OpenClick();
  }

  // The captions of the form `name` (its class name), in the states the
  // editor opens it in; empty when the form is not known here.
  std::set<std::string> CaptionsOf(const std::string& name) {
    std::set<std::string> c;
    const std::map<std::string, std::function<void()>> forms{
        {"TMain_Frm", [&] { platform_test::AddShownCaptions(c, *w); }},
        {"TEdit_Frm", [&] { platform_test::AddShownCaptions(c, *w->Edit_Frm); }},
        {"TCheck_Frm", [&] { platform_test::AddShownCaptions(c, *w->Check_Frm); }},
        {"TFrm_EnvDo", [&] { platform_test::AddShownCaptions(c, *w->Frm_EnvDo); }},
        {"TColor_Frm", [&] { platform_test::AddShownCaptions(c, *w->Color_Frm); }},
        {"TCnv_Frm", [&] { platform_test::AddShownCaptions(c, *w->Cnv_Frm); }},
        {"TDan_Frm", [&] { platform_test::AddShownCaptions(c, *w->Cnv_Frm->Dan_Frm); }},
        {"TKeta_Frm", [&] { platform_test::AddShownCaptions(c, *w->Keta_Frm); }},
        {"TPrint_Frm", [&] { platform_test::AddShownCaptions(c, *w->Print_Frm); }},
        {"TRS_Frm", [&] { platform_test::AddShownCaptions(c, *w->RS_Frm); }},
        {"TZSet_Frm", [&] { platform_test::AddShownCaptions(c, *w->ZSet_Frm); }},
        {"THosei_Frm", [&] { platform_test::AddShownCaptions(c, *w->Hosei_Frm); }},
        {"TAboutBox", [&] { platform_test::AddShownCaptions(c, *w->AboutBox); }},
        {"TCsv_Frm",
         [&] {
           for (bool read : {true, false}) {
             w->Csv_Frm->SetReadMode(read);
             platform_test::AddShownCaptions(c, *w->Csv_Frm);
           }
         }},
    };
    const auto it = forms.find(name);
    if (it != forms.end()) it->second();
    return c;
  }

  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TMain_Frm> w;
};

TEST_F(EditorHelpFields, EveryFieldATopicListsIsACaptionOfItsForm) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  const std::set<std::string> listed = kelvaro_test::CheckFieldLists(
      doc, [this](const std::string& form) { return CaptionsOf(form); },
      [](const std::string& form) { return EditorFormHelpContext(form); });
  // Every form with a help number has its fields listed in its topic.
  for (const EditorHelpContext& c : EditorHelpContexts(0, 0)) {
    const bool form = EditorFormHelpContext(c.name) != 0;
    if (form) {
      EXPECT_TRUE(listed.count(c.name)) << c.name << " has no list of its fields in its topic";
    }
  }
}

}  // namespace
}  // namespace tindel
