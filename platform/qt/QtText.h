// Text between the programs' std::string (UTF-8 inside the programs) and Qt.
#pragma once

#include <QString>
#include <string>

namespace platform {

inline QString QText(const std::string& s) { return QString::fromStdString(s); }
inline std::string StdText(const QString& s) { return s.toStdString(); }

}  // namespace platform
