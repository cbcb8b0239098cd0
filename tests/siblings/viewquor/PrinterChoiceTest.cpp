// The printer chosen in the programs' printer set-up is kept in the user's
// settings and is the one the print viewer takes when it starts.
#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>

#include "platform/qt/ApplicationPrinter.h"
#include "siblings/viewquor/ViewerWindow.h"

namespace {

struct PrinterChoice : ::testing::Test {
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    saved = platform::StoredPrinterName();
  }
  void TearDown() override { platform::StorePrinterName(saved); }
  QString saved;
};

TEST_F(PrinterChoice, StoredChoiceReachesTheViewerAtStartUp) {
  for (const char* name : {"Kelvaro-Test-Printer", "第二ﾌﾟﾘﾝﾀ", ""}) {
    platform::StorePrinterName(QString::fromUtf8(name));
    EXPECT_EQ(platform::StoredPrinterName().toStdString(), name);
    viewquor::ViewerWindow viewer({});
    EXPECT_EQ(viewer.PrinterName().toStdString(), name);
  }
}

}  // namespace
