// The perspective view of parth.dat: the ground and the plan as shaded quads
// (one per grid cell whose four corners exist), placed on the plan as the
// main program places the grid (mesh widths and grid axes, never mirrored),
// seen from a direction the user turns with a parallel projection. Each quad
// is two triangles filled into a depth buffer, so what is nearer hides what
// is behind pixel by pixel; where plan and ground lie at the same depth the
// plan shows. Faces are shaded by their slope and a light from the upper
// left. The first view (zoom 1) frames what is shown with a margin all
// round. The window and the headless render paint the same picture.
//
//   Scene scene(data);
//   ViewParams v;                    // azimuth, elevation, zoom, exaggeration, surfaces
//   scene.Paint(painter, QSize(1280, 960), v);
#pragma once

#include <QColor>
#include <QPainter>
#include <QSize>
#include <cstdint>
#include <vector>

#include "siblings/pirnpar/PerspectiveData.h"

namespace pirnpar {

enum class Surfaces { kGround, kPlan, kBoth };

struct ViewParams {
  double azimuth = 30;       // degrees; 0 looks from the bottom of the plan toward its top
  double elevation = 35;     // degrees above the horizon, 90 straight down
  double zoom = 1.0;         // 1: the whole site fits the picture, with a margin
  double exaggeration = 1.0; // vertical scale factor
  Surfaces surfaces = Surfaces::kBoth;
  int maxQuads = 0;          // above 0: a coarser mesh (2 or 4 cells a side) keeps the quads under this (dragging)
  bool marker = true;        // the orientation marker and the legend
};

// Quads of one surface drawn while dragging: the mesh coarsens beyond this.
inline constexpr int kDragQuadBudget = 20000;

inline const QColor kGroundColour{176, 132, 84};  // 現況: earth brown
inline const QColor kPlanColour{96, 160, 216};    // 計画: blue
inline const QColor kBackground{24, 28, 36};

// The free border around the framed site, a part of the picture's smaller side.
inline constexpr double kFrameMargin = 0.06;

class Scene {
 public:
  explicit Scene(const PerspectiveData& data);

  // Quads of one surface, for tests.
  int QuadCount() const { return static_cast<int>(quads_[0].size()); }
  bool Empty() const { return quads_[0].empty(); }

  // Paints the picture of `size` pixels.
  void Paint(QPainter& painter, QSize size, const ViewParams& view) const;

 private:
  struct Quad {
    int32_t corner[4];  // indices into the vertex arrays: (I,J) (I+s,J) (I+s,J+s) (I,J+s)
  };
  static constexpr int kLevels = 3;  // cells of 1, 2 and 4 meshes a side
  std::vector<double> x_, y_;        // plan position (m): x to the right of the plan, y toward its top
  std::vector<double> plan_, ground_;
  std::vector<Quad> quads_[kLevels];
  std::vector<char> inQuad_;         // the corner of a quad: framed in the picture
  double cx_ = 0, cy_ = 0, cz_ = 0, radius_ = 1;
};

}  // namespace pirnpar
