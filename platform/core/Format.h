// printf-style formatting and strict number parsing, always in the "C"
// numeric locale, whatever the process locale is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// snprintf into a std::string of any length, under the "C" locale.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// What snprintf gives for "%*.*f" (width, precision) under the "C" locale,
// byte for byte: the exact binary value rounded to `precision` decimals,
// an exact half to the even digit, "-" for any value with its sign bit set
// ("-0.00"), blanks on the left up to `width`. Common values are converted
// by integer arithmetic (no printf); the rest go through snprintf.
std::string FormatFixed(double value, int precision, int width = 0);
// The same appended to `out`.
void AppendFixed(std::string& out, double value, int precision, int width = 0);

// The same written at `at`, which has room for kFixedRoom bytes (more than
// the text takes: the writer stores whole blocks), returning the end of the
// text; nullptr, with nothing promised about the room, when the value needs
// snprintf (not finite, a width above 24, more than 19 significant digits
// after scaling): the caller then uses FormatFixed or AppendFixed.
inline constexpr std::size_t kFixedRoom = 96;
char* FixedTo(char* at, double value, int precision, int width = 0);

// A whole number n read as n / 10^decimals (decimals 0..19), written at
// `at` without a sign: its digits with the point before the last
// `decimals` of them, at least one digit before the point ("0.05" for 5 at
// two decimals, "12" for 12 at none). Returns the end; at most 41 bytes.
char* DecimalTo(char* at, uint64_t n, int decimals);

// "%d" of an integer, appended.
void AppendInt(std::string& out, long long value);

// Parses a whole field as a double ("1.5e3", " -2.5 "). Leading and trailing
// blanks are allowed; anything else, an empty field, or a value that is not
// finite makes it fail.
bool ParseDouble(std::string_view text, double& value);

// Parses a whole field as a 32-bit integer; an out-of-range value fails.
bool ParseInt32(std::string_view text, int32_t& value);

}  // namespace platform
