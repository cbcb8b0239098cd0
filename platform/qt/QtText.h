// Text between the programs' std::string (UTF-8 inside the programs) and Qt.
#pragma once

#include <QString>
#include <string>

namespace platform {

inline QString QText(const std::string& s) { return QString::fromStdString(s); }
inline std::string StdText(const QString& s) { return s.toStdString(); }

// A note of several sentences with a line break after each "。" but the
// last, for a label that shows it unwrapped: the label is as wide as its
// longest sentence, and a line never ends inside a word (Japanese text that
// a label word-wraps breaks between any two characters, even before the
// last one).
inline QString SentenceLines(const QString& text) {
  QString out;
  out.reserve(text.size() + 4);
  for (qsizetype i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == QChar(0x3002) && i + 1 < text.size() && text[i + 1] != QLatin1Char('\n')) out += QLatin1Char('\n');
  }
  return out;
}

}  // namespace platform
