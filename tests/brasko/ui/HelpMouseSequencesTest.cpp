// The mouse sequences the help gives for the point, line, section and frame
// commands, run on the main window: after each click of a sequence the plan
// view shows, asks, opens or stores what the sequence says, and the help's
// text tells the same clicks in the same order with the same questions.
//
// A sequence (data-pick) is a list of steps separated by blanks; a step is
// the button (左, 右, or 座標入力 for the button of that name) and, after
// ":", what the click does, several effects joined by "→":
//   仮置き   the new point or frame, or the one being moved, is put where the
//            click was, nothing stored yet
//   選択     an existing point, frame or section is taken, nothing stored
//   始点     the first point of a line is held, nothing stored
//   取消     what was held is put back, nothing stored, the command goes on
//   問「…」  the click asks this question (answered はい)
//   画面「…」the click opens the form of this title (answered OK)
//   追加 / 移動 / 削除   one item more / the held item stored where it was
//            put / one item less
//   終了     the command ends
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brasko/app/CommandIds.h"
#include "brasko/app/HelpContexts.h"
#include "brasko/app/MenuTree.h"
#include "brasko/app/PickModes.h"
#include "brasko/app/PlanEditing.h"
#include "brasko/app/PlanView.h"
#include "brasko/model/Project.h"
#include "brasko/ui/CoordinateEntryDialog.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/SectionFrameNumberDialog.h"
#include "platform/core/Format.h"
#include "support/HelpDocument.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

const std::string kDocument = std::string(KELVARO_TEST_DATA) + "/../../brasko/help/brasko.html";

struct Step {
  std::string button;
  std::vector<std::string> effects;
};

std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t at = text.find(by, from);
    const std::string piece = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!piece.empty()) out.push_back(piece);
    if (at == std::string::npos) break;
    from = at + by.size();
  }
  return out;
}

std::vector<Step> ParseSequence(const std::string& sequence) {
  std::vector<Step> steps;
  for (const std::string& word : Split(sequence, " ")) {
    const std::size_t colon = word.find(':');
    steps.push_back({word.substr(0, colon),
                     colon == std::string::npos ? std::vector<std::string>{} : Split(word.substr(colon + 1), "→")});
  }
  return steps;
}

// The text inside 「」 of an effect such as 問「…」, or "".
std::string Quoted(const std::string& effect, const std::string& head) {
  const std::string open = head + "「";
  if (effect.rfind(open, 0) != 0 || effect.size() < open.size() + std::string("」").size()) return "";
  return effect.substr(open.size(), effect.size() - open.size() - std::string("」").size());
}

// The clicks a text tells, in order: 左クリック, 右クリック and 座標入力ボタン
// as 左, 右 and 座標入力.
std::vector<std::string> ClicksTold(const std::string& text) {
  const std::pair<const char*, const char*> words[] = {
      {"左クリック", "左"}, {"右クリック", "右"}, {"座標入力ボタン", "座標入力"}};
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    bool found = false;
    for (const auto& [word, button] : words)
      if (text.compare(at, std::string(word).size(), word) == 0) {
        out.push_back(button);
        at += std::string(word).size();
        found = true;
        break;
      }
    if (!found) ++at;
  }
  return out;
}

class HelpMouseSequences : public ::testing::Test {
 protected:
  void SetUp() override { doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Yes); }

  // A new main window holding the scene of `mode`.
  void Start(int32_t mode) {
    w.reset();
    w = brasko_test::StartWithTemplate(folder);
    w->show();
    fresh_ = ring_ = 0;
    Scene(mode);
  }

  Project& P() { return w->project(); }
  EditorState& E() { return w->editor(); }

  // The square of four points (100, 100) to (200, 200) in the list the mode
  // edits, its first side a line; sections get the whole square closed and
  // section 1 inside; frames get frame 1 at (150, 150) of 2 x 2 meshes.
  void Scene(int32_t mode) {
    mode_ = mode;
    const double corners[][2] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    const int32_t points = mode == 10 ? 0 : mode == 52 || mode == 51 ? 50 : mode == 56 ? 55 : mode == 81 ? 80 : mode;
    if (points != 0) {
      PointListInfo l = PointListOf(P(), points);
      for (int k = 0; k < 4; ++k) l.status[k] = k + 1, l.x[k] = corners[k][0], l.y[k] = corners[k][1];
      for (int n = 0; n < (mode == 52 ? 4 : 1) && l.lines; ++n)
        l.lines->Status[n] = n + 1, l.lines->Start[n] = n, l.lines->End[n] = (n + 1) % 4;
    }
    if (mode == 52) {
      P().SectionTable[0] = SectionRecord{1, 130, 150};
      P().SectionCount = 1;
    }
    if (mode == 10) {
      P().Drawing.FrameMeshesI = P().Drawing.FrameMeshesJ = 2;
      P().FrameTable[0] = FrameRecord{1, 150, 150};
      P().FrameCount = 1;
    }
    w->RedrawPlanView();
  }

  bool PointMode() const { return IsPointMode(mode_); }
  PointListInfo Points() { return PointListOf(P(), mode_); }
  LineList* Lines() {
    switch (mode_) {
      case 51: return &P().SectionBoundaryLines;
      case 56: return &P().ObstacleLines;
      default: return &P().PlanBoundaryLines;
    }
  }

  int LiveCount() {
    if (PointMode()) {
      int n = 0;
      const PointListInfo l = Points();
      for (int k = 0; k < l.capacity; ++k) n += l.InUse(k);
      return n;
    }
    if (IsLineMode(mode_)) {
      int n = 0;
      for (int k = 0; k < kListLines; ++k) n += Lines()->InUse(k) && Lines()->Start[k] != Lines()->End[k];
      return n;
    }
    return mode_ == 52 ? P().SectionCount : P().FrameCount;
  }

  // What the mode's list holds, as text, for comparing before and after.
  std::string Snapshot() {
    std::ostringstream out;
    if (PointMode()) {
      const PointListInfo l = Points();
      for (int k = 0; k < l.capacity; ++k)
        if (l.InUse(k)) out << k << ':' << l.status[k] << ':' << l.x[k] << ':' << l.y[k] << ';';
    } else if (IsLineMode(mode_)) {
      for (int k = 0; k < kListLines; ++k)
        if (Lines()->InUse(k)) out << Lines()->Start[k] << '-' << Lines()->End[k] << ';';
    } else if (mode_ == 52) {
      for (int k = 0; k < P().SectionCount; ++k)
        out << P().SectionTable[k].SectionNumber << ':' << P().SectionTable[k].X << ';';
    } else {
      for (int k = 0; k < P().FrameCount; ++k)
        out << P().FrameTable[k].FrameNumber << ':' << P().FrameTable[k].X << ':' << P().FrameTable[k].Y << ';';
    }
    return out.str();
  }

  // Where the item being placed or moved stands, or nothing.
  bool Held(double& x, double& y) {
    const int32_t k = E().SelectedIndex;
    if (PointMode()) {
      const PointListInfo l = Points();
      if (k < 0 || k >= l.capacity) return false;
      x = l.x[k], y = l.y[k];
      return true;
    }
    if (mode_ == 10 && k >= 0 && k < kFrameSlots) {
      x = P().FrameTable[k].X, y = P().FrameTable[k].Y;
      return true;
    }
    return false;
  }

  // The site point a click at (x, y) reaches, after the pixel it lands on.
  void Click(MouseButton b, double x, double y, double& atX, double& atY) {
    int32_t px = 0, py = 0;
    ModelToPixel(P(), w->view(), x, y, px, py, 1);
    PixelToModel(P(), w->view(), px, py, atX, atY, 0);
    w->Image1MouseDown(b, px, py);
  }

  // Where a left click of the step goes.
  void Target(const std::string& first, double& x, double& y) {
    if (first == "仮置き") {
      x = 320 + 40.0 * fresh_++, y = 330;
    } else if (first == "始点" || (first == "追加" && IsLineMode(mode_))) {
      const double ring[][2] = {{200, 200}, {100, 200}, {100, 100}, {200, 100}};
      x = ring[ring_ % 4][0], y = ring[ring_ % 4][1];
      ++ring_;
    } else if (first.rfind("画面「工区登録」", 0) == 0) {
      x = 170, y = 150;
    } else if (IsLineMode(mode_)) {
      x = 150, y = 100;  // the middle of the square's first side
    } else if (PointMode()) {
      x = 200, y = 100;
    } else if (mode_ == 52) {
      x = 130, y = 150;
    } else {
      x = 150, y = 150;
    }
  }

  // Runs the sequence from the command's start; the failures name the step.
  void Run(const std::string& item, const std::vector<Step>& steps) {
    w->Action(item.c_str())->trigger();
    ASSERT_EQ(E().PickMode, mode_) << "the command did not start";
    std::string settled = Snapshot();
    int settledCount = LiveCount();
    P().ModifiedFlag = 0;
    double placedX = 0, placedY = 0;
    for (std::size_t n = 0; n < steps.size(); ++n) {
      const Step& step = steps[n];
      SCOPED_TRACE(platform::Format("step %d (%s)", static_cast<int>(n + 1), step.button.c_str()));
      ASSERT_FALSE(step.effects.empty());
      const std::size_t shownBefore = doubles.messages.shown().size();
      std::vector<std::string> forms;
      QTimer answerer;
      QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d) return;
        forms.push_back(d->windowTitle().toStdString());
        if (auto* number = qobject_cast<TFrm_Kouku*>(d)) {
          number->Btn_Ok->click();
        } else if (auto* typed = qobject_cast<TFrm_Zahyo*>(d)) {
          placedX = 320 + 40.0 * fresh_++, placedY = 370;
          typed->Edt_PX->setText(QString::number(placedX));
          typed->Edt_PXExit();
          typed->Edt_PY->setText(QString::number(placedY));
          typed->Edt_PYExit();
          typed->Btn_Ok->click();
        } else {
          d->close();
        }
      });
      answerer.start(0);
      double clickX = 0, clickY = 0;
      if (step.button == "座標入力") {
        ASSERT_TRUE(w->Btn_Zahyo->isVisible()) << "no 座標入力 button to press";
        w->Btn_Zahyo->click();
      } else {
        ASSERT_TRUE(step.button == "左" || step.button == "右") << "unknown button " << step.button;
        double x = 0, y = 0;
        if (step.button == "左") Target(step.effects.front(), x, y);
        Click(step.button == "左" ? MouseButton::Left : MouseButton::Right, x, y, clickX, clickY);
      }
      QApplication::processEvents();
      answerer.stop();

      std::vector<std::string> asked;
      for (std::size_t k = shownBefore; k < doubles.messages.shown().size(); ++k)
        asked.push_back(doubles.messages.shown()[k].text);
      std::vector<std::string> toldQuestions, toldForms;
      const bool active = E().PickMode == mode_;
      for (const std::string& effect : step.effects) {
        SCOPED_TRACE(effect);
        double hx = 0, hy = 0;
        if (const std::string q = Quoted(effect, "問"); !q.empty()) {
          toldQuestions.push_back(q);
        } else if (const std::string f = Quoted(effect, "画面"); !f.empty()) {
          toldForms.push_back(f);
        } else if (effect == "仮置き") {
          EXPECT_TRUE(active && E().PickStep >= 10) << "nothing held";
          if (step.button == "左") {
            ASSERT_TRUE(Held(hx, hy));
            EXPECT_NEAR(hx, clickX, 0.01);
            EXPECT_NEAR(hy, clickY, 0.01);
          }
          Held(placedX, placedY);
          EXPECT_EQ(P().ModifiedFlag, 0) << "something was stored";
        } else if (effect == "選択") {
          EXPECT_TRUE(active && (E().PickStep >= 10 || (mode_ == 52 && E().SelectedIndex >= 0))) << "nothing taken";
          EXPECT_EQ(P().ModifiedFlag, 0) << "something was stored";
        } else if (effect == "始点") {
          EXPECT_TRUE(active && E().PickStep == 10) << "no start point held";
          EXPECT_EQ(P().ModifiedFlag, 0) << "something was stored";
        } else if (effect == "取消") {
          EXPECT_TRUE(active && E().PickStep == 0) << "still holding, or the command ended";
          EXPECT_EQ(Snapshot(), settled);
          EXPECT_EQ(P().ModifiedFlag, 0) << "something was stored";
        } else if (effect == "追加") {
          EXPECT_EQ(LiveCount(), settledCount + 1) << "no item added";
        } else if (effect == "削除") {
          EXPECT_EQ(LiveCount(), settledCount - 1) << "no item deleted";
        } else if (effect == "移動") {
          EXPECT_EQ(LiveCount(), settledCount);
          EXPECT_NE(Snapshot(), settled) << "nothing moved";
          ASSERT_TRUE(Held(hx, hy));
          EXPECT_NEAR(hx, placedX, 0.01);
          EXPECT_NEAR(hy, placedY, 0.01);
        } else if (effect == "終了") {
          EXPECT_EQ(E().PickMode, kNoPickMode) << "the command goes on";
        } else {
          ADD_FAILURE() << "unknown effect";
        }
      }
      EXPECT_EQ(asked, toldQuestions) << "the questions asked";
      EXPECT_EQ(forms, toldForms) << "the forms opened";
      if (E().PickMode != mode_) break;
      bool stored = false;
      for (const char* change : {"追加", "移動", "削除"})
        stored |= std::find(step.effects.begin(), step.effects.end(), change) != step.effects.end();
      if (stored || E().PickStep == 0) {
        settled = Snapshot();
        settledCount = LiveCount();
        P().ModifiedFlag = 0;
      }
    }
  }

  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;
  int32_t mode_ = -1;
  int fresh_ = 0;
  int ring_ = 0;
};

// The help topic of a menu item: its own number, or its menu's.
int32_t TopicOf(const std::string& item) {
  for (const MenuEntry& e : MenuEntries())
    if (item == e.name) return HelpContextOf(e.name) != 0 ? HelpContextOf(e.name) : HelpContextOf(e.parent);
  return 0;
}

TEST_F(HelpMouseSequences, EveryOneIsWhatThePickModeDoesAndTheTextTellsIt) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  std::set<std::string> told;
  for (const kelvaro_test::HelpMouseSequence& s : doc.MouseSequences()) {
    SCOPED_TRACE("topic " + s.section + ", " + s.item + ": " + s.sequence);
    const PickModeCommand* command = FindPickModeCommand(s.item.c_str());
    ASSERT_NE(command, nullptr) << "no pick command of that menu item";
    const kelvaro_test::HelpSection* topic = doc.SectionOf(platform::Format("%d", TopicOf(s.item)));
    EXPECT_TRUE(topic && topic->id == s.section) << "told outside the command's topic";
    const std::vector<Step> steps = ParseSequence(s.sequence);
    std::vector<std::string> buttons;
    for (const Step& step : steps) {
      buttons.push_back(step.button);
      for (const std::string& effect : step.effects) {
        for (const char* head : {"問", "画面"}) {
          const std::string q = Quoted(effect, head);
          if (!q.empty()) {
            EXPECT_NE(s.text.find("「" + q + "」"), std::string::npos) << "the text does not quote " << q;
          }
        }
      }
    }
    EXPECT_EQ(ClicksTold(s.text), buttons) << "the text tells other clicks: " << s.text;
    told.insert(s.item);

    Start(command->mode);
    Run(s.item, steps);
  }
  // Every point, line, section and frame command has its sequence told.
  for (const PickModeCommand& c : PickModeCommands()) {
    const bool editsThePlan = IsPointMode(c.mode) || IsLineMode(c.mode) || c.mode == 52 || c.mode == 10;
    if (editsThePlan) {
      EXPECT_TRUE(told.count(c.item)) << c.item << " has no mouse sequence in the help";
    }
  }
}

}  // namespace
}  // namespace brasko
