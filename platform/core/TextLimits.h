// Limits of typed text that the files impose: a field of a record holds a
// fixed number of CP932 bytes, so what a user types is measured in those
// bytes, and a character CP932 cannot encode can never be stored.
#pragma once

#include <string_view>

namespace platform {

// The length of UTF-8 text in CP932 bytes (one byte for ASCII and half-width
// katakana, two for every other character), or -1 when the text is not
// valid UTF-8 or holds a character CP932 cannot encode.
int Cp932ByteCount(std::string_view utf8);

// True when the text can be encoded in CP932 and takes at most maxBytes
// bytes (maxBytes <= 0: no limit).
bool FitsCp932Field(std::string_view utf8, int maxBytes);

}  // namespace platform
