#include "platform/core/ZeroedVector.h"

#include <gtest/gtest.h>

#include <cstdint>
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

INSTANTIATE_TEST_SUITE_P(HeapAndMapped, ZeroedVectorSizes, ::testing::Values(8, 100, 5000, 40000));

}  // namespace
