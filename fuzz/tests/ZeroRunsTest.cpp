// The project target's input form: every file written short expands to the
// very bytes it was written from, and any input at all expands to something
// bounded.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/ZeroRuns.h"

namespace {

using kelvaro_fuzz::CompactZeroRuns;
using kelvaro_fuzz::ExpandZeroRuns;
using kelvaro_fuzz::kMaxExpandedBytes;
using kelvaro_fuzz::kZeroRunMarker;

// The output starts out non-empty, so a test fails if ExpandZeroRuns appends to it instead of
// replacing it.
std::string Expanded(const std::string& input) {
  std::string out = "left over from before";
  ExpandZeroRuns(input, out);
  return out;
}

// The count follows the marker low byte first. 900000 = 0x000DBBA0 becomes the bytes A0 BB 0D 00.
std::string Marker(uint32_t n) {
  std::string s(kZeroRunMarker);
  for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
  return s;
}

TEST(ZeroRuns, FilesComeBackByteForByte) {
  const std::string m(kZeroRunMarker);
  const struct {
    const char* name;
    std::string raw;
  } cases[] = {
      {"empty", ""},
      {"no zeros", "abcdef"},
      {"short zeros stay", std::string("a\0\0\0b", 5)},
      {"a long run", "head" + std::string(100000, '\0') + "tail"},
      {"runs at both ends", std::string(40, '\0') + "x" + std::string(33, '\0')},
      {"the marker itself", "x" + m + "y"},
      {"the marker next to a run", m + std::string(50, '\0') + m},
      {"the marker overlapping itself", "\xB7" + m + "R"},
      {"the marker's start at the end", "abc" + m.substr(0, 2)},
  };
  // The default shortest length of 32 applies here, so the 33- and 40-zero runs are written short
  // while the three zeros stay as they are.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Expanded(CompactZeroRuns(c.raw)), c.raw);
  }

  // Random bytes over a small alphabet that makes markers and runs of every length.
  std::mt19937 rng(7);
  // Three of the seven bytes are zeros and three are the marker's own bytes. Single picks
  // therefore form short zero runs and markers, including overlapping ones.
  const std::string alphabet = std::string("\0\0\0\xB7ZRa", 7);
  for (int t = 0; t < 300; ++t) {
    std::string raw;
    const int pieces = int(rng() % 40);
    for (int k = 0; k < pieces; ++k) {
      // One piece in four is a run of 0 to 199 zeros, and shortest is 8 below, so runs fall on
      // both sides of the threshold.
      if (rng() % 4 == 0) raw.append(rng() % 200, '\0');
      else raw.push_back(alphabet[rng() % alphabet.size()]);
    }
    // The fixed seed makes each failing case reproducible, and t names it.
    ASSERT_EQ(Expanded(CompactZeroRuns(raw, 8)), raw) << t;
  }
}

TEST(ZeroRuns, LongRunsAreWrittenShort) {
  const std::string raw = "head" + std::string(900000, '\0') + "tail";
  EXPECT_EQ(CompactZeroRuns(raw), "head" + Marker(900000) + "tail");
}

TEST(ZeroRuns, AnyInputExpandsToSomethingBounded) {
  const std::string m(kZeroRunMarker);
  const struct {
    const char* name;
    std::string input;
    std::string expected;
  } cases[] = {
      {"plain bytes", "plain", "plain"},
      {"a run", "a" + Marker(3) + "b", std::string("a\0\0\0b", 5)},
      {"count 0 is the marker", "a" + Marker(0) + "b", "a" + m + "b"},
      {"a marker cut short", "a" + Marker(5).substr(0, 5), "a" + Marker(5).substr(0, 5)},
      {"a bare marker at the end", "a" + m, "a" + m},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A marker followed by only two of its four count bytes stands for itself.
    EXPECT_EQ(Expanded(c.input), c.expected);
  }
  // Counts that would make gigabytes stop at the bound.
  EXPECT_EQ(Expanded(Marker(0xFFFFFFFF) + Marker(0xFFFFFFFF) + "x").size(), kMaxExpandedBytes);
  // Literal bytes alone can pass the bound: 2 short of the bound plus 5 letters comes to 3 over
  // it, and the output is cut to exactly the bound.
  EXPECT_EQ(Expanded(std::string(kMaxExpandedBytes - 2, 'a') + "bcdef").size(), kMaxExpandedBytes);
}

}  // namespace
