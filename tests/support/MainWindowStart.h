// The main window of a GUI test, started in the test's folder with the
// template written from the default conditions.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "brasko/ui/MainWindow.h"
#include "support/FileTestSupport.h"

namespace brasko_test {

inline std::unique_ptr<brasko::TFrm_Menu> StartWithTemplate(const TempFolder& folder) {
  brasko::Project q;
  brasko::DefaultConditions(q);
  EXPECT_EQ(brasko::WriteDataFile(q, folder / "pirndata.ini"), 0);
  return std::make_unique<brasko::TFrm_Menu>(folder.path());
}

}  // namespace brasko_test
