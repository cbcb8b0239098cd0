// A vector of plain records whose slots cost nothing until they are written.
//
// Its storage comes zeroed from the system (AllocateZeroed): a large block
// is fresh address space that the system backs with zero pages as they are
// first touched. So the vector never writes zeros of its own: a slot made by
// growing it (resize, the size constructor, emplace_back()) is taken to be
// the all-zero record already there. That holds because
//  - the record type is trivially copyable and destructible, and its value-
//    initialised form is all zero bytes (the caller's promise; the project's
//    record types are checked in their tests);
//  - every slot between the size and the capacity is zero: storage starts
//    zero, and whatever shrinks the vector (resize, clear, assign, copy
//    assignment) clears the slots it gives up.
// The shrinking members of std::vector that would leave stale bytes behind
// are not offered.
//
// A table of tens of thousands of records kept at a capacity it seldom
// fills, or a table read from a file with its slots past the count, then
// costs only the pages written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// `bytes` of zeroed storage, or nullptr when there is none to be had. Large
// blocks are fresh address space whose pages the system zeroes lazily.
void* AllocateZeroed(std::size_t bytes) noexcept;
// Gives back a block of AllocateZeroed or AllocateForOverwrite, with the
// size it was asked for. A large block of AllocateForOverwrite is kept for
// it to use again (a few of them, up to a bound), the rest go back to the
// system. Under the address checker every block of 128 KiB or more is kept
// (marked unusable while it waits) and AllocateZeroed takes it again.
void FreeZeroed(void* block, std::size_t bytes) noexcept;
// `bytes` of storage whose first `written` bytes the caller is about to
// write whole, or nullptr when there is none to be had. The block is zero
// all the same, as from AllocateZeroed; but where a large block of the same
// size was given back, that block (its pages already backed) is cleared and
// handed out instead of fresh address space, when it is mostly to be written.
// Either way the pages of the first `written` bytes are backed already
// (PrepareForWriting).
void* AllocateForOverwrite(std::size_t bytes, std::size_t written) noexcept;

namespace detail {
// The next allocation of exactly `bytes` on this thread is one whose first
// `written` bytes are about to be written (set by ZeroedVector::ReserveForOverwrite).
struct OverwriteHint {
  std::size_t bytes = 0;
  std::size_t written = 0;
};
inline thread_local OverwriteHint overwriteHint;
}  // namespace detail

template <class T>
struct ZeroedAllocator {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "zeroed storage holds plain records only");
  using value_type = T;

  ZeroedAllocator() noexcept = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* block = nullptr;
    detail::OverwriteHint& hint = detail::overwriteHint;
    if (hint.bytes != 0 && hint.bytes == n * sizeof(T)) {
      block = AllocateForOverwrite(hint.bytes, hint.written);
      hint = {};
    } else {
      block = AllocateZeroed(n * sizeof(T));
    }
    if (block == nullptr && n != 0) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t n) noexcept { FreeZeroed(block, n * sizeof(T)); }

  // A slot made without a value is the zero record the storage holds.
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* slot, Args&&... args) {
    ::new (static_cast<void*>(slot)) U(std::forward<Args>(args)...);
  }
  template <class U>
  void destroy(U*) noexcept {}

  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
class ZeroedVector : private std::vector<T, ZeroedAllocator<T>> {
  using Base = std::vector<T, ZeroedAllocator<T>>;

 public:
  using typename Base::const_iterator;
  using typename Base::const_reference;
  using typename Base::const_reverse_iterator;
  using typename Base::difference_type;
  using typename Base::iterator;
  using typename Base::reference;
  using typename Base::reverse_iterator;
  using typename Base::size_type;
  using typename Base::value_type;

  ZeroedVector() noexcept = default;
  // `n` zero slots.
  explicit ZeroedVector(size_type n) : Base(n) {}
  ZeroedVector(size_type n, const T& value) : Base(n, value) {}
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  ZeroedVector(It first, It last) : Base(first, last) {}
  ZeroedVector(std::initializer_list<T> values) : Base(values) {}
  // A copy writes every slot, so its storage is taken for overwriting: backed
  // in one step (or a block given back before), not faulted in page by page.
  ZeroedVector(const ZeroedVector& other) : Base() {
    ReserveForOverwrite(other.size(), other.size());
    Base::insert(Base::end(), other.begin(), other.end());
  }
  ZeroedVector(ZeroedVector&&) noexcept = default;
  ZeroedVector& operator=(ZeroedVector&&) noexcept = default;

  // Copies `other` into this storage when it fits; the slots this vector
  // held beyond other's size are cleared.
  ZeroedVector& operator=(const ZeroedVector& other) {
    if (this != &other) {
      const size_type before = size();
      Base::operator=(other);
      ClearFrom(size(), before);
    }
    return *this;
  }

  using Base::at;
  using Base::back;
  using Base::begin;
  using Base::capacity;
  using Base::cbegin;
  using Base::cend;
  using Base::crbegin;
  using Base::crend;
  using Base::data;
  using Base::emplace_back;
  using Base::empty;
  using Base::end;
  using Base::front;
  using Base::insert;
  using Base::max_size;
  using Base::push_back;
  using Base::rbegin;
  using Base::rend;
  using Base::reserve;

  // reserve(n) for an empty vector whose first `writes` slots are about to
  // be written whole (push_back, or emplace_back() and a write to every byte
  // of the record): the storage may be a block given back before, cleared,
  // rather than fresh address space whose pages the writes would fault in.
  // Every slot is zero all the same. On a vector that is not empty, reserve(n).
  void ReserveForOverwrite(size_type n, size_type writes) {
    if (!empty() || n <= capacity()) {
      reserve(n);
      return;
    }
    if (n > max_size()) throw std::length_error("ZeroedVector::ReserveForOverwrite");
    detail::overwriteHint = {n * sizeof(T), std::min(writes, n) * sizeof(T)};
    try {
      Base::reserve(n);
    } catch (...) {
      detail::overwriteHint = {};
      throw;
    }
    detail::overwriteHint = {};
  }
  using Base::operator[];
  using Base::size;

  // vector::resize; new slots are zero, dropped ones cleared.
  void resize(size_type n) {
    ClearFrom(n, size());
    Base::resize(n);
  }
  void resize(size_type n, const T& value) {
    ClearFrom(n, size());
    Base::resize(n, value);
  }
  void pop_back() noexcept {
    ClearFrom(size() - 1, size());
    Base::pop_back();
  }
  void clear() noexcept {
    ClearFrom(0, size());
    Base::clear();
  }
  void assign(size_type n, const T& value) {
    const size_type before = size();
    Base::assign(n, value);
    ClearFrom(size(), before);
  }
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  void assign(It first, It last) {
    const size_type before = size();
    Base::assign(first, last);
    ClearFrom(size(), before);
  }
  void swap(ZeroedVector& other) noexcept { Base::swap(other); }
  friend void swap(ZeroedVector& a, ZeroedVector& b) noexcept { a.swap(b); }

  friend bool operator==(const ZeroedVector& a, const ZeroedVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  // Zeroes slots [from, to) of the storage (nothing when from >= to).
  void ClearFrom(size_type from, size_type to) noexcept {
    if (from < to) std::memset(static_cast<void*>(Base::data() + from), 0, (to - from) * sizeof(T));
  }
};

}  // namespace platform
