/*
 * Keeps one installed progress sink together with the thread that installed it, and hands every
 * other thread a silent sink of its own. ProgressScope drives whichever sink it was given: it
 * shows the sink on construction, paints it after each line change and hides it on destruction.
 */
#include "platform/core/Progress.h"

#include <thread>

namespace platform {
namespace {

class SilentProgress : public ProgressSink {
 public:
  void SetLine1(std::string_view) override {}
  void SetLine2(std::string_view) override {}
  void Show() override { shown_ = true; }
  void Refresh() override {}
  void Hide() override { shown_ = false; }
  bool IsShown() const override { return shown_; }

 private:
  bool shown_ = false;
};

thread_local SilentProgress fallback;
ProgressSink* current = nullptr;
std::thread::id owner;  // the thread that installed `current`

}  // namespace

ProgressSink& Progress() {
  // A call from any thread other than the installing one gets the fallback, even while a sink is
  // installed.
  if (current && std::this_thread::get_id() == owner) return *current;
  return fallback;
}

ProgressSink* SetProgress(ProgressSink* sink) {
  ProgressSink* previous = current;
  current = sink;
  owner = std::this_thread::get_id();
  return previous;
}

ProgressScope::ProgressScope(std::string_view line1, ProgressSink& sink) : sink_(sink) {
  sink_.SetLine1(line1);
  sink_.Show();
}

ProgressScope::~ProgressScope() {
  if (usedLine2_) sink_.SetLine2("");
  sink_.Hide();
}

void ProgressScope::SetLine1(std::string_view text) {
  sink_.SetLine1(text);
  sink_.Refresh();
}

void ProgressScope::SetLine2(std::string_view text) {
  usedLine2_ = true;
  sink_.SetLine2(text);
  sink_.Refresh();
}

}  // namespace platform
