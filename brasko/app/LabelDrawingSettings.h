// The options of the grid-point, cut-height and centre drawings' dialogs
// (TKH_Draw, TKHV_Draw, TKHCB_Draw, TBP_Draw, TMP_Draw): what their
// controls show when they open, the label layout they start from, and what
// they store when they close. Each store writes a field only when it
// differs, sets ModifiedFlag on a change and answers whether anything
// changed; the digits and size boxes are stored only when they hold a whole
// number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brasko/output/DrawingLayout.h"

namespace brasko {

struct Project;

// Item boxes, digits, size, 作図枠 and one option (the volume-calculation
// drawing's 作図形式, the centre drawings' 土量の種別).
struct LabelDrawControls {
  std::vector<int32_t> itemOn;  // per slot: 1 ticked
  std::string digitsText;       // Edit1
  std::string charSizeText;     // Edit2
  int32_t option = 0;           // RadioGroup2
  bool optionEnabled = true;
  bool frame[3] = {false, false, false};  // 格子点, ﾒｯｼｭ境界, ﾌﾞﾛｯｸ境界
};

// 格子点標高図: plan and ground ticked, the others when their item is in use.
LabelDrawControls KhDrawPresets(const Project& p);
void KhDrawLayout(const Project& p, LayoutModel& m);
bool StoreKhDrawControls(Project& p, const LabelDrawControls& c, const LayoutModel& m);

// 格子点標高土量計算図: plan, ground and 切 盛 高 ticked, the thicknesses when
// in use, the layers not; 作図形式 disabled under the one-point formula.
LabelDrawControls KhvDrawPresets(const Project& p);
void KhvDrawLayout(const Project& p, LayoutModel& m);
bool StoreKhvDrawControls(Project& p, const LabelDrawControls& c, const LayoutModel& m);

// The centre drawings: the three boxes ticked, the volume kind (outside
// 0..2 shown as 1); 作図枠 from BtDrawSettings (blocks) or MtDrawSettings
// (meshes), ﾌﾞﾛｯｸ境界 when none is set.
LabelDrawControls BpDrawPresets(const Project& p);
LabelDrawControls MpDrawPresets(const Project& p);
void BpDrawLayout(const Project& p, LayoutModel& m);
void MpDrawLayout(const Project& p, LayoutModel& m);
bool StoreBpDrawControls(Project& p, const LabelDrawControls& c, const LayoutModel& m);
bool StoreMpDrawControls(Project& p, const LabelDrawControls& c, const LayoutModel& m);

// ブロック内運土矢線図: the five boxes ticked, the volume kind (outside 0..2
// shown as 1), 作図枠 from BtDrawSettings (ﾌﾞﾛｯｸ境界 when none is set); the
// layout of the five slots; on close the five item states and positions,
// digits, size, volume kind and 作図枠.
LabelDrawControls BtDrawPresets(const Project& p);
void BtDrawLayout(const Project& p, LayoutModel& m);
bool StoreBtDrawControls(Project& p, const LabelDrawControls& c, const LayoutModel& m);

// 格子点標高切高図.
struct CutHeightDrawControls {
  std::string digitsText;
  std::string charSizeText;
  int32_t layout = 1;     // RadioGroup2: 0 全体, 1 層別(標高), 2 層別(層厚)
  bool planShown = true;  // CheckBox1
  bool frame[3] = {false, false, false};
};

// The layout code decoded: 10 and above is the plan height not shown; a
// layout outside 0..2 is 1.
CutHeightDrawControls KhcbDrawPresets(const Project& p);
void KhcbDrawLayout(const Project& p, LayoutModel& m);
bool StoreKhcbDrawControls(Project& p, const CutHeightDrawControls& c);

}  // namespace brasko
