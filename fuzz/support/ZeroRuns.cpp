/*
 * Replaces long runs of zero bytes with the marker followed by a 4-byte little-endian count, and
 * expands them back, never producing more than kMaxExpandedBytes. A literal marker in raw data is
 * written as the marker with a count of 0, which expansion turns back into the marker itself.
 */
#include "support/ZeroRuns.h"

#include <algorithm>
#include <cstdint>

namespace kelvaro_fuzz {

namespace {

constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kMarkedLength = kZeroRunMarker.size() + kCountBytes;

uint32_t CountAt(std::string_view s, std::size_t at) {
  uint32_t n = 0;
  // Little-endian: the bytes 10 01 00 00 give 0x110, that is 272.
  for (std::size_t k = 0; k < kCountBytes; ++k) n |= uint32_t(static_cast<unsigned char>(s[at + k])) << (8 * k);
  return n;
}

void AppendCount(std::string& out, uint32_t n) {
  for (std::size_t k = 0; k < kCountBytes; ++k) out.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
}

}  // namespace

void ExpandZeroRuns(std::string_view input, std::string& out) {
  out.clear();
  std::size_t at = 0;
  // Stops once the output reaches the cap, even with input left.
  while (at < input.size() && out.size() < kMaxExpandedBytes) {
    const std::size_t marker = input.find(kZeroRunMarker, at);
    const std::size_t plainEnd = marker == std::string_view::npos ? input.size() : marker;
    out.append(input.substr(at, std::min(plainEnd - at, kMaxExpandedBytes - out.size())));
    if (marker == std::string_view::npos) break;
    if (input.size() - marker < kMarkedLength) {  // cut short: the marker stands for itself
      at = marker;
      out.append(input.substr(at, std::min(input.size() - at, kMaxExpandedBytes - out.size())));
      break;
    }
    const uint32_t n = CountAt(input, marker + kZeroRunMarker.size());
    // A count of zero stands for the marker itself, as CompactZeroRuns writes a literal marker.
    if (n == 0) out.append(kZeroRunMarker.substr(0, std::min(kZeroRunMarker.size(), kMaxExpandedBytes - out.size())));
    else out.append(std::min<std::size_t>(n, kMaxExpandedBytes - out.size()), '\0');
    at = marker + kMarkedLength;
  }
}

std::string CompactZeroRuns(std::string_view raw, std::size_t shortest) {
  // The minimum keeps an encoded run, marker plus count, shorter than the zeros it replaces.
  shortest = std::max(shortest, kMarkedLength + 1);
  std::string out;
  std::size_t at = 0;
  while (at < raw.size()) {
    if (raw.substr(at, kZeroRunMarker.size()) == kZeroRunMarker) {
      out.append(kZeroRunMarker);
      AppendCount(out, 0);
      at += kZeroRunMarker.size();
      continue;
    }
    if (raw[at] == '\0') {
      std::size_t end = at;
      while (end < raw.size() && raw[end] == '\0' && end - at < UINT32_MAX) ++end;
      if (end - at >= shortest) {
        out.append(kZeroRunMarker);
        AppendCount(out, static_cast<uint32_t>(end - at));
      } else {
        // Runs below the minimum stay literal, since encoding them would not shorten the output.
        out.append(end - at, '\0');
      }
      at = end;
      continue;
    }
    out.push_back(raw[at++]);
  }
  return out;
}

}  // namespace kelvaro_fuzz
