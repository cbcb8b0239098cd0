// Field-by-field little-endian encoding of fixed binary records.
//
// ByteWriter appends to a byte string; ByteReader walks a byte span and
// remembers the first failure (reading past the end), after which every read
// yields zero and ok() stays false. Record codecs are written as a sequence of
// calls, one per field, so the layout on disk never depends on the compiler's
// struct layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

class ByteWriter {
 public:
  explicit ByteWriter(std::string& out) : out_(out) {}

  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U32(uint32_t v) {
    char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                 static_cast<char>(v >> 24)};
    out_.append(b, 4);
  }
  void F64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<char>(u >> (8 * i));
    out_.append(b, 8);
  }
  void Bytes(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  void Zeros(std::size_t n) { out_.append(n, '\0'); }
  template <std::size_t N>
  void I32s(const int32_t (&a)[N]) { I32s(a, N); }
  template <std::size_t N>
  void F64s(const double (&a)[N]) { F64s(a, N); }
  // A run of n values: on a little-endian machine their bytes are already
  // the file's, and go in one piece.
  void I32s(const int32_t* a, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
      Bytes(a, 4 * n);
    } else {
      for (std::size_t k = 0; k < n; ++k) I32(a[k]);
    }
  }
  void F64s(const double* a, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
      Bytes(a, 8 * n);
    } else {
      for (std::size_t k = 0; k < n; ++k) F64(a[k]);
    }
  }
  template <std::size_t N>
  void Chars(const char (&a)[N]) { Bytes(a, N); }

  std::size_t size() const { return out_.size(); }

 private:
  std::string& out_;
};

class ByteReader {
 public:
  ByteReader(const void* data, std::size_t size)
      : p_(static_cast<const unsigned char*>(data)), left_(size) {}
  explicit ByteReader(std::string_view s) : ByteReader(s.data(), s.size()) {}

  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
    Advance(4);
    return v;
  }
  double F64() {
    if (!Need(8)) return 0.0;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t(p_[i]) << (8 * i);
    Advance(8);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
  }
  void Bytes(void* dst, std::size_t n) {
    if (!Need(n)) {
      std::memset(dst, 0, n);
      return;
    }
    std::memcpy(dst, p_, n);
    Advance(n);
  }
  void Skip(std::size_t n) {
    if (Need(n)) Advance(n);
  }
  template <std::size_t N>
  void I32s(int32_t (&a)[N]) { I32s(a, N); }
  template <std::size_t N>
  void F64s(double (&a)[N]) { F64s(a, N); }
  // A run of n values, checked once and, on a little-endian machine, copied
  // in one piece. When the bytes run out every value of the run reads zero.
  void I32s(int32_t* a, std::size_t n) { Run(a, n); }
  void F64s(double* a, std::size_t n) { Run(a, n); }
  // A fixed character field; the last byte is forced to zero so the text is
  // always terminated inside the field.
  template <std::size_t N>
  void Chars(char (&a)[N]) {
    Bytes(a, N);
    a[N - 1] = '\0';
  }

  bool ok() const { return ok_; }
  std::size_t remaining() const { return left_; }
  std::size_t consumed() const { return consumed_; }

 private:
  template <class T>
  void Run(T* a, std::size_t n) {
    if (!Need(sizeof(T) * n)) {
      for (std::size_t k = 0; k < n; ++k) a[k] = T{};
      return;
    }
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(a, p_, sizeof(T) * n);
      Advance(sizeof(T) * n);
    } else {
      for (std::size_t k = 0; k < n; ++k) {
        if constexpr (sizeof(T) == 8) {
          a[k] = F64();
        } else {
          a[k] = static_cast<T>(U32());
        }
      }
    }
  }
  bool Need(std::size_t n) {
    if (!ok_ || left_ < n) {
      ok_ = false;
      return false;
    }
    return true;
  }
  void Advance(std::size_t n) {
    p_ += n;
    left_ -= n;
    consumed_ += n;
  }

  const unsigned char* p_;
  std::size_t left_;
  std::size_t consumed_ = 0;
  bool ok_ = true;
};

}  // namespace platform
