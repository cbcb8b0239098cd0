#include "siblings/pirnpar/PerspectiveScene.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <climits>
#include <functional>
#include <unordered_map>
#include <utility>

namespace pirnpar {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Keyed by 64-bit grid numbers, so a neighbour beyond the int32 range finds nothing.
struct KeyHash {
  std::size_t operator()(const std::pair<int64_t, int64_t>& k) const {
    return std::hash<int64_t>()(k.first * 1000003 + k.second);
  }
};
std::pair<int64_t, int64_t> Key(int64_t i, int64_t j) { return {i, j}; }

// Plan offsets of grid position (I, J): up the plan and to its right, as the
// main program's plan view lays the grid out.
void PlanPosition(int32_t axes, double mi, double mj, double& right, double& up) {
  switch (axes) {
    case 1: up = -mi; right = mj; break;  // 造成: I down the plan, J to the right
    case 2: up = mi; right = mj; break;   // 数学: I up, J to the right
    default: up = mj; right = mi; break;  // 測量: I to the right, J up
  }
}

struct Camera {
  double ca, sa, ce, se, scale, ox, oy, cx, cy, cz, ex;
  // Screen position and depth (larger: nearer the viewer).
  void Project(double x, double y, double z, double& sx, double& sy, double& depth) const {
    const double dx = x - cx, dy = y - cy, dz = (z - cz) * ex;
    // Turn about the vertical so the viewer looks along +v.
    const double u = dx * ca - dy * sa;
    const double v = dx * sa + dy * ca;
    const double up = dz * ce + v * se;
    depth = dz * se - v * ce;
    sx = ox + u * scale;
    sy = oy - up * scale;
  }
};

}  // namespace

Scene::Scene(const PerspectiveData& data) {
  const std::size_t n = data.points.size();
  x_.resize(n);
  y_.resize(n);
  plan_.resize(n);
  ground_.resize(n);
  std::unordered_map<std::pair<int64_t, int64_t>, int32_t, KeyHash> at;
  at.reserve(n * 2);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300, minZ = 1e300, maxZ = -1e300;
  int32_t minI = INT32_MAX, minJ = INT32_MAX;
  for (std::size_t k = 0; k < n; ++k) {
    const GridSample& s = data.points[k];
    PlanPosition(data.gridAxes, s.I * data.meshWidthI, s.J * data.meshWidthJ, x_[k], y_[k]);
    plan_[k] = s.plan;
    ground_[k] = s.ground;
    at[Key(s.I, s.J)] = static_cast<int32_t>(k);
    minI = std::min(minI, s.I);
    minJ = std::min(minJ, s.J);
  }
  for (int level = 0; level < kLevels; ++level) {
    const int64_t st = int64_t(1) << level;  // 1, 2, 4 cells a side
    for (std::size_t k = 0; k < n; ++k) {
      const GridSample& s = data.points[k];
      const int64_t i = s.I, j = s.J;
      if ((i - minI) % st != 0 || (j - minJ) % st != 0) continue;
      const auto a = at.find(Key(i + st, j)), b = at.find(Key(i + st, j + st)), c = at.find(Key(i, j + st));
      if (a == at.end() || b == at.end() || c == at.end()) continue;
      quads_[level].push_back(Quad{{static_cast<int32_t>(k), a->second, b->second, c->second}});
    }
  }
  // The extent of what is drawn: the corners of the quads.
  for (const Quad& q : quads_[0])
    for (int32_t c : q.corner) {
      minX = std::min(minX, x_[c]);
      maxX = std::max(maxX, x_[c]);
      minY = std::min(minY, y_[c]);
      maxY = std::max(maxY, y_[c]);
      minZ = std::min({minZ, plan_[c], ground_[c]});
      maxZ = std::max({maxZ, plan_[c], ground_[c]});
    }
  if (!quads_[0].empty()) {
    cx_ = (minX + maxX) / 2;
    cy_ = (minY + maxY) / 2;
    cz_ = (minZ + maxZ) / 2;
    radius_ = std::max(1e-9, std::hypot(maxX - minX, maxY - minY) / 2);
  }
}

void Scene::Paint(QPainter& painter, QSize size, const ViewParams& view) const {
  painter.fillRect(QRect(QPoint(0, 0), size), kBackground);
  if (quads_[0].empty()) {
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
                     QStringLiteral("4隅のそろった格子がありません"));
    return;
  }
  const double az = view.azimuth * kPi / 180, el = std::clamp(view.elevation, 0.0, 90.0) * kPi / 180;
  const double ex = std::isfinite(view.exaggeration) ? std::clamp(view.exaggeration, 0.1, 100.0) : 1.0;
  const double zoom = std::isfinite(view.zoom) ? std::clamp(view.zoom, 0.05, 100.0) : 1.0;
  const Camera cam{std::cos(az), std::sin(az), std::cos(el), std::sin(el),
                   zoom * 0.45 * std::min(size.width(), size.height()) / radius_,
                   size.width() / 2.0, size.height() / 2.0, cx_, cy_, cz_, ex};

  // Light from the upper left of the plan, a little from the viewer's side.
  const double lx = -0.45, ly = 0.55, lz = 0.70;
  struct Face {
    double depth;
    QPointF pts[4];
    QColor colour;
  };
  std::vector<Face> faces;
  // The finest level whose quads stay within the budget of the coarse view.
  int level = 0;
  if (view.maxQuads > 0)
    while (level + 1 < kLevels && quads_[level].size() > static_cast<std::size_t>(view.maxQuads) &&
           !quads_[level + 1].empty())
      ++level;
  const std::vector<Quad>& quads = quads_[level];
  const bool ground = view.surfaces != Surfaces::kPlan, plan = view.surfaces != Surfaces::kGround;
  faces.reserve(quads.size() * 2);
  for (const Quad& q : quads) {
    for (int surface = 0; surface < 2; ++surface) {
      if ((surface == 0 && !ground) || (surface == 1 && !plan)) continue;
      const std::vector<double>& z = surface == 0 ? ground_ : plan_;
      Face f;
      double depth = 0;
      bool ok = true;
      for (int c = 0; c < 4; ++c) {
        double sx, sy, d;
        const int32_t v = q.corner[c];
        cam.Project(x_[v], y_[v], z[v], sx, sy, d);
        if (!std::isfinite(sx) || !std::isfinite(sy)) ok = false;
        f.pts[c] = QPointF(sx, sy);
        depth += d;
      }
      if (!ok) continue;
      f.depth = depth / 4;
      const int32_t* k = q.corner;
      const double ax = x_[k[2]] - x_[k[0]], ay = y_[k[2]] - y_[k[0]], az2 = (z[k[2]] - z[k[0]]) * ex;
      const double bx = x_[k[3]] - x_[k[1]], by = y_[k[3]] - y_[k[1]], bz = (z[k[3]] - z[k[1]]) * ex;
      double nx = ay * bz - az2 * by, ny = az2 * bx - ax * bz, nz = ax * by - ay * bx;
      const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      // A slope too steep for doubles has an infinite normal and no number
      // for its light: it is shaded flat like a face without a normal.
      double light = 0.8;
      if (len > 0 && std::isfinite(len)) {
        if (nz < 0) nx = -nx, ny = -ny, nz = -nz;
        light = std::clamp((nx * lx + ny * ly + nz * lz) / len, 0.0, 1.0);
      }
      const QColor base = surface == 0 ? kGroundColour : kPlanColour;
      const double shade = 0.35 + 0.65 * light;
      f.colour = QColor(static_cast<int>(base.red() * shade), static_cast<int>(base.green() * shade),
                        static_cast<int>(base.blue() * shade));
      faces.push_back(f);
    }
  }
  std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth < b.depth; });

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const Face& f : faces) {
    painter.setPen(QPen(f.colour, 0));
    painter.setBrush(f.colour);
    painter.drawPolygon(f.pts, 4);
  }
  painter.restore();

  if (!view.marker) return;
  // Orientation marker: an arrow toward the top of the plan, turned with the view.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QPointF centre(56, size.height() - 56);
  // Plan up (0, 1) and right (1, 0) projected like the scene, without translation.
  double sx0, sy0, d0, sxu, syu, sxr, syr, d1;
  Camera unit = cam;
  unit.scale = 1;
  unit.ox = unit.oy = 0;
  unit.cx = unit.cy = unit.cz = 0;
  unit.Project(0, 0, 0, sx0, sy0, d0);
  unit.Project(0, 1, 0, sxu, syu, d1);
  unit.Project(1, 0, 0, sxr, syr, d1);
  const QPointF upDir(sxu - sx0, syu - sy0), rightDir(sxr - sx0, syr - sy0);
  painter.setPen(QPen(Qt::white, 2));
  painter.drawLine(centre - upDir * 30, centre + upDir * 30);
  painter.drawLine(centre - rightDir * 20, centre + rightDir * 20);
  painter.setBrush(Qt::white);
  const QPointF tip = centre + upDir * 34;
  const QPointF side(rightDir * 6);
  const QPointF tri[3] = {tip + upDir * 8, tip + side, tip - side};
  painter.drawPolygon(tri, 3);
  painter.drawText(QRectF(tip.x() + upDir.x() * 10 - 20, tip.y() + upDir.y() * 10 - 20, 40, 24),
                   Qt::AlignCenter, QStringLiteral("上"));
  // Legend.
  int y = 16;
  for (int s = 0; s < 2; ++s) {
    if ((s == 0 && !ground) || (s == 1 && !plan)) continue;
    painter.fillRect(QRect(16, y, 18, 14), s == 0 ? kGroundColour : kPlanColour);
    painter.drawText(QPoint(40, y + 12), s == 0 ? QStringLiteral("現況") : QStringLiteral("計画"));
    y += 22;
  }
  painter.restore();
}

}  // namespace pirnpar
