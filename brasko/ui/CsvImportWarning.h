// The red 警告 group both CSV import forms show: an import changes data, so
// the results computed from it must be calculated again.
#pragma once

class QGroupBox;
class QWidget;

namespace brasko {

inline constexpr const char* kCsvImportWarningText =
    "CSV入力を行うとﾃﾞｰﾀが変更されるので計算結果が異なることがあります。再計算を行って下さい。";

// A group captioned "警告" holding the warning text in red, a sentence a line.
QGroupBox* CsvImportWarningGroup(QWidget* parent);

}  // namespace brasko
