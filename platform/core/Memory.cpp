#include "platform/core/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

#ifdef MADV_POPULATE_WRITE
namespace {

// [begin, end) of the whole units of `unit` bytes inside [data, data + bytes).
bool WholeUnits(void* data, std::size_t bytes, std::uintptr_t unit, std::uintptr_t& begin, std::uintptr_t& end) {
  const auto from = reinterpret_cast<std::uintptr_t>(data);
  begin = (from + unit - 1) / unit * unit;
  end = (from + bytes) / unit * unit;
  return end > begin;
}

}  // namespace
#endif

void PrepareForWriting(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  constexpr std::size_t kWorthIt = std::size_t(1) << 20;
  if (data == nullptr || bytes < kWorthIt) return;
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  std::uintptr_t begin = 0, end = 0;
#ifdef MADV_HUGEPAGE
  // Large pages where whole ones fit: a fault (or the step below) then backs
  // 2 MiB at once, and freeing the block later unmaps far fewer entries.
  // Where the system keeps no large pages the advice changes nothing.
  constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
  if (WholeUnits(data, bytes, kLargePage, begin, end))
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
  // Older kernels refuse the advice (EINVAL): the pages then come one fault
  // at a time, as without it.
  if (WholeUnits(data, bytes, static_cast<std::uintptr_t>(page), begin, end))
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace platform
