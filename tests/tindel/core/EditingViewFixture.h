// A section view with its pick controller and mouse editing, a recording
// canvas of 400 x 300 at 10 pixels a metre centred on (0, 0), the ground line
// current and scripted message boxes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/RecordingCanvas.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/MouseEditing.h"

namespace tindel::testing {

struct EditingViewFixture : ::testing::Test {
  SectionDocument doc;
  EditorState editor;
  platform::RecordingCanvas canvas{400, 300};
  SectionViewRenderer view{doc, editor, canvas};
  std::vector<std::string> prompts;
  std::function<void(const std::string&)> prompt = [this](const std::string& t) { prompts.push_back(t); };
  PickController picks{view, editor, prompt};
  MouseEditing edit{doc, view, picks, prompt};
  platform_test::ScriptedMessages messages;
  platform::MessageService* previous = nullptr;

  void SetUp() override {
    previous = platform::SetMessages(&messages);
    doc.WorkingSection.CurrentLayer = kGroundLine;
    doc.View.Scale = 10.0;
    editor.UiMode = kUiMouseEditing;
    view.RedrawView();
  }
  void TearDown() override { platform::SetMessages(previous); }

  // A click at (L, H); the pop-up menu it opens, or null.
  const char* Click(MouseButton b, double l, double h) {
    return picks.MouseDown(b, PixelX(doc.View, l), PixelY(doc.View, h));
  }
};

}  // namespace tindel::testing
