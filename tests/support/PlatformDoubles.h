// Test doubles of the platform services: message boxes answered from a
// script, file dialogs answered from a script, a progress window that
// records, and a program runner that records the programs a command starts.
//
// Install them for one test with PlatformDoubles (restores the previous
// services when it goes out of scope):
//
//   platform_test::PlatformDoubles doubles;
//   doubles.messages.Expect(platform::MsgResult::Yes, "保存");   // the next box must mention 保存
//   doubles.files.ExpectOpen("/tmp/x/site.pdw");
//   RunTheCommand();
//   EXPECT_EQ(doubles.messages.shown().size(), 1u);
//
// A box or dialog that the script did not expect fails the current test.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramRunner.h"
#include "platform/core/Progress.h"

namespace platform_test {

struct ShownMessage {
  std::string text;
  std::string caption;
  platform::MsgButtons buttons = platform::MsgButtons::Ok;
  platform::MsgIcon icon = platform::MsgIcon::None;
  int defaultButton = 1;
  platform::MsgResult answer = platform::MsgResult::Ok;
};

class ScriptedMessages : public platform::MessageService {
 public:
  ~ScriptedMessages() override;

  // The next box is answered with `answer`. When given, its text must
  // contain `textContains` and its caption must equal `caption`; otherwise
  // the test fails. An answer that is not one of the box's buttons fails too.
  ScriptedMessages& Expect(platform::MsgResult answer, std::string_view textContains = {},
                           std::string_view caption = {});

  // Answer boxes beyond the script with `answer` instead of failing
  // (for tests that do not care about incidental messages).
  void AnswerUnexpectedWith(std::optional<platform::MsgResult> answer) { fallback_ = answer; }
  // Do not fail at destruction when scripted answers are left over.
  void AllowUnusedAnswers() { allowUnused_ = true; }

  platform::MsgResult Show(std::string_view text, std::string_view caption, platform::MsgButtons buttons,
                           platform::MsgIcon icon, int defaultButton) override;

  const std::vector<ShownMessage>& shown() const { return shown_; }
  std::size_t remaining() const { return script_.size(); }
  // The texts shown, in order.
  std::vector<std::string> Texts() const;

 private:
  struct Expectation {
    platform::MsgResult answer;
    std::string textContains;
    std::string caption;
  };
  std::deque<Expectation> script_;
  std::vector<ShownMessage> shown_;
  std::optional<platform::MsgResult> fallback_;
  bool allowUnused_ = false;
};

struct ShownFileDialog {
  bool save = false;
  platform::FileDialogRequest request;
};

class ScriptedFileDialogs : public platform::FileDialogService {
 public:
  ~ScriptedFileDialogs() override;

  // The next dialog must be an open (or save) dialog; it returns `path`
  // (nothing: the user cancels) with the filter index chosen.
  ScriptedFileDialogs& ExpectOpen(std::optional<std::string> path, int filterIndex = 1);
  ScriptedFileDialogs& ExpectSave(std::optional<std::string> path, int filterIndex = 1);

  std::optional<platform::FileDialogResult> Open(const platform::FileDialogRequest& request) override;
  std::optional<platform::FileDialogResult> Save(const platform::FileDialogRequest& request) override;

  const std::vector<ShownFileDialog>& shown() const { return shown_; }
  std::size_t remaining() const { return script_.size(); }

 private:
  struct Expectation {
    bool save;
    std::optional<std::string> path;
    int filterIndex;
  };
  std::optional<platform::FileDialogResult> Next(bool save, const platform::FileDialogRequest& request);
  std::deque<Expectation> script_;
  std::vector<ShownFileDialog> shown_;
};

struct ProgressEvent {
  enum class Kind { Line1, Line2, Show, Refresh, Hide };
  Kind kind;
  std::string text;  // Line1 and Line2
};

class RecordingProgress : public platform::ProgressSink {
 public:
  void SetLine1(std::string_view text) override;
  void SetLine2(std::string_view text) override;
  void Show() override;
  void Refresh() override;
  void Hide() override;
  bool IsShown() const override { return shown_; }

  const std::vector<ProgressEvent>& events() const { return events_; }
  const std::string& line1() const { return line1_; }
  const std::string& line2() const { return line2_; }
  // Every text given to the first line, in order.
  std::vector<std::string> Line1History() const;
  int showCount() const { return shows_; }
  int hideCount() const { return hides_; }

 private:
  std::vector<ProgressEvent> events_;
  std::string line1_, line2_;
  bool shown_ = false;
  int shows_ = 0, hides_ = 0;
};

struct RunRequest {
  std::string commandLine;
  std::string workingFolder;
};

// Records the programs started instead of starting them.
class RecordingRunner : public platform::ProgramRunnerService {
 public:
  int Run(std::string_view commandLine, std::string_view workingFolder) override;

  // The result every run returns (default kRunEnded).
  void SetResult(int result) { result_ = result; }
  // Called during each run, while "the program runs" (to look at the
  // hand-off files before the caller deletes them).
  void OnRun(std::function<void(const RunRequest&)> fn) { onRun_ = std::move(fn); }

  const std::vector<RunRequest>& runs() const { return runs_; }

 private:
  std::vector<RunRequest> runs_;
  int result_ = platform::kRunEnded;
  std::function<void(const RunRequest&)> onRun_;
};

// Installs the four doubles as the current services for its lifetime.
class PlatformDoubles {
 public:
  PlatformDoubles();
  ~PlatformDoubles();
  PlatformDoubles(const PlatformDoubles&) = delete;
  PlatformDoubles& operator=(const PlatformDoubles&) = delete;

  ScriptedMessages messages;
  ScriptedFileDialogs files;
  RecordingProgress progress;
  RecordingRunner runner;

 private:
  platform::MessageService* prevMessages_;
  platform::FileDialogService* prevFiles_;
  platform::ProgressSink* prevProgress_;
  platform::ProgramRunnerService* prevRunner_;
};

}  // namespace platform_test
