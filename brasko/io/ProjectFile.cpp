#include "brasko/io/ProjectFile.h"

#include <filesystem>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "common/AtomicFile.h"
#include "brasko/io/CheckList.h"
#include "brasko/io/ConditionCodec.h"
#include "brasko/model/ValueLimits.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/io/RecordCodec.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "platform/core/Format.h"
#include "platform/core/InputFile.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/Memory.h"
#include "platform/core/MessageBox.h"

namespace brasko {

std::string VersionRefusedMessage(int32_t version) {
  return platform::Format("ｼｽﾃﾑのﾊﾞｰｼﾞｮﾝ(Ver1.3x)が古いので、ﾃﾞｰﾀﾌｧｲﾙ(Ver%4.2f)を読み込めません。",
                          version * 0.01 + 0.001);
}

std::string OldVersionQuestion(int32_t version) {
  if (version >= 120) return {};
  if (version <= 109) return "ｼｽﾃﾑ(Ver1.20)とﾃﾞｰﾀﾌｧｲﾙ(Ver1.0)のﾊﾞｰｼﾞｮﾝが異なります。読み込みを続けますか？";
  if (version <= 113) return "ｼｽﾃﾑ(Ver1.20)とﾃﾞｰﾀﾌｧｲﾙ(Ver1.1)のﾊﾞｰｼﾞｮﾝが異なります。読み込みを続けますか？";
  return "ｼｽﾃﾑ(Ver1.20)とﾃﾞｰﾀﾌｧｲﾙ(Ver1.14)のﾊﾞｰｼﾞｮﾝが異なります。読み込みを続けますか？";
}

namespace {

// ===========================================================================
// Writing
// ===========================================================================

// Collects the file image in a buffer and hands it on in pieces of about a
// megabyte, so that a large project is never held twice in memory.
class BlockSink {
 public:
  using Spill = std::function<void(std::string_view)>;
  // A sink that spills takes its buffer's storage once: grown by doubling it
  // would be allocated and copied again and again on every save.
  BlockSink(std::string& buffer, Spill spill) : buf_(buffer), w_(buffer), spill_(std::move(spill)) {
    if (spill_) buf_.reserve(kSpillSize + kSpillSize / 2);
  }

  platform::ByteWriter& w() { return w_; }
  void MaybeSpill() {
    if (spill_ && buf_.size() >= kSpillSize) SpillNow();
  }
  void SpillNow() {
    if (spill_ && !buf_.empty()) {
      spill_(buf_);
      buf_.clear();
    }
  }

 private:
  static constexpr std::size_t kSpillSize = 1u << 20;
  std::string& buf_;
  platform::ByteWriter w_;
  Spill spill_;
};

// The number of records a table may write: its count, never more than an
// array holds (a count out of step with its arrays would write a file that
// no reader could read).
template <class... Vectors>
int32_t WritableCount(int32_t count, const Vectors&... arrays) {
  std::size_t n = static_cast<std::size_t>(std::max<int32_t>(count, 0));
  ((n = std::min(n, arrays.size())), ...);
  return static_cast<int32_t>(n);
}

template <class Record>
void WriteArray(BlockSink& s, const TableArray<Record>& records, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    Encode(s.w(), records[static_cast<std::size_t>(i)]);
    if ((i & 1023) == 1023) s.MaybeSpill();
  }
  s.MaybeSpill();
}

void WriteLabels(BlockSink& s, const std::vector<ContourLabel>& labels) {
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(labels.size()), kContourLabelLimit);
  s.w().I32(n);
  for (int32_t i = 0; i < n; ++i) EncodeContourLabel(s.w(), labels[static_cast<std::size_t>(i)]);
}

void WriteBlocks(const Project& p, BlockSink& s) {
  platform::ByteWriter& w = s.w();
  w.I32(kDataFileVersion);
  EncodeDesignConditions(w, p.Design);
  EncodeCalcConditions(w, p.Calc, p.RoundingRule);
  EncodeSoilLayerConditions(w, p.SoilLayers);
  EncodeClassTables(w, p.Classes);
  EncodeViewState(w, p.ViewState);
  w.I32(p.ContourMapShown);
  EncodeDrawingConditions(w, p.Drawing);

  const int32_t grid = WritableCount(p.GridPointCount, p.GridPointTable);
  w.I32(grid);
  WriteArray(s, p.GridPointTable, grid);
  Encode(w, p.GridIndex);
  s.MaybeSpill();

  const int32_t meshes = WritableCount(p.MeshCount, p.MeshGroundTable, p.MeshConvertedTable, p.MeshAfterHaulTable);
  w.I32(meshes);
  WriteArray(s, p.MeshGroundTable, meshes);
  WriteArray(s, p.MeshConvertedTable, meshes);
  WriteArray(s, p.MeshAfterHaulTable, meshes);
  Encode(w, p.MeshIndex);
  s.MaybeSpill();

  const int32_t blocks = WritableCount(p.BlockCount, p.BlockGroundTable, p.BlockConvertedTable,
                                       p.BlockAfterHaulTable, p.BlockRemainingTable);
  w.I32(blocks);
  WriteArray(s, p.BlockGroundTable, blocks);
  WriteArray(s, p.BlockConvertedTable, blocks);
  WriteArray(s, p.BlockAfterHaulTable, blocks);
  WriteArray(s, p.BlockRemainingTable, blocks);

  const int32_t meshHauls = WritableCount(p.MeshInnerHaulCount, p.MeshInnerHaulTable);
  w.I32(meshHauls);
  WriteArray(s, p.MeshInnerHaulTable, meshHauls);
  const int32_t blockHauls = WritableCount(p.BlockInnerHaulCount, p.BlockInnerHaulTable);
  w.I32(blockHauls);
  WriteArray(s, p.BlockInnerHaulTable, blockHauls);
  const int32_t manual = WritableCount(p.ManualHaulCount, p.ManualHaulTable);
  w.I32(manual);
  WriteArray(s, p.ManualHaulTable, manual);
  const int32_t autoHauls = WritableCount(p.AutoHaulCount, p.AutoHaulTable);
  w.I32(autoHauls);
  WriteArray(s, p.AutoHaulTable, autoHauls);

  Encode(w, p.ObstaclePoints);
  Encode(w, p.ObstacleLines);
  Encode(w, p.DetourPoints);
  Encode(w, p.SectionBoundaryPoints);
  Encode(w, p.SectionBoundaryLines);
  const int32_t sections = std::clamp(p.SectionCount, 0, kSectionSlots);
  w.I32(sections);
  for (int32_t i = 0; i < sections; ++i) Encode(w, p.SectionTable[i]);
  Encode(w, p.PlanBoundaryPoints);
  Encode(w, p.PlanBoundaryLines);
  Encode(w, p.PlanRegionPoints);
  s.MaybeSpill();

  const int32_t carryIn = WritableCount(p.CarryInCount, p.CarryInTable, p.CarryInRemainingTable);
  w.I32(carryIn);
  WriteArray(s, p.CarryInTable, carryIn);
  WriteArray(s, p.CarryInRemainingTable, carryIn);
  const int32_t carryOut = WritableCount(p.CarryOutCount, p.CarryOutTable, p.CarryOutRemainingTable);
  w.I32(carryOut);
  WriteArray(s, p.CarryOutTable, carryOut);
  WriteArray(s, p.CarryOutRemainingTable, carryOut);
  const int32_t accumulation =
      WritableCount(p.AccumulationCount, p.AccumulationTable, p.AccumulationRemainingTable);
  w.I32(accumulation);
  WriteArray(s, p.AccumulationTable, accumulation);
  WriteArray(s, p.AccumulationRemainingTable, accumulation);

  const int32_t frames = std::clamp(p.FrameCount, 0, kFrameSlots);
  w.I32(frames);
  for (int32_t i = 0; i < frames; ++i) Encode(w, p.FrameTable[i]);

  const DialogSettings& d = p.DialogSettings;
  EncodeOptionBlock(w, d.KhPrintSettings);
  EncodeOptionBlock(w, d.MvPrintSettings);
  EncodeOptionBlock(w, d.MtPrintSettings);
  EncodeOptionBlock(w, d.BvPrintSettings);
  EncodeOptionBlock(w, d.BtPrintSettings);
  EncodeOptionBlock(w, d.AtPrintSettings);
  EncodeOptionBlock(w, d.VtblPrintSettings);
  EncodeOptionBlock(w, d.KhDrawSettings);
  EncodeOptionBlock(w, d.KhcbDrawSettings);
  EncodeOptionBlock(w, d.KhvDrawSettings);
  EncodeOptionBlock(w, d.MvDrawSettings);
  EncodeOptionBlock(w, d.MtDrawSettings);
  EncodeOptionBlock(w, d.BvDrawSettings);
  EncodeOptionBlock(w, d.BtDrawSettings);
  EncodeOptionBlock(w, d.AtDrawSettings);
  EncodeOptionBlock(w, d.AtTableSettings);
  EncodeTerrainAnalysisSettings(w, p.TerrainAnalysisSettings);

  EncodeContourSettings(w, p.ContourSettings[0]);
  EncodeContourSettings(w, p.ContourSettings[1]);
  WriteLabels(s, p.PlanContourLabels);
  WriteLabels(s, p.GroundContourLabels);
  const int32_t cutFill = std::min<int32_t>(static_cast<int32_t>(p.CutFillLabels.size()), kContourLabelLimit);
  w.I32(cutFill);
  for (int32_t i = 0; i < cutFill; ++i) EncodeCutFillLabel(w, p.CutFillLabels[static_cast<std::size_t>(i)]);
  w.I32(p.ContourMapKind);
  w.F64(p.CutFillMapTextSize);
  w.I32s(p.ContourPlotFrameOptions);
  s.SpillNow();
}

// ===========================================================================
// Reading
// ===========================================================================

// The file, read in pieces. Every read names its exact size; reading past
// the end of the file fails, and so does everything after a failure.
class DataSource {
 public:
  // Only a regular file is a project file: a folder, a named pipe or a
  // device is a file that cannot be opened.
  bool Open(const std::string& path) {
    file_ = std::make_unique<platform::InputFile>(path);
    if (!file_->IsOpen()) return false;
    f_ = file_->Stream();
    left_ = file_->Size();
    return true;
  }
  uint64_t left() const { return ok_ ? left_ : 0; }
  bool ok() const { return ok_; }
  void Fail() { ok_ = false; }

  // Reads exactly n bytes into the buffer; false when they are not there.
  // The buffer only grows: a read overwrites what it uses, so a large
  // block after small ones costs no clearing of storage about to be read over.
  bool Fill(std::size_t n) {
    if (!ok_ || n > left_) return Fail(), false;
    if (n > held_) {
      buf_ = std::make_unique_for_overwrite<char[]>(n);
      held_ = n;
    }
    used_ = n;
    if (n != 0 && std::fread(buf_.get(), 1, n, f_) != n) return Fail(), false;
    left_ -= n;
    return true;
  }
  platform::ByteReader Reader() const { return platform::ByteReader(buf_.get(), used_); }

  bool ReadI32(int32_t& v) {
    if (!Fill(4)) return false;
    platform::ByteReader r = Reader();
    v = r.I32();
    return true;
  }
  bool ReadF64(double& v) {
    if (!Fill(8)) return false;
    platform::ByteReader r = Reader();
    v = r.F64();
    return true;
  }
  // One fixed block of `size` bytes decoded by `decode`, which must use all
  // of it and report success.
  template <class Decode>
  bool ReadBlock(std::size_t size, Decode decode) {
    if (!Fill(size)) return false;
    platform::ByteReader r = Reader();
    const bool good = decode(r);
    if (!good || !r.ok() || r.consumed() != size) return Fail(), false;
    return true;
  }
  bool Skip(std::size_t size) { return Fill(size); }

  // A count followed by its records: the count must lie in 0..limit, and
  // `arrays` arrays of that many records of `recordSize` bytes must fit in
  // what is left of the file.
  bool ReadCount(int32_t& count, int32_t limit, std::size_t recordSize, int arrays) {
    if (!ReadI32(count)) return false;
    if (count < 0 || count > limit) return Fail(), false;
    const uint64_t need = static_cast<uint64_t>(count) * recordSize * static_cast<uint64_t>(arrays);
    if (need > left_) return Fail(), false;
    return true;
  }

  // `count` records into fresh storage of `capacity` slots (at least
  // `count`) that replaces `table`: the storage is sized once and taken for
  // overwriting (a block of that size given back before, cleared, or new
  // storage with the part the records take backed in one step), and each record is
  // decoded straight into its slot. The slots past the count are zero as the
  // storage came, and cost nothing until written. On failure `table` is
  // left as it was.
  template <class Record>
  bool ReadTable(TableArray<Record>& table, int32_t count, int32_t capacity, std::size_t recordSize) {
    if (count < 0) return Fail(), false;
    const std::size_t slots = static_cast<std::size_t>(std::max(count, capacity));
    TableArray<Record> fresh;
    fresh.ReserveForOverwrite(slots, static_cast<std::size_t>(count));
    constexpr int32_t kPiece = 4096;
    for (int32_t i = 0; i < count; i += kPiece) {
      const int32_t m = std::min(kPiece, count - i);
      if (!Fill(static_cast<std::size_t>(m) * recordSize)) return false;
      platform::ByteReader r = Reader();
      for (int32_t k = 0; k < m; ++k) Decode(r, fresh.emplace_back());
      if (!r.ok() || r.remaining() != 0) return Fail(), false;
    }
    fresh.resize(slots);
    table = std::move(fresh);
    return true;
  }

 private:
  std::unique_ptr<platform::InputFile> file_;
  std::FILE* f_ = nullptr;  // file_'s stream
  uint64_t left_ = 0;
  bool ok_ = true;
  std::unique_ptr<char[]> buf_;
  std::size_t held_ = 0;  // bytes buf_ holds
  std::size_t used_ = 0;  // bytes of the last read
};

// Every table without a limit of its own is bounded by the bytes in the file.
constexpr int32_t kNoLimit = INT32_MAX;

// The capacity a table gets for `count` records read from a file: its start
// capacity, or the count rounded down to the unit plus one unit when the
// count is larger.
int32_t LoadCapacity(int32_t count, int32_t startCapacity, int32_t unit) {
  if (count <= startCapacity) return startCapacity;
  return (count / unit) * unit + unit;
}

// The same for the grid-point and mesh tables, which never hold more than
// kMaxIndexedRecords slots.
int32_t IndexedLoadCapacity(int32_t count, int32_t startCapacity) {
  return std::min(LoadCapacity(count, startCapacity, kIndexedTableGrowth), kMaxIndexedRecords);
}

// ---- Checks of what was read ------------------------------------------------

bool GridKeyLess(const GridPointRecord& a, const GridPointRecord& b) {
  return a.I != b.I ? a.I < b.I : a.J < b.J;
}
bool MeshKeyLess(const MeshRecord& a, const MeshRecord& b) {
  if (a.I != b.I) return a.I < b.I;
  if (a.J != b.J) return a.J < b.J;
  return a.Section < b.Section;
}

// An index read from a file that is no permutation of the table's slots is
// rebuilt from the slots; one in the wrong order is sorted again.
template <class Record, class Less, class Sort>
void RepairIndex(Project& p, SortedIndex& index, int32_t count, const TableArray<Record>& table, bool consistent,
                 Less less, Sort sort) {
  if (!consistent) {
    index.Count = count;
    for (int32_t k = 0; k < count; ++k) index.Position[static_cast<std::size_t>(k)] = k;
    sort(p);
    return;
  }
  for (int32_t k = 1; k < count; ++k) {
    const auto& a = table[static_cast<std::size_t>(index.Position[static_cast<std::size_t>(k - 1)])];
    const auto& b = table[static_cast<std::size_t>(index.Position[static_cast<std::size_t>(k)])];
    if (less(b, a)) {
      sort(p);
      return;
    }
  }
}

// The slot numbers a project carries that the reader checks: line ends
// within their point lists, haul routes within the detour points, the plan
// region within the grid table. The record that holds one out of range, or
// "" when every one is in range.
std::string FindLineEndOutOfRange(const LineList& lines, const char* name) {
  for (int32_t k = 0; k < kListLines; ++k) {
    if (lines.Status[k] <= 0) continue;
    if (lines.Start[k] < 0 || lines.Start[k] >= kListPoints || lines.End[k] < 0 || lines.End[k] >= kListPoints)
      return platform::Format("%s%dの端点が正しくありません。", name, lines.Status[k]);
  }
  return {};
}

template <class Haul>
std::string FindRouteOutOfRange(const TableArray<Haul>& hauls, int32_t count, const char* name) {
  const int32_t n = std::clamp<int32_t>(count, 0, static_cast<int32_t>(hauls.size()));
  for (int32_t i = 0; i < n; ++i) {
    const Haul& h = hauls[static_cast<std::size_t>(i)];
    bool valid = h.DetourCount >= 0 && h.DetourCount <= kHaulRouteSlots;
    for (int32_t k = 0; valid && k < h.DetourCount; ++k) valid = h.Detour[k] >= 0 && h.Detour[k] < kDetourPointSlots;
    if (!valid) return platform::Format("%s%d件目の迂回経路が正しくありません。", name, i + 1);
  }
  return {};
}

std::string FindSlotOutOfRange(const Project& p) {
  std::string problem = FindLineEndOutOfRange(p.ObstacleLines, "障害線");
  if (problem.empty()) problem = FindLineEndOutOfRange(p.SectionBoundaryLines, "工区境界線");
  if (problem.empty()) problem = FindLineEndOutOfRange(p.PlanBoundaryLines, "計画境界線");
  if (problem.empty()) problem = FindRouteOutOfRange(p.ManualHaulTable, p.ManualHaulCount, "手動運土");
  if (problem.empty()) problem = FindRouteOutOfRange(p.AutoHaulTable, p.AutoHaulCount, "自動運土");
  if (!problem.empty()) return problem;
  const RegionPointList& region = p.PlanRegionPoints;
  bool valid = region.Count >= 0 && region.Count <= kMaxIndexedRecords &&
               static_cast<std::size_t>(region.Count) <= region.Position.size();
  for (int32_t k = 0; valid && k < region.Count; ++k) {
    const int32_t slot = region.Position[static_cast<std::size_t>(k)];
    valid = slot >= 0 && slot < p.GridPointCount;
  }
  return valid ? std::string() : std::string("計画範囲の格子点が正しくありません。");
}

// ---- The blocks ---------------------------------------------------------------

// Blocks 2 to 5 (the version has been read) into a fresh Project.
bool ReadConditionBlocks(DataSource& src, Project& p) {
  return src.ReadBlock(kDesignConditionsSize,
                       [&](platform::ByteReader& r) { return DecodeDesignConditions(r, p.Design); }) &&
         src.ReadBlock(kCalcConditionsSize,
                       [&](platform::ByteReader& r) { return DecodeCalcConditions(r, p.Calc, p.RoundingRule); }) &&
         src.ReadBlock(kSoilLayerConditionsSize,
                       [&](platform::ByteReader& r) { return DecodeSoilLayerConditions(r, p.SoilLayers); }) &&
         src.ReadBlock(kClassTablesSize, [&](platform::ByteReader& r) { return DecodeClassTables(r, p.Classes); });
}

bool ReadDrawingConditions(DataSource& src, DrawingConditions& d) {
  return src.ReadBlock(kDrawingConditionsSize,
                       [&](platform::ByteReader& r) { return DecodeDrawingConditions(r, d); });
}

template <std::size_t N>
bool ReadOption(DataSource& src, OptionBlock<N>& b) {
  return src.ReadBlock(N, [&](platform::ByteReader& r) { return DecodeOptionBlock(r, b); });
}

template <class Record>
bool ReadLabelTable(DataSource& src, std::vector<Record>& labels, std::size_t recordSize,
                    bool (*decode)(platform::ByteReader&, Record&)) {
  int32_t n = 0;
  if (!src.ReadCount(n, kContourLabelLimit, recordSize, 1)) return false;
  labels.assign(static_cast<std::size_t>(n), Record{});
  if (!src.Fill(static_cast<std::size_t>(n) * recordSize)) return false;
  platform::ByteReader r = src.Reader();
  for (auto& l : labels) decode(r, l);
  return r.ok() && r.remaining() == 0;
}

// Blocks 2 to 42 of a file of `version` into `p`, a fresh Project; then the
// defaults of the blocks the version lacks, and the checks of what was read.
bool ReadAllBlocks(DataSource& src, int32_t version, Project& p) {
  if (!ReadConditionBlocks(src, p)) return false;

  if (!src.ReadBlock(kViewStateSize, [&](platform::ByteReader& r) { return DecodeViewState(r, p.ViewState); }))
    return false;
  p.ContourMapShown = 0;
  if (version >= 120 && !src.ReadI32(p.ContourMapShown)) return false;
  if (!ReadDrawingConditions(src, p.Drawing)) return false;

  // Grid points and their index.
  int32_t n = 0;
  if (!src.ReadCount(n, kMaxIndexedRecords, kGridPointRecordSize, 1)) return false;
  int32_t capacity = IndexedLoadCapacity(n, kGridPointStartCapacity);
  if (!src.ReadTable(p.GridPointTable, n, capacity, kGridPointRecordSize)) return false;
  SetGridPointCapacity(p, capacity);
  p.GridPointCount = n;
  if (!src.ReadBlock(kSortedIndexSize, [&](platform::ByteReader& r) {
        Decode(r, p.GridIndex);
        return true;
      }))
    return false;

  // Meshes, three stages, and their index.
  if (!src.ReadCount(n, kMaxIndexedRecords, kMeshRecordSize, 3)) return false;
  capacity = IndexedLoadCapacity(n, kMeshStartCapacity);
  if (!src.ReadTable(p.MeshGroundTable, n, capacity, kMeshRecordSize) ||
      !src.ReadTable(p.MeshConvertedTable, n, capacity, kMeshRecordSize) ||
      !src.ReadTable(p.MeshAfterHaulTable, n, capacity, kMeshRecordSize))
    return false;
  SetMeshCapacity(p, capacity);
  p.MeshCount = n;
  if (!src.ReadBlock(kSortedIndexSize, [&](platform::ByteReader& r) {
        Decode(r, p.MeshIndex);
        return true;
      }))
    return false;

  // Blocks: three stages, and what is left after the manual hauls from
  // version 101 on.
  const int blockArrays = version >= 101 ? 4 : 3;
  if (!src.ReadCount(n, kNoLimit, kBlockRecordSize, blockArrays)) return false;
  capacity = LoadCapacity(n, kBlockStartCapacity, 256);
  if (!src.ReadTable(p.BlockGroundTable, n, capacity, kBlockRecordSize) ||
      !src.ReadTable(p.BlockConvertedTable, n, capacity, kBlockRecordSize) ||
      !src.ReadTable(p.BlockAfterHaulTable, n, capacity, kBlockRecordSize))
    return false;
  if (version >= 101) {
    if (!src.ReadTable(p.BlockRemainingTable, n, capacity, kBlockRecordSize)) return false;
  } else {
    p.BlockRemainingTable = p.BlockAfterHaulTable;
  }
  SetBlockCapacity(p, capacity);
  p.BlockCount = n;

  // Haul results.
  if (!src.ReadCount(n, kNoLimit, kMeshInnerHaulRecordSize, 1)) return false;
  capacity = LoadCapacity(n, kMeshInnerHaulStartCapacity, 256);
  if (!src.ReadTable(p.MeshInnerHaulTable, n, capacity, kMeshInnerHaulRecordSize)) return false;
  SetMeshInnerHaulCapacity(p, capacity);
  p.MeshInnerHaulCount = n;
  if (!src.ReadCount(n, kNoLimit, kBlockInnerHaulRecordSize, 1)) return false;
  capacity = LoadCapacity(n, kBlockInnerHaulStartCapacity, kTableGrowth);
  if (!src.ReadTable(p.BlockInnerHaulTable, n, capacity, kBlockInnerHaulRecordSize)) return false;
  SetBlockInnerHaulCapacity(p, capacity);
  p.BlockInnerHaulCount = n;
  if (!src.ReadCount(n, kNoLimit, kManualHaulRecordSize, 1)) return false;
  capacity = LoadCapacity(n, kManualHaulStartCapacity, kTableGrowth);
  if (!src.ReadTable(p.ManualHaulTable, n, capacity, kManualHaulRecordSize)) return false;
  SetManualHaulCapacity(p, capacity);
  p.ManualHaulCount = n;
  if (!src.ReadCount(n, kNoLimit, kAutoHaulRecordSize, 1)) return false;
  capacity = LoadCapacity(n, kAutoHaulStartCapacity, kTableGrowth);
  if (!src.ReadTable(p.AutoHaulTable, n, capacity, kAutoHaulRecordSize)) return false;
  SetAutoHaulCapacity(p, capacity);
  p.AutoHaulCount = n;

  // Point and line lists, sections.
  auto readFixed = [&](std::size_t size, auto& target) {
    return src.ReadBlock(size, [&](platform::ByteReader& r) {
      Decode(r, target);
      return true;
    });
  };
  if (!readFixed(kBoundaryPointListSize, p.ObstaclePoints) || !readFixed(kLineListSize, p.ObstacleLines) ||
      !readFixed(kDetourPointListSize, p.DetourPoints) ||
      !readFixed(kBoundaryPointListSize, p.SectionBoundaryPoints) ||
      !readFixed(kLineListSize, p.SectionBoundaryLines))
    return false;
  if (!src.ReadCount(n, kSectionSlots, kSectionRecordSize, 1)) return false;
  if (!src.ReadBlock(static_cast<std::size_t>(n) * kSectionRecordSize, [&](platform::ByteReader& r) {
        for (int32_t i = 0; i < n; ++i) Decode(r, p.SectionTable[i]);
        return true;
      }))
    return false;
  p.SectionCount = n;
  if (!readFixed(kBoundaryPointListSize, p.PlanBoundaryPoints) || !readFixed(kLineListSize, p.PlanBoundaryLines) ||
      !readFixed(kRegionPointListSize, p.PlanRegionPoints))
    return false;

  // Carry-in, carry-out and accumulation blocks with their remaining twins
  // (from version 101 on; older files get copies of the entered blocks).
  const int twinArrays = version >= 101 ? 2 : 1;
  auto readTwins = [&](auto& entered, auto& remaining, int32_t& count, std::size_t recordSize,
                       void (*setCapacity)(Project&, int32_t)) {
    int32_t c = 0;
    if (!src.ReadCount(c, kNoLimit, recordSize, twinArrays)) return false;
    const int32_t slots = LoadCapacity(c, kCarryBlockStartCapacity, kTableGrowth);
    if (!src.ReadTable(entered, c, slots, recordSize)) return false;
    if (version >= 101) {
      if (!src.ReadTable(remaining, c, slots, recordSize)) return false;
    } else {
      remaining = entered;
    }
    setCapacity(p, slots);
    count = c;
    return true;
  };
  if (!readTwins(p.CarryInTable, p.CarryInRemainingTable, p.CarryInCount, kCarryBlockRecordSize,
                 &SetCarryInCapacity) ||
      !readTwins(p.CarryOutTable, p.CarryOutRemainingTable, p.CarryOutCount, kCarryBlockRecordSize,
                 &SetCarryOutCapacity) ||
      !readTwins(p.AccumulationTable, p.AccumulationRemainingTable, p.AccumulationCount,
                 kAccumulationBlockRecordSize, &SetAccumulationCapacity))
    return false;

  if (!src.ReadCount(n, kFrameSlots, kFrameRecordSize, 1)) return false;
  if (!src.ReadBlock(static_cast<std::size_t>(n) * kFrameRecordSize, [&](platform::ByteReader& r) {
        for (int32_t i = 0; i < n; ++i) Decode(r, p.FrameTable[i]);
        return true;
      }))
    return false;
  p.FrameCount = n;

  // Dialog option blocks.
  DialogSettings& d = p.DialogSettings;
  if (!ReadOption(src, d.KhPrintSettings) || !ReadOption(src, d.MvPrintSettings) ||
      !ReadOption(src, d.MtPrintSettings) || !ReadOption(src, d.BvPrintSettings) ||
      !ReadOption(src, d.BtPrintSettings) || !ReadOption(src, d.AtPrintSettings) ||
      !ReadOption(src, d.VtblPrintSettings) || !ReadOption(src, d.KhDrawSettings))
    return false;
  if (version >= 101) {
    if (!ReadOption(src, d.KhcbDrawSettings)) return false;
  } else {
    SetOldKhcbDrawDefaults(d.KhcbDrawSettings);
  }
  if (version >= 133) {
    if (!ReadOption(src, d.KhvDrawSettings)) return false;
  } else {
    SetOldKhvDrawDefaults(d.KhvDrawSettings);
  }
  if (!ReadOption(src, d.MvDrawSettings) || !ReadOption(src, d.MtDrawSettings) ||
      !ReadOption(src, d.BvDrawSettings) || !ReadOption(src, d.BtDrawSettings) ||
      !ReadOption(src, d.AtDrawSettings) || !ReadOption(src, d.AtTableSettings))
    return false;

  // Terrain analysis and the contour maps, from version 120 on.
  if (version >= 120) {
    if (!src.ReadBlock(kTerrainAnalysisSettingsSize, [&](platform::ByteReader& r) {
          return DecodeTerrainAnalysisSettings(r, p.TerrainAnalysisSettings);
        }))
      return false;
    for (ContourSettings& cs : p.ContourSettings)
      if (!src.ReadBlock(kContourSettingsSize,
                         [&](platform::ByteReader& r) { return DecodeContourSettings(r, cs); }))
        return false;
    if (!ReadLabelTable(src, p.PlanContourLabels, kContourLabelSize, &DecodeContourLabel) ||
        !ReadLabelTable(src, p.GroundContourLabels, kContourLabelSize, &DecodeContourLabel) ||
        !ReadLabelTable(src, p.CutFillLabels, kCutFillLabelSize, &DecodeCutFillLabel))
      return false;
    if (!src.ReadI32(p.ContourMapKind) || !src.ReadF64(p.CutFillMapTextSize)) return false;
    for (int32_t& f : p.ContourPlotFrameOptions)
      if (!src.ReadI32(f)) return false;
  } else {
    SetOldTerrainAnalysisDefaults(p.TerrainAnalysisSettings);
    p.ContourSettings[0] = p.ContourSettings[1] = OldContourSettingsDefaults();
    p.PlanContourLabels.clear();
    p.GroundContourLabels.clear();
    p.CutFillLabels.clear();
    p.ContourMapKind = kContourGround;
    p.CutFillMapTextSize = 3.0;
    p.ContourPlotFrameOptions[0] = 1;
    p.ContourPlotFrameOptions[1] = 0;
    p.ContourPlotFrameOptions[2] = 0;
  }

  // Slot numbers the file carries: line ends, haul routes, the plan region.
  if (!FindSlotOutOfRange(p).empty()) return false;

  // The sorted indexes: rebuilt when they do not fit their tables.
  RepairIndex(p, p.GridIndex, p.GridPointCount, p.GridPointTable, GridIndexIsConsistent(p), GridKeyLess,
              [](Project& q) { SortGridIndex(q); });
  RepairIndex(p, p.MeshIndex, p.MeshCount, p.MeshGroundTable, MeshIndexIsConsistent(p), MeshKeyLess,
              [](Project& q) { SortMeshIndex(q); });
  return src.ok();
}

bool NeedsLayerConversion(const Project& p) {
  for (int code : {kTopsoil, kStructure, kTreadSettlement, kConsolidation})
    if (p.SoilLayers.ItemUsed[code] == 1) return true;
  return false;
}

}  // namespace

// ===========================================================================

std::string EncodeDataFile(const Project& p) {
  std::string out;
  BlockSink sink(out, nullptr);
  WriteBlocks(p, sink);
  return out;
}

int WriteDataFile(Project& p, const std::string& path) {
  PruneContourLabels(p);
  // A file the reader would refuse is never written: the previous file stays.
  if (const std::string problem = FindProjectFileProblem(p); !problem.empty()) {
    platform::ShowMessage(std::string(kUnsavableContentMessage) + "\n" + problem, platform::kCaptionError,
                          platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    return kDataFileRefused;
  }
  kelvaro::AtomicFileWriter file;
  if (!file.Open(path)) return -1;
  std::string buffer;
  BlockSink sink(buffer, [&file](std::string_view piece) { file.Write(piece); });
  WriteBlocks(p, sink);
  return file.Commit() ? 0 : -1;
}

int WriteDataFile(Project& p, const kelvaro::FileLocations& loc) { return WriteDataFile(p, kelvaro::CurrentDataFilePath(loc)); }

SectionBoxEntries RebuildSectionBox(Project& p) {
  SectionBoxEntries box = SectionBoxOf(p);
  if (box.selected == 0) p.ViewState.DisplaySection = 0;
  return box;
}

SectionBoxEntries SectionBoxOf(const Project& p) {
  std::vector<std::string> entries{"全体"};
  int selected = 0;
  const int32_t count = std::clamp(p.SectionCount, 0, kSectionSlots);
  for (int32_t s = 0; s < count; ++s) {
    const int32_t number = p.SectionTable[s].SectionNumber;
    if (number < 1) continue;
    bool earlier = false;
    for (int32_t e = 0; e < s && !earlier; ++e) earlier = p.SectionTable[e].SectionNumber == number;
    if (earlier) continue;
    entries.push_back(platform::Format("%d", number));
    if (number == p.ViewState.DisplaySection) selected = static_cast<int>(entries.size()) - 1;
  }
  return SectionBoxEntries{std::move(entries), selected};
}

void ConvertOldLayerLevels(Project& p) {
  const SoilLayerConditions& s = p.SoilLayers;
  const int32_t n = std::clamp<int32_t>(p.GridPointCount, 0, static_cast<int32_t>(p.GridPointTable.size()));
  for (int32_t slot = 0; slot < n; ++slot) {
    GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(slot)];
    double prev = RoundValue(p, g.Value[kSand], kHeight);
    for (int code = kSoftRock1; code <= kSpare6; ++code)
      if (s.ItemUsed[code] == 1) prev = RoundValue(p, g.Value[code], kHeight);
    for (int code : {kTopsoil, kStructure, kTreadSettlement, kConsolidation}) {
      if (s.ItemUsed[code] != 1) continue;
      const double level = RoundValue(p, g.Value[code], kHeight);
      const double thickness = prev - level;
      g.Value[code] = thickness < 0 ? 0.0 : thickness;
      prev = level;
    }
  }
}

namespace {

// A version field no file of this program ever carried: the bytes are not a
// project file at all, and the version message would name a nonsense version.
bool IsPlausibleVersion(int32_t version) { return version >= 0 && version <= kPlausibleVersionLimit; }

// What the reader refuses naming the record, once the file was read whole:
// a value no site can have, or a key held twice.
std::string FindDamagedContent(const Project& p) {
  std::string problem = FindUnusableProjectValue(p);
  if (problem.empty()) problem = FindDuplicateKey(p);
  return problem;
}

// Refuses a project whose content is damaged, naming the record. The box is
// the whole answer: the reader then returns RefusedWithItsMessage().
bool ContentUsable(const Project& p) {
  const std::string problem = FindDamagedContent(p);
  if (problem.empty()) return true;
  platform::ShowMessage(std::string(kDamagedContentMessage) + "\n" + problem, platform::kCaptionError,
                        platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
  return false;
}

// The result of a file the reader refused after its own message (result 1):
// the caller has nothing to add.
LoadResult RefusedWithItsMessage() {
  LoadResult result;
  result.code = 1;
  return result;
}

}  // namespace

std::string FindDuplicateKey(const Project& p) {
  // Grid points: every slot below the count, deleted points included (a
  // deleted point keeps its key, and putting the point again reuses its
  // slot).
  const int32_t n = std::clamp<int32_t>(p.GridPointCount, 0, static_cast<int32_t>(p.GridPointTable.size()));
  std::vector<std::pair<int32_t, int32_t>> grid(static_cast<std::size_t>(n));
  for (int32_t s = 0; s < n; ++s) {
    const GridPointRecord& r = p.GridPointTable[static_cast<std::size_t>(s)];
    grid[static_cast<std::size_t>(s)] = {r.I, r.J};
  }
  // Tables are usually in key order already (a CSV import, a mesh run).
  if (!std::is_sorted(grid.begin(), grid.end())) std::sort(grid.begin(), grid.end());
  if (const auto twice = std::adjacent_find(grid.begin(), grid.end()); twice != grid.end())
    return platform::Format("格子点(I=%d, J=%d)が重複しています。", twice->first, twice->second);

  // Meshes in use (free records keep the key they had, and may share it).
  const int32_t meshes = std::clamp<int32_t>(p.MeshCount, 0, static_cast<int32_t>(p.MeshGroundTable.size()));
  std::vector<std::tuple<int32_t, int32_t, int32_t>> keys;
  keys.reserve(static_cast<std::size_t>(meshes));
  for (int32_t s = 0; s < meshes; ++s) {
    const MeshRecord& m = p.MeshGroundTable[static_cast<std::size_t>(s)];
    if (m.Section >= 0) keys.emplace_back(m.I, m.J, m.Section);
  }
  if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
  if (const auto twice = std::adjacent_find(keys.begin(), keys.end()); twice != keys.end())
    return platform::Format("ﾒｯｼｭ(I=%d, J=%d, 工区%d)が重複しています。", std::get<0>(*twice), std::get<1>(*twice),
                            std::get<2>(*twice));
  return {};
}

std::string FindProjectFileProblem(const Project& p) {
  std::string problem = FindDamagedContent(p);
  if (problem.empty()) problem = FindSlotOutOfRange(p);
  if (problem.empty()) {
    for (const auto& [table, name] : {std::pair{&p.Classes.DistanceClasses, "運搬距離"},
                                      std::pair{&p.Classes.GradientClasses, "勾配"}})
      if (table->Count < 0 || table->Count > kClassRows)
        return platform::Format("分類条件（%s）の行数 %d は 0～%d の範囲にありません。", name, table->Count,
                                kClassRows);
  }
  return problem;
}

LoadResult ReadDataFile(const std::string& path, int32_t conditionsOnly, const std::string& checkListFolder) {
  using platform::MsgButtons;
  using platform::MsgIcon;
  LoadResult result;
  const bool full = conditionsOnly == 0;
  if (full && !kelvaro::HasDataFileExtension(path)) {
    // Refused by its name, unread: this message is the whole answer.
    platform::ShowMessage(kWrongExtensionMessage, platform::kCaptionError, MsgButtons::Ok, MsgIcon::None);
    result.code = 1;
    return result;
  }
  DataSource src;
  if (!src.Open(path)) return result;
  int32_t version = 0;
  if (!src.ReadI32(version) || !IsPlausibleVersion(version)) return result;
  if (version > kDataFileVersion || version < kOldestDataFileVersion) {
    platform::ShowMessage(VersionRefusedMessage(version), platform::kCaptionError, MsgButtons::Ok, MsgIcon::None);
    result.code = 1;
    return result;
  }
  if (version < 120) {
    const platform::MsgResult answer = platform::ShowMessage(OldVersionQuestion(version), platform::kCaptionConfirm,
                                                             MsgButtons::YesNo, MsgIcon::Question);
    if (answer != platform::MsgResult::Yes) {
      result.code = 1;
      return result;
    }
  }

  // A whole file gives every table its storage from its counts; 条件読込
  // takes only the conditions and needs no tables at all.
  auto fresh = std::make_unique<Project>(Project::WithoutTables{});
  if (!full) {
    if (!ReadConditionBlocks(src, *fresh) || !src.Skip(kViewStateSize) || (version >= 120 && !src.Skip(4)) ||
        !ReadDrawingConditions(src, fresh->Drawing))
      return result;
    if (!ContentUsable(*fresh)) return RefusedWithItsMessage();
    WriteCheckList(*fresh, checkListFolder);
  } else {
    if (!ReadAllBlocks(src, version, *fresh)) return result;
    if (!ContentUsable(*fresh)) return RefusedWithItsMessage();
    if (version == 100) SortSections(*fresh);
    if (version < 114 && NeedsLayerConversion(*fresh)) {
      if (platform::ShowMessage(kLayerConversionQuestion, platform::kCaptionConfirm, MsgButtons::YesNo,
                                MsgIcon::Question) == platform::MsgResult::Yes) {
        ConvertOldLayerLevels(*fresh);
        // A thickness between two levels far apart can lie beyond what a
        // thickness may be; the project handed back must open again once saved.
        if (!ContentUsable(*fresh)) return RefusedWithItsMessage();
      }
    }
    WriteCheckList(*fresh, checkListFolder);
    result.sectionBox = RebuildSectionBox(*fresh);
  }
  result.code = 0;
  result.project = std::move(fresh);
  return result;
}

LoadResult LoadDefaultData(const std::string& templatePath, const std::string& checkListFolder) {
  LoadResult result;
  DataSource src;
  if (!src.Open(templatePath)) return result;
  int32_t version = 0;
  result.code = -2;
  if (!src.ReadI32(version) || !IsPlausibleVersion(version)) return result;
  if (version > kDataFileVersion || version < kOldestDataFileVersion) {
    platform::ShowMessage(VersionRefusedMessage(version), platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::None);
    result.code = 1;
    return result;
  }
  auto fresh = std::make_unique<Project>(Project::WithoutTables{});
  if (!ReadAllBlocks(src, version, *fresh)) return result;
  if (!ContentUsable(*fresh)) return RefusedWithItsMessage();
  WriteCheckList(*fresh, checkListFolder);
  result.sectionBox = RebuildSectionBox(*fresh);
  result.code = 0;
  result.project = std::move(fresh);
  return result;
}

LoadResult LoadDefaultData(const kelvaro::FileLocations& loc) {
  return LoadDefaultData(kelvaro::TemplatePath(loc), loc.StartFolder);
}

}  // namespace brasko
