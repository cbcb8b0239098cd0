#include "platform/core/Format.h"

#include <cerrno>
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

}  // namespace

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
  std::string s(TrimBlanks(text));
  if (s.empty()) return false;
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
