// The label-layout preview of the drawing dialogs as a display list: a
// 480 × 480 pixel scale model of one mesh (one layout unit = 4 pixels, the
// mesh square from 40 to 440) with the cut and fill marks of the haul
// drawings and a box per ticked slot holding its heading or sample.
//
// The list is plain data; the dialog's preview widget paints it in order.
// A new drawing dialog needs nothing here beyond its preview type and the
// headings and samples of its slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brasko/output/DrawingLayout.h"

namespace brasko {

// Preview types of the drawing dialogs.
enum PreviewType : int {
  kPreviewGridPoint = -1,    // 格子点標高図
  kPreviewCutHeight = -2,    // 格子点標高切高図
  kPreviewVolumeCalc = -3,   // 格子点標高土量計算図
  kPreviewVolume = 0,        // ブロック土量図, メッシュ土量図
  kPreviewBlockHaul = 1,     // ブロック内運土矢線図
  kPreviewMeshHaul = 2,      // メッシュ内運土矢線図
  kPreviewInterBlock = 3,    // ブロック間運土矢線図
  kPreviewBlockCentre = 11,  // ブロック中心プロット図
  kPreviewMeshCentre = 12,   // メッシュ中心プロット図
};

constexpr int kPreviewSize = 480;

// 0x00RRGGBB.
constexpr uint32_t kPreviewBlack = 0x000000;
constexpr uint32_t kPreviewGrey = 0x808080;
constexpr uint32_t kPreviewWhite = 0xFFFFFF;
constexpr uint32_t kPreviewAqua = 0x00FFFF;
constexpr uint32_t kPreviewYellow = 0xFFFF00;

struct PreviewItem {
  enum class Kind { Fill, Line, Circle, Rect, Text };
  enum class Pen { Solid, Dotted, DashDot };
  Kind kind = Kind::Line;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; rect corners; circle centre (x1, y1) and radius x2; text top-left (x1, y1)
  uint32_t colour = kPreviewGrey;
  int penWidth = 1;
  Pen pen = Pen::Solid;
  int fontHeight = 10;  // text height in pixels
  std::string text;     // CP932
  int slot = -1;        // the slot a box or text belongs to, -1 for the background

  bool operator==(const PreviewItem&) const = default;
};

// What some preview types read besides the layout.
struct PreviewContext {
  int32_t volumeFormula = 0;   // VolumeFormula: 1 places the values around the point
  int32_t heightDecimals = 0;  // decimals of heights, for the cut-height samples
};

// The whole preview of `type`.
std::vector<PreviewItem> DrawLayoutPreview(const LayoutModel& m, int type, const PreviewContext& ctx = {});

}  // namespace brasko
