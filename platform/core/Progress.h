// The progress window: one or two lines of text shown while a long operation
// runs on the user-interface thread.
//
// Long operations use a ProgressScope, which shows the window with the first
// line, updates it, and hides it on every way out of the scope (early
// return or exception), emptying the second line first when it was used:
//
//   platform::ProgressScope progress("メッシュ土量の計算中です");
//   for (...) { ...; progress.SetLine1(platform::Format("...[loop:%3d回]", n)); }
//
// The program installs its progress window (TFrm_Msg) at start-up; tests
// install a recording double. Texts are UTF-8.
#pragma once

#include <string_view>

namespace platform {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // Set a line's text; it is painted at the next Show or Refresh.
  virtual void SetLine1(std::string_view text) = 0;
  virtual void SetLine2(std::string_view text) = 0;
  // Shows the window without blocking, paints it at once and gives it the focus.
  virtual void Show() = 0;
  // Paints the window now (the event loop does not run during the work).
  virtual void Refresh() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
};

// The current sink; before one is installed, a sink that shows nothing. The
// window belongs to the thread that installed it: work running on other
// threads (the parts of a calculation spread over the cores) gets a sink of
// its own thread that shows nothing.
ProgressSink& Progress();
// Installs a sink (not owned; nullptr restores the silent one) and returns
// the one installed before.
ProgressSink* SetProgress(ProgressSink* sink);

class ProgressScope {
 public:
  // Sets the first line, shows the window and paints it.
  explicit ProgressScope(std::string_view line1, ProgressSink& sink = Progress());
  // Empties the second line if this scope wrote it, then hides the window.
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  // New text for a line, painted at once.
  void SetLine1(std::string_view text);
  void SetLine2(std::string_view text);

 private:
  ProgressSink& sink_;
  bool usedLine2_ = false;
};

}  // namespace platform
