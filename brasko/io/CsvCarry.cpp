#include "brasko/io/CsvCarry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brasko/io/StagedTable.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/SectionPasses.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {

namespace {

// The tables of one kind of carry or accumulation block in the project.
template <class Rec>
struct CarryTables {
  TableArray<Rec>& table;
  TableArray<Rec>& remaining;
  int32_t& count;
  int32_t& capacity;
  HaulNodeKind kind;
};

CarryTables<CarryBlockRecord> CarryIn(Project& p) {
  return {p.CarryInTable, p.CarryInRemainingTable, p.CarryInCount, p.CarryInCapacity, kCarryInNode};
}
CarryTables<CarryBlockRecord> CarryOut(Project& p) {
  return {p.CarryOutTable, p.CarryOutRemainingTable, p.CarryOutCount, p.CarryOutCapacity, kCarryOutNode};
}
CarryTables<AccumulationBlockRecord> Accumulation(Project& p) {
  return {p.AccumulationTable, p.AccumulationRemainingTable, p.AccumulationCount, p.AccumulationCapacity,
          kAccumulationNode};
}

// The position rule: a block at (x, y) is the same block as a stored one
// whose rounded position lies within 1.0 of it.
template <class Rec>
bool SamePlace(const Project& p, const Rec& stored, double x, double y) {
  const double dx = std::fabs(RoundValue(p, stored.X, kCoordinate) - x);
  const double dy = std::fabs(RoundValue(p, stored.Y, kCoordinate) - y);
  return dx <= 1.0 && dy <= 1.0 && dx * dx + dy * dy <= 1.0;
}

// The blocks of a table filed under the unit square their rounded position
// lies in. The block in the same place as (x, y) lies in one of the nine
// squares around it, so a line is compared with a few neighbours instead of
// every block, and a file of many blocks is read in linear time. Find gives
// the first block (lowest slot) in the same place, or -1.
template <class Rec>
class PlaceIndex {
 public:
  PlaceIndex(const Project& p, const TableArray<Rec>& table, int32_t count) : p_(p), table_(table) {
    for (int32_t slot = 0; slot < count; ++slot) Add(slot);
  }

  // Files table[slot] under its position; Remove it before the record changes.
  void Add(int32_t slot) {
    Cell c;
    if (CellOf(table_[std::size_t(slot)], c)) cells_[c].push_back(slot);
  }
  void Remove(int32_t slot) {
    Cell c;
    if (!CellOf(table_[std::size_t(slot)], c)) return;
    const auto it = cells_.find(c);
    if (it == cells_.end()) return;
    std::vector<int32_t>& slots = it->second;
    slots.erase(std::remove(slots.begin(), slots.end(), slot), slots.end());
  }

  int32_t Find(double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return -1;  // no place is within 1.0 of these
    const double fx = std::floor(x), fy = std::floor(y);
    int32_t first = -1;
    for (double cx : {fx - 1, fx, fx + 1}) {
      for (double cy : {fy - 1, fy, fy + 1}) {
        const auto it = cells_.find(Cell{cx + 0.0, cy + 0.0});
        if (it == cells_.end()) continue;
        for (int32_t slot : it->second)
          if ((first < 0 || slot < first) && SamePlace(p_, table_[std::size_t(slot)], x, y)) first = slot;
      }
    }
    return first;
  }

 private:
  // The square's lower-left corner (whole numbers held as doubles, so that
  // no position is too large to file).
  using Cell = std::pair<double, double>;
  struct CellHash {
    std::size_t operator()(const Cell& c) const {
      return std::hash<double>()(c.first) * 31 + std::hash<double>()(c.second);
    }
  };

  // False for a position that is not finite: it is in no place.
  bool CellOf(const Rec& r, Cell& c) const {
    const double x = RoundValue(p_, r.X, kCoordinate);
    const double y = RoundValue(p_, r.Y, kCoordinate);
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    c = Cell{std::floor(x) + 0.0, std::floor(y) + 0.0};  // + 0.0: -0 and 0 are one square
    return true;
  }

  const Project& p_;
  const TableArray<Rec>& table_;
  std::unordered_map<Cell, std::vector<int32_t>, CellHash> cells_;
};

std::string Name(const char (&field)[128]) { return CsvQuoted(platform::FieldText(field, sizeof field)); }

void PutNumber(const Project& p, std::string& line, double v, int kind) {
  AppendValue(p, v, kind, line);
  line += ',';
}

int32_t WriteCarry(const Project& p, const TableArray<CarryBlockRecord>& table, int32_t count, bool in,
                   const std::string& path) {
  if (count <= 0) return 0;
  CsvFileWriter w;
  if (!w.Open(path)) return -1;
  w.Title(in ? "搬入ブロック一覧表" : "搬出ブロック一覧表");
  w.Columns(CsvColumnNames({"工区番号", "ﾌﾞﾛｯｸ番号", in ? "搬入土量" : "搬出土量", "Ｘ座標値", "Ｙ座標値", "Ｚ座標値",
                            in ? "搬 入 土 名 称" : "搬 出 土 名 称"}));
  const int32_t n = std::min<int32_t>(count, int32_t(table.size()));
  for (int32_t i = 0; i < n; ++i) {
    const CarryBlockRecord& r = table[std::size_t(i)];
    std::string line = CsvLineOfIntegers({r.Section, r.BlockNumber});
    line += ',';
    PutNumber(p, line, r.Volume, kVolume);
    PutNumber(p, line, r.X, kCoordinate);
    PutNumber(p, line, r.Y, kCoordinate);
    PutNumber(p, line, r.Z, kCoordinate);
    line += Name(r.Name);
    w.Line(line);
  }
  if (!w.Commit()) return -1;
  return n;
}

// Reads the lines of a carry or accumulation file into a staged copy of
// its tables, block by block as the file lists them, and commits the copy
// when some line was stored. parse(fields, record, x, y) builds a record from
// a line and gives the line's unrounded X and Y; false skips the line.
template <class Rec, class Parse>
int32_t ReadCarryBlocks(Project& p, CarryTables<Rec> tables, const std::string& path, int32_t method, int32_t priority,
                        CsvReadReport* report, Parse parse) {
  CsvReadReport r;
  const bool replace = method == kCsvReplace;
  // The lines first, into a plain working list: the staged tables then take
  // their room at once for every block the lines may add, and grow in place.
  struct Line {
    Rec rec;
    double x = 0, y = 0;
  };
  std::vector<Line> lines;
  const bool read = ForEachCsvDataLine(path, [&](const std::vector<CsvField>& fields) {
    Line line;
    if (parse(fields, line.rec, line.x, line.y)) {
      lines.push_back(line);
    } else {
      ++r.Skipped;
    }
  });
  if (!read) {
    if (report) *report = r;
    return -1;
  }

  int32_t count = replace ? 0 : std::clamp<int32_t>(tables.count, 0, int32_t(tables.table.size()));
  const std::size_t room = BlockTableRoom(int32_t(tables.table.size()), count, lines.size());
  const std::size_t writes = std::min(room, std::size_t(count) + lines.size());
  TableArray<Rec> table = StagedCopy(tables.table, room, writes);
  TableArray<Rec> remaining = StagedCopy(tables.remaining, room, writes);
  remaining.resize(table.size());

  PlaceIndex<Rec> places(p, table, count);

  int32_t stored = 0;
  for (const Line& line : lines) {
    Rec rec = line.rec;
    int32_t slot = places.Find(line.x, line.y);
    if (slot >= 0 && priority == kCsvEarlierWins) continue;
    if (slot >= 0) {
      rec.BlockNumber = table[std::size_t(slot)].BlockNumber;
      places.Remove(slot);  // it moves to the line's place
    } else {
      if (count >= int32_t(table.size())) {
        table.resize(table.size() + std::size_t(kTableGrowth));
        remaining.resize(table.size());
      }
      slot = count++;
      rec.BlockNumber = count;
    }
    table[std::size_t(slot)] = rec;
    remaining[std::size_t(slot)] = rec;
    places.Add(slot);
    ++stored;
  }

  if (stored > 0) {
    StagedHauls hauls(p);
    if (replace) {
      // The blocks of the new table stand where the old ones stood.
      const int32_t oldCount = std::min<int32_t>(tables.count, int32_t(tables.table.size()));
      r.RemovedHauls = hauls.Follow(tables.kind, [&](int32_t old) {
        if (old < 0 || old >= oldCount) return -1;
        const Rec& b = tables.table[std::size_t(old)];
        return places.Find(b.X, b.Y);
      });
    }
    std::swap(tables.table, table);
    std::swap(tables.remaining, remaining);
    tables.count = count;
    tables.capacity = int32_t(tables.table.size());
    if (replace) hauls.CommitTo(p);
  }
  r.TableKept = replace && stored == 0;
  if (report) *report = r;
  return stored;
}

bool ParseCarryLine(const Project& p, const std::vector<CsvField>& fields, CarryBlockRecord& rec, double& x,
                    double& y) {
  if (fields.size() != kCarryCsvFields) return false;
  int32_t section = 0;
  double volume = 0, z = 0;
  // The block number (field 2) is written but never read.
  if (!ParseCsvInteger(fields[0], section) || !ParseCsvNumber(fields[2], volume) || !ParseCsvNumber(fields[3], x) ||
      !ParseCsvNumber(fields[4], y) || !ParseCsvNumber(fields[5], z))
    return false;
  rec.Section = section;
  rec.Volume = RoundValue(p, volume, kVolume);
  rec.X = RoundValue(p, x, kCoordinate);
  rec.Y = RoundValue(p, y, kCoordinate);
  rec.Z = RoundValue(p, z, kCoordinate);
  platform::CopyToField(rec.Name, sizeof rec.Name, CsvNameText(fields[6]));
  return true;
}

bool ParseAccumulationLine(const Project& p, const std::vector<CsvField>& fields, AccumulationBlockRecord& rec,
                           double& x, double& y) {
  if (fields.size() != kAccumulationCsvFields) return false;
  int32_t section = 0;
  double v[kAccumulationCsvFields - 1] = {};
  if (!ParseCsvInteger(fields[0], section)) return false;
  // The block number and the initial total (fields 2 and 3) and the items
  // not in use are never read.
  for (int f = 3; f < kAccumulationCsvFields - 1; ++f) {
    const bool item = f <= 15;
    if (item && p.SoilLayers.ItemUsed[f - 2] != 1) continue;
    if (!ParseCsvNumber(fields[std::size_t(f)], v[f])) return false;
  }
  rec.Section = section;
  double total = 0;
  for (int i = 1; i <= 13; ++i)
    if (p.SoilLayers.ItemUsed[i] == 1) total += rec.ItemVolume[i] = RoundValue(p, v[2 + i], kVolume);
  rec.ItemVolume[15] = total;
  rec.InitialTotal = total;
  x = v[16];
  y = v[17];
  rec.X = RoundValue(p, x, kCoordinate);
  rec.Y = RoundValue(p, y, kCoordinate);
  rec.Z = RoundValue(p, v[18], kCoordinate);
  platform::CopyToField(rec.Name, sizeof rec.Name, CsvNameText(fields[19]));
  return true;
}

}  // namespace

int32_t WriteCarryInCsv(const Project& p, const std::string& path) {
  return WriteCarry(p, p.CarryInTable, p.CarryInCount, true, path);
}

int32_t WriteCarryOutCsv(const Project& p, const std::string& path) {
  return WriteCarry(p, p.CarryOutTable, p.CarryOutCount, false, path);
}

int32_t WriteAccumulationCsv(const Project& p, const std::string& path) {
  if (p.AccumulationCount <= 0) return 0;
  CsvFileWriter w;
  if (!w.Open(path)) return -1;
  w.Title("集積ブロック一覧表");
  std::vector<std::string> columns = CsvColumnNames({"工区番号", "ﾌﾞﾛｯｸ番号", "初期土量"});
  for (int item = 1; item <= 13; ++item)
    columns.push_back(platform::FieldText(p.SoilLayers.ItemName[item], sizeof p.SoilLayers.ItemName[item]));
  for (auto& c : CsvColumnNames({"Ｘ座標値", "Ｙ座標値", "Ｚ座標値", "集 積 土 名 称"})) columns.push_back(c);
  w.Columns(columns);

  const int32_t n = std::min<int32_t>(p.AccumulationCount, int32_t(p.AccumulationTable.size()));
  for (int32_t i = 0; i < n; ++i) {
    const AccumulationBlockRecord& r = p.AccumulationTable[std::size_t(i)];
    double items[14] = {};
    double total = 0;
    for (int k = 1; k <= 13; ++k) total += items[k] = RoundValue(p, r.ItemVolume[k], kVolume);
    std::string line = CsvLineOfIntegers({r.Section, r.BlockNumber});
    line += ',';
    PutNumber(p, line, total, kVolume);
    for (int k = 1; k <= 13; ++k) PutNumber(p, line, items[k], kVolume);
    PutNumber(p, line, r.X, kCoordinate);
    PutNumber(p, line, r.Y, kCoordinate);
    PutNumber(p, line, r.Z, kCoordinate);
    line += Name(r.Name);
    w.Line(line);
  }
  if (!w.Commit()) return -1;
  return n;
}

int32_t ReadCarryInCsv(Project& p, const std::string& path, int32_t method, int32_t priority, CsvReadReport* report) {
  return ReadCarryBlocks(p, CarryIn(p), path, method, priority, report,
                         [&](const std::vector<CsvField>& f, CarryBlockRecord& rec, double& x, double& y) {
                           return ParseCarryLine(p, f, rec, x, y);
                         });
}

int32_t ReadCarryOutCsv(Project& p, const std::string& path, int32_t method, int32_t priority, CsvReadReport* report) {
  return ReadCarryBlocks(p, CarryOut(p), path, method, priority, report,
                         [&](const std::vector<CsvField>& f, CarryBlockRecord& rec, double& x, double& y) {
                           return ParseCarryLine(p, f, rec, x, y);
                         });
}

int32_t ReadAccumulationCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                            CsvReadReport* report) {
  return ReadCarryBlocks(p, Accumulation(p), path, method, priority, report,
                         [&](const std::vector<CsvField>& f, AccumulationBlockRecord& rec, double& x, double& y) {
                           return ParseAccumulationLine(p, f, rec, x, y);
                         });
}

}  // namespace brasko
