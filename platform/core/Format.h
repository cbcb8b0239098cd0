// printf-style formatting and strict number parsing, always in the "C"
// numeric locale, whatever the process locale is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// snprintf into a std::string of any length, under the "C" locale.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Parses a whole field as a double ("1.5e3", " -2.5 "). Leading and trailing
// blanks are allowed; anything else, an empty field, or a value that is not
// finite makes it fail.
bool ParseDouble(std::string_view text, double& value);

// Parses a whole field as a 32-bit integer; an out-of-range value fails.
bool ParseInt32(std::string_view text, int32_t& value);

}  // namespace platform
