// The logic of the display options dialog (表示条件（ｵﾌﾟｼｮﾝ）): which layer,
// scale, section, manual-haul group and display switches it shows, the
// scale slider, and what OK stores. All it edits is the project's
// ViewState (with ContourMapShown and ModifiedFlag); the form shows the
// results and hands the main window the display kind and section entry to
// apply.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brasko/io/ProjectFile.h"
#include "brasko/model/ViewState.h"

namespace brasko {

struct Project;

// The ten items of 種類, in order.
inline constexpr std::array<const char*, 10> kDisplayOptionLayers{
    "格子点",           "ﾒｯｼｭ土量－運土前", "ﾒｯｼｭ内運土",     "ﾒｯｼｭ土量－運土後", "ﾌﾞﾛｯｸ土量－運土前",
    "ﾌﾞﾛｯｸ内運土",      "ﾌﾞﾛｯｸ土量－運土後", "ﾌﾞﾛｯｸ間手動運土", "ﾌﾞﾛｯｸ間自動運土", "ｺﾝﾀ図"};
constexpr int32_t kManualHaulOptionLayer = 7;

inline constexpr const char* kViewScaleRangeMessage = "表示ｽｹｰﾙは、[0.10～100.00]の範囲で選択して下さい。";
inline constexpr const char* kHaulGroupNotNumberMessage = "ﾌﾞﾛｯｸ間手動運土表示ｸﾞﾙｰﾌﾟ番号を数値で入力して下さい。";
constexpr double kMinViewScale = 0.1;
constexpr double kMaxViewScale = 100.0;

// The seven switches of the ｸﾞﾘｯﾄﾞ group, in the order of its check boxes:
// 格子点ｸﾞﾘｯﾄﾞ, 工区境界線, 障害線, 迂回点, ﾒｯｼｭ境界ｸﾞﾘｯﾄﾞ, ﾌﾞﾛｯｸ境界ｸﾞﾘｯﾄﾞ, 作図枠.
inline constexpr std::array<int32_t ViewState::*, 7> kGridSwitches{
    &ViewState::ShowGridPointGrid, &ViewState::ShowSectionBoundaries, &ViewState::ShowObstacleLines,
    &ViewState::ShowDetourPoints,  &ViewState::ShowMeshGrid,          &ViewState::ShowBlockGrid,
    &ViewState::ShowFrames};

// The layer item of the layer shown: the first of grid points, meshes
// before haul, mesh-internal haul, meshes after, blocks before,
// block-internal haul, blocks after, manual haul, automatic haul, contour
// map that is shown; 0 when none is.
int32_t DisplayOptionLayerOf(const Project& p);
// The display kind (SetDisplayMode) of a layer item; the before-haul mesh
// and block layers take their numbered form with point numbers on. An item
// outside 0..9 counts as 0.
int32_t DisplayKindOfOptionLayer(int32_t item, bool pointNumbers);

// The scale as the dialog shows it: clamped to 0.10..100.00, "%.2f". The
// stored scale is not changed.
std::string ViewScaleText(double scale);
// The slider of a scale: trunc(100 x log10(scale)), the scale clamped first.
int32_t ScaleSliderPosition(double scale);
// The scale text of a slider position: 10^(position / 100), "%.2f".
std::string ScaleTextOfSlider(int32_t position);
// The slider position for a typed text: set only when the text reads as a
// number in 0.1..100.
std::optional<int32_t> SliderPositionOfText(const std::string& text);

// Leaving the scale box. A number in range is written back "%.2f"; one
// outside is clamped to the nearer end after the range message. A text that
// is no number gets the range message and is refused (left as typed).
struct ScaleExitResult {
  bool accepted = true;
  bool message = false;  // kViewScaleRangeMessage is to be shown
  std::string text;      // the text to write back (accepted only)
};
ScaleExitResult CheckViewScaleText(const std::string& text);

// The section entries of the dialog: "全体" and the section numbers by the
// rule of the main window's section box, DisplaySection selected.
SectionBoxEntries DisplayOptionSections(const Project& p);
// The section number of an entry ("全体" and any text that is no number: 0).
int32_t SectionOfEntry(const std::string& entry);
// Whether a manual-haul group may be chosen: always without sections; with
// sections only for a registered section (not for 全体).
bool HaulGroupChoiceAvailable(const Project& p, int32_t section);
// The groups of the section's manual hauls, from the table in its order
// (each group larger than the last one taken), listed as sorted texts
// ("10" before "2").
std::vector<std::string> HaulGroupEntries(const Project& p, int32_t section);

// What the dialog shows.
struct DisplayOptionsShown {
  int32_t layer = 0;
  std::string scaleText;
  int32_t sliderPosition = 0;
  SectionBoxEntries sections;
  int32_t section = 0;
  bool groupAvailable = false;
  std::vector<std::string> groups;
  std::string groupText;
  int32_t pointNumbers = 0;
  std::array<int32_t, 7> switches{};
};
DisplayOptionsShown ShowDisplayOptions(const Project& p);

// What the user chose when OK was pressed.
struct DisplayOptionsChoice {
  int32_t layer = 0;
  int32_t pointNumbers = 0;
  bool groupVisible = false;
  std::string groupText;
  std::string scaleText;
  int sectionEntry = 0;  // index in the section entries
  std::string sectionText;
  std::array<int32_t, 7> switches{};
};

enum class DisplayOptionsField { None, Scale, Group };

struct DisplayOptionsResult {
  int code = 0;  // 0 stored (or nothing to store), -1 refused after a message
  DisplayOptionsField refused = DisplayOptionsField::None;
  bool changed = false;                   // the plan view is to be redrawn
  std::optional<int32_t> displayKind;     // the main window's SetDisplayMode
  std::optional<int> sectionEntry;        // the main window's section box entry to select
};

// OK: checks the scale and group texts first (not a number: the message,
// nothing stored), then stores each value that differs from the project's
// and sets ModifiedFlag for it. The scale counts as changed only when its
// text differs from the text shown on show; it is clamped to 0.1..100.
DisplayOptionsResult ApplyDisplayOptions(Project& p, const DisplayOptionsShown& shown,
                                         const DisplayOptionsChoice& choice);

}  // namespace brasko
