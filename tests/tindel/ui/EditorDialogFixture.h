// The editor's main window in a temporary folder, with scripted message
// boxes, for the tests that drive its dialogs.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "tindel/ui/MainWindow.h"

namespace tindel::testing {

class EditorDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::SetMessages(&messages_);
    window_ = std::make_unique<TMain_Frm>(folder_.path());
  }
  void TearDown() override {
    window_.reset();
    platform::SetMessages(previous_);
  }
  SectionDocument& doc() { return window_->document(); }

  brasko_test::TempFolder folder_;
  platform_test::ScriptedMessages messages_;
  platform::MessageService* previous_ = nullptr;
  std::unique_ptr<TMain_Frm> window_;
};

}  // namespace tindel::testing
