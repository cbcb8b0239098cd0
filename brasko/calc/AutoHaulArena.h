// Working storage of one run of the rectangle sweeps of the automatic haul.
// Internal to brasko/calc.
//
// Each page a run first touches costs a fault, and on some virtual
// machines a fault costs as much as writing the page many times over. A
// run on a problem of some size takes its lists from one block on a large
// page (one fault; a block given back by an earlier run is cleared and
// used again instead), and from the heap beyond it. Nothing is given back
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
  // For a problem whose cost matrix takes `matrixBytes`.
  explicit WorkArena(std::size_t matrixBytes) {
    if (matrixBytes < kFrom) return;
    block_ = platform::AllocateLargePaged(kBytes);
    if (block_ != nullptr) arena_.emplace(block_, kBytes, std::pmr::new_delete_resource());
  }
  ~WorkArena() {
    arena_.reset();
    platform::FreeLargePaged(block_, kBytes);
  }
  WorkArena(const WorkArena&) = delete;
  WorkArena& operator=(const WorkArena&) = delete;
  std::pmr::memory_resource* get() { return arena_ ? &*arena_ : std::pmr::new_delete_resource(); }

 private:
  static constexpr std::size_t kFrom = std::size_t(256) << 10;  // 32768 cells and more
  static constexpr std::size_t kBytes = std::size_t(2) << 20;
  void* block_ = nullptr;
  std::optional<std::pmr::monotonic_buffer_resource> arena_;
};

}  // namespace brasko::haul_arena
