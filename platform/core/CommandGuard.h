// The boundary of every command handler: an exception that escapes the work
// of a menu command, a button or a mouse click (an allocation that failed, a
// file system error) is shown as an error message, the progress window is
// hidden, and the program goes on.
//
//   void TFrm_Menu::Mnu_OpenClick() { platform::GuardCommand([&] { OpenProject(); }); }
#pragma once

#include <functional>
#include <string>

namespace platform {

// Runs the handler. Returns true when it finished, false when an exception
// escaped it (the message has then been shown under "ｴﾗｰ").
bool GuardCommand(const std::function<void()>& handler);

// The message text for the exception being handled (call inside a catch).
std::string CurrentExceptionMessage();

}  // namespace platform
