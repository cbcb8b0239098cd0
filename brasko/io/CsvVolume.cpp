#include "brasko/io/CsvVolume.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brasko/io/StagedTable.h"
#include "brasko/model/CombSort.h"
#include "brasko/model/SectionPasses.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "brasko/model/VolumeBasis.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

const char* const kMeshTitles[kVolumeTableKinds] = {
    "メッシュ土量一覧表（メッシュ内運土前－地山）", "メッシュ土量一覧表（メッシュ内運土前－換算）",
    "メッシュ土量一覧表（メッシュ内運土前－運搬中）", "メッシュ土量一覧表（メッシュ内運土後－地山）",
    "メッシュ土量一覧表（メッシュ内運土後－換算）", "メッシュ土量一覧表（メッシュ内運土後－運搬中）"};
const char* const kBlockTitles[kVolumeTableKinds] = {
    "ブロック土量一覧表（ブロック内運土前－地山）", "ブロック土量一覧表（ブロック内運土前－換算）",
    "ブロック土量一覧表（ブロック内運土前－運搬中）", "ブロック土量一覧表（ブロック内運土後－地山）",
    "ブロック土量一覧表（ブロック内運土後－換算）", "ブロック土量一覧表（ブロック内運土後－運搬中）"};

constexpr const char* kMeshProgress = "ﾒｯｼｭ土量CSVファイル読込中";
constexpr const char* kBlockProgress = "ﾌﾞﾛｯｸ土量CSVファイル読込中";

std::string ItemName(const Project& p, int item) {
  return platform::FieldText(p.SoilLayers.ItemName[item], sizeof p.SoilLayers.ItemName[item]);
}

// The column names from the area on, shared by both layouts.
void AppendVolumeColumns(const Project& p, std::vector<std::string>& columns) {
  for (auto& c : CsvColumnNames({"面　　積", "Ｘｃ", "Ｙｃ", "Ｚｃ"})) columns.push_back(c);
  for (int item = 1; item <= 13; ++item) columns.push_back(ItemName(p, item));
  for (auto& c : CsvColumnNames({"切 土 計", "Ｘｂ", "Ｙｂ", "Ｚｂ"})) columns.push_back(c);
  for (int item = 16; item <= 18; ++item) columns.push_back(ItemName(p, item));
  columns.push_back(platform::ToCp932("盛 土 計"));
}

// A copy of a record on the basis of table kind t, items re-rounded and
// totals re-summed from them.
template <class Rec>
Rec ConvertForList(const Project& p, const Rec& src, int32_t t) {
  Rec r = VolumesOnBasis(p, src, t / 3, t % 3);
  double cut = 0, fill = 0;
  for (int i = 1; i <= 13; ++i) cut += r.Volume[i] = RoundValue(p, r.Volume[i], kVolume);
  for (int i = 16; i <= 18; ++i) fill += r.Volume[i] = RoundValue(p, r.Volume[i], kVolume);
  r.Volume[15] = r.CutTotal = cut;
  r.Volume[19] = r.FillTotal = fill;
  return r;
}

// The fields from the area on.
template <class Rec>
void AppendVolumeFields(const Project& p, const Rec& r, std::string& line) {
  auto put = [&](double v, int kind) {
    line += ',';
    AppendValue(p, v, kind, line);
  };
  put(r.Area, kArea);
  put(r.Xc, kCoordinate);
  put(r.Yc, kCoordinate);
  put(r.Zc, kCoordinate);
  for (int i = 1; i <= 13; ++i) put(r.Volume[i], kVolume);
  put(r.Volume[15], kVolume);
  put(r.Xb, kCoordinate);
  put(r.Yb, kCoordinate);
  put(r.Zb, kCoordinate);
  for (int i = 16; i <= 18; ++i) put(r.Volume[i], kVolume);
  put(r.Volume[19], kVolume);
}

// The volumes, areas and centroids of a line whose fields from the area on
// start at `first` (already parsed into v); only items in use are taken.
template <class Rec>
void TakeVolumeFields(const Project& p, const std::vector<double>& v, int first, Rec& r) {
  r.Area = RoundValue(p, v[std::size_t(first)], kArea);
  r.Xc = RoundValue(p, v[std::size_t(first + 1)], kCoordinate);
  r.Yc = RoundValue(p, v[std::size_t(first + 2)], kCoordinate);
  r.Zc = RoundValue(p, v[std::size_t(first + 3)], kCoordinate);
  double cut = 0;
  for (int i = 1; i <= 13; ++i)
    if (p.SoilLayers.ItemUsed[i] == 1) cut += r.Volume[i] = RoundValue(p, v[std::size_t(first + 3 + i)], kVolume);
  r.Volume[15] = r.CutTotal = cut;
  r.Xb = RoundValue(p, v[std::size_t(first + 18)], kCoordinate);
  r.Yb = RoundValue(p, v[std::size_t(first + 19)], kCoordinate);
  r.Zb = RoundValue(p, v[std::size_t(first + 20)], kCoordinate);
  double fill = 0;
  for (int i = 16; i <= 18; ++i)
    if (p.SoilLayers.ItemUsed[i] == 1) fill += r.Volume[i] = RoundValue(p, v[std::size_t(first + 5 + i)], kVolume);
  r.Volume[19] = r.FillTotal = fill;
}

// The fields of a volume line whose fields from the area on start at
// `first` that TakeVolumeFields reads: the keys, area and centroids, and the
// items in use. The totals and the items not in use are never read, so
// whatever stands there (text from another program) does not matter.
std::vector<bool> UsedVolumeFields(const Project& p, int count, int first) {
  std::vector<bool> used(std::size_t(count), false);
  for (int f = 0; f <= first + 3; ++f) used[std::size_t(f)] = true;
  for (int i = 1; i <= 13; ++i) used[std::size_t(first + 3 + i)] = p.SoilLayers.ItemUsed[i] == 1;
  for (int f = first + 18; f <= first + 20; ++f) used[std::size_t(f)] = true;
  for (int i = 16; i <= 18; ++i) used[std::size_t(first + 5 + i)] = p.SoilLayers.ItemUsed[i] == 1;
  return used;
}

// Parses the used fields of a volume line of exactly `count` fields whose
// first `ints` fields are integers. False when the line cannot be read.
bool ParseVolumeLine(const std::vector<CsvField>& fields, int count, int ints, const std::vector<bool>& used,
                     std::vector<int32_t>& iv, std::vector<double>& dv) {
  if (int(fields.size()) != count) return false;
  iv.assign(std::size_t(ints), 0);
  dv.assign(std::size_t(count), 0.0);
  for (int f = 0; f < count; ++f) {
    if (!used[std::size_t(f)]) continue;
    const bool ok = f < ints ? ParseCsvInteger(fields[std::size_t(f)], iv[std::size_t(f)])
                             : ParseCsvNumber(fields[std::size_t(f)], dv[std::size_t(f)]);
    if (!ok) return false;
  }
  return true;
}

// Reads the volume lines of a file: the first `ints` fields are integers
// that `keys` writes into the record, the rest volumes. Lines that cannot be
// read and lines of unregistered sections are counted in r. False when the
// file cannot be read.
template <typename Rec, typename Keys>
bool ReadVolumeLines(const Project& p, const std::string& path, int count, int ints, Keys keys, std::vector<Rec>& lines,
                     CsvReadReport& r) {
  std::vector<int32_t> iv;
  std::vector<double> dv;
  const std::vector<bool> used = UsedVolumeFields(p, count, ints);
  return ForEachCsvDataLine(path, [&](const std::vector<CsvField>& fields) {
    if (!ParseVolumeLine(fields, count, ints, used, iv, dv)) {
      ++r.Skipped;
      return;
    }
    if (!IsRegisteredSection(p, iv[0])) {
      ++r.Unregistered;
      return;
    }
    Rec rec;
    keys(iv, rec);
    TakeVolumeFields(p, dv, ints, rec);
    lines.push_back(rec);
  });
}

// A working project: the conditions a reader rounds and converts with, and
// room for copies of the tables it changes. The reader gives those tables
// their storage; the others stay empty.
std::unique_ptr<Project> NewStage(const Project& p) {
  auto s = std::make_unique<Project>(Project::WithoutTables{});
  s->Calc = p.Calc;
  s->RoundingRule = p.RoundingRule;
  s->SoilLayers = p.SoilLayers;
  return s;
}

void ShowUnregisteredMessage() {
  platform::ShowMessage(kUnregisteredSectionMessage, platform::kCaptionNotice, platform::MsgButtons::Ok,
                        platform::MsgIcon::Exclamation);
}

struct MeshKey {
  int32_t I, J, S;
  bool operator==(const MeshKey&) const = default;
};
struct MeshKeyHash {
  std::size_t operator()(const MeshKey& k) const {
    return std::hash<int64_t>()((int64_t(k.I) << 32) ^ (int64_t(k.J) << 16) ^ int64_t(k.S));
  }
};

}  // namespace

// ---- Writers -----------------------------------------------------------------

int32_t WriteMeshVolumeCsv(const Project& p, const std::string& path, int32_t t) {
  if (t < 0 || t >= kVolumeTableKinds) return -1;
  if (p.MeshCount <= 0) return 0;
  const TableArray<MeshRecord>& source = MeshVolumeTable(p, t / 3, t % 3);

  CsvFileWriter w;
  if (!w.Open(path)) return -1;
  w.Title(kMeshTitles[t]);
  std::vector<std::string> columns = CsvColumnNames({"工区番号", "Ｉ", "Ｊ"});
  AppendVolumeColumns(p, columns);
  w.Columns(columns);

  const int32_t slots = int32_t(std::min({std::size_t(std::max(p.MeshCount, 0)), p.MeshGroundTable.size(),
                                          source.size()}));
  const int32_t n = std::clamp<int32_t>(p.MeshIndex.Count, 0, int32_t(p.MeshIndex.Position.size()));
  int32_t lines = 0;
  for (int32_t section : CsvSectionPasses(p)) {
    for (int32_t k = 0; k < n; ++k) {
      const int32_t slot = p.MeshIndex.Position[std::size_t(k)];
      if (slot < 0 || slot >= slots) continue;
      const MeshRecord& key = p.MeshGroundTable[std::size_t(slot)];
      if (key.Section < 0 || key.Section != section) continue;
      const MeshRecord r = ConvertForList(p, source[std::size_t(slot)], t);
      std::string line = CsvLineOfIntegers({section, key.I, key.J});
      AppendVolumeFields(p, r, line);
      w.Line(line);
      ++lines;
    }
  }
  if (!w.Commit()) return -1;
  return lines;
}

int32_t WriteBlockVolumeCsv(const Project& p, const std::string& path, int32_t t) {
  if (t < 0 || t >= kVolumeTableKinds) return -1;
  if (p.BlockCount <= 0) return 0;
  const TableArray<BlockRecord>& source = BlockVolumeTable(p, t / 3, t % 3);

  CsvFileWriter w;
  if (!w.Open(path)) return -1;
  w.Title(kBlockTitles[t]);
  std::vector<std::string> columns = CsvColumnNames({"工区番号", "B.No", "Imin", "Jmin", "Imax", "Jmax"});
  AppendVolumeColumns(p, columns);
  w.Columns(columns);

  const int32_t slots =
      int32_t(std::min({std::size_t(p.BlockCount), p.BlockGroundTable.size(), source.size()}));
  for (int32_t section : CsvSectionPasses(p)) {
    for (int32_t s = 0; s < slots; ++s) {
      const BlockRecord& g = p.BlockGroundTable[std::size_t(s)];
      if (g.Section < 0 || g.Section != section) continue;
      const BlockRecord r = ConvertForList(p, source[std::size_t(s)], t);
      std::string line = CsvLineOfIntegers({r.Section, r.BlockNumber, r.Imin, r.Jmin, r.Imax, r.Jmax});
      AppendVolumeFields(p, r, line);
      w.Line(line);
    }
  }
  if (!w.Commit()) return -1;
  return 0;
}

// ---- Readers -----------------------------------------------------------------

int32_t ReadMeshVolumeCsv(const Project& p, const std::string& path, int32_t method, int32_t priority,
                          VolumeCsvStage& out, CsvReadReport* report) {
  CsvReadReport r;
  int32_t stored = 0;
  {
    platform::ProgressScope progress(kMeshProgress);
    std::vector<MeshRecord> lines;
    const bool read = ReadVolumeLines(
        p, path, kMeshCsvFields, 3,
        [](const std::vector<int32_t>& iv, MeshRecord& m) {
          m.Section = iv[0];
          m.I = iv[1];
          m.J = iv[2];
        },
        lines, r);
    if (!read) {
      if (report) *report = r;
      return -1;
    }

    const bool replace = method == kCsvReplace;
    std::unique_ptr<Project> stage = NewStage(p);
    Project& s = *stage;
    // The staged tables have room at once for every mesh the lines may add,
    // so that they grow in place.
    const int32_t held = std::clamp<int32_t>(p.MeshCount, 0, int32_t(p.MeshGroundTable.size()));
    const std::size_t room = IndexedTableRoom(int32_t(p.MeshGroundTable.size()), replace ? 0 : held, lines.size());
    s.MeshGroundTable = StagedCopy(p.MeshGroundTable, room, std::min(room, std::size_t(held) + lines.size()));
    s.MeshCapacity = int32_t(s.MeshGroundTable.size());
    s.MeshCount = std::clamp<int32_t>(p.MeshCount, 0, s.MeshCapacity);
    s.MeshIndex = p.MeshIndex;
    // The converted stages are formed anew from the ground table: all zero.
    s.MeshConvertedTable = ZeroTable<MeshRecord>(s.MeshGroundTable.size(), room);
    s.MeshAfterHaulTable = ZeroTable<MeshRecord>(s.MeshGroundTable.size(), room);

    // Where each key lives, and the free records a new mesh takes first.
    std::unordered_map<MeshKey, int32_t, MeshKeyHash> slots;
    slots.reserve(std::min(room, std::size_t(replace ? 0 : held) + lines.size()));
    std::vector<int32_t> freeSlots;
    if (replace) {
      for (int32_t k = 0; k < s.MeshCount; ++k) s.MeshGroundTable[std::size_t(k)].Section = -999;
      s.MeshCount = 0;
      s.MeshIndex.Count = 0;
    } else {
      const int32_t n = std::clamp<int32_t>(s.MeshIndex.Count, 0, int32_t(s.MeshIndex.Position.size()));
      for (int32_t k = 0; k < n; ++k) {
        const int32_t slot = s.MeshIndex.Position[std::size_t(k)];
        if (slot < 0 || slot >= s.MeshCount) continue;
        const MeshRecord& m = s.MeshGroundTable[std::size_t(slot)];
        slots.emplace(MeshKey{m.I, m.J, m.Section}, slot);
      }
      for (int32_t slot = 0; slot < s.MeshCount; ++slot)
        if (s.MeshGroundTable[std::size_t(slot)].Section < 0) freeSlots.push_back(slot);
    }

    std::size_t nextFree = 0;
    bool indexChanged = false;
    for (const MeshRecord& m : lines) {
      const MeshKey key{m.I, m.J, m.Section};
      const auto it = slots.find(key);
      if (it != slots.end()) {
        MeshRecord& old = s.MeshGroundTable[std::size_t(it->second)];
        if (priority == kCsvEarlierWins && old.Section >= 0) continue;
        old = m;
      } else if (nextFree < freeSlots.size()) {
        const int32_t slot = freeSlots[nextFree++];
        s.MeshGroundTable[std::size_t(slot)] = m;
        slots.emplace(key, slot);
        indexChanged = true;
      } else {
        if (AppendMesh(s, m) < 0) {
          ++r.Refused;
          continue;
        }
        slots.emplace(key, s.MeshCount - 1);
        indexChanged = true;
      }
      ++stored;
    }

    if (stored > 0) {
      if (indexChanged) SortMeshIndex(s);
      out.Tables = std::move(stage);
    }
    r.TableKept = replace && stored == 0;
  }
  if (r.Unregistered > 0) ShowUnregisteredMessage();
  if (report) *report = r;
  return stored;
}

int32_t ReadBlockVolumeCsv(const Project& p, const std::string& path, int32_t method, int32_t priority,
                           VolumeCsvStage& out, CsvReadReport* report) {
  CsvReadReport r;
  int32_t stored = 0;
  {
    platform::ProgressScope progress(kBlockProgress);
    std::vector<BlockRecord> lines;
    const bool read = ReadVolumeLines(
        p, path, kBlockCsvFields, 6,
        [](const std::vector<int32_t>& iv, BlockRecord& b) {
          b.Section = iv[0];
          b.BlockNumber = iv[1];
          b.Imin = iv[2];
          b.Jmin = iv[3];
          b.Imax = iv[4];
          b.Jmax = iv[5];
        },
        lines, r);
    if (!read) {
      if (report) *report = r;
      return -1;
    }

    const bool replace = method == kCsvReplace;
    std::unique_ptr<Project> stage = NewStage(p);
    Project& s = *stage;
    // The four staged tables have room at once for every block the lines
    // may add, so that they grow in place.
    const int32_t held = std::clamp<int32_t>(p.BlockCount, 0, int32_t(p.BlockGroundTable.size()));
    const std::size_t room = BlockTableRoom(int32_t(p.BlockGroundTable.size()), replace ? 0 : held, lines.size());
    s.BlockGroundTable = StagedCopy(p.BlockGroundTable, room, std::min(room, std::size_t(held) + lines.size()));
    s.BlockCapacity = int32_t(s.BlockGroundTable.size());
    s.BlockCount = replace ? 0 : std::clamp<int32_t>(p.BlockCount, 0, s.BlockCapacity);
    // The derived stages are formed anew from the ground table, every slot
    // emptied first (the room's at most): storage taken for those writes,
    // not fresh pages the emptying would fault in one by one.
    for (TableArray<BlockRecord>* derived : {&s.BlockConvertedTable, &s.BlockAfterHaulTable, &s.BlockRemainingTable})
      *derived = ZeroTable<BlockRecord>(s.BlockGroundTable.size(), room, room);

    // A block is known by its section and number; the first slot holding a
    // key is the one a line meets.
    using BlockKey = std::pair<int32_t, int32_t>;
    std::map<BlockKey, int32_t> slots;
    for (int32_t k = 0; k < s.BlockCount; ++k) {
      const BlockRecord& b = s.BlockGroundTable[std::size_t(k)];
      slots.emplace(BlockKey{b.Section, b.BlockNumber}, k);
    }
    for (const BlockRecord& b : lines) {
      const BlockKey key{b.Section, b.BlockNumber};
      const auto it = slots.find(key);
      if (it != slots.end()) {
        if (priority == kCsvEarlierWins) continue;
        PutBlock(s, it->second, b);
      } else {
        PutBlock(s, -1, b);
        slots.emplace(key, s.BlockCount - 1);
      }
      ++stored;
    }

    if (stored > 0) {
      CombSort(
          s.BlockCount,
          [&](int32_t a, int32_t b) {
            const BlockRecord& x = s.BlockGroundTable[std::size_t(a)];
            const BlockRecord& y = s.BlockGroundTable[std::size_t(b)];
            return x.Section > y.Section || (x.Section == y.Section && x.BlockNumber > y.BlockNumber);
          },
          [&](int32_t a, int32_t b) { std::swap(s.BlockGroundTable[std::size_t(a)], s.BlockGroundTable[std::size_t(b)]); });
      // Haul ends follow their blocks by section and number.
      std::map<BlockKey, int32_t> sorted;
      for (int32_t k = 0; k < s.BlockCount; ++k) {
        const BlockRecord& b = s.BlockGroundTable[std::size_t(k)];
        sorted.emplace(BlockKey{b.Section, b.BlockNumber}, k);
      }
      const int32_t oldSlots = std::min<int32_t>(p.BlockCount, int32_t(p.BlockGroundTable.size()));
      StagedHauls hauls(p);
      r.RemovedHauls = hauls.Follow(kBlockNode, [&](int32_t old) {
        if (old < 0 || old >= oldSlots) return -1;
        const BlockRecord& b = p.BlockGroundTable[std::size_t(old)];
        const auto it = sorted.find(BlockKey{b.Section, b.BlockNumber});
        return it == sorted.end() ? -1 : it->second;
      });

      out.Hauls.emplace(std::move(hauls));
      out.Tables = std::move(stage);
    }
    r.TableKept = replace && stored == 0;
  }
  if (r.Unregistered > 0) ShowUnregisteredMessage();
  if (report) *report = r;
  return stored;
}

}  // namespace brasko
