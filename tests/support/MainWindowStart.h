// The main window of a GUI test, started in `folder` with a template of the
// default conditions, so it starts without a message.
//
//   brasko_test::TempFolder folder;
//   std::unique_ptr<brasko::TFrm_Menu> w = brasko_test::StartWithTemplate(folder);
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/ui/MainWindow.h"
#include "support/FileTestSupport.h"
#include "support/WhenModal.h"

namespace brasko_test {

inline std::unique_ptr<brasko::TFrm_Menu> StartWithTemplate(const TempFolder& folder) {
  brasko::Project q;
  brasko::DefaultConditions(q);
  EXPECT_EQ(brasko::WriteDataFile(q, folder / "pirndata.ini"), 0);
  return std::make_unique<brasko::TFrm_Menu>(folder.path());
}

// Runs `fn` on the dialog of type D that menu item `item` opens, made the
// active window so that focus moves between its fields as typing moves it;
// the dialog is closed afterwards when `fn` left it open.
template <class D>
void RunOnMenuDialog(brasko::TFrm_Menu& w, const char* item, std::function<void(D*)> fn) {
  bool ran = false;
  platform_test::WhenModal<D>([&](D* d) {
    QApplication::setActiveWindow(d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    ran = true;
    fn(d);
    if (d->isVisible()) d->reject();
  });
  w.Action(item)->trigger();
  EXPECT_TRUE(ran) << item;
}

// A site of 11 x 6 grid points 10 m apart: the plan is level at 10 m, the
// ground rises from 8 m at I = 0 to 12 m at I = 10, so the low half is
// filled and the high half cut, in blocks of five by five meshes.
inline void AddSlopedSite(brasko::Project& p) {
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 5; ++j) {
      brasko::GridPointRecord g;
      g.I = i;
      g.J = j;
      g.Value[brasko::kPlanHeight] = 10.0;
      g.Value[1] = 8.0 + 0.4 * i;
      brasko::PutGridPoint(p, g);
    }
}

}  // namespace brasko_test
