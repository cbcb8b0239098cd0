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
  // Goes on with `out` and `leftOut` as they stand: empty and 0 for a new
  // file, or as an earlier sink of the same file left them at its Finish,
  // so that the warnings of every step of reading one file are kept and
  // counted as one. `leftOut` receives, at Finish, how many warnings were
  // only counted in all.
  WarningSink(std::vector<std::string>& out, std::size_t& leftOut)
      : out_(out), leftOutTotal_(leftOut), resumed_(leftOut > 0 && !out.empty()) {
    kept_ = out_.size() - (resumed_ ? 1 : 0);
  }
  WarningSink(const WarningSink&) = delete;
  WarningSink& operator=(const WarningSink&) = delete;

  // Adds the text `make()` returns, or only counts it once kKeptWarnings are
  // kept (then the text is not made at all).
  template <class Make>
    requires std::invocable<const Make&>
  void Add(const Make& make) {
    if (kept_ < kKeptWarnings) {
      // The line of those left out stays last.
      out_.insert(resumed_ ? out_.end() - 1 : out_.end(), make());
      ++kept_;
    } else {
      ++leftOut_;
    }
  }
  void Add(std::string text) {
    Add([&] { return std::move(text); });
  }
  // Writes the line that says how many were left out, if any: to be called
  // once the step is done.
  void Finish();

 private:
  std::vector<std::string>& out_;
  std::size_t& leftOutTotal_;  // left out by the earlier steps, until Finish
  bool resumed_;               // out_ ends with the line of those left out
  std::size_t kept_ = 0;
  std::size_t leftOut_ = 0;  // by this sink
};

}  // namespace siblings
