#include "platform/core/Cp932.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

#include <optional>

namespace platform {
namespace {

enum class Direction { kToCp932, kToUtf8 };

// An open iconv descriptor for one direction. Opening one loads and sets up
// the system's conversion tables, which costs far more than converting a
// line of text; every file boundary converts, so each thread opens each
// direction once and keeps it.
class Descriptor {
 public:
  Descriptor(const char* to, const char* from) : to_(to), from_(from), cd_(iconv_open(to, from)) {}
  ~Descriptor() {
    if (Usable()) iconv_close(cd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  const char* To() const { return to_; }
  const char* From() const { return from_; }
  // The descriptor in its initial state: a conversion left midway (an error)
  // does not carry into the next one.
  iconv_t Fresh() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return cd_;
  }

 private:
  const char* to_;
  const char* from_;
  iconv_t cd_;
};

const char* ToName(Direction d) { return d == Direction::kToCp932 ? "CP932" : "UTF-8"; }
const char* FromName(Direction d) { return d == Direction::kToCp932 ? "UTF-8" : "CP932"; }

// Set once the thread's descriptors are closed (at its end): a conversion
// from a destructor that runs later opens a descriptor of its own.
thread_local bool t_descriptorsClosed = false;

struct ThreadDescriptors {
  Descriptor toCp932{ToName(Direction::kToCp932), FromName(Direction::kToCp932)};
  Descriptor toUtf8{ToName(Direction::kToUtf8), FromName(Direction::kToUtf8)};
  ~ThreadDescriptors() { t_descriptorsClosed = true; }
};

// The thread's descriptor for `d`, or nullptr once they are closed.
Descriptor* KeptDescriptor(Direction d) {
  if (t_descriptorsClosed) return nullptr;
  thread_local ThreadDescriptors kept;
  return d == Direction::kToCp932 ? &kept.toCp932 : &kept.toUtf8;
}

// Runs iconv over the whole input. With lenient set, an unconvertible or
// invalid sequence is replaced by '?' and conversion goes on.
bool Convert(Direction direction, std::string_view in, std::string& out, std::string* error, bool lenient,
             std::size_t badSkip) {
  out.clear();
  std::optional<Descriptor> own;
  Descriptor* kept = KeptDescriptor(direction);
  Descriptor& descriptor = kept ? *kept : own.emplace(ToName(direction), FromName(direction));
  if (!descriptor.Usable()) {
    if (error)
      *error = std::string("text conversion ") + descriptor.From() + " -> " + descriptor.To() + " is not available";
    return false;
  }
  iconv_t cd = descriptor.Fresh();
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char buf[4096];
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buf;
    std::size_t dstLeft = sizeof buf;
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, dst - buf);
    if (r != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ: an invalid or unconvertible sequence; EINVAL: the input ends
    // inside a multibyte sequence.
    std::size_t offset = in.size() - srcLeft;
    if (!lenient) {
      if (error) {
        *error = (errno == EINVAL ? "text ends inside a character at byte "
                                  : "text cannot be converted at byte ") +
                 std::to_string(offset);
      }
      ok = false;
      break;
    }
    out.push_back('?');
    std::size_t skip = 1;
    if (errno == EILSEQ && badSkip > 1) {
      // Skip a whole UTF-8 character rather than leaving its trail bytes.
      unsigned char c = static_cast<unsigned char>(*src);
      skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    }
    if (errno == EINVAL) skip = srcLeft;
    skip = std::min(skip, srcLeft);
    src += skip;
    srcLeft -= skip;
  }
  return ok;
}

}  // namespace

bool Utf8ToCp932(std::string_view utf8, std::string& out, std::string* error) {
  return Convert(Direction::kToCp932, utf8, out, error, false, 0);
}

bool Cp932ToUtf8(std::string_view cp932, std::string& out, std::string* error) {
  return Convert(Direction::kToUtf8, cp932, out, error, false, 0);
}

std::string ToCp932(std::string_view utf8) {
  std::string out;
  Convert(Direction::kToCp932, utf8, out, nullptr, true, 4);
  return out;
}

std::string ToUtf8(std::string_view cp932) {
  std::string out;
  Convert(Direction::kToUtf8, cp932, out, nullptr, true, 1);
  return out;
}

std::string_view TruncateCp932(std::string_view cp932, std::size_t maxBytes) {
  if (cp932.size() <= maxBytes) return cp932;
  std::size_t i = 0;
  while (i < cp932.size()) {
    std::size_t len = IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
    if (i + len > maxBytes) break;
    i += len;
  }
  return cp932.substr(0, i);
}

void CopyToField(char* field, std::size_t size, std::string_view cp932) {
  if (size == 0) return;
  // A zero byte inside the text ends it, as it would in the field.
  std::size_t nul = cp932.find('\0');
  if (nul != std::string_view::npos) cp932 = cp932.substr(0, nul);
  std::string_view cut = TruncateCp932(cp932, size - 1);
  std::memset(field, 0, size);
  std::memcpy(field, cut.data(), cut.size());
}

std::string FieldText(const char* field, std::size_t size) {
  const void* end = std::memchr(field, 0, size);
  std::size_t len = end ? static_cast<const char*>(end) - field : size;
  return std::string(field, len);
}

}  // namespace platform
