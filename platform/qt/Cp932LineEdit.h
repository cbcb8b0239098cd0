// An edit whose text goes into a fixed CP932 field of a record: its limit is
// counted in CP932 bytes (a kanji takes two), and a character CP932 cannot
// encode is refused as it is typed or pasted. Text set by code is not
// checked (it comes from the record).
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace platform {

class Cp932ByteValidator : public QValidator {
  Q_OBJECT

 public:
  explicit Cp932ByteValidator(int maxBytes, QObject* parent = nullptr) : QValidator(parent), maxBytes_(maxBytes) {}
  void SetMaxBytes(int maxBytes) { maxBytes_ = maxBytes; }
  int maxBytes() const { return maxBytes_; }
  State validate(QString& input, int& pos) const override;
  // Cuts a text that is too long at a character boundary (pasted text).
  void fixup(QString& input) const override;

 private:
  int maxBytes_;
};

class Cp932LineEdit : public QLineEdit {
  Q_OBJECT

 public:
  // maxBytes <= 0: no limit, only the encoding is checked.
  explicit Cp932LineEdit(int maxBytes = 0, QWidget* parent = nullptr);
  void SetMaxBytes(int maxBytes) { validator_->SetMaxBytes(maxBytes); }
  int maxBytes() const { return validator_->maxBytes(); }

 private:
  Cp932ByteValidator* validator_;
};

}  // namespace platform
