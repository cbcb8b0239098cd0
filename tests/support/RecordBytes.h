// A record as the project file holds it (every field, in order, bit for
// bit): what a test compares to tell that a record was left as it was.
#pragma once

#include <string>

#include "brasko/io/RecordCodec.h"
#include "platform/core/LittleEndian.h"

namespace brasko_test {

std::string RecordBytes(const auto& record) {
  std::string out;
  platform::ByteWriter w(out);
  brasko::Encode(w, record);
  return out;
}

}  // namespace brasko_test
