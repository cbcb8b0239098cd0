/*
 * Implements the platform test doubles. Scripted messages and file dialogs take expectations from
 * the front of a queue, record every box or dialog shown, and report mismatches, unexpected calls
 * and leftover expectations with non-fatal ADD_FAILURE. The progress and runner doubles only
 * record what they are given. PlatformDoubles installs all four services in its constructor and
 * restores the previous ones in its destructor.
 */
#include "support/PlatformDoubles.h"

#include <gtest/gtest.h>

namespace platform_test {

using platform::MsgButtons;
using platform::MsgResult;

namespace {

// Whether the answer is one of the buttons the box offers; an enum value outside the switch yields
// false.
bool IsButtonOf(MsgResult answer, MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return answer == MsgResult::Ok;
    case MsgButtons::OkCancel: return answer == MsgResult::Ok || answer == MsgResult::Cancel;
    case MsgButtons::YesNo: return answer == MsgResult::Yes || answer == MsgResult::No;
    case MsgButtons::YesNoCancel:
      return answer == MsgResult::Yes || answer == MsgResult::No || answer == MsgResult::Cancel;
  }
  return false;
}

}  // namespace

// --- ScriptedMessages -------------------------------------------------------

ScriptedMessages::~ScriptedMessages() {
  // Leftover expectations fail the test unless AllowUnusedAnswers was called; the message names
  // the first one's expected text.
  if (!allowUnused_ && !script_.empty()) {
    ADD_FAILURE() << script_.size() << " scripted message answer(s) were not used; the first expected a box"
                  << (script_.front().textContains.empty() ? std::string()
                                                           : " containing \"" + script_.front().textContains + "\"");
  }
}

// Appends to the back of the queue and returns *this, so Expect calls chain in the order boxes
// must appear.
ScriptedMessages& ScriptedMessages::Expect(MsgResult answer, std::string_view textContains,
                                           std::string_view caption) {
  script_.push_back({answer, std::string(textContains), std::string(caption)});
  return *this;
}

MsgResult ScriptedMessages::Show(std::string_view text, std::string_view caption, MsgButtons buttons,
                                 platform::MsgIcon icon, int defaultButton) {
  // The answer starts as CloseAnswer(buttons); it stays when the script cannot give a usable
  // answer.
  ShownMessage shown{std::string(text), std::string(caption), buttons, icon, defaultButton,
                     platform::CloseAnswer(buttons)};
  // With the script used up, the fallback answers if one is set; otherwise the test fails and the
  // close answer is returned. Either way the box is recorded.
  if (script_.empty()) {
    if (fallback_) {
      shown.answer = *fallback_;
    } else {
      ADD_FAILURE() << "unexpected message box [" << caption << "] \"" << text << "\" (" << ToString(buttons)
                    << ", " << ToString(icon) << ")";
    }
    shown_.push_back(shown);
    return shown.answer;
  }
  // The expectation is consumed even when a check below fails, so one mismatch does not shift
  // later answers.
  Expectation e = script_.front();
  script_.pop_front();
  // Text is a substring check and caption an exact match, each applied only when given.
  if (!e.textContains.empty() && text.find(e.textContains) == std::string_view::npos)
    ADD_FAILURE() << "message box \"" << text << "\" does not contain \"" << e.textContains << "\"";
  if (!e.caption.empty() && caption != e.caption)
    ADD_FAILURE() << "message box \"" << text << "\" has caption \"" << caption << "\", expected \"" << e.caption
                  << "\"";
  // An answer the box cannot give is reported and not returned; the close answer is returned
  // instead.
  if (!IsButtonOf(e.answer, buttons)) {
    ADD_FAILURE() << "scripted answer " << ToString(e.answer) << " is not a button of the " << ToString(buttons)
                  << " box \"" << text << "\"";
  } else {
    shown.answer = e.answer;
  }
  shown_.push_back(shown);
  return shown.answer;
}

std::vector<std::string> ScriptedMessages::Texts() const {
  std::vector<std::string> out;
  for (const ShownMessage& m : shown_) out.push_back(m.text);
  return out;
}

// --- ScriptedFileDialogs ----------------------------------------------------

ScriptedFileDialogs::~ScriptedFileDialogs() {
  // Unlike messages, leftover file dialogs always fail the test.
  if (!script_.empty()) ADD_FAILURE() << script_.size() << " scripted file dialog(s) were not shown";
}

ScriptedFileDialogs& ScriptedFileDialogs::ExpectOpen(std::optional<std::string> path, int filterIndex) {
  script_.push_back({false, std::move(path), filterIndex});
  return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::ExpectSave(std::optional<std::string> path, int filterIndex) {
  script_.push_back({true, std::move(path), filterIndex});
  return *this;
}

std::optional<platform::FileDialogResult> ScriptedFileDialogs::Next(bool save,
                                                                    const platform::FileDialogRequest& request) {
  // Recorded before any check, so unexpected or mismatched dialogs also appear in shown().
  shown_.push_back({save, request});
  const char* kind = save ? "save" : "open";
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected " << kind << " dialog \"" << request.title << "\"";
    return std::nullopt;
  }
  Expectation e = script_.front();
  script_.pop_front();
  // A kind mismatch consumes the expectation and returns as if the user cancelled.
  if (e.save != save) {
    ADD_FAILURE() << "a " << kind << " dialog \"" << request.title << "\" was shown where the script expected a "
                  << (e.save ? "save" : "open") << " dialog";
    return std::nullopt;
  }
  // No path scripted means cancel, and the filter index is ignored.
  if (!e.path) return std::nullopt;
  return platform::FileDialogResult{*e.path, e.filterIndex};
}

std::optional<platform::FileDialogResult> ScriptedFileDialogs::Open(const platform::FileDialogRequest& request) {
  return Next(false, request);
}

std::optional<platform::FileDialogResult> ScriptedFileDialogs::Save(const platform::FileDialogRequest& request) {
  return Next(true, request);
}

// --- RecordingProgress ------------------------------------------------------

void RecordingProgress::SetLine1(std::string_view text) {
  // The current text is kept for line1(), and a copy goes into the event history.
  line1_ = std::string(text);
  events_.push_back({ProgressEvent::Kind::Line1, line1_});
}

void RecordingProgress::SetLine2(std::string_view text) {
  line2_ = std::string(text);
  events_.push_back({ProgressEvent::Kind::Line2, line2_});
}

// IsShown follows the last Show or Hide, while the counters keep every call.
void RecordingProgress::Show() {
  shown_ = true;
  ++shows_;
  events_.push_back({ProgressEvent::Kind::Show, {}});
}

void RecordingProgress::Refresh() { events_.push_back({ProgressEvent::Kind::Refresh, {}}); }

void RecordingProgress::Hide() {
  shown_ = false;
  ++hides_;
  events_.push_back({ProgressEvent::Kind::Hide, {}});
}

// Rebuilds the history from the events, so repeated identical texts each appear.
std::vector<std::string> RecordingProgress::Line1History() const {
  std::vector<std::string> out;
  for (const ProgressEvent& e : events_)
    if (e.kind == ProgressEvent::Kind::Line1) out.push_back(e.text);
  return out;
}

// --- RecordingRunner --------------------------------------------------------

int RecordingRunner::Run(std::string_view commandLine, std::string_view workingFolder) {
  // The run is stored before the callback, so OnRun sees it as runs().back(). The set result is
  // returned whatever the callback does.
  runs_.push_back({std::string(commandLine), std::string(workingFolder)});
  if (onRun_) onRun_(runs_.back());
  return result_;
}

// --- PlatformDoubles --------------------------------------------------------

PlatformDoubles::PlatformDoubles()
    : prevMessages_(platform::SetMessages(&messages)),
      prevFiles_(platform::SetFileDialogs(&files)),
      prevProgress_(platform::SetProgress(&progress)),
      prevRunner_(platform::SetProgramRunner(&runner)) {}

// Puts back the services the Set calls returned when the constructor installed the doubles.
PlatformDoubles::~PlatformDoubles() {
  platform::SetMessages(prevMessages_);
  platform::SetFileDialogs(prevFiles_);
  platform::SetProgress(prevProgress_);
  platform::SetProgramRunner(prevRunner_);
}

}  // namespace platform_test
