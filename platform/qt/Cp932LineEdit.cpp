/*
 * Validates line-edit text by its CP932 byte length and trims text that is too long at a character
 * boundary; the edit owns its validator and passes limit changes on to it.
 */
#include "platform/qt/Cp932LineEdit.h"

#include <string>

#include "platform/core/Cp932.h"
#include "platform/core/TextLimits.h"

namespace platform {

QValidator::State Cp932ByteValidator::validate(QString& input, int&) const {
  const QByteArray utf8 = input.toUtf8();
  return FitsCp932Field(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), maxBytes_)
             ? Acceptable
             : Invalid;
}

void Cp932ByteValidator::fixup(QString& input) const {
  // With no limit there is nothing to cut, and text that CP932 cannot encode is left unchanged.
  if (maxBytes_ <= 0) return;
  std::string cp932;
  if (!Utf8ToCp932(input.toStdString(), cp932)) return;
  input = QString::fromStdString(ToUtf8(TruncateCp932(cp932, static_cast<std::size_t>(maxBytes_))));
}

Cp932LineEdit::Cp932LineEdit(int maxBytes, QWidget* parent)
    : QLineEdit(parent), validator_(new Cp932ByteValidator(maxBytes, this)) {
  setValidator(validator_);
}

}  // namespace platform
