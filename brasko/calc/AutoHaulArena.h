// Working storage of one run of the rectangle sweeps of the automatic haul.
// Internal to brasko/calc.
//
// Each page a run first touches costs a fault, and on some virtual
// machines a fault costs as much as writing the page many times over. A
// run on a problem of some size takes its lists, and the copy of the costs
// by column in front of them, from one block on large pages (one fault per
// large page; a block given back by an earlier run is cleared and used
// again instead), and from the heap beyond it. Nothing is given back
// before the run ends: its lists only grow. Not for lists that threads
// other than the owner's grow.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <optional>
#include <vector>

#include "platform/core/Memory.h"

namespace brasko::haul_arena {

template <class T>
using WorkVector = std::pmr::vector<T>;

class WorkArena {
 public:
  // For a problem whose cost matrix takes `matrixBytes`, with `headBytes`
  // at the front of the block for the caller's own table (head(); 0 for
  // none), so that one large page serves both where they fit.
  WorkArena(std::size_t matrixBytes, std::size_t headBytes) {
    if (matrixBytes < kFrom) return;
    bytes_ = (headBytes + kLists + kLargePage - 1) / kLargePage * kLargePage;
    block_ = platform::AllocateLargePaged(bytes_);
    if (block_ == nullptr) return;
    if (headBytes > 0) head_ = block_;
    arena_.emplace(static_cast<char*>(block_) + headBytes, bytes_ - headBytes, std::pmr::new_delete_resource());
  }
  ~WorkArena() {
    arena_.reset();
    platform::FreeLargePaged(block_, bytes_);
  }
  WorkArena(const WorkArena&) = delete;
  WorkArena& operator=(const WorkArena&) = delete;
  std::pmr::memory_resource* get() { return arena_ ? &*arena_ : std::pmr::new_delete_resource(); }
  // The caller's table at the front of the block, zero; or nullptr.
  void* head() const { return head_; }

 private:
  static constexpr std::size_t kFrom = std::size_t(256) << 10;  // 32768 cells and more
  static constexpr std::size_t kLists = std::size_t(512) << 10;  // at least this much for the lists
  static constexpr std::size_t kLargePage = std::size_t(2) << 20;
  std::size_t bytes_ = 0;
  void* block_ = nullptr;
  void* head_ = nullptr;
  std::optional<std::pmr::monotonic_buffer_resource> arena_;
};

}  // namespace brasko::haul_arena
