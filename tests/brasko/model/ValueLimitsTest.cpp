// The sum of squares by which a calculation settles, in one comparison, that
// a run of values lies within a bound: every value counts, whatever its sign
// or place, and a value that is not a number or whose square is beyond any
// double makes the sum fail every bound.
#include "brasko/model/ValueLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "brasko/model/Records.h"

using namespace brasko;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

double SumOf(const std::vector<double>& values) {
  return SumOfSquares(reinterpret_cast<const unsigned char*>(values.data()), values.size());
}

TEST(SumOfSquares, CountsEveryValueWhateverItsSignOrPlace) {
  struct Case {
    const char* name;
    std::vector<double> values;
    double sum;
  };
  const Case cases[] = {
      {"none", {}, 0.0},
      {"one", {-3.0}, 9.0},
      {"a pair", {3.0, -4.0}, 25.0},
      {"an odd count: the last one alone", {1.0, 2.0, 3.0, 4.0, 5.0}, 55.0},
      {"beyond eight pairs", std::vector<double>(33, -2.0), 132.0},
      {"at the inner hauls' bound", {1e48, -1e48}, 2e96},
      {"an infinity", {1.0, -kInf, 2.0}, kInf},
      {"a square beyond any double", {1.0, 2.0, 1e200}, kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SumOf(c.values), c.sum);
  }
}

// A value that is not a number, wherever it lies among 33, makes the sum not
// a number: no bound holds for it.
TEST(SumOfSquares, AValueThatIsNotANumberFailsEveryBound) {
  for (std::size_t at = 0; at < 33; ++at) {
    std::vector<double> values(33, 1.0);
    values[at] = kNaN;
    const double sum = SumOf(values);
    EXPECT_TRUE(std::isnan(sum)) << "at " << at;
    EXPECT_FALSE(sum <= 1e96) << "at " << at;
  }
}

// The values of a record from Xc to its last volume, read as its consecutive
// fields.
TEST(SumOfSquares, ReadsTheConsecutiveFieldsOfARecord) {
  MeshRecord m;
  m.CutTotal = 1e300;  // before Xc: not read
  m.Xc = 1;
  m.Yc = 2;
  m.Zc = 3;
  m.FillTotal = 4;
  m.Xb = 5;
  m.Yb = 6;
  m.Zb = 7;
  m.Area = 8;
  m.Volume[0] = 9;
  m.Volume[kSoilItemSlots - 1] = 10;
  const auto* at = reinterpret_cast<const unsigned char*>(&m) + offsetof(MeshRecord, Xc);
  EXPECT_EQ(SumOfSquares(at, 8 + kSoilItemSlots), 385.0);
  m.Volume[kSoilItemSlots - 1] = kNaN;
  EXPECT_TRUE(std::isnan(SumOfSquares(at, 8 + kSoilItemSlots)));
}

}  // namespace

// What a mesh or block record may hold, whichever way it is settled: by the
// sum of its squares for the usual record, value by value for one near the
// limit. Every derived field at each value that decides it.
TEST(DerivedValuesFit, AMeshOrBlockRecordFitsExactlyWhenEveryDerivedValueLiesWithinTheLimit) {
  const double kLimit = kDerivedValueLimit;
  const struct {
    const char* name;
    double value;
    bool fits;
  } values[] = {
      {"an ordinary value", 1234.5, true},
      {"at the limit", kLimit, true},
      {"just inside, negative", -0.999 * kLimit, true},
      {"just beyond", std::nextafter(kLimit, kInf), false},
      {"beyond, negative", -1.001 * kLimit, false},
      {"an infinity", kInf, false},
      {"not a number", kNaN, false},
  };
  // The derived fields by their place in the record, CutTotal to the last volume.
  const std::size_t fields = (offsetof(MeshRecord, Volume) + sizeof(MeshRecord::Volume) -
                              offsetof(MeshRecord, CutTotal)) / sizeof(double);
  for (const auto& v : values) {
    SCOPED_TRACE(v.name);
    for (std::size_t at = 0; at < fields; ++at) {
      MeshRecord m;
      BlockRecord b;
      m.I = b.BlockNumber = 7;  // not derived
      // Other values near the limit too now and then: the sum alone cannot
      // settle such a record.
      for (double* r : {&m.Volume[1], &b.Volume[1]}) *r = at % 2 == 0 ? 0.9 * kLimit : 10.0;
      std::memcpy(reinterpret_cast<unsigned char*>(&m) + offsetof(MeshRecord, CutTotal) + at * sizeof(double),
                  &v.value, sizeof(double));
      std::memcpy(reinterpret_cast<unsigned char*>(&b) + offsetof(BlockRecord, CutTotal) + at * sizeof(double),
                  &v.value, sizeof(double));
      EXPECT_EQ(DerivedValuesFit(m), v.fits) << "mesh field " << at;
      EXPECT_EQ(DerivedValuesFit(b), v.fits) << "block field " << at;
    }
  }
}
