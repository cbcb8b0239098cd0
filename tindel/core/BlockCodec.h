// Small helpers shared by the codecs of the section data file: fixed
// character fields held as std::string in memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/LittleEndian.h"

namespace tindel::detail {

// Writes text into a zero-filled field of `size` bytes (cut at a character
// boundary to size - 1 bytes).
inline void PutField(platform::ByteWriter& w, const std::string& text, std::size_t size) {
  std::vector<char> buf(size);
  platform::CopyToField(buf.data(), size, text);
  w.Bytes(buf.data(), size);
}

// Reads a field of `size` bytes; the text ends at the first zero byte and
// never runs past size - 1 bytes.
inline std::string GetField(platform::ByteReader& r, std::size_t size) {
  std::vector<char> buf(size);
  r.Bytes(buf.data(), size);
  if (size > 0) buf[size - 1] = '\0';
  return platform::FieldText(buf.data(), size);
}

}  // namespace tindel::detail
