// What GUI-free code needs to know of the screen: its pixels per inch (label
// sizes given in millimetres) and the hourglass cursor during long drawing.
//
//   int px = platform::ScreenPixelsPerInch() * sizeMm / 25.4 / viewScale / 3.5;
//   { platform::BusyCursor hourglass; DrawContours(...); }   // hourglass while it lives
#pragma once

#include <functional>

namespace platform {

// The screen's pixels per inch (96 until the program sets the screen's own).
int ScreenPixelsPerInch();
// Sets it (tests, the Qt wiring); returns the previous value.
int SetScreenPixelsPerInch(int pixelsPerInch);

// Shows the hourglass cursor for its lifetime; nested ones stack.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Installs what shows and restores the cursor (the Qt wiring); nothing is
// shown before. Returns the previous pair through the out parameters when given.
void SetBusyCursorHooks(std::function<void()> show, std::function<void()> restore,
                        std::function<void()>* previousShow = nullptr,
                        std::function<void()>* previousRestore = nullptr);

}  // namespace platform
