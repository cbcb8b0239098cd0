/*
 * Counts the bytes a text takes in CP932 by converting it, and accepts a text only when it
 * converts and fits maxBytes_.
 */
#include "platform/qt/Cp932Validator.h"

#include <string>

#include "platform/core/Cp932.h"

namespace platform {

int Cp932ByteCount(const QString& text) {
  std::string out;
  if (!Utf8ToCp932(text.toStdString(), out)) return -1;
  return static_cast<int>(out.size());
}

Cp932ByteValidator::Cp932ByteValidator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State Cp932ByteValidator::validate(QString& input, int&) const {
  const int bytes = Cp932ByteCount(input);
  // A conversion failure gives -1 and is refused; a limit of 0 accepts only empty text.
  if (bytes < 0 || bytes > maxBytes_) return Invalid;
  return Acceptable;
}

void Cp932ByteValidator::fixup(QString& input) const {
  std::string cp932;
  if (!Utf8ToCp932(input.toStdString(), cp932)) return;
  input = QString::fromStdString(ToUtf8(TruncateCp932(cp932, static_cast<std::size_t>(maxBytes_))));
}

}  // namespace platform
