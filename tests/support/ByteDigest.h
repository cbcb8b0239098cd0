// A digest of bytes (64-bit FNV-1a), for tests that hold whole tables
// against the digest they gave before a change: a change in any bit of any
// record changes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brasko_test {

struct ByteDigest {
  uint64_t h = 1469598103934665603ull;

  void Bytes(const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 1099511628211ull;
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  // The size of a table, then every byte of its slots.
  template <class Table>
  void Slots(const Table& t) {
    Int(int64_t(t.size()));
    Bytes(t.data(), t.size() * sizeof(t[0]));
  }
};

}  // namespace brasko_test
