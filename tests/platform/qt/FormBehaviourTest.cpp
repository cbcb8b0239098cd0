// The shared form behaviour on real widgets: exit handlers on focus moves
// inside the form only, OK running the focused field's exit first, change
// handlers on code-set text, the Return button, and the CP932 edit; Qt's
// own texts in Japanese.
#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/qt/Cp932LineEdit.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

using namespace platform;

namespace {

// A form of two edits, an editable combo and OK / Cancel. A's exit stores
// its text; OK records what was stored when it ran and closes.
struct Form {
  QDialog dlg;
  QLineEdit* Edt_A = new QLineEdit(&dlg);
  QLineEdit* Edt_B = new QLineEdit(&dlg);
  QComboBox* Cbo_C = new QComboBox(&dlg);
  QPushButton* Btn_Ok = new QPushButton(QStringLiteral("OK"), &dlg);
  QPushButton* Btn_Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), &dlg);
  FormBehaviour behaviour{&dlg};
  int exitsA = 0, exitsB = 0, exitsC = 0, changesA = 0, oks = 0;
  QString stored, storedAtOk;
  std::function<bool()> exitA = [this] {
    stored = Edt_A->text();
    return true;
  };

  Form() {
    auto* box = new QVBoxLayout(&dlg);
    for (QWidget* w : {static_cast<QWidget*>(Edt_A), static_cast<QWidget*>(Edt_B), static_cast<QWidget*>(Cbo_C),
                       static_cast<QWidget*>(Btn_Ok), static_cast<QWidget*>(Btn_Cancel)})
      box->addWidget(w);
    Cbo_C->setEditable(true);
    Cbo_C->addItems({QStringLiteral("1"), QStringLiteral("2")});
    behaviour.OnExit(Edt_A, std::function<bool()>([this] {
                       ++exitsA;
                       return exitA();
                     }));
    behaviour.OnExit(Edt_B, [this] { ++exitsB; });
    behaviour.OnExit(Cbo_C, [this] { ++exitsC; });
    behaviour.OnChange(Edt_A, [this] { ++changesA; });
    behaviour.OnOk(Btn_Ok, [this] {
      ++oks;
      storedAtOk = stored;
      dlg.accept();
    });
    behaviour.OnClick(Btn_Cancel, [this] { dlg.reject(); });
    behaviour.SetReturnButton(Btn_Ok);
  }

  void Show(QWidget* focus) {
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    focus->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(focus->hasFocus());
  }
};

TEST(FormBehaviour, ReturnOnOkRunsTheFocusedFieldsExitFirst) {
  Form f;
  f.Show(f.Edt_A);
  QTest::keyClicks(f.Edt_A, "12.5");
  QTest::keyClick(f.Edt_A, Qt::Key_Return);
  EXPECT_EQ(f.oks, 1);
  EXPECT_EQ(f.storedAtOk, QStringLiteral("12.5"));
  EXPECT_EQ(f.dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(f.dlg.isVisible());
  // Closing the form is no exit: the field was checked once.
  EXPECT_EQ(f.exitsA, 1);
}

TEST(FormBehaviour, ExitRunsOnFocusMovesInsideTheFormOnly) {
  Form f;
  f.Show(f.Edt_A);
  QTest::keyClick(f.Edt_A, Qt::Key_Tab);
  EXPECT_TRUE(f.Edt_B->hasFocus());
  EXPECT_EQ(f.exitsA, 1);
  QTest::mouseClick(f.Edt_A, Qt::LeftButton);
  EXPECT_EQ(f.exitsB, 1);

  // Another window taking the focus is no exit, nor is coming back.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QApplication::setActiveWindow(&f.dlg);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dlg));
  EXPECT_EQ(f.exitsA, 1);

  // The drop-down list of the combo is no exit of the combo.
  f.Cbo_C->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.exitsA, 2);
  f.Cbo_C->showPopup();
  QApplication::processEvents();
  f.Cbo_C->hidePopup();
  QApplication::processEvents();
  EXPECT_EQ(f.exitsC, 0);
  QTest::keyClick(f.Cbo_C, Qt::Key_Tab);
  EXPECT_EQ(f.exitsC, 1);
}

TEST(FormBehaviour, MessageBoxOfAnExitDoesNotFireThatExitAgain) {
  Form f;
  int boxes = 0;
  // The handler puts the focus back into its field and shows a box, which
  // takes the focus from it while it is up.
  f.exitA = [&] {
    ++boxes;
    f.Edt_A->setFocus(Qt::OtherFocusReason);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ｴﾗｰ"), QStringLiteral("範囲外です。"), QMessageBox::Ok,
                    &f.dlg);
    QTimer::singleShot(0, &box, [&box] {
      QApplication::setActiveWindow(&box);
      QApplication::processEvents();
      box.accept();
    });
    box.exec();
    return true;
  };
  f.Show(f.Edt_A);
  QTest::keyClicks(f.Edt_A, "x");
  QTest::keyClick(f.Edt_A, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(f.exitsA, 1);
  EXPECT_EQ(f.exitsB, 0);
  // Back in the form the box's owner field has the focus again, and leaving
  // it runs its exit once more.
  QApplication::setActiveWindow(&f.dlg);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dlg));
  f.exitA = [&] { return true; };
  f.Edt_A->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(f.Edt_A, Qt::Key_Tab);
  EXPECT_EQ(f.exitsA, 2);
}

// A refusing exit that keeps the focus in its field neither fires the
// neighbour's exit nor lets OK close the form.
TEST(FormBehaviour, RefusedFieldStopsOk) {
  Form f;
  f.exitA = [&] {
    if (f.Edt_A->text() == QStringLiteral("ok")) return true;
    f.Edt_A->setFocus(Qt::OtherFocusReason);
    return false;
  };
  f.Show(f.Edt_A);
  QTest::keyClicks(f.Edt_A, "bad");
  QTest::keyClick(f.Edt_A, Qt::Key_Tab);
  EXPECT_TRUE(f.Edt_A->hasFocus());
  EXPECT_EQ(f.exitsB, 0);
  QTest::keyClick(f.Edt_A, Qt::Key_Return);
  EXPECT_EQ(f.oks, 0);
  EXPECT_TRUE(f.dlg.isVisible());
  // A mouse click on OK leaves the field first; still refused.
  QTest::mouseClick(f.Btn_Ok, Qt::LeftButton);
  EXPECT_EQ(f.oks, 0);
  f.Edt_A->setText(QStringLiteral("ok"));
  f.Edt_A->setFocus(Qt::OtherFocusReason);
  QTest::mouseClick(f.Btn_Ok, Qt::LeftButton);
  EXPECT_EQ(f.oks, 1);
  EXPECT_EQ(f.dlg.result(), QDialog::Accepted);
}

TEST(FormBehaviour, ChangeRunsWhenCodeSetsADifferentText) {
  Form f;
  f.Edt_A->setText(QStringLiteral("1.00"));
  EXPECT_EQ(f.changesA, 1);
  f.Edt_A->setText(QStringLiteral("1.00"));
  EXPECT_EQ(f.changesA, 1);
  f.Show(f.Edt_A);
  QTest::keyClicks(f.Edt_A, "5");
  EXPECT_EQ(f.changesA, 2);
}

TEST(FormBehaviour, WithoutAReturnButtonReturnClosesNothing) {
  Form f;
  f.behaviour.SetReturnButton(nullptr);
  f.Show(f.Edt_A);
  QTest::keyClick(f.Edt_A, Qt::Key_Return);
  // A focused button does not become the default either.
  f.Btn_Cancel->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.Edt_B, Qt::Key_Return);
  EXPECT_TRUE(f.dlg.isVisible());
  EXPECT_EQ(f.oks, 0);
  EXPECT_FALSE(f.Btn_Ok->autoDefault());
  EXPECT_FALSE(f.Btn_Cancel->autoDefault());
}

// Types text as the keyboard (or an input method) delivers it, character
// by character.
void Type(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

TEST(Cp932LineEdit, CountsCp932BytesAndRefusesWhatCp932CannotHold) {
  QDialog dlg;
  auto* edit = new Cp932LineEdit(6, &dlg);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  edit->setFocus();
  // Half-width katakana take one byte, kanji two: 3 + 2 fit, the next kanji not.
  Type(edit, QStringLiteral("ｱｲｳ土"));
  Type(edit, QStringLiteral("量"));
  EXPECT_EQ(edit->text(), QStringLiteral("ｱｲｳ土"));
  Type(edit, QStringLiteral("1"));
  EXPECT_EQ(edit->text(), QStringLiteral("ｱｲｳ土1"));
  edit->clear();
  Type(edit, QStringLiteral("é～①"));
  EXPECT_EQ(edit->text(), QStringLiteral("～①"));
  // Pasted text beyond the limit is refused whole.
  edit->clear();
  edit->insert(QStringLiteral("土量計算"));
  EXPECT_EQ(edit->text(), QString());
}

TEST(QtJapanese, StandardButtonsSpeakJapanese) {
  auto translator = LoadQtJapanese();
  ASSERT_NE(translator, nullptr) << "Qt's Japanese catalogue (qt6-translations-l10n) is not installed";
  QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_NE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
  EXPECT_NE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("&Cancel"));
  QCoreApplication::removeTranslator(translator.get());
}

// The file and print dialogs' texts the catalogue of Qt 6.4 leaves in
// English: a folder's type, a file's type (the shared MIME database's name,
// in the default locale's language) and the print dialog's page list.
TEST(QtJapanese, FileDialogsNameFoldersAndFileTypesInJapanese) {
  auto translator = LoadQtJapanese();
  ASSERT_NE(translator, nullptr) << "Qt's Japanese catalogue (qt6-translations-l10n) is not installed";
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms").toStdString(),
            "フォルダ");
  EXPECT_EQ(QCoreApplication::translate("QPrintSettingsOutput", "Pages").toStdString(), "ページ指定");
  // What the catalogue has stays its own.
  EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Date Modified").toStdString(), "更新日");

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kelvaro_file_types_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "examples");
  std::ofstream(dir / "site.csv") << "1,2\n";
  QFileSystemModel model;
  const QModelIndex root = model.setRootPath(QString::fromStdString(dir.string()));
  for (int k = 0; k < 200 && model.rowCount(root) < 2; ++k) QTest::qWait(10);
  ASSERT_EQ(model.rowCount(root), 2);
  for (int row = 0; row < 2; ++row) {
    const QString type = model.index(row, 2, root).data().toString();
    SCOPED_TRACE(model.index(row, 0, root).data().toString().toStdString());
    EXPECT_TRUE(type.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30FF}]")))) << type.toStdString();
  }
  QCoreApplication::removeTranslator(translator.get());
  std::filesystem::remove_all(dir);
}

// Qt takes its system locale (the file dialogs' dates and sizes) from the
// environment as the application starts: Japanese where the user chose
// nothing, the user's own where they did, and the environment as it was
// once the application is made.
TEST(QtJapanese, TheSystemLocaleIsJapaneseWhereTheUserChoseNone) {
  struct Case {
    const char* lcAll;
    const char* lcTime;
    const char* whileStarting[2];  // LC_MESSAGES, LC_TIME
  };
  const Case cases[] = {
      {nullptr, nullptr, {"ja_JP.UTF-8", "ja_JP.UTF-8"}},
      {nullptr, "en_GB.UTF-8", {"ja_JP.UTF-8", "en_GB.UTF-8"}},
      {"en_US.UTF-8", nullptr, {nullptr, nullptr}},
  };
  auto get = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string("(unset)");
  };
  auto put = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  const std::string saved[3] = {get("LC_ALL"), get("LC_MESSAGES"), get("LC_TIME")};
  for (const Case& c : cases) {
    put("LC_ALL", c.lcAll);
    put("LC_MESSAGES", nullptr);
    put("LC_TIME", c.lcTime);
    {
      JapaneseSystemLocale japanese;
      EXPECT_EQ(get("LC_MESSAGES"), c.whileStarting[0] ? c.whileStarting[0] : "(unset)");
      EXPECT_EQ(get("LC_TIME"), c.whileStarting[1] ? c.whileStarting[1] : "(unset)");
      japanese.Restore();
    }
    EXPECT_EQ(get("LC_MESSAGES"), "(unset)");
    EXPECT_EQ(get("LC_TIME"), c.lcTime ? c.lcTime : "(unset)");
  }
  const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LC_TIME"};
  for (int k = 0; k < 3; ++k) put(names[k], saved[k] == "(unset)" ? nullptr : saved[k].c_str());
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
