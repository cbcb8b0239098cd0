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

// What a window says of a file's warnings: how many the file had in all,
// the summary line of those left out not counted as one.
inline std::size_t WarningTotal(const std::vector<std::string>& kept, std::size_t leftOut) {
  return kept.size() - (leftOut > 0 ? 1 : 0) + leftOut;
}

class WarningSink {
 public:
  // `leftOut` receives, at Finish, how many warnings were only counted.
  WarningSink(std::vector<std::string>& out, std::size_t& leftOut) : out_(out), total_(leftOut) {}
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
  std::size_t& total_;
  std::size_t kept_ = 0;
  std::size_t leftOut_ = 0;
};

}  // namespace siblings
