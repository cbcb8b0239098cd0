/*
 * Gives names to the box enums, picks the answer a box gets when it is closed without a button,
 * and holds the process-wide service that every box goes through. Messages hands out the installed
 * service, or a fallback that prints the caption and text to standard error and answers with
 * CloseAnswer. Code that shows a box before any service is installed therefore still gets an
 * answer.
 */
#include "platform/core/MessageBox.h"

#include <cstdio>

namespace platform {

const char* ToString(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return "Ok";
    case MsgButtons::OkCancel: return "OkCancel";
    case MsgButtons::YesNo: return "YesNo";
    case MsgButtons::YesNoCancel: return "YesNoCancel";
  }
  return "?";
}

const char* ToString(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return "None";
    case MsgIcon::Exclamation: return "Exclamation";
    case MsgIcon::Information: return "Information";
    case MsgIcon::Question: return "Question";
    case MsgIcon::Error: return "Error";
  }
  return "?";
}

const char* ToString(MsgResult result) {
  switch (result) {
    case MsgResult::Ok: return "Ok";
    case MsgResult::Cancel: return "Cancel";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
  }
  return "?";
}

// Ok alone answers Ok, Yes/No answers No, and any set with Cancel answers Cancel; the last return
// covers a value outside the enum.
MsgResult CloseAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: return MsgResult::Cancel;
  }
  return MsgResult::Cancel;
}

namespace {

class StderrMessages : public MessageService {
 public:
  MsgResult Show(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon,
                 int) override {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    return CloseAnswer(buttons);
  }
};

StderrMessages fallback;
// Not owned and not guarded by a lock: an installed service has to outlive every Messages call
// that can reach it.
MessageService* current = nullptr;

}  // namespace

MessageService& Messages() { return current ? *current : fallback; }

MessageService* SetMessages(MessageService* service) {
  MessageService* previous = current;
  current = service;
  return previous;
}

}  // namespace platform
