// A validator for line edits whose text is stored in a fixed CP932 field:
// it counts the bytes the text takes in CP932 (two for a full-width
// character) and refuses an edit that would pass the limit or that holds a
// character CP932 cannot encode. QLineEdit::maxLength counts characters,
// which would let fifteen kanji stand for thirty bytes but thirty for sixty.
#pragma once

#include <QValidator>

namespace platform {

class Cp932ByteValidator : public QValidator {
  Q_OBJECT

 public:
  Cp932ByteValidator(int maxBytes, QObject* parent = nullptr);

  int maxBytes() const { return maxBytes_; }
  State validate(QString& input, int& pos) const override;
  // Cuts a text that is too long at a character boundary (pasted text).
  void fixup(QString& input) const override;

 private:
  int maxBytes_;
};

// The number of bytes the text takes in CP932, or -1 when it cannot be encoded.
int Cp932ByteCount(const QString& text);

}  // namespace platform
