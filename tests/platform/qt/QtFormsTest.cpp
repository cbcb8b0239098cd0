// The progress window, the message boxes and the file dialogs of Qt, and
// their wiring as the current services.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/CommandGuard.h"
#include "platform/core/Screen.h"
#include "platform/qt/QtPlatform.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Runs `fn` on the modal window once it is up.
template <class W>
void WhenModal(std::function<void(W*)> fn) {
  // The zero-delay timer fires only once an event loop runs, and the first such loop is the modal
  // dialog's own, started by the blocking call that follows; so WhenModal must be called before
  // that call, and `fn` then runs with the dialog already up.
  QTimer::singleShot(0, [fn] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w) {
      ADD_FAILURE() << "no modal window of the expected kind";
      // Closing whatever modal window is up ends its loop, so the blocking call returns and the
      // test fails instead of hanging.
      if (QWidget* any = QApplication::activeModalWidget()) any->close();
      return;
    }
    fn(w);
  });
}

bool HasRed(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QColor c = img.pixelColor(x, y);
      // A pixel counts as red when red is above 200 and green and blue are both below 60; for
      // example (210, 50, 50) matches but (210, 60, 50) does not. One such pixel anywhere is
      // enough.
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
    }
  return false;
}

}  // namespace

TEST(TFrm_Msg, HasTheShapeOfTheProgressWindow) {
  TFrm_Msg form;
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("メッセージ"));
  EXPECT_EQ(form.size(), QSize(435, 129));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(form.Label1->text(), QStringLiteral("計算中"));
  EXPECT_EQ(form.Label1->geometry(), QRect(8, 16, 417, 33));
  EXPECT_EQ(form.Label2->geometry(), QRect(8, 56, 417, 33));
  EXPECT_TRUE(form.Label1->font().bold());
  EXPECT_EQ(form.Label1->font().pixelSize(), 16);
  EXPECT_TRUE(form.Label1->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(form.Timer1->interval(), 1000);
  // Centred on the screen by its size, truncating.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // With a 1920×1080 screen at the origin, x is (1920 − 435) / 2 = 742 (742.5 truncated) and y is
  // (1080 − 129) / 2 = 475.
  EXPECT_EQ(form.pos(), QPoint(screen.x() + (screen.width() - 435) / 2, screen.y() + (screen.height() - 129) / 2));

  TFrm_Msg tindel(TFrm_Msg::Layout::Tindel);
  EXPECT_EQ(tindel.size(), QSize(481, 65));
  EXPECT_EQ(tindel.Label2, nullptr);
  // The Tindel layout has no Label2, so SetLine2 must cope with the null label.
  tindel.SetLine2("ignored");  // one-line window: nothing to do, nothing breaks
}

TEST(TFrm_Msg, ShowsPaintedTextWithoutTheEventLoopAndHidesAgain) {
  TFrm_Msg form;
  {
    ProgressScope progress("メッシュ土量の計算中です", form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.IsShown());
    EXPECT_EQ(form.Label1->text(), QStringLiteral("メッシュ土量の計算中です"));
    // grab() renders the form directly, so a red pixel shows the text was already painted although
    // the test never returned to the event loop.
    EXPECT_TRUE(HasRed(form.grab().toImage()));
    progress.SetLine2("2/10");
    EXPECT_EQ(form.Label2->text(), QStringLiteral("2/10"));
  }
  // Leaving the scope hides the form and empties Label2.
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Label2->text(), QString());
  // Label1 keeps its text after hiding; the next caller sets its own.
  EXPECT_EQ(form.Label1->text(), QStringLiteral("メッシュ土量の計算中です"));
}

TEST(QtMessages, ShowsCaptionIconButtonsAndDefaultAndReturnsTheAnswer) {
  QtMessages messages;
  WhenModal<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("確認"));
    // The "<b>" stays in the text and the format is plain, so markup is shown as written, not
    // interpreted.
    EXPECT_EQ(box->text(), QStringLiteral("保存しますか？ <b>"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The last argument of Show counts buttons from 1, so 2 among Yes, No and Cancel makes No the
    // default.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(messages.Show("保存しますか？ <b>", "確認", MsgButtons::YesNoCancel, MsgIcon::Question, 2), MsgResult::No);

  WhenModal<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    // Closing the box this way still yields Ok when Ok is the only button.
    box->reject();  // closed without a button
  });
  EXPECT_EQ(messages.Show("ﾌｧｲﾙの読み込みに失敗しました。", "ｴﾗｰ", MsgButtons::Ok, MsgIcon::Exclamation, 1),
            MsgResult::Ok);

  WhenModal<QMessageBox>([](QMessageBox* box) { box->reject(); });
  // Closing a Yes/No box without a button reads as No.
  EXPECT_EQ(messages.Show("続けますか？", "確認", MsgButtons::YesNo, MsgIcon::Question, 1), MsgResult::No);
}

TEST(QtFileDialogs, NameFiltersMatchWithoutRegardToCase) {
  const QStringList filters =
      ToQtNameFilters(ParseFileFilter("ﾃﾞｰﾀﾌｧｲﾙ(*.pdw)|*.pdw|CSV|*.csv;*.txt|全てのﾌｧｲﾙ(*.*)|*.*"));
  ASSERT_EQ(filters.size(), 3);
  // Each extension letter becomes a two-case class, so "*.pdw" also matches "SITE.PDW". The label
  // is kept and the patterns are appended in parentheses, and "*.*" becomes "*".
  EXPECT_EQ(filters[0], QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.pdw) (*.[pP][dD][wW])"));
  EXPECT_EQ(filters[1], QStringLiteral("CSV (*.[cC][sS][vV] *.[tT][xX][tT])"));
  EXPECT_EQ(filters[2], QStringLiteral("全てのﾌｧｲﾙ(*.*) (*)"));
  // The dialog turns these patterns into expressions the same way.
  const QRegularExpression pdw(QRegularExpression::wildcardToRegularExpression(QStringLiteral("*.[pP][dD][wW]")));
  EXPECT_TRUE(pdw.match(QStringLiteral("SITE.PDW")).hasMatch());
  EXPECT_TRUE(pdw.match(QStringLiteral("site.Pdw")).hasMatch());
  EXPECT_FALSE(pdw.match(QStringLiteral("site.pdx")).hasMatch());
}

TEST(QtFileDialogs, OpenReturnsTheChosenFileAndSaveAddsTheDefaultExtension) {
  // The process id in the name keeps parallel runs apart, and remove_all clears anything a crashed
  // run left behind.
  fs::path dir = fs::temp_directory_path() / ("kelvaro_qtdialogs_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "SITE.PDW") << "x";
  std::ofstream(dir / "other.csv") << "x";

  QtFileDialogs dialogs;
  FileDialogRequest req;
  req.title = "開く";
  req.folder = dir.string();
  req.filter = "ﾃﾞｰﾀﾌｧｲﾙ(*.pdw)|*.pdw|全て|*.*";
  req.defaultExt = "pdw";
  WhenModal<QFileDialog>([](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("開く"));
    EXPECT_TRUE(d->selectedNameFilter().startsWith(QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.pdw)")));
    d->selectFile(QStringLiteral("SITE.PDW"));
    static_cast<QDialog*>(d)->accept();  // QFileDialog::accept checks the choice
  });
  auto opened = dialogs.Open(req);
  ASSERT_TRUE(opened);
  EXPECT_EQ(fs::path(opened->path).filename(), "SITE.PDW");
  // The filter index counts from 1, so the first filter, the data files, is 1.
  EXPECT_EQ(opened->filterIndex, 1);

  req.title = "名前を付けて保存";
  // Index 2 picks the "全て" filter, yet the saved name still takes defaultExt, and the index comes
  // back unchanged.
  req.filterIndex = 2;
  WhenModal<QFileDialog>([](QFileDialog* d) {
    d->selectFile(QStringLiteral("newsite"));
    static_cast<QDialog*>(d)->accept();  // QFileDialog::accept checks the choice
  });
  auto saved = dialogs.Save(req);
  ASSERT_TRUE(saved);
  // "newsite" has no extension, so Save appends "." plus defaultExt and puts the result in the
  // request's folder.
  EXPECT_EQ(fs::path(saved->path), dir / "newsite.pdw");
  EXPECT_EQ(saved->filterIndex, 2);

  WhenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
  // A rejected dialog gives an empty result.
  EXPECT_FALSE(dialogs.Open(req));
  fs::remove_all(dir);
}

TEST(WireQtPlatform, InstallsTheQtServicesAndPutsBackThePreviousOnes) {
  // Remembering the current service lets the last check prove that destroying the returned object
  // restores it.
  MessageService* before = &Messages();
  {
    auto services = WireQtPlatform();
    EXPECT_EQ(&Messages(), &services->messages);
    EXPECT_EQ(&FileDialogs(), &services->files);
    EXPECT_EQ(&Progress(), services->progress.get());
    {
      // Without a form argument the scope uses the current Progress service, which here is the Qt
      // window.
      ProgressScope p("図面設定を起動しています");
      EXPECT_TRUE(services->progress->isVisible());
    }
    EXPECT_FALSE(services->progress->isVisible());
    // A command that throws shows the Qt error box and leaves nothing up.
    WhenModal<QMessageBox>([](QMessageBox* box) {
      EXPECT_EQ(box->windowTitle(), QStringLiteral("ｴﾗｰ"));
      box->accept();
    });
    // GuardCommand shows the error box (accepted above so the call can return) and returns false
    // for a command that throws.
    EXPECT_FALSE(GuardCommand([] { throw std::runtime_error("disk full"); }));
    {
      // The wait cursor is pushed for the scope's lifetime, and the check after the scope shows it
      // is popped again.
      BusyCursor hourglass;
      ASSERT_NE(QApplication::overrideCursor(), nullptr);
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_GT(ScreenPixelsPerInch(), 0);
  }
  EXPECT_EQ(&Messages(), before);
}
