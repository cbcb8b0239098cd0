#include "brasko/io/CsvGrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "brasko/io/StagedTable.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

constexpr const char* kGridTitle = "格子点標高リスト";
constexpr const char* kGridProgress = "格子点CSVファイル読込中";

// The record value each data field 3..18 (0-based 2..17) holds.
constexpr int32_t kFieldValue[kGridCsvFields] = {-1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17};

int64_t GridKey(int32_t I, int32_t J) { return (int64_t(I) << 32) | uint32_t(J); }

// A key whose order is that of (I, J): I first, then J.
uint64_t OrderKey(int32_t I, int32_t J) {
  constexpr uint32_t kSign = 0x80000000u;
  return (uint64_t(uint32_t(I) ^ kSign) << 32) | (uint32_t(J) ^ kSign);
}

std::string ItemNameText(const Project& p, int item) {
  return platform::FieldText(p.SoilLayers.ItemName[item], sizeof p.SoilLayers.ItemName[item]);
}

// One readable data line: I, J and the fields 2..17 that were read.
struct GridLine {
  int32_t I = 0;
  int32_t J = 0;
  double Field[kGridCsvFields] = {};
};

// Reads the data lines, handing each readable one to `onLine`; fields whose
// `wanted` entry is false are not parsed. False when the file cannot be read.
template <class OnLine>
bool ReadGridLines(const std::string& path, const bool (&wanted)[kGridCsvFields], int32_t& skipped, OnLine onLine) {
  return ForEachCsvDataLine(path, [&](const std::vector<CsvField>& fields) {
    if (fields.size() < 4) {
      ++skipped;
      return;
    }
    GridLine line;
    bool ok = ParseCsvInteger(fields[0], line.I) && ParseCsvInteger(fields[1], line.J);
    const int n = std::min<int>(int(fields.size()), kGridCsvFields);
    for (int f = 2; ok && f < n; ++f)
      if (wanted[f]) ok = ParseCsvNumber(fields[std::size_t(f)], line.Field[f]);
    if (!ok) {
      ++skipped;
      return;
    }
    onLine(line);
  });
}

// The slot of each grid point by its key: open addressing in one flat
// block, with room at half load for the keys it is told of at the start, so
// that a lookup is a probe or two into that block rather than a walk to a
// node of its own. The first slot filed under a key stays.
class GridSlots {
 public:
  void Reserve(std::size_t keys) {
    std::size_t size = 16;
    while (size < 2 * keys) size *= 2;
    if (size > cells_.size()) Rehash(size);
  }

  // The slot filed under `key`, or -1.
  int32_t Find(int64_t key) const {
    if (cells_.empty()) return -1;
    for (std::size_t k = Home(key);; k = (k + 1) & mask_) {
      const Cell& c = cells_[k];
      if (c.slot < 0) return -1;
      if (c.key == key) return c.slot;
    }
  }

  // Files `slot` under `key` unless the key has a slot already.
  void Emplace(int64_t key, int32_t slot) {
    if (2 * (used_ + 1) > cells_.size()) Rehash(std::max<std::size_t>(16, 2 * cells_.size()));
    for (std::size_t k = Home(key);; k = (k + 1) & mask_) {
      Cell& c = cells_[k];
      if (c.slot >= 0) {
        if (c.key == key) return;
        continue;
      }
      c = Cell{key, slot};
      ++used_;
      return;
    }
  }

 private:
  struct Cell {
    int64_t key = 0;
    int32_t slot = -1;  // -1: empty
  };

  std::size_t Home(int64_t key) const {
    uint64_t h = uint64_t(key) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return std::size_t(h) & mask_;
  }

  void Rehash(std::size_t size) {
    std::vector<Cell> old(size);
    old.swap(cells_);
    mask_ = size - 1;
    used_ = 0;
    for (const Cell& c : old)
      if (c.slot >= 0) Emplace(c.key, c.slot);
  }

  std::vector<Cell> cells_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

// The most data lines a file of this size can hold (one is at least
// "I,J,,"), or 0 when its size cannot be had.
std::size_t MostDataLines(const std::string& path) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  return error ? 0 : std::size_t(std::min<std::uintmax_t>(bytes / 6, kMaxIndexedRecords));
}

// A working copy of the grid-point table that an import of up to `adds`
// points fills line by line and then swaps into the project whole. Its
// storage and its lookup have room for them all from the start: the table
// grows as puts grow it, but in place, never moved to fresh memory.
class StagedGrid {
 public:
  StagedGrid(const Project& p, bool emptied, std::size_t adds)
      : table_(StagedStorage(p, emptied, adds)), capacity_(int32_t(table_.size())), emptied_(emptied) {
    const int32_t n = std::clamp<int32_t>(p.GridIndex.Count, 0, int32_t(p.GridIndex.Position.size()));
    const std::size_t entries = std::min(std::size_t(emptied ? 0 : n) + adds, table_.capacity());
    slots_.Reserve(entries);
    index_.reserve(entries);
    if (emptied) {
      // The records stay in their slots, marked cleared.
      const int32_t slots = std::min<int32_t>(n, int32_t(table_.size()));
      for (int32_t s = 0; s < slots; ++s) table_[std::size_t(s)].Status = -9999;
      return;
    }
    count_ = p.GridPointCount;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t slot = p.GridIndex.Position[std::size_t(k)];
      if (slot < 0 || slot >= count_ || std::size_t(slot) >= table_.size()) continue;
      const GridPointRecord& r = table_[std::size_t(slot)];
      slots_.Emplace(GridKey(r.I, r.J), slot);
      index_.push_back(slot);
    }
  }

  // The slot of (I, J) in the table, deleted points included; -1 when absent.
  int32_t Find(int32_t I, int32_t J) const { return slots_.Find(GridKey(I, J)); }

  const GridPointRecord& At(int32_t slot) const { return table_[std::size_t(slot)]; }

  // Overwrites (I, J) or adds it; false when the table is full.
  bool Put(const GridPointRecord& r) {
    const int32_t slot = Find(r.I, r.J);
    if (slot >= 0) {
      table_[std::size_t(slot)] = r;
      return true;
    }
    if (count_ >= kMaxIndexedRecords) return false;
    if (count_ >= capacity_) {
      capacity_ = std::min(capacity_ + kIndexedTableGrowth, kMaxIndexedRecords);
      table_.resize(std::size_t(capacity_));
    }
    const int32_t s = count_++;
    table_[std::size_t(s)] = r;
    slots_.Emplace(GridKey(r.I, r.J), s);
    index_.push_back(s);
    return true;
  }

  // Swaps the table into the project with its index sorted by (I, J).
  void CommitTo(Project& p) {
    if (emptied_) FollowPlanRegion(p);
    // Each slot sorted under its (I, J) held beside it, rather than looked
    // up in the table at every comparison.
    std::vector<std::pair<uint64_t, int32_t>> order;
    order.reserve(index_.size());
    for (const int32_t slot : index_) {
      const GridPointRecord& r = table_[std::size_t(slot)];
      order.emplace_back(OrderKey(r.I, r.J), slot);
    }
    std::sort(order.begin(), order.end());
    SortedIndex index;
    for (std::size_t k = 0; k < order.size(); ++k) index.Position[k] = order[k].second;
    index.Count = int32_t(order.size());
    std::swap(p.GridPointTable, table_);
    p.GridPointCount = count_;
    p.GridPointCapacity = capacity_;
    std::swap(p.GridIndex, index);
  }

 private:
  TableArray<GridPointRecord> table_;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  GridSlots slots_;
  std::vector<int32_t> index_;
  bool emptied_ = false;

  // The copy of the project's table, with room for what `adds` points grow
  // it to; the slots about to be written are the points it holds and those
  // the import puts.
  static TableArray<GridPointRecord> StagedStorage(const Project& p, bool emptied, std::size_t adds) {
    const int32_t capacity = int32_t(p.GridPointTable.size());
    const int32_t count = std::clamp<int32_t>(p.GridPointCount, 0, capacity);
    const std::size_t room = IndexedTableRoom(capacity, emptied ? 0 : count, adds);
    return StagedCopy(p.GridPointTable, room, std::min(room, std::size_t(count) + adds));
  }

  // The plan region lists table slots. A table emptied before the import
  // gives its points new slots, so the region's points are found again by
  // (I, J); a point the file no longer holds leaves the region. (Slots past
  // the new count would make the saved project unreadable.)
  void FollowPlanRegion(Project& p) const {
    RegionPointList& region = p.PlanRegionPoints;
    const int32_t n = std::clamp<int32_t>(region.Count, 0, int32_t(region.Position.size()));
    const int32_t oldSlots = std::clamp<int32_t>(p.GridPointCount, 0, int32_t(p.GridPointTable.size()));
    int32_t kept = 0;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t old = region.Position[std::size_t(k)];
      if (old < 0 || old >= oldSlots) continue;
      const GridPointRecord& r = p.GridPointTable[std::size_t(old)];
      const int32_t slot = Find(r.I, r.J);
      if (slot < 0 || table_[std::size_t(slot)].Status < 0) continue;
      region.Position[std::size_t(kept++)] = slot;
    }
    std::fill(region.Position.begin() + kept, region.Position.begin() + n, 0);
    region.Count = kept;
  }
};

void Report(CsvReadReport* report, const CsvReadReport& r) {
  if (report) *report = r;
}

// The level a file gives a layer its points do not determine (the section
// editor writes it for a layer its sections lack).
constexpr double kUndeterminedLevel = 9999.9;

// Which fields read kUndeterminedLevel on every line read, tallied line by
// line as the file streams in.
class UndeterminedFields {
 public:
  UndeterminedFields() { std::fill(std::begin(all_), std::end(all_), true); }

  // `line` is read: its fields (those `wanted`, rounded as heights) still
  // undetermined keep their mark.
  void See(const GridLine& line, const bool (&wanted)[kGridCsvFields], const KindRounding& round) {
    for (int f = 2; f < kGridCsvFields; ++f)
      if (all_[f] && (!wanted[f] || std::fabs(round.Round(line.Field[f], kHeight) - kUndeterminedLevel) >= 1e-6))
        all_[f] = false;
  }

  // The layers (items 2 to 11) switched on whose level, from the field
  // valueOfField names, read kUndeterminedLevel on every line. Asked only
  // once some line was stored, so after See.
  std::vector<std::string> Layers(const Project& p, const int32_t (&valueOfField)[kGridCsvFields]) const {
    std::vector<std::string> names;
    for (int item = 2; item <= 11; ++item) {
      const auto field = std::find(std::begin(valueOfField), std::end(valueOfField), item);
      if (p.SoilLayers.ItemUsed[item] != 1 || field == std::end(valueOfField)) continue;
      if (all_[field - std::begin(valueOfField)]) names.push_back(platform::ToUtf8(ItemNameText(p, item)));
    }
    return names;
  }

 private:
  bool all_[kGridCsvFields];
};

}  // namespace

// ---- Writer ------------------------------------------------------------------

namespace {

void GridCsvHeader(const Project& p, CsvFileWriter& w) {
  w.Title(kGridTitle);
  std::vector<std::string> columns = CsvColumnNames({"Ｉ", "Ｊ", "計 画 高", "地 盤 高"});
  for (int item = 2; item <= 13; ++item) columns.push_back(ItemNameText(p, item));
  columns.push_back(ItemNameText(p, 16));
  columns.push_back(ItemNameText(p, 17));
  w.Columns(columns);
}

void GridCsvLine(const Project& p, const GridPointRecord& r, CsvFileWriter& w) {
  std::string line = CsvLineOfIntegers({r.I, r.J});
  for (int f = 2; f < kGridCsvFields; ++f) {
    line += ',';
    AppendValue(p, r.Value[kFieldValue[f]], kHeight, line);
  }
  w.Line(line);
}

}  // namespace

int32_t WriteGridCsv(const Project& p, const std::string& path) {
  if (p.GridIndex.Count <= 0) return 0;
  CsvFileWriter w;
  if (!w.Open(path)) return -1;
  GridCsvHeader(p, w);

  int32_t lines = 0;
  const int32_t n = std::min<int32_t>(p.GridIndex.Count, int32_t(p.GridIndex.Position.size()));
  const int32_t slots = std::min<int32_t>(p.GridPointCount, int32_t(p.GridPointTable.size()));
  for (int32_t k = 0; k < n; ++k) {
    const int32_t slot = p.GridIndex.Position[std::size_t(k)];
    if (slot < 0 || slot >= slots) continue;
    const GridPointRecord& r = p.GridPointTable[std::size_t(slot)];
    if (r.Status < 0) continue;
    GridCsvLine(p, r, w);
    ++lines;
  }
  if (!w.Commit()) return -1;
  return lines;
}

int32_t WriteGridCsvRecords(const Project& p, const TableArray<GridPointRecord>& records, const std::string& path) {
  CsvFileWriter w;
  if (!w.Open(path)) return -1;
  GridCsvHeader(p, w);
  for (const GridPointRecord& r : records) GridCsvLine(p, r, w);
  if (!w.Commit()) return -1;
  return int32_t(records.size());
}

// ---- Readers -----------------------------------------------------------------

int32_t ReadGridCsv(Project& p, const std::string& path, int32_t method, int32_t priority, CsvReadReport* report) {
  CsvReadReport r;
  platform::ProgressScope progress(kGridProgress);
  bool wanted[kGridCsvFields];
  std::fill(std::begin(wanted), std::end(wanted), true);
  const bool replace = method == kCsvReplace;
  StagedGrid stage(p, replace, MostDataLines(path));
  const KindRounding round(p);
  UndeterminedFields undetermined;
  int32_t stored = 0;
  const bool read = ReadGridLines(path, wanted, r.Skipped, [&](const GridLine& line) {
    undetermined.See(line, wanted, round);
    if (priority == kCsvEarlierWins) {
      const int32_t slot = stage.Find(line.I, line.J);
      if (slot >= 0 && stage.At(slot).Status >= 0) return;
    }
    GridPointRecord rec;
    rec.I = line.I;
    rec.J = line.J;
    rec.Status = 0;
    for (int f = 2; f < kGridCsvFields; ++f) rec.Value[kFieldValue[f]] = round.Round(line.Field[f], kHeight);
    if (!stage.Put(rec)) {
      ++r.Refused;
      return;
    }
    ++stored;
  });
  if (!read) {
    // Nothing is stored: only the lines skipped are told.
    r.Refused = 0;
    Report(report, r);
    return -1;
  }
  if (stored > 0) stage.CommitTo(p);
  r.TableKept = replace && stored == 0;
  if (stored > 0) r.UndeterminedLayers = undetermined.Layers(p, kFieldValue);
  Report(report, r);
  return stored;
}

int32_t ReadGridCsvMapped(Project& p, const std::string& path, int32_t mode, const LayerMapping& mapping,
                          CsvReadReport* report) {
  CsvReadReport r;
  // Only the fields that go somewhere are read.
  int32_t target[kGridCsvFields];
  bool wanted[kGridCsvFields];
  for (int f = 0; f < kGridCsvFields; ++f) {
    const int32_t v = f >= 2 ? mapping[std::size_t(f)] : -1;
    target[f] = v >= 0 && v < kSoilItemSlots ? v : -1;
    wanted[f] = target[f] >= 0;
  }

  platform::ProgressScope progress(kGridProgress);
  StagedGrid stage(p, false, MostDataLines(path));
  const KindRounding round(p);
  UndeterminedFields undetermined;
  int32_t stored = 0;
  const bool read = ReadGridLines(path, wanted, r.Skipped, [&](const GridLine& line) {
    undetermined.See(line, wanted, round);
    const int32_t slot = stage.Find(line.I, line.J);
    GridPointRecord rec;
    if (slot >= 0 && stage.At(slot).Status >= 0) {
      rec = stage.At(slot);
    } else if (mode == 1) {
      return;
    } else {
      rec.I = line.I;
      rec.J = line.J;
    }
    rec.Status = 0;
    for (int f = 2; f < kGridCsvFields; ++f)
      if (target[f] >= 0) rec.Value[target[f]] = round.Round(line.Field[f], kHeight);
    if (!stage.Put(rec)) {
      ++r.Refused;
      return;
    }
    ++stored;
  });
  if (!read) {
    // Nothing is stored: only the lines skipped are told.
    r.Refused = 0;
    Report(report, r);
    return -1;
  }
  if (stored > 0) stage.CommitTo(p);
  if (stored > 0) r.UndeterminedLayers = undetermined.Layers(p, target);
  Report(report, r);
  return stored;
}

// ---- Column mapping ------------------------------------------------------------

const std::array<const char*, kLayerItemCount>& LayerItemTexts() {
  static const std::array<const char*, kLayerItemCount> texts = {
      "--------", "計 画 高", "地 盤 高", "軟 岩 Ⅰ",  "軟 岩 Ⅱ",  "中 硬 岩", "硬　　岩", "予 備 １", "予 備 ２",
      "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚", "構造残土", "踏込沈下", "圧密沈下"};
  return texts;
}

int32_t LayerItemValueIndex(int t) {
  if (t >= 1 && t <= 14) return t - 1;
  if (t == 15 || t == 16) return t + 1;
  return -1;
}

LayerMappingProblem BuildLayerMapping(const std::vector<std::string>& comboTexts, LayerMapping& mapping) {
  mapping.fill(-1);
  const auto& items = LayerItemTexts();
  const int combos = std::min<int>(int(comboTexts.size()), kLayerComboCount);
  for (int k = 0; k < combos; ++k) {
    for (int t = 0; t < kLayerItemCount; ++t)
      if (comboTexts[std::size_t(k)] == items[std::size_t(t)]) mapping[std::size_t(k + 2)] = LayerItemValueIndex(t);
  }
  bool any = false;
  for (int f = 2; f < kGridCsvFields; ++f) {
    const int32_t v = mapping[std::size_t(f)];
    if (v < 0) continue;
    any = true;
    for (int g = f + 1; g < kGridCsvFields; ++g)
      if (mapping[std::size_t(g)] == v) return LayerMappingProblem::kDuplicate;
  }
  return any ? LayerMappingProblem::kNone : LayerMappingProblem::kMissing;
}

}  // namespace brasko
