/*
 * Measures UTF-8 text by its CP932 encoding, so a field's byte limit can be checked before
 * storing.
 */
#include "platform/core/TextLimits.h"

#include <climits>
#include <string>

#include "platform/core/Cp932.h"

namespace platform {

int Cp932ByteCount(std::string_view utf8) {
  std::string bytes;
  if (!Utf8ToCp932(utf8, bytes)) return -1;
  // Capped at INT_MAX so the size always fits in int.
  return bytes.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes.size());
}

bool FitsCp932Field(std::string_view utf8, int maxBytes) {
  const int n = Cp932ByteCount(utf8);
  // A count of -1 never fits. A maxBytes of 0 or less accepts any text that can be encoded.
  return n >= 0 && (maxBytes <= 0 || n <= maxBytes);
}

}  // namespace platform
