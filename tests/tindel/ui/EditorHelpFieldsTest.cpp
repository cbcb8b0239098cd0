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

  // The captions of a form shown: shown, read, hidden.
  void Add(std::set<std::string>& captions, QWidget& form) {
    form.show();
    QApplication::processEvents();
    const std::set<std::string> shown = platform_test::FormCaptions(form);
    captions.insert(shown.begin(), shown.end());
    form.hide();
  }

  // The captions of the form `name` (its class name), in the states the
  // editor opens it in; empty when the form is not known here.
  std::set<std::string> CaptionsOf(const std::string& name) {
    std::set<std::string> c;
    const std::map<std::string, std::function<void()>> forms{
        {"TMain_Frm", [&] { Add(c, *w); }},
        {"TEdit_Frm", [&] { Add(c, *w->Edit_Frm); }},
        {"TCheck_Frm", [&] { Add(c, *w->Check_Frm); }},
        {"TFrm_EnvDo", [&] { Add(c, *w->Frm_EnvDo); }},
        {"TColor_Frm", [&] { Add(c, *w->Color_Frm); }},
        {"TCnv_Frm", [&] { Add(c, *w->Cnv_Frm); }},
        {"TDan_Frm", [&] { Add(c, *w->Cnv_Frm->Dan_Frm); }},
        {"TKeta_Frm", [&] { Add(c, *w->Keta_Frm); }},
        {"TPrint_Frm", [&] { Add(c, *w->Print_Frm); }},
        {"TRS_Frm", [&] { Add(c, *w->RS_Frm); }},
        {"TZSet_Frm", [&] { Add(c, *w->ZSet_Frm); }},
        {"THosei_Frm", [&] { Add(c, *w->Hosei_Frm); }},
        {"TAboutBox", [&] { Add(c, *w->AboutBox); }},
        {"TCsv_Frm",
         [&] {
           for (bool read : {true, false}) {
             w->Csv_Frm->SetReadMode(read);
             Add(c, *w->Csv_Frm);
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
  EXPECT_EQ(doc.StrayFields(), std::vector<std::string>{});
  std::map<std::string, std::set<std::string>> captions;
  std::set<std::string> listed;
  for (const kelvaro_test::HelpFieldList& list : doc.FieldLists()) {
    EXPECT_EQ(list.unmarkedEntries, std::vector<std::string>{}) << "topic " << list.section;
    EXPECT_FALSE(list.fields.empty()) << "topic " << list.section;
    for (const std::string& form : list.forms) {
      SCOPED_TRACE("topic " + list.section + ", form " + form);
      if (!captions.count(form)) captions[form] = CaptionsOf(form);
      ASSERT_FALSE(captions[form].empty()) << "no form of that name";
      if (const int32_t number = EditorFormHelpContext(form); number != 0) {
        const kelvaro_test::HelpSection* topic = doc.SectionOf(platform::Format("%d", number));
        const bool inTopic = topic && topic->id == list.section;
        if (inTopic) listed.insert(form);
        EXPECT_TRUE(inTopic || list.forms.size() > 1) << "the form's help number opens another topic";
      }
      for (const std::string& field : list.fields)
        EXPECT_TRUE(platform_test::IsCaption(captions[form], field)) << "\"" << field << "\" is no caption of the form";
    }
  }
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
