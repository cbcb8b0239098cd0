// Deterministic damage for the tests of the file readers: a small random
// generator with a fixed seed, binary and text mutations of a valid file, the
// iteration count (environment KELVARO_FUZZ_ITERATIONS, for long runs under
// the sanitizers) and a watchdog that turns a hang into a failure naming the
// input that caused it.
//
//   hostile::Rng rng(hostile::Seed(1234));
//   for (int it = 0; it < hostile::Iterations(200); ++it) {
//     std::string trace;
//     std::string bytes = hostile::MutateBinary(good, rng, marks, trace);
//     SCOPED_TRACE(trace);
//     ...
//   }
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hostile {

// ---- Knobs --------------------------------------------------------------------

// The iteration count of a test: KELVARO_FUZZ_ITERATIONS when set to a
// positive number, else the test's own small default.
inline int Iterations(int byDefault) {
  if (const char* env = std::getenv("KELVARO_FUZZ_ITERATIONS")) {
    const long v = std::strtol(env, nullptr, 10);
    if (v > 0 && v < INT_MAX) return static_cast<int>(v);
  }
  return byDefault;
}

// The seed of a test: its own fixed seed, mixed with KELVARO_FUZZ_SEED when
// that is set (to explore other inputs in long runs; a failure message names
// the seed in use, so every input can be made again).
inline uint64_t Seed(uint64_t fixed) {
  if (const char* env = std::getenv("KELVARO_FUZZ_SEED")) {
    const unsigned long long v = std::strtoull(env, nullptr, 10);
    return fixed ^ (v * 0x9E3779B97F4A7C15ull);
  }
  return fixed;
}

// ---- Generator ------------------------------------------------------------------

// splitmix64: the same numbers on every platform and library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 (n > 0).
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
  bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[Below(v.size())];
  }

 private:
  uint64_t state_;
};

// ---- Binary files ----------------------------------------------------------------

// Values that trip count checks: negative, zero, the limits of the tables and
// one beyond, and numbers that overflow a size computation.
inline const std::vector<int32_t>& HostileInt32s() {
  static const std::vector<int32_t> values = {
      -1,     INT32_MIN, INT32_MAX, 0,      1,      2,       99,        100,        101,        119,
      120,    499,       500,       501,    999,    1000,    1001,      1023,       1024,       1025,
      32767,  64199,     64200,     64201,  65536,  1 << 20, 0x40000000, 0x7FFFFFF0, -999,      -9999,
      133,    134,       1500,      1501,   0x01010101, static_cast<int32_t>(0x80000001u)};
  return values;
}

inline void PutLe32(std::string& b, std::size_t at, int32_t v) {
  if (at + 4 > b.size()) return;
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<char>(u >> (8 * k));
}

inline void PutLe64(std::string& b, std::size_t at, uint64_t u) {
  if (at + 8 > b.size()) return;
  for (int k = 0; k < 8; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<char>(u >> (8 * k));
}

// A place worth damaging: a known field (a count, a version, the start of a
// block) or, with `marks` empty or by chance, anywhere in the file.
inline std::size_t PickOffset(std::size_t size, Rng& rng, const std::vector<std::size_t>& marks) {
  if (size == 0) return 0;
  if (!marks.empty() && rng.Chance(70)) {
    const std::size_t m = rng.Pick(marks);
    const std::size_t at = m + (rng.Chance(60) ? 0 : rng.Below(64));
    if (at < size) return at;
  }
  return rng.Below(size);
}

// One to three damages of a binary image, described in `trace`:
// truncation (often just before or after a mark), byte flips, a hostile
// int32 over a count or any aligned word, a non-finite double, a run of
// zero or 0xFF bytes, a cut-out or a duplicated stretch.
inline std::string MutateBinary(const std::string& good, Rng& rng, const std::vector<std::size_t>& marks,
                                std::string& trace) {
  std::string b = good;
  trace.clear();
  const int rounds = 1 + static_cast<int>(rng.Below(3));
  char text[160];
  for (int r = 0; r < rounds && !b.empty(); ++r) {
    const std::size_t at = PickOffset(b.size(), rng, marks);
    switch (rng.Below(8)) {
      case 0: {  // truncate
        std::size_t cut = at;
        if (rng.Chance(30)) cut = at + rng.Below(9) - 4;
        if (cut > b.size()) cut = b.size() - 1;
        b.resize(cut);
        std::snprintf(text, sizeof text, "[cut at %zu] ", cut);
        break;
      }
      case 1: {  // flip bytes
        const int n = 1 + static_cast<int>(rng.Below(8));
        for (int k = 0; k < n; ++k) {
          const std::size_t p = rng.Chance(50) ? PickOffset(b.size(), rng, marks) : rng.Below(b.size());
          b[p] = static_cast<char>(b[p] ^ static_cast<char>(1u << rng.Below(8)));
        }
        std::snprintf(text, sizeof text, "[%d bit flips near %zu] ", n, at);
        break;
      }
      case 2:
      case 3: {  // a hostile count on a mark or an aligned word
        const std::size_t p = rng.Chance(70) && !marks.empty() ? rng.Pick(marks) : (at & ~std::size_t{3});
        const int32_t v = rng.Pick(HostileInt32s());
        PutLe32(b, p, v);
        std::snprintf(text, sizeof text, "[int32 %d at %zu] ", v, p);
        break;
      }
      case 4: {  // a double that is not a number or beyond any range
        static const uint64_t kDoubles[] = {0x7FF8000000000000ull, 0x7FF0000000000000ull, 0xFFF0000000000000ull,
                                            0x7FEFFFFFFFFFFFFFull, 0x0000000000000001ull, 0x8000000000000000ull};
        const uint64_t v = kDoubles[rng.Below(6)];
        const std::size_t p = at & ~std::size_t{3};
        PutLe64(b, p, v);
        std::snprintf(text, sizeof text, "[double %016llx at %zu] ", static_cast<unsigned long long>(v), p);
        break;
      }
      case 5: {  // a run of 0x00 or 0xFF
        const std::size_t n = 1 + rng.Below(256);
        const char fill = rng.Chance(50) ? '\0' : '\xFF';
        for (std::size_t k = 0; k < n && at + k < b.size(); ++k) b[at + k] = fill;
        std::snprintf(text, sizeof text, "[%zu x %02x at %zu] ", n, static_cast<unsigned char>(fill), at);
        break;
      }
      case 6: {  // cut a stretch out: everything after it shifts
        const std::size_t n = 1 + rng.Below(rng.Chance(50) ? 8 : 4096);
        b.erase(at, n);
        std::snprintf(text, sizeof text, "[erase %zu at %zu] ", n, at);
        break;
      }
      default: {  // repeat a stretch
        const std::size_t n = 1 + rng.Below(rng.Chance(50) ? 8 : 4096);
        const std::string piece = b.substr(at, n);
        b.insert(at, piece);
        std::snprintf(text, sizeof text, "[repeat %zu at %zu] ", piece.size(), at);
        break;
      }
    }
    trace += text;
  }
  return b;
}

// ---- Text files -------------------------------------------------------------------

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, eol + 1 - pos));  // keeps its line end
    pos = eol + 1;
  }
  return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l;
  return out;
}

// Field texts a reader must refuse or read strictly.
inline const std::vector<std::string>& HostileFields() {
  static const std::vector<std::string> fields = {
      "",        " ",        "-",        "+",           ".",        "e",          "1e308",    "-1e308",
      "1e309",   "-1e309",   "1e-400",   "nan",         "inf",      "-inf",       "0x10",     "32767",
      "-32768",  "32766",    "-32767",   "2147483648",  "-0",       "1.5",        "999999999999999999999",
      "\"",      "\"\"",     "\"1\"",    "\"1",         "1\"",      "1 2",        "1,",       std::string("1\0", 2),
      "\x81",    "\x81\x40", "\xFF",     "\x80",        "\xA0",     "\xFD\xFE",   "１２",     "\x82\xA0\x81",
      "1e3",     "  7  ",    "\t5",      "99999",       "-99999",   "1000",       "1001",     "120",
      "121",     "0",        "64200"};
  return fields;
}

// One to three damages of a CSV or other line-based text, described in
// `trace`: truncation, byte flips, lines dropped, duplicated, swapped or
// made very long, NUL bytes, invalid CP932 (lone lead bytes, bytes that
// start no character), a field replaced by a hostile text, a line end
// changed.
inline std::string MutateText(const std::string& good, Rng& rng, std::string& trace) {
  std::vector<std::string> lines = SplitLines(good);
  trace.clear();
  const int rounds = 1 + static_cast<int>(rng.Below(3));
  char text[160];
  for (int r = 0; r < rounds; ++r) {
    const std::size_t n = lines.size();
    const std::size_t li = rng.Below(n == 0 ? 1 : n);
    if (lines.empty()) lines.emplace_back();
    std::string& line = lines[li];
    switch (rng.Below(11)) {
      case 0: {  // truncate the whole text somewhere
        std::string all = JoinLines(lines);
        const std::size_t cut = rng.Below(all.size() + 1);
        all.resize(cut);
        lines = SplitLines(all);
        std::snprintf(text, sizeof text, "[cut at %zu] ", cut);
        break;
      }
      case 1: {  // flip bytes of a line
        const int k = 1 + static_cast<int>(rng.Below(4));
        for (int i = 0; i < k && !line.empty(); ++i) {
          const std::size_t p = rng.Below(line.size());
          line[p] = static_cast<char>(line[p] ^ static_cast<char>(1u << rng.Below(8)));
        }
        std::snprintf(text, sizeof text, "[%d flips in line %zu] ", k, li + 1);
        break;
      }
      case 2: {  // drop a line
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(li));
        std::snprintf(text, sizeof text, "[drop line %zu] ", li + 1);
        break;
      }
      case 3: {  // duplicate a line, a few times
        const std::size_t times = 1 + rng.Below(rng.Chance(80) ? 3 : 200);
        const std::string copy = line;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(li), times, copy);
        std::snprintf(text, sizeof text, "[line %zu repeated %zu times] ", li + 1, times);
        break;
      }
      case 4: {  // swap two lines
        const std::size_t other = rng.Below(lines.size());
        std::swap(lines[li], lines[other]);
        std::snprintf(text, sizeof text, "[swap lines %zu and %zu] ", li + 1, other + 1);
        break;
      }
      case 5: {  // a very long line: digits, commas, quotes or a lead byte at the end
        const std::size_t len = 1000 + rng.Below(200000);
        std::string l;
        switch (rng.Below(4)) {
          case 0: l = "1," + std::string(len, '9'); break;
          case 1: l = std::string(len, ','); break;
          case 2: l = "1,2,\"" + std::string(len, 'x'); break;
          default: l = "1," + std::string(len, '\x82') + "\x81"; break;
        }
        l += rng.Chance(50) ? "\r\n" : "";
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(li), l);
        std::snprintf(text, sizeof text, "[long line of %zu before line %zu] ", len, li + 1);
        break;
      }
      case 6: {  // NUL bytes
        const std::size_t p = rng.Below(line.size() + 1);
        line.insert(p, std::string(1 + rng.Below(3), '\0'));
        std::snprintf(text, sizeof text, "[NUL in line %zu at %zu] ", li + 1, p);
        break;
      }
      case 7: {  // invalid CP932
        static const char* const kBad[] = {"\x81", "\x9F", "\xE0", "\xFC", "\x80", "\xA0", "\xFD", "\xFE", "\xFF",
                                           "\x81\x7F", "\x81,", "\x81\"", "\x81\r", "\x82"};
        const std::size_t p = rng.Below(line.size() + 1);
        const char* bad = kBad[rng.Below(sizeof kBad / sizeof kBad[0])];
        line.insert(p, bad);
        std::snprintf(text, sizeof text, "[bad CP932 in line %zu at %zu] ", li + 1, p);
        break;
      }
      case 8:
      case 9: {  // a field replaced by a hostile text
        std::vector<std::size_t> commas{0};
        for (std::size_t i = 0; i < line.size(); ++i)
          if (line[i] == ',') commas.push_back(i + 1);
        const std::size_t start = rng.Pick(commas);
        std::size_t end = line.find(',', start);
        if (end == std::string::npos) end = line.find_first_of("\r\n", start);
        if (end == std::string::npos) end = line.size();
        const std::string& f = rng.Pick(HostileFields());
        line.replace(start, end - start, f);
        std::snprintf(text, sizeof text, "[field at %zu of line %zu replaced] ", start, li + 1);
        break;
      }
      default: {  // line ends: CR alone, none, or a stray CR inside
        if (rng.Chance(50)) {
          for (std::string& l : lines)
            if (l.size() >= 2 && l.compare(l.size() - 2, 2, "\r\n") == 0) l.erase(l.size() - 1);
          std::snprintf(text, sizeof text, "[CR line ends] ");
        } else {
          line.insert(rng.Below(line.size() + 1), "\r");
          std::snprintf(text, sizeof text, "[stray CR in line %zu] ", li + 1);
        }
        break;
      }
    }
    trace += text;
  }
  return JoinLines(lines);
}

// ---- Watchdog ---------------------------------------------------------------------

// Aborts the test program when Kick() has not been called for `seconds`
// (KELVARO_FUZZ_STALL_SECONDS overrides), printing the last input described to
// Kick(): a reader that loops forever fails with its input named instead of
// holding the run until an outer timeout.
class Watchdog {
 public:
  explicit Watchdog(int seconds = 60) : limit_(seconds) {
    if (const char* env = std::getenv("KELVARO_FUZZ_STALL_SECONDS")) {
      const long v = std::strtol(env, nullptr, 10);
      if (v > 0) limit_ = static_cast<int>(v);
    }
    thread_ = std::thread([this] { Watch(); });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Kick(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    what_ = what;
    last_ = std::chrono::steady_clock::now();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      cv_.wait_for(lock, std::chrono::milliseconds(200));
      if (stop_) break;
      if (std::chrono::steady_clock::now() - last_ > std::chrono::seconds(limit_)) {
        std::fprintf(stderr, "\nhostile input: no progress for %d s; last input: %s\n", limit_, what_.c_str());
        std::fflush(stderr);
        std::abort();
      }
    }
  }

  int limit_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::string what_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  std::thread thread_;
};

}  // namespace hostile
