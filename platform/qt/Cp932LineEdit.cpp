#include "platform/qt/Cp932LineEdit.h"

#include "platform/core/TextLimits.h"

namespace platform {

QValidator::State Cp932ByteValidator::validate(QString& input, int&) const {
  const QByteArray utf8 = input.toUtf8();
  return FitsCp932Field(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), maxBytes_)
             ? Acceptable
             : Invalid;
}

Cp932LineEdit::Cp932LineEdit(int maxBytes, QWidget* parent)
    : QLineEdit(parent), validator_(new Cp932ByteValidator(maxBytes, this)) {
  setValidator(validator_);
}

}  // namespace platform
