// The project data file (.pdw) and the template pirndata.ini: one binary
// file holding every table, list, condition block, dialog option block and
// display setting of a project in a fixed order, little-endian, without
// padding. The writer always writes version 133; the readers take files of
// versions 100 to 133 and give the blocks that older files lack their
// defaults.
//
// A file is untrusted input. The reader reads it into a fresh Project and
// checks every count against its limit and against the bytes left in the
// file, every stored index and every slot number it can check, and hands
// the fresh Project back only when it was read whole; the loaded project
// and the file names are the caller's to change (LoadDataFile in
// brasko/app). The writer writes a temporary file beside the target and
// renames it over the target when every write succeeded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/FileLocations.h"

namespace brasko {

struct Project;

constexpr int32_t kDataFileVersion = 133;
constexpr int32_t kOldestDataFileVersion = 100;

// Texts of the file commands (UTF-8).
inline constexpr const char* kReadFailedMessage = "ﾌｧｲﾙの読み込みに失敗しました。";
inline constexpr const char* kWriteFailedMessage = "ﾌｧｲﾙの書き込みに失敗しました。";
inline constexpr const char* kTemplateMissingMessage = "初期設定ﾌｧｲﾙ(pirndata.ini)が見つかりませんでした。";
// The head of the refusal of a file holding a value no site can have or a
// key twice; the record follows on the next line.
inline constexpr const char* kDamagedContentMessage = "ﾃﾞｰﾀﾌｧｲﾙの内容が正しくありません。";
// The head of the refusal of a save whose file the reader would refuse; the
// record follows on the next line.
inline constexpr const char* kUnsavableContentMessage = "ﾃﾞｰﾀの内容が正しくないため、保存できません。";
// Version fields above this (or below 0) are no version at all: such a file
// is read as damaged, not refused by its version.
constexpr int32_t kPlausibleVersionLimit = 1000;
inline constexpr const char* kWrongExtensionMessage = "拡張子\"PDW\"のﾌｧｲﾙを選択してください。";
inline constexpr const char* kConditionsLoadedMessage =
    "条件を変更すると計算結果が異なることがあります。再計算を行って下さい。";
inline constexpr const char* kLayerConversionQuestion =
    "古いバージョンのデータです。データ変換しますか？\n"
    "変換する場合は、計算結果が異なることがあります。再計算を行って下さい。\n"
    "（データ変換は正しいデータを破壊する可能性があります。データ確認後に行って下さい。）";

// The refusal of a file this program cannot read: "ｼｽﾃﾑのﾊﾞｰｼﾞｮﾝ(Ver1.3x)が
// 古いので、ﾃﾞｰﾀﾌｧｲﾙ(Ver1.34)を読み込めません。" for version 134.
std::string VersionRefusedMessage(int32_t version);
// The question for a file older than version 120 (by its age), or "" for
// a file that needs none.
std::string OldVersionQuestion(int32_t version);

// ---- Writing ------------------------------------------------------------
// The whole file image of the project as it stands (labels not pruned).
std::string EncodeDataFile(const Project& p);
// Prunes the contour labels, then writes the project to `path`. 0; -1 when
// the file could not be written completely (the caller says so); or
// kDataFileRefused when the reader would refuse it (FindProjectFileProblem),
// after kUnsavableContentMessage naming the record, no file opened. On
// failure the previous file at that path is untouched. ModifiedFlag is left
// to the caller.
constexpr int kDataFileRefused = -2;
int WriteDataFile(Project& p, const std::string& path);
// The same to DataFolder + CurrentFileName + ".pdw".
int WriteDataFile(Project& p, const kelvaro::FileLocations& loc);

// ---- Reading ------------------------------------------------------------
// The section box Cbo_KoukuNo after a load: "全体", then section numbers as
// text; `selected` is the entry to select.
struct SectionBoxEntries {
  std::vector<std::string> entries;
  int selected = 0;

  bool operator==(const SectionBoxEntries&) const = default;
};

// What a reader gives back. The loaded project is never touched: on success
// `project` holds what was read, for the caller to swap in.
struct LoadResult {
  // The reader's result (see ReadDataFile and LoadDefaultData).
  int code = -1;
  // Result 0: a fresh Project holding the file read whole, or, for a
  // conditions-only read, its condition blocks (the design, calculation,
  // soil-layer, classification and drawing conditions and the rounding
  // rule) and nothing else. Null on any other result.
  std::unique_ptr<Project> project;
  // Result 0 of a whole file: the section box of `project`.
  SectionBoxEntries sectionBox;
};

// Reads a project file (conditionsOnly 0) or only its conditions (1) into a
// fresh Project. Results:
//   0  read; checklist.txt of the conditions read written in
//      checkListFolder; a whole file has had its sections sorted (version
//      100), its DisplaySection checked against them (RebuildSectionBox)
//      and, when the user agreed, its old layer levels converted;
//   1  refused after the reader's own message, which is the only one: by
//      its extension (a whole file only; a conditions-only read looks at
//      the content alone) or version, or for content it holds (a value no
//      site can have, or two grid points or meshes with one key:
//      kDamagedContentMessage naming the record; FindUnusableProjectValue,
//      FindDuplicateKey); or declined by the user;
//  -1  nothing said: the file cannot be opened or is not a regular file,
//      its version field is no version at all, it ends early, a count or a
//      slot number is out of range, or a read failed. The caller shows
//      kReadFailedMessage.
LoadResult ReadDataFile(const std::string& path, int32_t conditionsOnly, const std::string& checkListFolder);

// Reads StartFolder + "pirndata.ini" as the full reader does, without the
// old-version questions and the layer conversion. 0 read; -1 the template
// is missing (the caller shows kTemplateMissingMessage); 1 refused after
// the reader's own message, the only one (its version, or content it holds
// as ReadDataFile refuses it, naming the record); -2 it is damaged
// otherwise, with nothing said (the caller shows kReadFailedMessage).
LoadResult LoadDefaultData(const kelvaro::FileLocations& loc);
LoadResult LoadDefaultData(const std::string& templatePath, const std::string& checkListFolder);

// ---- What the reader refuses ------------------------------------------------
// A key that must name one record and names two: two grid-point slots below
// the count (deleted points included) with one (I, J), or two meshes in use
// with one (I, J, section). "格子点(I=5, J=7)が重複しています。" or
// "ﾒｯｼｭ(I=5, J=7, 工区1)が重複しています。" for the smallest such key, or "".
// The program never writes either: a grid point put again takes the slot of
// its key, and a mesh run or a mesh CSV stores each key once. Neither table
// needs to be in key order (their sorted indexes are).
std::string FindDuplicateKey(const Project& p);
// Everything the reader refuses in a file that a project in memory can hold:
// a value no site can have (FindUnusableProjectValue), a key twice, a
// line end, haul route or plan-region slot out of range, a classification
// table with too many rows. The message naming the record, or "" when the
// file of `p` would open again.
std::string FindProjectFileProblem(const Project& p);

// ---- Pieces the loaders share ---------------------------------------------
// The section box after a load: "全体", then every section number >= 1 in
// table order that no earlier slot carries; the entry of DisplaySection is
// selected, or "全体" (and DisplaySection becomes 0).
SectionBoxEntries RebuildSectionBox(Project& p);
// The same entries without touching DisplaySection ("全体" selected when it
// is not a registered section).
SectionBoxEntries SectionBoxOf(const Project& p);

// Files older than version 114 stored layers 12, 13, 16 and 17 as levels:
// turns them into thicknesses below the layer above, for every grid point.
void ConvertOldLayerLevels(Project& p);

}  // namespace brasko
