// Project files whose bytes read whole but whose content the reader refuses,
// one of each kind it names: a grid key twice, a section label or a boundary
// point that is not a number, grid numbers beyond any grid, mesh widths that
// are not numbers, a derived volume no site gives. Each is written as the writer would write it (the save
// itself refuses such a project) and comes with the line naming its record.
#pragma once

#include <climits>
#include <cmath>
#include <string>

#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "support/FileTestSupport.h"

namespace brasko_test {

struct DamagedProjectFile {
  const char* kind;
  void (*damage)(brasko::Project&);
  const char* record;  // the line after kDamagedContentMessage
  // The damage lies in a block that 条件読み込み reads too.
  bool inConditions;
};

inline constexpr DamagedProjectFile kDamagedProjectFiles[] = {
    {"a grid point twice",
     [](brasko::Project& p) {
       p.GridPointTable[2].I = p.GridPointTable[1].I;
       p.GridPointTable[2].J = p.GridPointTable[1].J;
     },
     "格子点(I=1, J=0)が重複しています。", false},
    {"a section label that is not a number",
     [](brasko::Project& p) {
       p.SectionCount = 1;
       p.SectionTable[0].SectionNumber = 1;
       p.SectionTable[0].X = std::nan("");
     },
     "工区1に数値でない値か大きすぎる値があります。", false},
    {"a boundary point that is not a number",
     [](brasko::Project& p) {
       p.SectionBoundaryPoints.Status[0] = 1;
       p.SectionBoundaryPoints.Y[0] = std::nan("");
     },
     "工区境界点1に数値でない値か大きすぎる値があります。", false},
    {"grid numbers beyond any grid", [](brasko::Project& p) { p.GridPointTable[0].I = INT_MIN; },
     "格子点(I=-2147483648, J=0)に数値でない値か大きすぎる値があります。", false},
    {"mesh widths that are not numbers",
     [](brasko::Project& p) { p.Design.MeshWidthI = p.Design.MeshWidthJ = std::nan(""); },
     "検討条件のﾒｯｼｭ幅に数値でない値か大きすぎる値があります。", true},
    {"a manual haul's item beyond what any site gives",
     [](brasko::Project& p) {
       p.ManualHaulCount = 1;
       p.ManualHaulTable[0].ItemVolume[10] = -6.1e219;
     },
     "手動運土1件目に数値でない値か大きすぎる値があります。", false},
};

// The whole box the reader shows for `file`.
inline std::string DamagedContentBox(const DamagedProjectFile& file) {
  return std::string(brasko::kDamagedContentMessage) + "\n" + file.record;
}

// Writes the project of the default conditions and grid points (0,0) to
// (3,0), damaged as `file` says, at `path`.
inline void WriteDamagedProjectFile(const DamagedProjectFile& file, const std::string& path) {
  brasko::Project p;
  brasko::DefaultConditions(p);
  for (int k = 0; k < 4; ++k) {
    brasko::GridPointRecord g;
    g.I = k;
    g.J = 0;
    brasko::PutGridPoint(p, g);
  }
  file.damage(p);
  WriteWholeFile(path, brasko::EncodeDataFile(p));
}

}  // namespace brasko_test
