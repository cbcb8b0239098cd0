// The display layer of the plan view: what choosing a display kind does to
// the controls of the main window (the checked item of the 表示ﾃﾞｰﾀ menu and
// the section box), and the ten 表示ﾃﾞｰﾀ commands that choose a layer.
#pragma once

#include <array>
#include <cstdint>

#include "brasko/app/CommandIds.h"

namespace brasko {

struct Project;

// The ten items of the 表示ﾃﾞｰﾀ menu, in menu order.
inline constexpr std::array<const char*, 10> kDisplayLayerItems{
    kMnu_DspK, kMnu_DspMB, kMnu_DspMU, kMnu_DspMA, kMnu_DspBB,
    kMnu_DspBU, kMnu_DspBA, kMnu_DspSU, kMnu_DspTU, kMnu_DspC};

struct DisplayModeControls {
  const char* checkedItem = nullptr;  // the 表示ﾃﾞｰﾀ item to check; null: none
  bool sectionBoxVisible = true;
  bool sectionBoxEnabled = true;
};

// The controls for display kind 0..11: grid points leave the section box
// visible but disabled, the contour map hides it, every other kind shows
// and enables it. A kind outside 0..11 checks nothing.
DisplayModeControls ControlsForDisplayKind(int32_t kind);

// One of the ten 表示ﾃﾞｰﾀ commands, by its item name. When the layer is
// already shown in the form the command asks for, nothing changes and -1 is
// returned. Otherwise the command's display switches are set, the layer
// flags are set for the kind (SetDisplayFlags), ModifiedFlag becomes 1 (the
// display state is saved in the project) and the kind is returned: the
// caller updates the controls and redraws. -2 for an unknown item.
int32_t SelectDisplayLayer(Project& p, const char* item);

}  // namespace brasko
