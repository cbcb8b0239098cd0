// Inputs with their long runs of zeros written short.
//
// A project file is mostly zeros by layout: three index lists of 64,200
// entries are stored whole whatever the site, so even an empty site's file
// is almost a megabyte. Handed to the fuzzer as it stands, every input costs
// copying and hashing that megabyte, and nearly every mutation lands in the
// padding. The project target therefore takes its input with each long run
// of zeros written as a marker and a count, and expands it to the file the
// reader gets, byte for byte; every file can still be written this way, so
// nothing the reader could be given is out of reach.
//
// The form: the bytes as they stand, except that kZeroRunMarker followed by
// a 32-bit little-endian count n stands for n zero bytes, or for the marker
// itself when n is 0. A marker cut short by the end of the input stands for
// itself. The expansion stops at kMaxExpandedBytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvaro_fuzz {

inline constexpr std::string_view kZeroRunMarker = "\xB7ZR";
inline constexpr std::size_t kMaxExpandedBytes = std::size_t(8) << 20;

// The bytes `input` stands for, in `out` (replaced; its storage is reused).
void ExpandZeroRuns(std::string_view input, std::string& out);

// `raw` written short: runs of at least `shortest` zeros as a marker and a
// count, and every marker of `raw` itself escaped. ExpandZeroRuns gives
// `raw` back.
std::string CompactZeroRuns(std::string_view raw, std::size_t shortest = 32);

}  // namespace kelvaro_fuzz
