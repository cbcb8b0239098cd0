#include "siblings/pirnpar/PerspectiveScene.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <climits>
#include <limits>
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
  inQuad_.assign(n, 0);
  for (const Quad& q : quads_[0])
    for (int32_t c : q.corner) {
      inQuad_[static_cast<std::size_t>(c)] = 1;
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

namespace {

// A software depth buffer: every triangle is filled pixel by pixel (pixel
// centres, inclusive edges, so neighbours leave no gap), keeping at each
// pixel what is nearest the viewer. The parallel projection lets the depth
// be interpolated linearly across the screen.
class DepthImage {
 public:
  DepthImage(QImage& image) : image_(image), w_(image.width()), h_(image.height()) {
    depth_.assign(static_cast<std::size_t>(w_) * h_, -std::numeric_limits<double>::infinity());
  }

  // Fills the triangle of screen points p with `rgb`. With `winTies` it
  // takes a pixel whose depth equals what is there; else only a nearer one.
  void Fill(const double (&px)[3], const double (&py)[3], const double (&pd)[3], QRgb rgb, bool winTies) {
    const double area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    if (!(std::abs(area) > 1e-12)) return;  // edge-on or not a number
    const double minX = std::min({px[0], px[1], px[2]}), maxX = std::max({px[0], px[1], px[2]});
    const double minY = std::min({py[0], py[1], py[2]}), maxY = std::max({py[0], py[1], py[2]});
    if (maxX < 0 || maxY < 0 || minX > w_ || minY > h_) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(minX - 0.5)));
    const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(maxX - 0.5)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY - 0.5)));
    const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(maxY - 0.5)));
    const double inv = 1.0 / area;
    for (int y = y0; y <= y1; ++y) {
      const double cy = y + 0.5;
      QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
      double* zrow = depth_.data() + static_cast<std::size_t>(y) * w_;
      for (int x = x0; x <= x1; ++x) {
        const double cx = x + 0.5;
        // Barycentric weights of the pixel centre.
        const double a = ((px[1] - cx) * (py[2] - cy) - (px[2] - cx) * (py[1] - cy)) * inv;
        const double b = ((px[2] - cx) * (py[0] - cy) - (px[0] - cx) * (py[2] - cy)) * inv;
        const double c = 1.0 - a - b;
        // A centre on an edge shared by two triangles goes to both: rounding
        // must not leave it to neither.
        if (a < -1e-9 || b < -1e-9 || c < -1e-9) continue;
        const double d = a * pd[0] + b * pd[1] + c * pd[2];
        if (d > zrow[x] || (winTies && d == zrow[x])) {
          zrow[x] = d;
          row[x] = rgb;
        }
      }
    }
  }

 private:
  QImage& image_;
  int w_, h_;
  std::vector<double> depth_;
};

}  // namespace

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
  const bool ground = view.surfaces != Surfaces::kPlan, plan = view.surfaces != Surfaces::kGround;

  // The finest level whose quads stay within the budget of the coarse view.
  int level = 0;
  if (view.maxQuads > 0)
    while (level + 1 < kLevels && quads_[level].size() > static_cast<std::size_t>(view.maxQuads) &&
           !quads_[level + 1].empty())
      ++level;
  const std::vector<Quad>& quads = quads_[level];

  // Every corner projected at one pixel a metre about the site's centre;
  // the picture is then framed on what the shown surfaces cover, with a
  // margin all round, at zoom 1.
  Camera cam{std::cos(az), std::sin(az), std::cos(el), std::sin(el), 1.0, 0, 0, cx_, cy_, cz_, ex};
  const std::size_t n = x_.size();
  std::vector<double> sx[2], sy[2], sd[2];
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (int surface = 0; surface < 2; ++surface) {
    if ((surface == 0 && !ground) || (surface == 1 && !plan)) continue;
    const std::vector<double>& z = surface == 0 ? ground_ : plan_;
    sx[surface].resize(n);
    sy[surface].resize(n);
    sd[surface].resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      cam.Project(x_[k], y_[k], z[k], sx[surface][k], sy[surface][k], sd[surface][k]);
      if (!inQuad_[k] || !std::isfinite(sx[surface][k]) || !std::isfinite(sy[surface][k])) continue;
      minX = std::min(minX, sx[surface][k]);
      maxX = std::max(maxX, sx[surface][k]);
      minY = std::min(minY, sy[surface][k]);
      maxY = std::max(maxY, sy[surface][k]);
    }
  }
  const double margin = kFrameMargin * std::min(size.width(), size.height());
  const double roomX = std::max(1.0, size.width() - 2 * margin), roomY = std::max(1.0, size.height() - 2 * margin);
  double fit = 0.5 * std::min(roomX, roomY) / radius_;  // a site seen edge-on, or a single point
  if (maxX > minX || maxY > minY) {
    const double spanX = maxX - minX, spanY = maxY - minY;
    fit = std::min(spanX > 0 ? roomX / spanX : 1e300, spanY > 0 ? roomY / spanY : 1e300);
  }
  if (!std::isfinite(fit) || fit <= 0) fit = 1;
  cam.scale = fit * zoom;
  const double midX = maxX >= minX ? (minX + maxX) / 2 : 0, midY = maxY >= minY ? (minY + maxY) / 2 : 0;
  const double offX = size.width() / 2.0 - midX * cam.scale, offY = size.height() / 2.0 - midY * cam.scale;

  QImage image(size, QImage::Format_RGB32);
  image.fill(kBackground);
  DepthImage depth(image);
  // Light from the upper left of the plan, a little from the viewer's side.
  const double ll = std::sqrt(0.45 * 0.45 + 0.55 * 0.55 + 0.70 * 0.70);
  const double lx = -0.45 / ll, ly = 0.55 / ll, lz = 0.70 / ll;
  // Ground first, then the plan, which takes the pixels where the two lie
  // at the same depth: where plan and ground coincide the plan shows, and
  // the line where they part is where their depths part.
  static constexpr int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (int surface = 0; surface < 2; ++surface) {
    if ((surface == 0 && !ground) || (surface == 1 && !plan)) continue;
    const std::vector<double>& z = surface == 0 ? ground_ : plan_;
    const QColor base = surface == 0 ? kGroundColour : kPlanColour;
    for (const Quad& q : quads) {
      for (const auto& t : kTriangles) {
        double px[3], py[3], pd[3];
        for (int c = 0; c < 3; ++c) {
          const int32_t v = q.corner[t[c]];
          px[c] = sx[surface][v] * cam.scale + offX;
          py[c] = sy[surface][v] * cam.scale + offY;
          pd[c] = sd[surface][v];
        }
        const int32_t a = q.corner[t[0]], b = q.corner[t[1]], c = q.corner[t[2]];
        const double ux = x_[b] - x_[a], uy = y_[b] - y_[a], uz = (z[b] - z[a]) * ex;
        const double vx = x_[c] - x_[a], vy = y_[c] - y_[a], vz = (z[c] - z[a]) * ex;
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A slope too steep for doubles has an infinite normal and no number
        // for its light: it is shaded like a flat face.
        if (len > 0 && std::isfinite(len)) {
          if (nz < 0) nx = -nx, ny = -ny, nz = -nz;
          nx /= len, ny /= len, nz /= len;
        } else {
          nx = ny = 0, nz = 1;
        }
        // The light on the face, and the slope itself: the steeper, the
        // darker, whichever way it faces, so relief reads from any side.
        const double light = std::clamp(nx * lx + ny * ly + nz * lz, 0.0, 1.0);
        const double shade = 0.25 + 0.45 * light + 0.30 * nz * nz;
        const QRgb rgb = qRgb(static_cast<int>(base.red() * shade), static_cast<int>(base.green() * shade),
                              static_cast<int>(base.blue() * shade));
        depth.Fill(px, py, pd, rgb, surface == 1);
      }
    }
  }
  painter.drawImage(QPoint(0, 0), image);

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
