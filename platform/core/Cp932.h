// Shift-JIS (code page 932) at the file boundary.
//
// Every text the programs read from or write to a file is CP932; inside the
// programs text is either CP932 bytes (record fields, exactly as the files hold
// them) or UTF-8 (source literals, the GUI). These functions convert between
// the two and cut CP932 text at character boundaries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Converts UTF-8 to CP932. Returns false and describes the problem in *error
// when the input is not valid UTF-8 or holds a character CP932 cannot encode;
// out is then unspecified.
bool Utf8ToCp932(std::string_view utf8, std::string& out, std::string* error = nullptr);

// Converts CP932 to UTF-8. Returns false when the bytes are not CP932 (an
// invalid byte or a lead byte without its trail byte).
bool Cp932ToUtf8(std::string_view cp932, std::string& out, std::string* error = nullptr);

// Lenient forms for program texts and display: characters that cannot be
// converted become '?', so the result is always usable.
std::string ToCp932(std::string_view utf8);
std::string ToUtf8(std::string_view cp932);

// True when b starts a two-byte CP932 character.
constexpr bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The longest prefix of cp932 that is at most maxBytes long and does not end
// in the middle of a two-byte character.
std::string_view TruncateCp932(std::string_view cp932, std::size_t maxBytes);

// Copies CP932 text into a fixed character field of `size` bytes: cut at a
// character boundary to at most size - 1 bytes, zero-terminated, the rest
// zero-filled.
void CopyToField(char* field, std::size_t size, std::string_view cp932);

// Reads a zero-terminated fixed field; never reads past size bytes.
std::string FieldText(const char* field, std::size_t size);

}  // namespace platform
