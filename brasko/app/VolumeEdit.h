// The logic of the mesh and block volume dialog TFrm_Block (ﾒｯｼｭ土量 /
// ﾌﾞﾛｯｸ土量): overwrites the volumes, totals and centroids of one mesh
// (pick mode 70) or block (75) in the table that VolumeEditBasis and
// VolumeEditStage choose, and keeps the related stages consistent: ground
// volumes give converted ones (x ChangeRateAfterHaul), converted ones give
// ground ones (/ rate; 0 where the rate is below 1e-7).
//
// The form copies its texts into `fields` before a handler and back after.
// A shown value the user left as it was keeps its stored value exactly.
// A volume or centroid coordinate typed beyond the value limit of entered
// values is refused naming its field ("盛土の値が大きすぎます。"), when the
// field is left and at OK: its conversion, totals or haul distances could
// turn infinite, which the project file cannot hold.
// A block's number reaches all four block tables, and a number used by
// another block of the same section in any of them is refused.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/app/EditorState.h"
#include "brasko/app/RecordMarks.h"
#include "brasko/model/Records.h"

namespace brasko {

struct Project;

constexpr int32_t kPickMeshVolume = 70;
constexpr int32_t kPickBlockVolume = 75;
constexpr double kRateFloor = 1e-7;

// The steps an edit whose results the project file could not hold names
// (kEditBeyondTheFileFormat, brasko/calc/BlockResultsGuard.h): stored
// values near its limit, summed with typed ones, converted, or with the soil
// moved by hand taken out. The dialog then stays open with nothing stored.
inline constexpr const char* kMeshVolumeEditStep = "ﾒｯｼｭ土量の修正";
inline constexpr const char* kBlockVolumeEditStep = "ﾌﾞﾛｯｸ土量の修正";
inline constexpr const char* kBlockNumberDuplicateMessage = "ﾌﾞﾛｯｸ番号が重複しています。訂正して下さい。";

// Kinds of DrawCentroidMarker.
enum CentroidMarkerKind : int32_t { kCentroidEdited = 0, kCentroidErase = 1, kCentroidCut = 2, kCentroidFill = 3 };

// BlockLayerSlot: the code of layer row 0..13 (2..13, 16, 17).
int32_t BlockLayerSlot(int row);

// The stages derived from an edited record (k = 0..19; totals and sums
// again; centroids from the record; keys, area and slots 20..23 of `into`
// kept).
template <class Record>
void DeriveConverted(const Project& p, const Record& ground, Record& into);
template <class Record>
void DeriveGround(const Project& p, const Record& converted, Record& into);

struct VolumeDialogFields {
  std::string Caption, Label37, Label38, Kubun, Zengo;
  bool isMesh = true;
  std::string KoukuM, MI, MJ;               // mesh keys
  std::string KoukuB, BlkNo, SFrom, STo;    // block keys
  std::string H[kSoilItemSlots];            // by SoilItemCode: 1..13, 15, 16..19
  bool enabled[kSoilItemSlots] = {};
  std::string KiriX, KiriY, KiriZ, MoriX, MoriY, MoriZ;
  // -1 Edt_BlkNo, otherwise the item code (1).
  int focus = 1;
};

class VolumeEditor {
 public:
  VolumeEditor(Project& project, EditorState& editor, PlanMarks marks);

  VolumeDialogFields fields;
  double DialogCutTotal = 0, DialogFillTotal = 0;
  double DialogCutCentroid[2] = {}, DialogFillCentroid[2] = {};

  bool IsMesh() const { return e_.PickMode == kPickMeshVolume; }
  void FormShow();
  // Change of Edt_H1..Edt_H13 (cut) and of Edt_H16..Edt_H18 (fill).
  void Edt_H1Change();
  void Edt_H16Change();
  bool VolumeExit(int32_t code);
  bool Edt_KiriXExit();
  bool Edt_KiriYExit();
  bool Edt_MoriXExit();
  bool Edt_MoriYExit();
  bool Edt_KiriZExit();
  bool Edt_MoriZExit();
  bool Edt_BlkNoExit();
  // True when stored (the dialog closes with OK).
  bool Btn_OkClick();
  void FormClose();

  void DrawCentroidMarker(double x, double y, int32_t kind);

 private:
  template <class Record>
  void Show(const Record& r);
  template <class Record>
  bool Build(const Record& stored, Record& out, bool& changed);
  bool CentroidExit(std::string& text, bool cut, int axis);
  bool CoordinateExit(std::string& text, const char* name);
  double ItemSum(bool cut) const;

  Project& p_;
  EditorState& e_;
  PlanMarks marks_;
  VolumeDialogFields shown_;
  MeshRecord mesh_;
  BlockRecord block_;
};

}  // namespace brasko
