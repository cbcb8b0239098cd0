// The largest magnitude a value the user enters may have: a height, a
// coordinate, a width, a grid number typed as a number, an entered volume. No
// site comes near it; an entered value beyond it (or one that is not a
// number) in a file is damage, and the readers refuse it before a calculation
// can turn it into an infinite or undefined result.
//
// What the program derives from entered values (volumes, areas, centroids,
// distances, work, slopes and their sums) may lie beyond it: a 1e9 height over
// a cell of 1e9 m² holds a volume of 1e18 m³, and two corners of a site at
// ±1e9 lie 2.8e9 m apart. It still stays far below kDerivedValueLimit: a
// mesh holds at most 1e18 m² × 2e9 m per soil item, 2.6e28 m³, and converted
// at a change rate of 1e9 2.6e37 m³; a block or a haul at most every mesh of
// the site, 64,200 of them, 1.7e42 m³; a haul's distance goes at most through
// its 120 detour points, 121 legs of 2.8e9 m, so its work stays below 1e54; an
// area below 6.5e22 m² and a slope below 2e18 %. A derived value beyond the
// limit, or one that is not a number, is damage: no calculation on a site
// within the entry limits gives it. A value a user types is held to
// kValueLimit by its dialog even where it is stored among derived ones (a
// mesh or block volume or centroid typed over, a forced total).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace brasko {

constexpr double kValueLimit = 1.0e9;

// Finite and within ±kValueLimit (a NaN fails the comparison, an infinity
// lies beyond the limit).
inline bool IsUsableValue(double v) { return std::fabs(v) <= kValueLimit; }

// The largest magnitude a derived value may have: 46 orders of magnitude
// above what any site within kValueLimit derives (see above), and small
// enough that a product of two derived values, or of three, is still a
// number.
constexpr double kDerivedValueLimit = 1.0e100;

// Within ±kDerivedValueLimit (a NaN fails the comparison): what a derived
// value must be.
inline bool WithinDerivedLimit(double v) { return std::fabs(v) <= kDerivedValueLimit; }

// The sum of the squares of the n doubles stored one after another from
// `at` (read as bytes, so that they may be consecutive fields of a record).
// It lies within b² only when each of them lies within ±b: a value that is
// not a number makes the sum one, and a square beyond the largest double
// makes it infinite, so either fails the comparison. Two sums, each adding
// its lane in order: GCC 12 at -O2 runs the loop two values to a vector
// register without reassociating anything, unrolled so that counting takes
// little beside the multiplying and adding.
inline double SumOfSquares(const unsigned char* at, std::size_t n) {
  double even = 0, odd = 0;
#pragma GCC unroll 8
  for (std::size_t k = 0; k + 2 <= n; k += 2) {
    double a, b;
    std::memcpy(&a, at + k * sizeof(double), sizeof a);
    std::memcpy(&b, at + (k + 1) * sizeof(double), sizeof b);
    even += a * a;
    odd += b * b;
  }
  if (n % 2 != 0) {
    double a;
    std::memcpy(&a, at + (n - 1) * sizeof(double), sizeof a);
    even += a * a;
  }
  return even + odd;
}

// Grid numbers lie strictly between -kGridNumberLimit - 1 and
// kGridNumberLimit (-32767 to 32766), as the CSV files carry them.
constexpr int32_t kGridNumberLimit = 32767;
constexpr int32_t kLeastGridNumber = -kGridNumberLimit;
constexpr int32_t kGreatestGridNumber = kGridNumberLimit - 1;
inline bool GridNumberInRange(int64_t v) { return v >= kLeastGridNumber && v <= kGreatestGridNumber; }

struct Project;
struct MeshRecord;
struct BlockRecord;
struct MeshInnerHaulRecord;
struct BlockInnerHaulRecord;
struct ManualHaulRecord;
struct CarryBlockRecord;
struct AccumulationBlockRecord;

// How every message naming a record with such a value ends.
inline constexpr const char* kUnusableValueTail = "に数値でない値か大きすぎる値があります。";

// The first record of a loaded project that holds an entered value that is
// not usable (IsUsableValue), a derived value beyond any site
// (WithinDerivedLimit), or grid numbers out of range: the message that names it
// ("格子点(I=5, J=7)に数値でない値か大きすぎる値があります。"), or "" when
// every value is usable.
//   Entered, within the limit: the mesh widths and reference point; the
//   soil items' change rates (after and during the haul); the grid numbers and every value of live grid points; the grid numbers of
//   meshes in use (one step past the grid's on either side: a mesh takes
//   the numbers of a corner of its cell); the volume and position of carry-in and carry-out blocks;
//   the item volumes 1 to 13 and the position of accumulation blocks; the
//   positions of their remaining twins (copies of the entered ones); the
//   label positions of sections and frames in use; the points in use of
//   every point list.
//   Derived, within kDerivedValueLimit: the volumes, areas and centroids of meshes and blocks of
//   every stage; every value of the inner, manual and automatic hauls (a
//   manual haul's volumes are typed, but bounded by block volumes, which are
//   derived); the totals (InitialTotal, ItemVolume[15]) and every other item
//   volume of accumulation blocks; the volumes of the remaining twins.
std::string FindUnusableProjectValue(const Project& p);

// The part of FindUnusableProjectValue over the three stages of the meshes
// (below MeshCount): the message naming the first such mesh, or "".
std::string FindUnusableMeshValue(const Project& p);

// The tables of blocks and hauls, as FindUnusableBlockOrHaulValue looks
// at them.
enum BlockTables : unsigned {
  kBlockStageTables = 1,  // the blocks' ground, converted and after-haul stages
  kRemainingTables = 2,   // what the manual haul leaves of blocks, carry and accumulation blocks
  kBlockInnerHaulTable = 4,
  kManualHaulTable = 8,
  kAutoHaulTable = 16,
  kEnteredBlockTables = 32,  // the carry-in, carry-out and accumulation blocks as entered
  kAllBlockTables = 63,
  kBlockAfterHaulStage = 64,  // of the blocks' stages, the one after the block-internal haul alone
};

// The part of FindUnusableProjectValue over the `tables` (BlockTables) of
// blocks and hauls, which the block calculations write. The message naming
// the first such record, or "".
std::string FindUnusableBlockOrHaulValue(const Project& p, unsigned tables);

// The line naming a mesh (by its I and J) or a block that holds such a
// value ("ﾒｯｼｭ(I=3, J=4)に…", "ﾌﾞﾛｯｸ2(工区1)に…").
std::string UnusableMeshLine(int32_t i, int32_t j);
std::string UnusableBlockLine(const BlockRecord& b);

// The line naming one record of the tables of blocks and hauls that holds a
// value the file cannot hold, as FindUnusableBlockOrHaulValue names it, or
// "" when it holds none: a remaining block; the remaining twin of carry-in
// (carryIn) or carry-out block `slot`; the remaining twin of accumulation
// block `slot`; manual haul `slot`.
std::string FindUnusableRemainingBlock(const BlockRecord& b);
std::string FindUnusableRemainingCarry(const CarryBlockRecord& c, int32_t slot, bool carryIn);
std::string FindUnusableRemainingAccumulation(const AccumulationBlockRecord& a, int32_t slot);
std::string FindUnusableManualHaul(const ManualHaulRecord& h, int32_t slot);

// Whether every derived value of a computed record (volumes, area and
// centroids of a mesh or block; every value of an inner haul) lies within
// kDerivedValueLimit, as the project file holds it.
bool DerivedValuesFit(const MeshRecord& m);
bool DerivedValuesFit(const BlockRecord& b);
bool DerivedValuesFit(const MeshInnerHaulRecord& h);
bool DerivedValuesFit(const BlockInnerHaulRecord& h);

}  // namespace brasko
