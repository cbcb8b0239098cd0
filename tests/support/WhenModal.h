// Runs a step on the modal dialog a command opens: `fn` gets the dialog of
// type W once it is up (from the event loop its exec() runs), and a test
// fails when another kind of window, or none, is up.
//
//   WhenModal<TFrm_Koshi>([](TFrm_Koshi* d) { d->Btn_Ok->click(); });
//   window->Action("Mnu_Koshi")->trigger();
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace platform_test {

template <class W>
void WhenModal(std::function<void(W*)> fn) {
  QTimer::singleShot(0, [fn] {
    auto* d = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!d) {
      ADD_FAILURE() << "no modal dialog of the expected kind";
      if (QWidget* any = QApplication::activeModalWidget()) any->close();
      return;
    }
    fn(d);
  });
}

// The text of the first message box that comes up within `seconds` of
// events, closed at once ("" when none does).
inline QString FirstBoxText(double seconds = 5) {
  QString text;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && text.isEmpty()) {
      text = box->text();
      box->accept();
    }
  });
  poll.start(10);
  static_cast<void>(QTest::qWaitFor([&] { return !text.isEmpty(); }, static_cast<int>(seconds * 1000)));
  return text;
}

}  // namespace platform_test
