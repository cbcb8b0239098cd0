#include "platform/core/CommandGuard.h"

#include <exception>
#include <new>

#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"

namespace platform {

std::string CurrentExceptionMessage() {
  std::exception_ptr current = std::current_exception();
  if (!current) return "処理中に予期しないｴﾗｰが発生しました。";
  try {
    std::rethrow_exception(current);
  } catch (const std::bad_alloc&) {
    return "ﾒﾓﾘが不足しているため、処理を続けられません。";
  } catch (const std::exception& e) {
    return std::string("処理中にｴﾗｰが発生しました。\n") + e.what();
  } catch (...) {
    return "処理中に予期しないｴﾗｰが発生しました。";
  }
}

bool GuardCommand(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    std::string text = CurrentExceptionMessage();
    // Never leave the progress window up after a command has ended.
    if (Progress().IsShown()) Progress().Hide();
    try {
      ShowMessage(text, kCaptionError, MsgButtons::Ok, MsgIcon::Error);
    } catch (...) {
      // Showing the message failed as well; nothing more can be done here.
    }
    return false;
  }
}

}  // namespace platform
