#include "platform/core/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/AddressChecker.h"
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

#ifdef KELVARO_ADDRESS_CHECKER
constexpr bool kAddressSanitizer = true;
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

// Under the address checker, blocks from this size on are the ones its
// allocator maps afresh, and giving one back costs most: it clears the
// block's shadow by handing those pages to the system and then unmaps the
// block, each of which flushes the address map on every core. Such blocks
// are kept instead, marked unusable while they wait (any use of one is still
// reported), and taken again for a block of the same size.
constexpr std::size_t kCheckedKeptBlock = std::size_t(128) << 10;

bool KeptUnderChecker(std::size_t bytes) { return kAddressSanitizer && bytes >= kCheckedKeptBlock; }

void MarkUnusable(void* block, std::size_t bytes) noexcept {
#ifdef KELVARO_ADDRESS_CHECKER
  ASAN_POISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

void MarkUsable(void* block, std::size_t bytes) noexcept {
#ifdef KELVARO_ADDRESS_CHECKER
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

// Hands a kept block back to where it came from.
void GiveBack(void* block, std::size_t bytes) noexcept {
  if (kAddressSanitizer) std::free(block);
  else ::munmap(block, bytes);
}


// Large blocks from AllocateForOverwrite given back, kept for it: a project read
// again in the same session asks for blocks of the sizes the one it replaces
// gave back, and reusing their backed pages is far cheaper than faulting in
// fresh ones and unmapping the old (which flushes the address map on every
// core). Oldest first; bounded in count and bytes, past which the oldest go
// back to the system.
class KeptBlocks {
 public:
  static constexpr std::size_t kMaxBlocks = 32;
  static constexpr std::size_t kMaxBytes = std::size_t(256) << 20;

  // Keeps `block`, giving back the oldest blocks that no longer fit.
  void Keep(void* block, std::size_t bytes) noexcept {
    if (bytes > kMaxBytes) {
      GiveBack(block, bytes);
      return;
    }
    Block dropped[kMaxBlocks];
    std::size_t nDropped = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (count_ == kMaxBlocks || total_ + bytes > kMaxBytes) {
        dropped[nDropped++] = blocks_[0];
        RemoveAt(0);
      }
      blocks_[count_++] = {block, bytes};
      total_ += bytes;
    }
    for (std::size_t k = 0; k < nDropped; ++k) GiveBack(dropped[k].data, dropped[k].bytes);
  }

  // Notes `block` (from AllocateForOverwrite) as one to keep when it is
  // given back. Other blocks go straight back to the system when freed, as
  // before: a block nobody asks for again would only crowd the kept ones.
  void Mark(void* block) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    if (marked_ < kMaxMarked) marks_[marked_++] = block;
  }
  // Whether `block` was marked (and is no longer).
  bool Unmark(void* block) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t k = 0; k < marked_; ++k) {
      if (marks_[k] != block) continue;
      marks_[k] = marks_[--marked_];
      return true;
    }
    return false;
  }

  // The newest kept block of exactly `bytes`, no longer kept; or nullptr.
  void* Take(std::size_t bytes) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t k = count_; k-- > 0;) {
      if (blocks_[k].bytes != bytes) continue;
      void* block = blocks_[k].data;
      RemoveAt(k);
      return block;
    }
    return nullptr;
  }

 private:
  struct Block {
    void* data = nullptr;
    std::size_t bytes = 0;
  };
  void RemoveAt(std::size_t k) noexcept {
    total_ -= blocks_[k].bytes;
    for (std::size_t m = k + 1; m < count_; ++m) blocks_[m - 1] = blocks_[m];
    --count_;
  }

  static constexpr std::size_t kMaxMarked = 256;

  std::mutex mutex_;
  void* marks_[kMaxMarked] = {};
  std::size_t marked_ = 0;
  Block blocks_[kMaxBlocks];
  std::size_t count_ = 0;
  std::size_t total_ = 0;
};

// Never destroyed: blocks are given back until the very end of the program.
KeptBlocks& Kept() {
  static KeptBlocks* const kept = new KeptBlocks;
  return *kept;
}

}  // namespace

void* AllocateZeroed(std::size_t bytes) noexcept {
  if (bytes == 0) return nullptr;
  if (KeptUnderChecker(bytes)) {
    if (void* block = Kept().Take(bytes)) {
      MarkUsable(block, bytes);
      std::memset(block, 0, bytes);
      return block;
    }
  }
  if (!Mapped(bytes)) return std::calloc(1, bytes);
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void* AllocateForOverwrite(std::size_t bytes, std::size_t written) noexcept {
  // A kept block is cleared whole (a record's padding and any field the
  // caller leaves alone must read zero too); the part past `written` would
  // cost nothing in a fresh block, so a block mostly left unwritten is not
  // worth taking.
  if (Mapped(bytes) && written >= bytes - bytes / 4) {
    if (void* block = Kept().Take(bytes)) {
      std::memset(block, 0, bytes);
      Kept().Mark(block);
      return block;
    }
  }
  void* block = AllocateZeroed(bytes);
  if (block != nullptr && Mapped(bytes)) {
    // Fresh address space: back the part about to be written in one step.
    PrepareForWriting(block, written);
    Kept().Mark(block);
  }
  return block;
}

void FreeZeroed(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (KeptUnderChecker(bytes)) {
    MarkUnusable(block, bytes);
    Kept().Keep(block, bytes);
  } else if (!Mapped(bytes)) std::free(block);
  else if (Kept().Unmark(block)) Kept().Keep(block, bytes);
  else ::munmap(block, bytes);
}

namespace {

constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;
constexpr std::size_t kLargePagedFrom = std::size_t(256) << 10;

bool LargePaged(std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  return !kAddressSanitizer && bytes >= kLargePagedFrom && bytes <= std::size_t(-1) - 2 * kLargePageBytes;
#else
  (void)bytes;
  return false;
#endif
}

std::size_t WholeLargePages(std::size_t bytes) { return (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes; }

}  // namespace

void* AllocateLargePaged(std::size_t bytes) noexcept {
  if (!LargePaged(bytes)) return AllocateZeroed(bytes);
#if defined(MADV_HUGEPAGE)
  const std::size_t length = WholeLargePages(bytes);
  // A block given back before (kept as AllocateForOverwrite keeps them) has
  // its pages backed already: clearing it is cheaper than fresh pages.
  if (void* block = Kept().Take(length)) {
    std::memset(block, 0, bytes);
    Kept().Mark(block);
    return block;
  }
  // Map one large page more than needed and cut the block out of it on a
  // large-page boundary; the parts before and after go back at once.
  void* mapped = ::mmap(nullptr, length + kLargePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto from = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t begin = (from + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  if (begin > from) ::munmap(mapped, begin - from);
  const std::size_t after = from + length + kLargePageBytes - (begin + length);
  if (after > 0) ::munmap(reinterpret_cast<void*>(begin + length), after);
  void* block = reinterpret_cast<void*>(begin);
  ::madvise(block, length, MADV_HUGEPAGE);
  Kept().Mark(block);
  return block;
#else
  return nullptr;
#endif
}

void FreeLargePaged(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (!LargePaged(bytes)) FreeZeroed(block, bytes);
  else if (Kept().Unmark(block)) Kept().Keep(block, WholeLargePages(bytes));
  else ::munmap(block, WholeLargePages(bytes));
}

}  // namespace platform
