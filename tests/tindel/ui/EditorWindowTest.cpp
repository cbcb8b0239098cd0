// The editor's main window and dialogs offscreen: the start with a
// filepath2.env, the commands and their enabling, the pop-up of the mode, the
// rubber band of the rectangle zoom on the window's image, the table editor
// driven through its widgets (register, cancel, the close box, a full
// table), and the soil-layer, display and digits dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/core/Cp932.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/SectionFixtures.h"
#include "tindel/core/TableEditorModel.h"
#include "tindel/ui/ColourDialog.h"
#include "tindel/ui/DigitsDialog.h"
#include "tindel/ui/MainWindow.h"
#include "tindel/ui/SoilLayerDialog.h"
#include "tindel/ui/TableEditor.h"

namespace tindel {
namespace {

using platform::MsgResult;

using platform_test::WhenModal;

void Leave(QWidget* w) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(w, &out);
}

struct WindowFixture : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TMain_Frm> w;

  void Start() {
    w = std::make_unique<TMain_Frm>(folder.path());
    w->resize(800, 604);
  }
  SectionDocument& doc() { return w->document(); }
  std::string Title() const { return w->windowTitle().toStdString(); }
  // Two sections A (10 m) and B (20 m), A current.
  void AddTwoSections() {
    testing::AddSection(doc(), "A", 10.0);
    testing::AddSection(doc(), "B", 20.0);
    doc().SortSectionsByChainage(0);
    doc().LoadWorkingSection(0);
    w->SectionListChanged();
  }
  void TearDown() override { w.reset(); }
};

// The table editor made ready for the keyboard: its window active, the
// cursor on the first point's L.
void StartTyping(TEdit_Frm* e) {
  QApplication::setActiveWindow(e);
  EXPECT_TRUE(QTest::qWaitForWindowActive(e));
  e->StringGrid1->setFocus(Qt::OtherFocusReason);
  e->SelectCell(1, 1);
}

// Types a value and then `key` as the user does. Keys go where the focus
// is: the grid, or the cell's editor once the cursor or the first key has
// opened it.
void TypeThen(TEdit_Frm* e, const std::string& text, Qt::Key key) {
  for (char c : text) QTest::keyClicks(QApplication::focusWidget(), QString(QChar(c)));
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor, e->StringGrid1) << "no cell editor opened";
  QTest::keyClick(editor, key);
}

TEST_F(WindowFixture, StartsUntitledWithTheRecentFilesOfFilepath2) {
  const std::string last = folder / "site.tdw";
  brasko_test::WriteWholeFile(folder / "filepath2.env", folder.path() + "\nsite\n" + last + "\n");
  Start();
  EXPECT_EQ(Title(), "Kelvaro－横断編集(無題)");
  EXPECT_TRUE(w->Action("F1")->isVisible());
  EXPECT_NE(w->Action("F1")->text().toStdString().find(last), std::string::npos);
  EXPECT_FALSE(w->Action("F2")->isVisible());
  EXPECT_EQ(doc().Files.LastFileName, "site");
  EXPECT_EQ(w->editor().UiMode, kUiNormal);
  EXPECT_EQ(w->Panel3->text().toStdString(), kDefaultPrompt);
  // Normal mode: the layer box is hidden, the mode menus too.
  EXPECT_FALSE(w->ComboBox_Ds->isVisibleTo(w.get()));
  EXPECT_FALSE(w->Action("MouseEdit")->isVisible());
  EXPECT_TRUE(w->Action("File")->isVisible());
  // The commands of normal mode are enabled.
  for (const char* on : {"New_Data", "Open", "Save", "DAdd", "PdAdd", "DDel", "AllShow", "DispSet", "DsoSet",
                         "BitBtnZin", "BitBtnOpen", "VerDisp", "DCheck", "MEdit", "PMouse", "Koushi", "KCSV1", "KCSV2", "BitBtnCin", "Mesh", "TRead", "PTab", "TabSet"})
    EXPECT_TRUE(w->IsCommandEnabled(on)) << on;
}

TEST_F(WindowFixture, SectionChoiceEditAndDelete) {
  Start();
  // Edit and delete with an empty section box do nothing.
  w->Action("DEdit")->trigger();
  w->Action("DDel")->trigger();
  EXPECT_EQ(doubles.messages.shown().size(), 0u);
  AddTwoSections();
  ASSERT_EQ(w->ComboBox_Name->count(), 2);
  // Choosing B stores A back (unchanged) and shows B.
  doc().WorkingSection.Chainage = 10.0;
  w->ComboBox_Name->setCurrentIndex(1);
  w->ComboBox_NameChange();
  EXPECT_EQ(platform::ToUtf8(doc().WorkingSection.Name), "B");
  doubles.messages.Expect(MsgResult::Yes, "現在の断面を削除しますか？", "確認");
  w->Action("PdDel")->trigger();
  EXPECT_EQ(w->ComboBox_Name->count(), 1);
  EXPECT_EQ(w->ComboBox_Name->currentIndex(), -1);
  EXPECT_EQ(doc().SectionList.CurrentSectionIndex, -1);
  EXPECT_EQ(doc().DocumentModified, 1);
}

TEST_F(WindowFixture, RightClickPopsUpTheMenuOfTheMode) {
  Start();
  w->show();
  w->SetUiMode(kUiEditingSection);
  w->Image1MouseDown(MouseButton::Right, 20, 20);
  EXPECT_TRUE(w->Menu("PopupMenu1")->isVisible());
  w->Menu("PopupMenu1")->hide();
  w->SetUiMode(kUiMouseEditing);
  EXPECT_TRUE(w->Action("MouseEdit")->isVisible());
  EXPECT_FALSE(w->ComboBox_Name->isEnabled());
  w->Image1MouseDown(MouseButton::Right, 20, 20);
  EXPECT_TRUE(w->Menu("PopupMenu2")->isVisible());
  w->Menu("PopupMenu2")->hide();
  w->SetUiMode(kUiNormal);
}

TEST_F(WindowFixture, OneRubberBandStaysAfterMouseMoves) {
  Start();
  AddTwoSections();
  w->ShowWholeSection();
  const QImage before = w->Image1->canvas().image().copy();
  w->Action("AreaBig")->trigger();
  EXPECT_NE(w->Panel3->text().toStdString().find("１点目"), std::string::npos);
  w->Image1MouseDown(MouseButton::Left, 100, 100);
  for (auto [x, y] : {std::pair{150, 150}, {300, 120}, {220, 190}}) w->Image1MouseMove(x, y);
  EXPECT_NE(w->Panel2->text().toStdString().find("L="), std::string::npos);
  const QImage& now = w->Image1->canvas().image();
  int changed = 0;
  bool offBand = false;
  for (int y = 0; y < now.height(); ++y)
    for (int x = 0; x < now.width(); ++x) {
      if (now.pixel(x, y) == before.pixel(x, y)) continue;
      ++changed;
      const bool onEdge = ((x == 100 || x == 219) && y >= 100 && y < 190) || ((y == 100 || y == 189) && x >= 100 && x < 220);
      offBand = offBand || !onEdge;
    }
  EXPECT_GT(changed, 200);
  EXPECT_FALSE(offBand);
  // The other button removes it and goes back to the first corner.
  w->Image1MouseDown(MouseButton::Right, 220, 190);
  EXPECT_EQ(w->picks().PickState, kPickZoomInFirst);
  EXPECT_EQ(w->Image1->canvas().image(), before);
  // A finished zoom leaves the default prompt and a new scale.
  const double scale = doc().View.Scale;
  w->Image1MouseDown(MouseButton::Left, 100, 100);
  w->Image1MouseDown(MouseButton::Left, 200, 160);
  EXPECT_EQ(w->picks().PickState, kPickNone);
  EXPECT_GT(doc().View.Scale, scale);
  EXPECT_EQ(w->Panel3->text().toStdString(), kDefaultPrompt);
}

TEST_F(WindowFixture, TableEditorRegistersATypedSection) {
  Start();
  AddTwoSections();
  WhenModal<TEdit_Frm>([](TEdit_Frm* e) {
    EXPECT_EQ(e->Edit_Danmen->text(), QString());
    EXPECT_EQ(e->ColumnCount(), 5);  // 現 況 高
    e->Edit_Danmen->setText(QStringLiteral("中間"));
    e->Edit_Tuika->setText(QStringLiteral("15"));
    Leave(e->Edit_Tuika);
    EXPECT_EQ(e->Edit_Tuika->text(), QStringLiteral("15.000"));
    EXPECT_TRUE(e->TypeIntoCell(1, 1, "4"));
    EXPECT_TRUE(e->TypeIntoCell(3, 1, "100"));
    EXPECT_TRUE(e->TypeIntoCell(1, 2, "10"));
    EXPECT_TRUE(e->TypeIntoCell(3, 2, "101.5"));
    EXPECT_EQ(e->grid().Cell(2, 2), "   6.000");
    EXPECT_FALSE(e->TypeIntoCell(3, 3, "abc"));  // refused, cell unchanged
    EXPECT_TRUE(e->grid().IsEmpty(3, 3));
    // The cursor skips the derived dL column.
    e->SelectCell(1, 2);
    e->SelectCell(2, 2);
    EXPECT_EQ(e->Cursor(), (GridCursor{3, 2}));
    e->Btn_S->click();
  });
  doubles.messages.Expect(MsgResult::Ok, kNotANumberMessage, "エラー");
  w->Action("DAdd")->trigger();
  EXPECT_EQ(testing::Names(doc()), (std::vector<std::string>{"A", "中間", "B"}));
  EXPECT_EQ(w->ComboBox_Name->currentIndex(), 1);
  EXPECT_EQ(doc().DocumentModified, 1);
  const CrossSection* s = doc().Section(1);
  ASSERT_EQ(s->Lines[1].Count(), 2);
  EXPECT_EQ(s->Lines[1][1].H, 101.5);
  EXPECT_EQ(w->editor().UiMode, kUiAddingSection);
}

// Tab in the grid moves as Enter does, typing or not: L, Tab, H, Tab goes on
// to the next point's L, so each value lands in its own cell.
TEST_F(WindowFixture, TableEditorTabMovesToTheNextCellAsEnterDoes) {
  Start();
  AddTwoSections();
  bool ran = false;
  WhenModal<TEdit_Frm>([&](TEdit_Frm* e) {
    ran = true;
    ASSERT_EQ(e->ColumnCount(), 5);
    StartTyping(e);
    TypeThen(e, "4", Qt::Key_Tab);
    EXPECT_EQ(e->Cursor(), (GridCursor{3, 1}));  // over the derived dL
    TypeThen(e, "100", Qt::Key_Tab);
    EXPECT_EQ(e->Cursor(), (GridCursor{1, 2}));  // on to the next point
    TypeThen(e, "10", Qt::Key_Return);
    EXPECT_EQ(e->Cursor(), (GridCursor{3, 2}));
    TypeThen(e, "101.5", Qt::Key_Tab);
    EXPECT_EQ(e->Cursor(), (GridCursor{1, 3}));
    EXPECT_NE(e->grid().Cell(1, 1).find("4.000"), std::string::npos);
    EXPECT_NE(e->grid().Cell(3, 1).find("100.000"), std::string::npos);
    EXPECT_NE(e->grid().Cell(1, 2).find("10.000"), std::string::npos);
    EXPECT_NE(e->grid().Cell(3, 2).find("101.500"), std::string::npos);
    // Tab over a cell without typing moves on and changes nothing.
    e->SelectCell(3, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(e->Cursor(), (GridCursor{1, 2}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(e->Cursor(), (GridCursor{3, 2}));
    EXPECT_NE(e->grid().Cell(3, 1).find("100.000"), std::string::npos);
    EXPECT_NE(e->grid().Cell(1, 2).find("10.000"), std::string::npos);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == e->StringGrid1 || e->StringGrid1->isAncestorOf(focus));  // Tab stays in the grid
    e->Btn_C->click();
  });
  w->Action("DAdd")->trigger();
  EXPECT_TRUE(ran);
}

// On the plan line Enter goes L, H, 路厚: L and H typed in pairs put every
// second L into 路厚. A thickness below 0 is refused on leaving its cell,
// naming the row; the cursor moves on as the keys say.
TEST_F(WindowFixture, TableEditorRefusesANegativeRoadThicknessTypedIntoItsCell) {
  Start();
  AddTwoSections();
  bool ran = false;
  WhenModal<TEdit_Frm>([&](TEdit_Frm* e) {
    ran = true;
    e->ComboBox_Ds->setCurrentIndex(kPlanLine);
    e->ComboBox_DsChange();
    ASSERT_EQ(e->ColumnCount(), 7);
    StartTyping(e);
    for (const char* value : {"-20", "8", "-10", "10", "10", "10", "20", "12"}) TypeThen(e, value, Qt::Key_Return);
    const auto row = [&](int r) {
      std::vector<std::string> cells;
      for (int c : {kGridColumnL, kGridColumnH, kGridColumnRoad}) cells.push_back(e->grid().Cell(c, r));
      return cells;
    };
    EXPECT_EQ(row(1), (std::vector<std::string>{" -20.000", "   8.000", ""}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"  10.000", "  10.000", "  10.000"}));
    EXPECT_EQ(row(3), (std::vector<std::string>{"  20.000", "  12.000", ""}));
    EXPECT_EQ(e->Cursor(), (GridCursor{kGridColumnRoad, 3}));
    if (const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR"))
      e->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/table-editor-plan.png"));
    e->Btn_C->click();
  });
  doubles.messages.Expect(MsgResult::Ok, "計画高の1行目の路厚がマイナスです。", "エラー");
  w->Action("DAdd")->trigger();
  EXPECT_TRUE(ran);
  EXPECT_EQ(doubles.messages.remaining(), 0u);
}

// A section whose plan line already carries a thickness below 0 (an older
// file) opens in the editor as it is; 登録 refuses it naming the row and shows
// that cell of the plan line, and stores once it is mended.
TEST_F(WindowFixture, TableEditorRegisterRefusesANegativeRoadThickness) {
  Start();
  AddTwoSections();
  doc().LoadWorkingSection(0);
  doc().WorkingSection.Lines[kPlanLine][1].Road = -0.5;
  doc().StoreWorkingSection(0);
  doc().DocumentModified = 0;
  WhenModal<TEdit_Frm>([&](TEdit_Frm* e) {
    e->ComboBox_Ds->setCurrentIndex(kGroundLine);
    e->ComboBox_DsChange();
    e->Btn_S->click();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->ColumnCount(), 7);
    EXPECT_EQ(e->Cursor(), (GridCursor{kGridColumnRoad, 2}));
    EXPECT_EQ(e->grid().Cell(kGridColumnRoad, 2), "  -0.500");
    EXPECT_TRUE(e->TypeIntoCell(kGridColumnRoad, 2, "0.5"));
    e->Btn_S->click();
  });
  doubles.messages.Expect(MsgResult::Ok, "計画高の2行目の路厚がマイナスです。", "エラー");
  w->Action("DEdit")->trigger();
  EXPECT_EQ(doc().Section(0)->Lines[kPlanLine][1].Road, 0.5);
  EXPECT_EQ(doc().DocumentModified, 1);
}

TEST_F(WindowFixture, ClosingWhileAddingLeavesTheCurrentSectionAsItWas) {
  Start();
  AddTwoSections();
  const CrossSection before = *doc().Section(0);
  for (int way = 0; way < 2; ++way) {
    WhenModal<TEdit_Frm>([way](TEdit_Frm* e) {
      e->Edit_Danmen->setText(QStringLiteral("捨てる"));
      e->TypeIntoCell(1, 1, "1");
      e->TypeIntoCell(3, 1, "2");
      e->ComboBox_Ds->setCurrentIndex(0);
      e->ComboBox_DsChange();
      if (way == 0) e->close();  // the close box
      else e->Btn_C->click();
    });
    w->Action("DAdd")->trigger();
    // Choosing another section stores the working copy into the current one.
    w->ComboBox_Name->setCurrentIndex(1);
    w->ComboBox_NameChange();
    EXPECT_EQ(*doc().Section(0), before) << way;
    w->ComboBox_Name->setCurrentIndex(0);
    w->ComboBox_NameChange();
  }
  EXPECT_EQ(doc().DocumentModified, 0);
}

TEST_F(WindowFixture, AddingToAFullTableIsRefusedAtOnce) {
  Start();
  for (int k = 0; k < kMaxSections; ++k) testing::AddSection(doc(), "S" + std::to_string(k), k, {1}, 2);
  doc().SortSectionsByChainage(0);
  w->SectionListChanged();
  doubles.messages.Expect(MsgResult::Ok, kSectionTableFullMessage, "エラー");
  w->Action("DAdd")->trigger();  // no editor comes up
  EXPECT_EQ(doc().SectionList.CrossSectionCount, kMaxSections);
}

TEST_F(WindowFixture, SoilLayerDialogThroughItsWidgets) {
  Start();
  WhenModal<TFrm_EnvDo>([](TFrm_EnvDo* d) {
    EXPECT_EQ(d->MethodBoxes[2]->currentText(), QStringLiteral("標高入力"));
    EXPECT_EQ(d->RateAfterEdits[0]->text(), QStringLiteral("1.00000"));
    // Fifteen full-width characters fill the thirty bytes; a sixteenth is refused.
    QLineEdit* name = d->NameEdits[1];
    name->clear();
    const QString fifteen = QString(15, QChar(0x5CA9));  // 岩
    for (QChar c : fifteen + QChar(0x5CA9)) name->insert(QString(c));
    EXPECT_EQ(name->text(), fifteen);
    // 軟岩Ⅱ becomes 計算しない by typing, tidied on leaving.
    d->MethodBoxes[2]->setEditText(QStringLiteral("  計算しない "));
    Leave(d->MethodBoxes[2]->lineEdit());
    EXPECT_EQ(d->MethodBoxes[2]->currentText(), QStringLiteral("計算しない"));
    d->RateInEdits[3]->setText(QStringLiteral("1.2"));
    Leave(d->RateInEdits[3]);
    EXPECT_EQ(d->RateInEdits[3]->text(), QStringLiteral("1.20000"));
    d->Btn_Ok->click();
  });
  w->Action("DsoSet")->trigger();
  EXPECT_EQ(doc().Conversion.LayerFlags[3], 0);
  EXPECT_EQ(doc().SoilLayers.LayerName[1].size(), 30u);
  EXPECT_EQ(doc().SoilLayers.RateInHaul[3], 1.2);
  EXPECT_EQ(doc().DocumentModified, 1);
  // Cancel stores nothing.
  doc().DocumentModified = 0;
  WhenModal<TFrm_EnvDo>([](TFrm_EnvDo* d) {
    d->NameEdits[0]->setText(QStringLiteral("x"));
    d->Btn_Cancel->click();
  });
  w->Action("DsoSet")->trigger();
  EXPECT_EQ(platform::ToUtf8(doc().SoilLayers.LayerName[0]), "土　　砂");
  EXPECT_EQ(doc().DocumentModified, 0);
}

TEST_F(WindowFixture, DisplayDialogRefusesABadRatioAndStoresColours) {
  Start();
  WhenModal<TColor_Frm>([](TColor_Frm* d) {
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("1.0"));
    d->ComboBoxes[1]->setCurrentIndex(12);  // 銀　　色
    d->Edit1->setText(QStringLiteral("0"));
    d->Button1->click();  // refused: stays open
    EXPECT_TRUE(d->isVisible());
    d->Edit1->setText(QStringLiteral("2"));
    d->Button1->click();
  });
  doubles.messages.Expect(MsgResult::Ok, "表示比率", "エラー");
  w->Action("DispSet")->trigger();
  EXPECT_EQ(doc().View.VerticalRatio, 2.0);
  EXPECT_EQ(doc().View.Colours[1], 0xC0C0C0u);
  WhenModal<TColor_Frm>([](TColor_Frm* d) {
    EXPECT_EQ(d->ComboBoxes[1]->currentText(), QStringLiteral("明 灰 色"));
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("2.0"));
    d->Button2->click();
  });
  w->ToolButton("BitBtnDSet")->click();
}

TEST_F(WindowFixture, DigitsDialogShowsRoundsAndStores) {
  Start();
  WhenModal<TKeta_Frm>([](TKeta_Frm* d) {
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("2"));
    EXPECT_TRUE(d->RuleA->isChecked());
    d->Edit3->setText(QStringLiteral("2.7"));
    Leave(d->Edit3);
    EXPECT_EQ(d->Edit3->text(), QStringLiteral("3"));
    d->RuleB->setChecked(true);
    d->Button3->click();
  });
  w->ShowDigitsDialog();
  EXPECT_EQ(doc().Conversion.SectionAreaDigits, 3);
  EXPECT_EQ(doc().SectionRoundingRule, 1);
  EXPECT_EQ(doc().DocumentModified, 1);
}

}  // namespace
}  // namespace tindel
