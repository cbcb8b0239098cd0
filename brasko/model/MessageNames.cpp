/*
 * Copies a UTF-8 name byte by byte, dropping each ASCII space and each full-width blank (U+3000)
 * and keeping every other byte in order.
 */
#include "brasko/model/MessageNames.h"

namespace brasko {

std::string NameWithoutBlanks(std::string_view name) {
  static constexpr std::string_view kWideBlank = "\u3000";
  std::string out;
  out.reserve(name.size());
  for (std::size_t k = 0; k < name.size();) {
    if (name[k] == ' ') {
      ++k;
    } else if (name.substr(k, kWideBlank.size()) == kWideBlank) {
      k += kWideBlank.size();
    } else {
      out += name[k++];
    }
  }
  return out;
}

}  // namespace brasko
