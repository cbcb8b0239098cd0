#include "platform/core/Format.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace platform {
namespace {

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Switches this thread to the "C" locale for the lifetime of the object.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// |value| x 10^precision rounded to a whole number, an exact half to the
// even one, computed exactly: value is m x 2^e with a 53-bit m, so the
// product m x 10^precision (under 2^117) and its shift are exact in 128
// bits. False when value is not finite or the result needs more than 64
// bits (the caller then asks snprintf).
bool ScaledWhole(double value, int precision, uint64_t& whole) {
  if (precision < 0 || precision > 19 || !std::isfinite(value)) return false;
  const uint64_t bits = std::bit_cast<uint64_t>(value) & ~(uint64_t(1) << 63);
  const int biased = static_cast<int>(bits >> 52);
  uint64_t m = bits & ((uint64_t(1) << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= uint64_t(1) << 52;
    e = biased - 1075;
  }
  using U128 = unsigned __int128;
  U128 x = static_cast<U128>(m) * format_detail::kPowersOfTen[precision];
  if (e >= 0) {
    if (e > 10) return false;  // x stays below 2^127
    x <<= e;
  } else if (-e >= 118) {
    x = 0;  // below 2^117 / 2^118: under a half
  } else {
    const int s = -e;
    const U128 q = x >> s;
    const U128 rest = x - (q << s);
    const U128 half = U128(1) << (s - 1);
    x = q + ((rest > half || (rest == half && (q & 1) != 0)) ? 1 : 0);
  }
  if ((x >> 64) != 0) return false;
  whole = static_cast<uint64_t>(x);
  return true;
}

// The bytes of "%*.*f" into buf (kFixedRoom bytes) when the fast path
// applies; the length, or -1. Every copy has a fixed size (the buffer has
// room for it), so none of them becomes a call.
int FixedInto(char* buf, double value, int precision, int width) {
  uint64_t whole = 0;
  if (width < 0 || width > 24 || !ScaledWhole(value, precision, whole)) return -1;
  const bool negative = std::signbit(value);
  const int n = format_detail::DigitCount(whole);
  // At least one digit before the point.
  const int intDigits = n > precision ? n - precision : 1;
  const int len = (negative ? 1 : 0) + intDigits + (precision > 0 ? 1 + precision : 0);
  const int pad = width > len ? width - len : 0;
  std::memset(buf, ' ', 24);
  char* p = buf + pad;
  *p = '-';
  p += negative ? 1 : 0;
  return static_cast<int>(DecimalTo(p, whole, precision) - buf);
}

}  // namespace

std::string FormatFixed(double value, int precision, int width) {
  char buf[kFixedRoom];
  const int n = FixedInto(buf, value, precision, width);
  if (n >= 0) return std::string(buf, static_cast<std::size_t>(n));
  return Format("%*.*f", width, precision, value);
}

char* FixedTo(char* at, double value, int precision, int width) {
  const int n = FixedInto(at, value, precision, width);
  return n >= 0 ? at + n : nullptr;
}

void AppendFixed(std::string& out, double value, int precision, int width) {
  char buf[kFixedRoom];
  const int n = FixedInto(buf, value, precision, width);
  if (n >= 0)
    out.append(buf, static_cast<std::size_t>(n));
  else
    out += Format("%*.*f", width, precision, value);
}

void AppendInt(std::string& out, long long value) {
  char buf[24];
  out.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
}

std::string Format(const char* fmt, ...) {
  CLocaleScope scope;
  char small[256];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) return std::string();
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, n);
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  va_start(ap, fmt);
  std::vsnprintf(out.data(), out.size(), fmt, ap);
  va_end(ap);
  out.resize(n);
  return out;
}

bool ParseDouble(std::string_view text, double& value) {
  const std::string_view field = TrimBlanks(text);
  if (field.empty()) return false;
  // A plain decimal (most fields) is read in place by from_chars, which
  // rounds to the nearest double as strtod does, so the value is the same.
  // Whatever it does not read whole (a sign '+', a value out of range, ...)
  // goes through strtod as it always did.
  double plain = 0;
  const auto [last, ec] = std::from_chars(field.data(), field.data() + field.size(), plain);
  if (ec == std::errc() && last == field.data() + field.size()) {
    if (!std::isfinite(plain)) return false;
    value = plain;
    return true;
  }
  std::string s(field);
  errno = 0;
  char* end = nullptr;
  double v = strtod_l(s.c_str(), &end, CLocale());
  if (end != s.c_str() + s.size()) return false;
  if (!std::isfinite(v)) return false;
  if (errno == ERANGE && std::fabs(v) > 1.0) return false;
  value = v;
  return true;
}

bool ParseInt32(std::string_view text, int32_t& value) {
  std::string s(TrimBlanks(text));
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = strtoll_l(s.c_str(), &end, 10, CLocale());
  if (end != s.c_str() + s.size() || errno == ERANGE) return false;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace platform
