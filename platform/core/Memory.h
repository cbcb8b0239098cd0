// Fresh memory that is about to be written whole.
//
// A large block from the allocator is new address space: the system backs
// each page with memory on its first write, one page fault per 4 KiB. A
// reader that fills tens of megabytes at once asks for the pages in one
// step instead, and for large pages (2 MiB) where the system keeps them.
#pragma once

#include <cstddef>

namespace platform {

// Backs the whole pages inside [data, data + bytes) with memory now, as if
// each had been written (their contents do not change); the whole large
// pages inside the range are asked to be backed by large pages. Where the system
// cannot do that nothing happens, and the writes fault page by page as
// usual. Worth it only for blocks of 64 KiB or more.
void PrepareForWriting(void* data, std::size_t bytes);

// `bytes` of zeroed storage for a work table written whole at once and then
// read all over, on large pages (2 MiB) where the system keeps them: the
// block starts on a large page and its end is rounded up to one, so that
// its first writes cost one fault per large page instead of one per 4 KiB
// (on some virtual machines each such fault costs as much as writing the
// page several times over). Blocks under 256 KiB, or where large pages
// are not to be had, come as from AllocateZeroed. nullptr when there is no
// storage to be had. Give it back with FreeLargePaged and the same size;
// like a block of AllocateForOverwrite it is then kept (within the same
// bounds) and cleared for the next that asks for one of its size.
void* AllocateLargePaged(std::size_t bytes) noexcept;
void FreeLargePaged(void* block, std::size_t bytes) noexcept;

// Asks for the element `ahead` places after `i` to be brought into the cache
// while the caller works on element i. For a walk through a table of records
// a cache line or more apart, which would otherwise wait on memory at every
// record.
template <class Vector>
inline void PrefetchAhead(const Vector& v, std::size_t i, std::size_t ahead = 8) {
  if (i + ahead < v.size()) __builtin_prefetch(v.data() + i + ahead);
}

}  // namespace platform
