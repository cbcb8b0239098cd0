/*
 * Holds process-wide screen state: the pixels per inch, and the pair of hooks that BusyCursor
 * calls on construction and destruction.
 */
#include "platform/core/Screen.h"

namespace platform {
namespace {

int pixelsPerInch = 96;

// The hooks are function-local statics, so they exist before any BusyCursor uses them.
std::function<void()>& ShowHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void()>& RestoreHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

int ScreenPixelsPerInch() { return pixelsPerInch; }

int SetScreenPixelsPerInch(int value) {
  int previous = pixelsPerInch;
  // A value of zero or less resets to 96.
  pixelsPerInch = value > 0 ? value : 96;
  return previous;
}

BusyCursor::BusyCursor() {
  // With no hook installed, construction and destruction do nothing.
  if (ShowHook()) ShowHook()();
}

BusyCursor::~BusyCursor() {
  if (RestoreHook()) RestoreHook()();
}

void SetBusyCursorHooks(std::function<void()> show, std::function<void()> restore,
                        std::function<void()>* previousShow, std::function<void()>* previousRestore) {
  // The old hooks are moved out before the new ones replace them, so a caller can reinstall them
  // later.
  if (previousShow) *previousShow = std::move(ShowHook());
  if (previousRestore) *previousRestore = std::move(RestoreHook());
  ShowHook() = std::move(show);
  RestoreHook() = std::move(restore);
}

}  // namespace platform
