// One field list per binary record, read and written through the same code.
//
// A record's layout is written once, as a function template over the
// direction:
//
//   template <class Io>
//   void Fields(Io& io, platform::FieldsOf<Io, Rec>& r) {
//     io.I32(r.Section);
//     io.F64s(r.Value);
//     io.Chars(r.Name);
//   }
//
// FieldWriter visits a const record and appends each field to a ByteWriter;
// FieldReader visits a mutable one and fills each field from a ByteReader
// (with its sticky failure: once the bytes run out every later field reads
// zero). Both take the same calls, so the two directions cannot drift apart.
// A rule that only one direction has (a value packed on write and split on
// read, say) is written with `if constexpr (Io::kReads)` inside the list.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/LittleEndian.h"

namespace platform {

// The record type a field list of direction Io visits: const when writing.
template <class Io, class T>
using FieldsOf = std::conditional_t<Io::kReads, T, const T>;

class FieldWriter {
 public:
  static constexpr bool kReads = false;

  explicit FieldWriter(ByteWriter& w) : w_(w) {}

  void I32(int32_t v) { w_.I32(v); }
  void U32(uint32_t v) { w_.U32(v); }
  void F64(double v) { w_.F64(v); }
  // A fixed run of values (a C array or a std::array).
  template <class Values>
  void I32s(const Values& a) { w_.I32s(std::data(a), std::size(a)); }
  template <class Values>
  void U32s(const Values& a) { for (uint32_t v : a) w_.U32(v); }
  template <class Values>
  void F64s(const Values& a) { w_.F64s(std::data(a), std::size(a)); }
  // n values that lie one after another in a record from `at` (several
  // fields of one type with no gap between them), in one piece.
  void I32sAt(const void* at, std::size_t n) { ValuesAt<int32_t>(at, n); }
  void F64sAt(const void* at, std::size_t n) { ValuesAt<double>(at, n); }
  // Bytes that travel unchanged.
  template <std::size_t N>
  void Raw(const std::array<char, N>& a) { w_.Bytes(a.data(), N); }
  // A fixed character field, written as held.
  template <std::size_t N>
  void Chars(const char (&a)[N]) { w_.Bytes(a, N); }
  // A fixed CP932 text field, written as held.
  template <std::size_t N>
  void Text(const char (&a)[N]) { w_.Bytes(a, N); }
  // Text held as a string in a zero-filled field of `size` bytes, cut at a
  // character boundary to size - 1 bytes.
  void Text(const std::string& text, std::size_t size) {
    std::vector<char> buf(size);
    CopyToField(buf.data(), size, text);
    w_.Bytes(buf.data(), size);
  }
  // Words the format reserves and no one reads: written as zeros.
  void Unused(std::size_t n) { w_.Zeros(n); }

 private:
  template <class T>
  void ValuesAt(const void* at, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
      w_.Bytes(at, sizeof(T) * n);
    } else {
      for (std::size_t k = 0; k < n; ++k) {
        T v;
        std::memcpy(&v, static_cast<const char*>(at) + sizeof(T) * k, sizeof(T));
        if constexpr (sizeof(T) == 8) {
          w_.F64(v);
        } else {
          w_.I32(v);
        }
      }
    }
  }

  ByteWriter& w_;
};

class FieldReader {
 public:
  static constexpr bool kReads = true;

  explicit FieldReader(ByteReader& r) : r_(r) {}

  void I32(int32_t& v) { v = r_.I32(); }
  void U32(uint32_t& v) { v = r_.U32(); }
  void F64(double& v) { v = r_.F64(); }
  template <class Values>
  void I32s(Values& a) { r_.I32s(std::data(a), std::size(a)); }
  template <class Values>
  void U32s(Values& a) { for (uint32_t& v : a) v = r_.U32(); }
  template <class Values>
  void F64s(Values& a) { r_.F64s(std::data(a), std::size(a)); }
  // As FieldWriter::I32sAt and F64sAt; when the bytes run out the values
  // read zero.
  void I32sAt(void* at, std::size_t n) { ValuesAt<int32_t>(at, n); }
  void F64sAt(void* at, std::size_t n) { ValuesAt<double>(at, n); }
  template <std::size_t N>
  void Raw(std::array<char, N>& a) { r_.Bytes(a.data(), N); }
  // The last byte is forced to zero so the text always ends inside the field.
  template <std::size_t N>
  void Chars(char (&a)[N]) { r_.Chars(a); }
  // A field without a zero byte is cut at the last character boundary that
  // leaves room for one, so the text always ends inside its field and never
  // in the middle of a two-byte character. A field that is already
  // terminated keeps its bytes exactly as stored.
  template <std::size_t N>
  void Text(char (&a)[N]) {
    r_.Bytes(a, N);
    if (std::memchr(a, 0, N) != nullptr) return;
    const std::size_t keep = TruncateCp932(std::string_view(a, N), N - 1).size();
    std::memset(a + keep, 0, N - keep);
  }
  // The text ends at the first zero byte and never runs past size - 1 bytes.
  void Text(std::string& text, std::size_t size) {
    std::vector<char> buf(size);
    r_.Bytes(buf.data(), size);
    if (size > 0) buf[size - 1] = '\0';
    text = FieldText(buf.data(), size);
  }
  void Unused(std::size_t n) { r_.Skip(n); }
  // Whole numbers stored as int32 into doubles (older layouts).
  template <class Values>
  void I32sAsF64(Values& a) { for (double& v : a) v = static_cast<double>(r_.I32()); }

  bool ok() const { return r_.ok(); }

 private:
  template <class T>
  void ValuesAt(void* at, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
      r_.Bytes(at, sizeof(T) * n);
    } else {
      for (std::size_t k = 0; k < n; ++k) {
        T v;
        if constexpr (sizeof(T) == 8) {
          v = r_.F64();
        } else {
          v = r_.I32();
        }
        std::memcpy(static_cast<char*>(at) + sizeof(T) * k, &v, sizeof(T));
      }
    }
  }

  ByteReader& r_;
};

// Writes a record through its field list, the `Fields(io, r, extra...)`
// declared next to the record's type (found by argument-dependent lookup).
template <class Rec, class... Extra>
void WriteFields(ByteWriter& w, const Rec& rec, const Extra&... extra) {
  FieldWriter io(w);
  Fields(io, rec, extra...);
}

// Reads a record through its field list; false when the bytes ran out.
template <class Rec, class... Extra>
bool ReadFields(ByteReader& r, Rec& rec, Extra&... extra) {
  FieldReader io(r);
  Fields(io, rec, extra...);
  return r.ok();
}

}  // namespace platform
