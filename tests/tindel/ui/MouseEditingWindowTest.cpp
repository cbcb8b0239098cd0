// Mouse editing through the main window offscreen: the menu item enters the
// mode, clicks on the section view move a point, and the end of the mode
// stores the edit.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <memory>

#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/MouseEditing.h"
#include "tindel/core/SectionCheckFixtures.h"
#include "tindel/ui/MainWindow.h"

namespace tindel {
namespace {

TEST(MouseEditingWindow, MenuEntersTheModeAndAMoveIsStoredAtTheEnd) {
  brasko_test::TempFolder folder;
  platform_test::ScriptedMessages messages;
  platform::MessageService* previous = platform::SetMessages(&messages);
  {
    TMain_Frm w(folder.path());
    SectionDocument& doc = w.document();
    // Without a current section the mode does not begin.
    w.Action("MEdit")->trigger();
    EXPECT_EQ(w.editor().UiMode, kUiNormal);

    testing::Stack(doc, "A", 0);
    testing::Store(doc);
    doc.SectionList.CurrentSectionIndex = 0;
    doc.LoadWorkingSection(0);
    doc.View.Scale = 10.0;
    doc.View.CentreL = 0.0;
    doc.View.CentreH = 0.0;
    w.RedrawView();

    w.Action("MEdit")->trigger();
    EXPECT_EQ(w.editor().UiMode, kUiMouseEditing);
    EXPECT_TRUE(w.ComboBox_Ds->isVisibleTo(&w));
    EXPECT_EQ(doc.WorkingSection.CurrentLayer, kGroundLine);

    w.Action("Mp_Move")->trigger();
    const SectionViewSettings& v = doc.View;
    w.Image1MouseDown(MouseButton::Left, PixelX(v, 0), PixelY(v, 1));
    w.Image1MouseDown(MouseButton::Left, PixelX(v, 2), PixelY(v, 3));
    messages.Expect(platform::MsgResult::Yes, kAskMove);
    w.Image1MouseDown(MouseButton::Right, 0, 0);
    const SectionPoint moved = doc.WorkingSection.Lines[kGroundLine][1];

    messages.Expect(platform::MsgResult::Yes, kAskKeepMouseEdits);
    w.Action("MM_End")->trigger();
    EXPECT_EQ(w.editor().UiMode, kUiNormal);
    EXPECT_EQ(w.picks().PickState, kPickNone);
    EXPECT_EQ(doc.Section(0)->Lines[kGroundLine][1].L, moved.L);
    EXPECT_EQ(doc.Section(0)->Lines[kGroundLine][1].H, moved.H);
    EXPECT_NEAR(moved.L, 2.0, 0.11);
    EXPECT_NEAR(moved.H, 3.0, 0.11);
    EXPECT_EQ(doc.DocumentModified, 1);
  }
  platform::SetMessages(previous);
}

}  // namespace
}  // namespace tindel
