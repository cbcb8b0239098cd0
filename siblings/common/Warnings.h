// The warnings a stand-in gathers while it reads one file. A damaged file
// may hold a fault on every line; the first kKeptWarnings are kept word for
// word and the rest only counted, so that reading a file takes memory for
// its contents, not for what is wrong with it.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace siblings {

inline constexpr std::size_t kKeptWarnings = 200;

class WarningSink {
 public:
  explicit WarningSink(std::vector<std::string>& out) : out_(out) {}
  WarningSink(const WarningSink&) = delete;
  WarningSink& operator=(const WarningSink&) = delete;

  // Adds the text `make()` returns, or only counts it once kKeptWarnings are
  // kept (then the text is not made at all).
  template <class Make>
    requires std::invocable<const Make&>
  void Add(const Make& make) {
    if (kept_ < kKeptWarnings) {
      out_.push_back(make());
      ++kept_;
    } else {
      ++leftOut_;
    }
  }
  void Add(std::string text) {
    Add([&] { return std::move(text); });
  }
  // Appends the line that says how many were left out, if any: to be
  // called once the file is read.
  void Finish();

 private:
  std::vector<std::string>& out_;
  std::size_t kept_ = 0;
  std::size_t leftOut_ = 0;
};

}  // namespace siblings
