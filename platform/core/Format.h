// printf-style formatting and strict number parsing, always in the "C"
// numeric locale, whatever the process locale is.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
// Inline: the drawings and reports write millions of numbers a run.
char* DecimalTo(char* at, uint64_t n, int decimals);

namespace format_detail {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline constexpr uint64_t kPowersOfTen[20] = {1ull,
                                              10ull,
                                              100ull,
                                              1000ull,
                                              10000ull,
                                              100000ull,
                                              1000000ull,
                                              10000000ull,
                                              100000000ull,
                                              1000000000ull,
                                              10000000000ull,
                                              100000000000ull,
                                              1000000000000ull,
                                              10000000000000ull,
                                              100000000000000ull,
                                              1000000000000000ull,
                                              10000000000000000ull,
                                              100000000000000000ull,
                                              1000000000000000000ull,
                                              10000000000000000000ull};

// The number of decimal digits of n (0 for 0: every caller asks for at
// least one digit itself).
inline int DigitCount(uint64_t n) {
  const int t = (std::bit_width(n | 1) * 1233) >> 12;
  return t + 1 - (n < kPowersOfTen[t] ? 1 : 0);
}

// Two digits of v (below 100) ending at q.
inline void PutPair(char* q, unsigned v) { std::memcpy(q - 2, kDigitPairs + 2 * v, 2); }

// The digits of n, at least decimals + 1 of them (leading zeros), ending
// at q; the point goes `decimals` digits from the end when decimals > 0.
// Returns where they begin.
template <class U>
inline char* DigitsBackwards(char* q, U n, int decimals) {
  int k = decimals;
  if (k & 1) {
    *--q = static_cast<char>('0' + n % 10);
    n /= 10;
    --k;
  }
  for (; k > 0; k -= 2) {
    PutPair(q, static_cast<unsigned>(n % 100));
    q -= 2;
    n /= 100;
  }
  if (decimals > 0) *--q = '.';
  while (n >= 100) {
    PutPair(q, static_cast<unsigned>(n % 100));
    q -= 2;
    n /= 100;
  }
  if (n >= 10) {
    PutPair(q, static_cast<unsigned>(n));
    return q - 2;
  }
  q[-1] = static_cast<char>('0' + n);
  return q - 1;
}

}  // namespace format_detail

inline char* DecimalTo(char* at, uint64_t n, int decimals) {
  // The end is known first; the digits go in from the right, two at a time.
  const int digits = std::max(format_detail::DigitCount(n), decimals + 1);
  char* const end = at + digits + (decimals > 0 ? 1 : 0);
  if (n <= 0xFFFFFFFFu)
    format_detail::DigitsBackwards(end, static_cast<uint32_t>(n), decimals);
  else
    format_detail::DigitsBackwards(end, n, decimals);
  return end;
}

// What snprintf gives for "%*d" (width 0 to 32) of a 32-bit integer,
// written at `at`: blanks on the left up to `width`, the sign, the digits.
// Returns the end; at most 32 bytes. For the keys and numbers the reports
// and drawings write for every record.
inline char* PaddedIntTo(char* at, int32_t value, int width) {
  char digits[16];
  char* const end = digits + sizeof digits;
  const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char* q = format_detail::DigitsBackwards(end, magnitude, 0);
  if (value < 0) *--q = '-';
  const int n = static_cast<int>(end - q);
  for (int pad = std::min(width, 32) - n; pad > 0; --pad) *at++ = ' ';
  std::memcpy(at, q, static_cast<std::size_t>(n));
  return at + n;
}

// "%d" of an integer, appended.
void AppendInt(std::string& out, long long value);

// Parses a whole field as a double ("1.5e3", " -2.5 "). Leading and trailing
// blanks are allowed; anything else, an empty field, or a value that is not
// finite makes it fail.
bool ParseDouble(std::string_view text, double& value);

// Parses a whole field as a 32-bit integer; an out-of-range value fails.
bool ParseInt32(std::string_view text, int32_t& value);

}  // namespace platform
