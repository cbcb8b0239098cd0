// A bound on the memory a test's process may map, so that a reader holding
// more than its file warrants fails as it would where memory runs out,
// instead of taking the machine's memory.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace kelvaro_test {

// While it lives, the process may map at most `headroom` bytes more than it
// has now (children started meanwhile inherit the limit).
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(std::uint64_t headroom = std::uint64_t{4} << 30) {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    active_ = pages > 0 && ::getrlimit(RLIMIT_AS, &saved_) == 0;
    if (!active_) return;
    rlimit limit = saved_;
    const rlim_t wanted = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    if (saved_.rlim_max == RLIM_INFINITY || wanted < saved_.rlim_max) limit.rlim_cur = wanted;
    active_ = ::setrlimit(RLIMIT_AS, &limit) == 0;
  }
  ~AddressSpaceLimit() {
    if (active_) ::setrlimit(RLIMIT_AS, &saved_);
  }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

 private:
  rlimit saved_{};
  bool active_ = false;
};

}  // namespace kelvaro_test
