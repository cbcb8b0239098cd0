// Message boxes: errors, notices and questions.
//
// Code anywhere in the programs, GUI-free code included, shows a box through
// the current MessageService:
//
//   platform::ShowMessage("ﾌｧｲﾙの読み込みに失敗しました。", platform::kCaptionError,
//                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
//   if (platform::ShowMessage(text, platform::kCaptionConfirm, platform::MsgButtons::YesNo,
//                             platform::MsgIcon::Question) == platform::MsgResult::Yes) ...
//
// The program installs the Qt message boxes at start-up; tests install a
// scripted double. Texts and captions are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The captions the programs use.
inline constexpr const char* kCaptionError = "ｴﾗｰ";        // errors
inline constexpr const char* kCaptionErrorWide = "エラー";  // the automatic haul's warnings, the editor's input errors
inline constexpr const char* kCaptionNotice = "ﾒｯｾｰｼﾞ";    // notices
inline constexpr const char* kCaptionConfirm = "確認";      // questions

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Exclamation, Information, Question, Error };
// The answer, numbered as the Windows results (IDOK, IDCANCEL, IDYES, IDNO).
enum class MsgResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

const char* ToString(MsgButtons buttons);
const char* ToString(MsgIcon icon);
const char* ToString(MsgResult result);

class MessageService {
 public:
  virtual ~MessageService() = default;
  // Shows a modal box and returns the button pressed. defaultButton is the
  // 1-based button that Enter presses (Yes = 1, No = 2, Cancel = 3). Closing
  // the box without a button answers Cancel where there is one, else No
  // (Yes/No) or Ok.
  virtual MsgResult Show(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                         int defaultButton) = 0;
};

// The current service. Before one is installed, boxes are written to the
// error output and answered with the safe choice (Cancel where there is
// one, else No, else Ok).
MessageService& Messages();
// Installs a service (not owned; nullptr restores the fallback) and returns
// the one installed before.
MessageService* SetMessages(MessageService* service);

inline MsgResult ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons = MsgButtons::Ok,
                             MsgIcon icon = MsgIcon::None, int defaultButton = 1) {
  return Messages().Show(text, caption, buttons, icon, defaultButton);
}

// The answer a box gets when it is closed without a button.
MsgResult CloseAnswer(MsgButtons buttons);

}  // namespace platform
