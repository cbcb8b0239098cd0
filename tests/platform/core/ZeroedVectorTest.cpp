#include "platform/core/ZeroedVector.h"

#include "platform/core/AddressChecker.h"
#include "platform/core/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rec {
  int32_t Key = 0;
  double Value[5] = {};
  bool operator==(const Rec&) const = default;
};

using Vec = platform::ZeroedVector<Rec>;

bool AllBytesZero(const Rec& r) {
  const auto* b = reinterpret_cast<const unsigned char*>(&r);
  for (std::size_t i = 0; i < sizeof(Rec); ++i)
    if (b[i] != 0) return false;
  return true;
}

Vec Filled(std::size_t n) {
  Vec v(n);
  for (std::size_t i = 0; i < n; ++i) {
    v[i].Key = int32_t(i) + 1;
    for (double& x : v[i].Value) x = double(i) + 0.5;
  }
  return v;
}

// Sizes on both sides of the block size that is mapped afresh.
class ZeroedVectorSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ZeroedVectorSizes, NewSlotsAreZeroWhereverTheyCameFrom) {
  const std::size_t n = GetParam();
  Vec v(n);
  ASSERT_EQ(v.size(), n);
  for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(AllBytesZero(v[i])) << i;

  // Grown beyond its storage: the records kept, the new slots zero.
  Vec w = Filled(n);
  w.resize(3 * n + 7);
  for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(w[i].Key, int32_t(i) + 1);
  for (std::size_t i = n; i < w.size(); ++i) ASSERT_TRUE(AllBytesZero(w[i])) << i;
}

// Whatever shrinks the vector gives up its slots clean: grown back in the
// same storage they read zero, not the records that were there.
TEST_P(ZeroedVectorSizes, SlotsGivenUpAreZeroWhenGrownBack) {
  const std::size_t n = GetParam();
  const Vec small = Filled(n / 4);
  const struct {
    const char* name;
    std::size_t kept;
    std::function<void(Vec&)> shrink;
  } cases[] = {
      {"resize", n / 2, [&](Vec& v) { v.resize(n / 2); }},
      {"resize with a value", n / 2, [&](Vec& v) { v.resize(n / 2, Rec{7, {}}); }},
      {"clear", 0, [](Vec& v) { v.clear(); }},
      {"pop_back", n - 1, [](Vec& v) { v.pop_back(); }},
      {"assign a count", n / 3, [&](Vec& v) { v.assign(n / 3, Rec{9, {}}); }},
      {"assign a range", n / 4, [&](Vec& v) { v.assign(small.begin(), small.end()); }},
      {"copy assignment", n / 4, [&](Vec& v) { v = small; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Vec v = Filled(n);
    const Rec* storage = v.data();
    c.shrink(v);
    ASSERT_EQ(v.size(), c.kept);
    v.resize(n);
    ASSERT_EQ(v.data(), storage);  // the same storage, so the test means something
    for (std::size_t i = c.kept; i < n; ++i) ASSERT_TRUE(AllBytesZero(v[i])) << i;
    for (std::size_t i = 0; i < c.kept; ++i) ASSERT_NE(v[i].Key, 0) << i;
  }
}

TEST_P(ZeroedVectorSizes, CopiesAreIndependentAndEqual) {
  const std::size_t n = GetParam();
  const Vec a = Filled(n);
  {
    // A dirty block of the same size given back just before: a copy may be
    // made in it, and must hold a's bytes and nothing of the old ones.
    Vec dirty = Filled(n);
    for (Rec& r : dirty) r.Key = -1;
  }
  Vec b = a;
  EXPECT_TRUE(a == b);
  b[n - 1].Key = -5;
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a[n - 1].Key, int32_t(n));

  Vec c(2 * n);
  c = a;  // into larger storage
  EXPECT_TRUE(c == a);
  Vec d;
  d = std::move(c);
  EXPECT_TRUE(d == a);
}

#ifdef KELVARO_ADDRESS_CHECKER
constexpr bool kBlocksKept = false;  // every block comes from the checker's allocator
#else
constexpr bool kBlocksKept = true;
#endif

// Storage taken for overwriting is zero in every slot and every byte, even
// where it is a block a dirty vector gave back just before and the caller
// writes only a field of each record; a block mostly left unwritten is
// fresh, not one given back.
TEST_P(ZeroedVectorSizes, StorageForOverwriteIsZeroEvenWhenUsedBefore) {
  const std::size_t n = GetParam();
  const bool large = n * sizeof(Rec) >= (std::size_t(64) << 10);
  const struct {
    const char* name;
    std::size_t writes;
    bool reused;  // for a large block
  } cases[] = {
      {"every slot written", n, true},
      {"nine in ten written", n - n / 10, true},
      {"half written", n / 2, false},
      {"none written", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Rec* old = nullptr;
    {
      // A table read before: every byte of its storage written.
      const Vec filled = Filled(n + n / 8);
      Vec dirty;
      dirty.ReserveForOverwrite(filled.size(), filled.size());
      for (const Rec& r : filled) dirty.push_back(r);
      ASSERT_EQ(dirty.capacity(), n + n / 8);
      old = dirty.data();
    }
    Vec v;
    v.ReserveForOverwrite(n + n / 8, c.writes);
    ASSERT_GE(v.capacity(), n + n / 8);
    if (large && kBlocksKept) EXPECT_EQ(v.data() == old, c.reused);
    for (std::size_t i = 0; i < c.writes; ++i) v.emplace_back().Key = int32_t(i) + 1;  // Value left alone
    for (std::size_t i = 0; i < c.writes; ++i) {
      ASSERT_EQ(v[i].Key, int32_t(i) + 1);
      for (double x : v[i].Value) ASSERT_EQ(x, 0.0) << i;
    }
    v.resize(v.capacity());
    for (std::size_t i = c.writes; i < v.size(); ++i) ASSERT_TRUE(AllBytesZero(v[i])) << i;
  }
}

// On a vector that holds records it is a plain reserve: the records stay.
TEST(ZeroedVector, ReserveForOverwriteKeepsRecordsHeld) {
  Vec v = Filled(40000);
  v.ReserveForOverwrite(90000, 90000);
  ASSERT_GE(v.capacity(), 90000u);
  ASSERT_EQ(v.size(), 40000u);
  for (std::size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i].Key, int32_t(i) + 1);
  v.resize(90000);
  for (std::size_t i = 40000; i < v.size(); ++i) ASSERT_TRUE(AllBytesZero(v[i])) << i;
}

#ifdef KELVARO_ADDRESS_CHECKER
// Under the address checker a large block given back waits to be taken
// again: while it waits any use of it is reported, and taken again it is
// usable and zero in every byte.
TEST(ZeroedVector, AKeptBlockIsUnusableUntilTakenAgain) {
  const std::size_t n = 40000;
  const Rec* old = nullptr;
  {
    const Vec v = Filled(n);
    old = v.data();
  }
  EXPECT_TRUE(__asan_address_is_poisoned(old));
  EXPECT_TRUE(__asan_address_is_poisoned(&old[n - 1].Value[4]));
  const Vec w(n);
  ASSERT_EQ(w.data(), old);  // the same block, so the test means something
  EXPECT_EQ(__asan_region_is_poisoned(const_cast<Rec*>(w.data()), n * sizeof(Rec)), nullptr);
  for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(AllBytesZero(w[i])) << i;
}
#endif

// Work tables on large pages: sizes under, at and past the size from which
// they are, and past whole large pages. Each comes zero to its last byte,
// is its own (filling one leaves the others alone) and is zero again when
// taken anew after being given back dirty.
TEST(LargePagedStorage, BlocksAreZeroWholeAndApart) {
  const std::size_t kib = 1024, mib = 1024 * kib;
  const std::size_t sizes[] = {8, 100 * kib, 256 * kib - 8, 256 * kib, 1286408, 2 * mib, 2 * mib + 8, 5 * mib + 24};
  for (int round = 0; round < 2; ++round) {
    std::vector<unsigned char*> blocks;
    for (const std::size_t bytes : sizes) {
      auto* b = static_cast<unsigned char*>(platform::AllocateLargePaged(bytes));
      ASSERT_NE(b, nullptr) << bytes;
      for (std::size_t k = 0; k < bytes; ++k) ASSERT_EQ(b[k], 0) << bytes << " at " << k << ", round " << round;
      blocks.push_back(b);
    }
    for (std::size_t n = 0; n < blocks.size(); ++n) std::memset(blocks[n], int(n + 1), sizes[n]);
    for (std::size_t n = 0; n < blocks.size(); ++n) {
      for (std::size_t k = 0; k < sizes[n]; k += 4093) ASSERT_EQ(blocks[n][k], n + 1) << sizes[n];
      ASSERT_EQ(blocks[n][sizes[n] - 1], n + 1) << sizes[n];
    }
    for (std::size_t n = 0; n < blocks.size(); ++n) platform::FreeLargePaged(blocks[n], sizes[n]);
  }
  platform::FreeLargePaged(nullptr, 4 * mib);
}

INSTANTIATE_TEST_SUITE_P(HeapAndMapped, ZeroedVectorSizes, ::testing::Values(8, 100, 5000, 40000));

}  // namespace
