#include "platform/core/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/core/ZeroedVector.h"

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
  constexpr std::size_t kWorthIt = std::size_t(64) << 10;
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

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Blocks from this size on are mapped afresh: the heap would hand back
// memory used before and clear it (the allocator raises its own mapping
// threshold once such blocks come and go), which costs a write to every page
// whether the caller ever uses it or not. Under the address checker every
// block comes from its allocator, which maps large ones afresh itself and
// guards their ends.
constexpr std::size_t kMappedBlock = std::size_t(64) << 10;

bool Mapped(std::size_t bytes) { return !kAddressSanitizer && bytes >= kMappedBlock; }

}  // namespace

void* AllocateZeroed(std::size_t bytes) noexcept {
  if (bytes == 0) return nullptr;
  if (!Mapped(bytes)) return std::calloc(1, bytes);
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void FreeZeroed(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (Mapped(bytes)) ::munmap(block, bytes);
  else std::free(block);
}

}  // namespace platform
