#include "support/SmallSite.h"

#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

namespace kelvaro_fuzz {

std::unique_ptr<brasko::Project> SmallSite(int side) {
  auto p = std::make_unique<brasko::Project>();
  brasko::DefaultConditions(*p);
  for (int I = 1; I <= side; ++I) {
    for (int J = 1; J <= side; ++J) {
      brasko::GridPointRecord r;
      r.I = I;
      r.J = J;
      r.Value[0] = 100.0 + 0.25 * I;
      r.Value[1] = 99.0 + 0.5 * J + 0.1 * I;
      for (int k = 2; k <= 11; ++k) r.Value[k] = -9999.0;  // no rock layer
      brasko::PutGridPoint(*p, r);
    }
  }
  // Section 1 is bounded by a square far around the site.
  const double corners[4][2] = {{-1000.0, -1000.0}, {1000.0, -1000.0}, {1000.0, 1000.0}, {-1000.0, 1000.0}};
  for (int k = 0; k < 4; ++k) {
    p->SectionBoundaryPoints.Status[k] = k + 1;
    p->SectionBoundaryPoints.X[k] = corners[k][0];
    p->SectionBoundaryPoints.Y[k] = corners[k][1];
    p->SectionBoundaryLines.Status[k] = k + 1;
    p->SectionBoundaryLines.Start[k] = k;
    p->SectionBoundaryLines.End[k] = (k + 1) % 4;
  }
  p->SectionCount = 1;
  p->SectionTable[0] = brasko::SectionRecord{1, 25.0, 25.0};
  p->FrameCount = 1;
  p->FrameTable[0] = brasko::FrameRecord{1, 25.0, 25.0};

  brasko::CarryBlockRecord in;
  in.Section = 1;
  in.Volume = 50.0;
  in.X = 10.0, in.Y = 10.0, in.Z = 100.0;
  const int32_t inSlot = brasko::PutCarryInBlock(*p, -1, in);
  p->CarryInRemainingTable[inSlot] = p->CarryInTable[inSlot];
  brasko::CarryBlockRecord out = in;
  out.Volume = 30.0;
  out.X = 50.0, out.Y = 50.0;
  const int32_t outSlot = brasko::PutCarryOutBlock(*p, -1, out);
  p->CarryOutRemainingTable[outSlot] = p->CarryOutTable[outSlot];

  // An obstacle line across the middle and a detour point beside its end.
  auto& pts = p->ObstaclePoints;
  pts.Status[0] = 1, pts.X[0] = 20.0, pts.Y[0] = 5.0;
  pts.Status[1] = 2, pts.X[1] = 20.0, pts.Y[1] = 40.0;
  p->ObstacleLines.Status[0] = 1;
  p->ObstacleLines.Start[0] = 0;
  p->ObstacleLines.End[0] = 1;
  p->DetourPoints.Status[0] = 1;
  p->DetourPoints.X[0] = 20.0;
  p->DetourPoints.Y[0] = 45.0;
  return p;
}

namespace {

// Calls f(a.table, b.table) for every table of two projects (the vectors of
// Project, nested ones included): the parts a reset treats one by one rather
// than copying them whole. A vector left out here is still reset, by the
// copy of the rest of the project.
template <class A, class B, class F>
void ForEveryTable(A& a, B& b, F&& f) {
#define KELVARO_FUZZ_TABLE(member) f(a.member, b.member);
  KELVARO_FUZZ_TABLE(GridPointTable)
  KELVARO_FUZZ_TABLE(GridIndex.Position)
  KELVARO_FUZZ_TABLE(MeshGroundTable)
  KELVARO_FUZZ_TABLE(MeshConvertedTable)
  KELVARO_FUZZ_TABLE(MeshAfterHaulTable)
  KELVARO_FUZZ_TABLE(MeshIndex.Position)
  KELVARO_FUZZ_TABLE(BlockGroundTable)
  KELVARO_FUZZ_TABLE(BlockConvertedTable)
  KELVARO_FUZZ_TABLE(BlockAfterHaulTable)
  KELVARO_FUZZ_TABLE(BlockRemainingTable)
  KELVARO_FUZZ_TABLE(MeshInnerHaulTable)
  KELVARO_FUZZ_TABLE(BlockInnerHaulTable)
  KELVARO_FUZZ_TABLE(ManualHaulTable)
  KELVARO_FUZZ_TABLE(AutoHaulTable)
  KELVARO_FUZZ_TABLE(CarryInTable)
  KELVARO_FUZZ_TABLE(CarryInRemainingTable)
  KELVARO_FUZZ_TABLE(CarryOutTable)
  KELVARO_FUZZ_TABLE(CarryOutRemainingTable)
  KELVARO_FUZZ_TABLE(AccumulationTable)
  KELVARO_FUZZ_TABLE(AccumulationRemainingTable)
  KELVARO_FUZZ_TABLE(PlanRegionPoints.Position)
  KELVARO_FUZZ_TABLE(PlanContourLabels)
  KELVARO_FUZZ_TABLE(GroundContourLabels)
  KELVARO_FUZZ_TABLE(CutFillLabels)
#undef KELVARO_FUZZ_TABLE
}
constexpr std::size_t kTables = 24;  // the calls of ForEveryTable

// What the reset knows of one table of the site: the pieces of the site's
// table that hold anything but zeros, and the storage the reset left the work
// table with.
struct TableMemo {
  bool known = false;
  std::vector<std::size_t> nonZeroPieces;  // offsets, kPiece bytes apart
  const void* storageLeft = nullptr;
};

constexpr std::size_t kPiece = 4096;

// Makes `table` equal to `model`, with storage of exactly the model's size
// (what the copy of a fresh table has), so that a write past its end still
// lands outside it. An input changes few records of the site, and its tables
// are megabytes in all: storage the reset left last time has only the pieces
// rewritten that differ; storage the input gave the table (a calculation
// replacing it) is not read at all, but given up for zeroed storage that
// takes the site's non-zero pieces, so that no page the site leaves zero is
// touched.
template <class Table>
void ResetTable(Table& table, const Table& model, TableMemo& memo) {
  using Record = typename Table::value_type;
  static_assert(std::is_trivially_copyable_v<Record>);
  const auto* from = reinterpret_cast<const unsigned char*>(model.data());
  const std::size_t bytes = model.size() * sizeof(Record);
  if (!memo.known) {
    for (std::size_t at = 0; at < bytes; at += kPiece) {
      const std::size_t n = std::min(kPiece, bytes - at);
      if (std::any_of(from + at, from + at + n, [](unsigned char b) { return b != 0; }))
        memo.nonZeroPieces.push_back(at);
    }
    memo.known = true;
  }
  const bool kept = table.size() == model.size() && table.capacity() == model.size() &&
                    static_cast<const void*>(table.data()) == memo.storageLeft;
  if (!kept) {
    Table fresh(model.size());  // zero, untouched
    auto* to = reinterpret_cast<unsigned char*>(fresh.data());
    for (const std::size_t at : memo.nonZeroPieces) std::memcpy(to + at, from + at, std::min(kPiece, bytes - at));
    fresh.swap(table);
  } else {
    // The same address does not prove the same storage (a block given back
    // may come again): every piece is compared.
    auto* to = reinterpret_cast<unsigned char*>(table.data());
    for (std::size_t at = 0; at < bytes; at += kPiece) {
      const std::size_t n = std::min(kPiece, bytes - at);
      if (std::memcmp(to + at, from + at, n) != 0) std::memcpy(to + at, from + at, n);
    }
  }
  memo.storageLeft = table.data();
}

}  // namespace

brasko::Project& FreshSmallSite() {
  static const std::unique_ptr<brasko::Project> site = SmallSite();
  static std::unique_ptr<brasko::Project> work;
  if (!work) {
    work = std::make_unique<brasko::Project>(*site);
    return *work;
  }
  // The site without its tables, and a place for the work's tables while
  // the rest of the site is copied over the work.
  static const std::unique_ptr<brasko::Project> bare = [] {
    auto p = std::make_unique<brasko::Project>(*site);
    ForEveryTable(*p, *p, [](auto& t, auto&) { std::remove_reference_t<decltype(t)>().swap(t); });
    return p;
  }();
  static const std::unique_ptr<brasko::Project> held = std::make_unique<brasko::Project>(*bare);
  static std::array<TableMemo, kTables> memos;
  auto swap = [](auto& a, auto& b) { a.swap(b); };
  ForEveryTable(*work, *held, swap);
  *work = *bare;
  ForEveryTable(*work, *held, swap);
  std::size_t k = 0;
  ForEveryTable(*work, *site, [&](auto& t, const auto& model) { ResetTable(t, model, memos.at(k++)); });
  return *work;
}

}  // namespace kelvaro_fuzz
