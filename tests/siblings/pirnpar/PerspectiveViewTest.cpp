// The perspective viewer: parth.dat read as untrusted input, and the picture
// it paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "siblings/pirnpar/PerspectiveData.h"
#include "siblings/pirnpar/PerspectiveScene.h"
#include "siblings/pirnpar/PirnParWindow.h"

namespace pirnpar {
namespace {

void PutI32(std::string& b, int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
void PutF64(std::string& b, double v) { b.append(reinterpret_cast<const char*>(&v), 8); }

using Height = std::function<double(int i, int j)>;

// parth.dat of an n x n grid (10 m meshes, axes `axes`) with the given heights.
std::string Export(int n, const Height& plan, const Height& ground, int32_t axes = 2, double wi = 10,
                   double wj = 10) {
  std::string b;
  PutI32(b, 500);
  PutI32(b, axes);
  PutI32(b, n * n);
  PutF64(b, wi);
  PutF64(b, wj);
  PutF64(b, 400);
  PutF64(b, 400);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      PutI32(b, i);
      PutI32(b, j);
      PutF64(b, plan(i, j));
      PutF64(b, ground(i, j));
    }
  return b;
}

TEST(PerspectiveData, ReadsHeaderAndPoints) {
  PerspectiveData d;
  std::string error;
  ASSERT_TRUE(ParsePerspectiveData(Export(3, [](int i, int j) { return i + 0.5 * j; },
                                          [](int, int) { return 7.0; }, 1, 10, 12.5),
                                   d, error))
      << error;
  EXPECT_EQ(d.plotScale, 500);
  EXPECT_EQ(d.gridAxes, 1);
  EXPECT_EQ(d.meshWidthJ, 12.5);
  ASSERT_EQ(d.points.size(), 9u);
  EXPECT_EQ(d.points[5].I, 1);
  EXPECT_EQ(d.points[5].J, 2);
  EXPECT_EQ(d.points[5].plan, 2.0);
  EXPECT_EQ(d.points[5].ground, 7.0);
  // The bare header of an empty project reads as nothing to show, not as an error.
  ASSERT_TRUE(ParsePerspectiveData(Export(0, nullptr, nullptr), d, error));
  EXPECT_TRUE(d.points.empty());
  EXPECT_TRUE(Scene(d).Empty());
}

TEST(PerspectiveData, HostileFilesGiveAMessage) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const std::string good = Export(2, [](int, int) { return 1.0; }, [](int, int) { return 2.0; });
  auto withI32 = [&](std::size_t at, int32_t v) {
    std::string b = good;
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  auto withF64 = [&](std::size_t at, double v) {
    std::string b = good;
    std::memcpy(b.data() + at, &v, 8);
    return b;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"short header", good.substr(0, 43)},
      {"count beyond the file", withI32(8, 5)},
      {"huge count", withI32(8, 0x7FFFFFFF)},
      {"negative count", withI32(8, -1)},
      {"last record cut", good.substr(0, good.size() - 1)},
      {"infinite width", withF64(12, inf)},
      {"NaN width", withF64(20, nan)},
      {"zero width", withF64(12, 0.0)},
      {"negative width", withF64(20, -10.0)},
      {"infinite plan height", withF64(44 + 24 + 8, inf)},
      {"NaN ground height", withF64(44 + 72 + 16, nan)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PerspectiveData d;
    std::string error;
    EXPECT_FALSE(ParsePerspectiveData(c.bytes, d, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(d.points.empty());
  }
}

TEST(PerspectiveData, ExtremeGridNumbersBuildNoCellAcrossTheRange) {
  std::string b;
  PutI32(b, 1000);
  PutI32(b, 2);
  PutI32(b, 4);
  PutF64(b, 10);
  PutF64(b, 10);
  PutF64(b, 0);
  PutF64(b, 0);
  const int32_t far = std::numeric_limits<int32_t>::max(), near = std::numeric_limits<int32_t>::min();
  for (auto [i, j] : {std::pair{far, far}, {near, near}, {far, near}, {near, far}}) {
    PutI32(b, i);
    PutI32(b, j);
    PutF64(b, 1);
    PutF64(b, 1);
  }
  PerspectiveData d;
  std::string error;
  ASSERT_TRUE(ParsePerspectiveData(b, d, error));
  const Scene scene(d);
  EXPECT_EQ(scene.QuadCount(), 0);
  QImage image(64, 48, QImage::Format_RGB32);
  QPainter painter(&image);
  scene.Paint(painter, image.size(), ViewParams{});  // nothing to draw, no crash
}

TEST(PerspectivePicture, HeightsTooFarApartForANormalAreShadedFlat) {
  // Finite heights and widths whose slope overflows: the face normal is
  // infinite and its light not a number. The face is still drawn, in a
  // shade of its colour.
  std::string b;
  PutI32(b, 1000);
  PutI32(b, 3);
  PutI32(b, 4);
  PutF64(b, 1e300);
  PutF64(b, 1e300);
  PutF64(b, 0);
  PutF64(b, 0);
  struct Corner {
    int32_t i, j;
    double z;
  };
  for (const Corner& c : {Corner{0, 0, 1e308}, Corner{1, 0, 0}, Corner{1, 1, -1e308}, Corner{0, 1, 0}}) {
    PutI32(b, c.i);
    PutI32(b, c.j);
    PutF64(b, c.z);
    PutF64(b, c.z);
  }
  PerspectiveData d;
  std::string error;
  ASSERT_TRUE(ParsePerspectiveData(b, d, error)) << error;
  const Scene scene(d);
  ASSERT_EQ(scene.QuadCount(), 1);
  QImage image(64, 48, QImage::Format_RGB32);
  QPainter painter(&image);
  ViewParams top;
  top.elevation = 90;
  top.surfaces = Surfaces::kGround;
  top.marker = false;
  scene.Paint(painter, image.size(), top);
  painter.end();
  const QColor centre = image.pixelColor(32, 24);
  EXPECT_NE(centre, kBackground);
  EXPECT_NEAR(centre.hsvHue(), kGroundColour.hsvHue(), 3);
}

// ---- The picture -----------------------------------------------------------------

PerspectiveData Parsed(const std::string& bytes) {
  PerspectiveData d;
  std::string error;
  EXPECT_TRUE(ParsePerspectiveData(bytes, d, error)) << error;
  return d;
}

QImage Render(const std::string& bytes, const ViewParams& v, QSize size = QSize(400, 300)) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  Scene(Parsed(bytes)).Paint(painter, size, v);
  return image;
}

bool Covered(const QImage& img, int x, int y) { return img.pixelColor(x, y) != kBackground; }

// Plan only, rising toward the right of the plan (J under the 数学 axes).
const std::string kRamp = Export(11, [](int, int j) { return 5.0 * j; }, [](int, int) { return 0.0; });

TEST(PerspectivePicture, TopViewCoversTheSiteSquare) {
  ViewParams v;
  v.azimuth = 0;
  v.elevation = 90;
  v.surfaces = Surfaces::kPlan;
  v.marker = false;
  const QImage img = Render(kRamp, v);
  // 100 m x 100 m seen from above: a square filling the picture's height
  // less the margin above and below, centred.
  const double side = 300 * (1 - 2 * kFrameMargin);
  int covered = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) covered += Covered(img, x, y);
  EXPECT_NEAR(covered, side * side, side * 4);
  EXPECT_TRUE(Covered(img, 200, 150));
  EXPECT_TRUE(Covered(img, static_cast<int>(200 - side / 2 + 3), static_cast<int>(150 - side / 2 + 3)));
  EXPECT_FALSE(Covered(img, static_cast<int>(200 - side / 2 - 3), 150));
  EXPECT_FALSE(Covered(img, 200, static_cast<int>(150 + side / 2 + 3)));
}

// The highest covered row in a column (smaller: higher on the screen).
int TopRow(const QImage& img, int x) {
  for (int y = 0; y < img.height(); ++y)
    if (Covered(img, x, y)) return y;
  return img.height();
}

TEST(PerspectivePicture, HalfATurnPutsTheHighSideOnTheOtherSide) {
  ViewParams v;
  v.elevation = 10;
  v.surfaces = Surfaces::kPlan;
  v.marker = false;
  v.azimuth = 0;
  const QImage front = Render(kRamp, v);
  v.azimuth = 180;
  const QImage back = Render(kRamp, v);
  // Seen from the bottom of the plan the ramp climbs to the right; from the top, to the left.
  EXPECT_LT(TopRow(front, 290), TopRow(front, 110) - 20);
  EXPECT_LT(TopRow(back, 110), TopRow(back, 290) - 20);
}

TEST(PerspectivePicture, TheAxesPlaceTheGridAsThePlanViewDoes) {
  // A step up in the corner of high I and high J, seen from above: under 数学
  // I runs up the plan, under 造成 down it, under 測量 to the right.
  ViewParams v;
  v.azimuth = 0;
  v.elevation = 90;
  v.surfaces = Surfaces::kPlan;
  v.marker = false;
  auto spike = [](int i, int j) { return (i >= 9 && j >= 9) ? 50.0 : 0.0; };
  const std::string math = Export(11, spike, [](int, int) { return 0.0; }, 2);
  const std::string construction = Export(11, spike, [](int, int) { return 0.0; }, 1);
  const std::string survey = Export(11, spike, [](int, int) { return 0.0; }, 3);
  // The flat part and the raised corner are shaded alike from above; the
  // slope between them is not. Find the slope's colour near each corner.
  auto differs = [](const QImage& img, int x, int y) { return img.pixelColor(x, y) != img.pixelColor(200, 150); };
  const int d = 90;  // about five sixths of the way to a corner
  const QImage m = Render(math, v), c = Render(construction, v), s = Render(survey, v);
  // 数学: high I at the top, high J at the right: the corner is top right.
  EXPECT_TRUE(differs(m, 200 + d, 150 - d));
  EXPECT_FALSE(differs(m, 200 - d, 150 + d));
  // 造成: high I at the bottom: bottom right.
  EXPECT_TRUE(differs(c, 200 + d, 150 + d));
  EXPECT_FALSE(differs(c, 200 + d, 150 - d));
  // 測量: I to the right, J up: top right as well, but it was J that went up.
  EXPECT_TRUE(differs(s, 200 + d, 150 - d));
}

TEST(PerspectivePicture, GroundAndPlanInTheirColoursAndTheSwitch) {
  // Plan 10 m above the ground everywhere: from above only the plan is seen.
  const std::string site = Export(5, [](int, int) { return 20.0; }, [](int, int) { return 10.0; });
  ViewParams v;
  v.elevation = 90;
  v.marker = false;
  auto hue = [](const QImage& img) { return img.pixelColor(200, 150).hsvHue(); };
  v.surfaces = Surfaces::kBoth;
  EXPECT_EQ(hue(Render(site, v)), kPlanColour.hsvHue());
  v.surfaces = Surfaces::kGround;
  EXPECT_EQ(hue(Render(site, v)), kGroundColour.hsvHue());
  v.surfaces = Surfaces::kPlan;
  EXPECT_EQ(hue(Render(site, v)), kPlanColour.hsvHue());
}

// ---- Depth -----------------------------------------------------------------------

// The colour family of a pixel: the plan's blue, the ground's brown, or
// neither (background, marker).
enum class Family { kPlan, kGround, kOther };
Family FamilyOf(QColor c) {
  if (c == kBackground) return Family::kOther;
  const int hue = c.hsvHue();
  auto near = [&](int h) { return std::abs(hue - h) <= 12 || std::abs(hue - h) >= 348; };
  if (near(kPlanColour.hsvHue())) return Family::kPlan;
  if (near(kGroundColour.hsvHue())) return Family::kGround;
  return Family::kOther;
}

struct FamilyCount {
  int plan = 0, ground = 0;
};
// With `inside`, only pixels whose eight neighbours are covered too: a slab
// of plan a hair above the ground shows a sliver of ground along its lower
// edge, as it should.
FamilyCount CountFamilies(const QImage& img, bool inside = false) {
  FamilyCount n;
  auto interior = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int u = x + dx, w = y + dy;
        if (u < 0 || w < 0 || u >= img.width() || w >= img.height() || img.pixelColor(u, w) == kBackground)
          return false;
      }
    return true;
  };
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (inside && !interior(x, y)) continue;
      const Family f = FamilyOf(img.pixelColor(x, y));
      n.plan += f == Family::kPlan;
      n.ground += f == Family::kGround;
    }
  return n;
}

TEST(PerspectiveDepth, WherePlanAndGroundCoincideOneSurfaceShows) {
  // A flat platform: plan equals ground over the whole site, from every
  // side. The plan is drawn where the two are equal: no brown at all.
  const std::string flat = Export(21, [](int, int) { return 12.5; }, [](int, int) { return 12.5; });
  // Plan a hair above ground: plan; a hair below (a shallow cut): ground.
  const std::string above = Export(21, [](int, int) { return 12.51; }, [](int, int) { return 12.5; });
  const std::string below = Export(21, [](int, int) { return 12.49; }, [](int, int) { return 12.5; });
  ViewParams v;
  v.marker = false;
  for (double azimuth : {0.0, 30.0, 135.0, 250.0})
    for (double elevation : {12.0, 35.0, 90.0}) {
      v.azimuth = azimuth;
      v.elevation = elevation;
      const FamilyCount f = CountFamilies(Render(flat, v));
      EXPECT_GT(f.plan, 1000) << azimuth << " " << elevation;
      EXPECT_EQ(f.ground, 0) << azimuth << " " << elevation;
      const FamilyCount a = CountFamilies(Render(above, v), true);
      EXPECT_GT(a.plan, 1000);
      EXPECT_EQ(a.ground, 0) << azimuth << " " << elevation;
      const FamilyCount b = CountFamilies(Render(below, v), true);
      EXPECT_GT(b.ground, 1000);
      EXPECT_EQ(b.plan, 0) << azimuth << " " << elevation;
    }
}

TEST(PerspectiveDepth, TheLineWherePlanCrossesGroundIsStraight) {
  // A plan tilted across a flat ground, crossing it on a diagonal through
  // the middle of the cells: seen from above, ground on one side and plan on
  // the other, parted by one straight line (whole cells would make stairs).
  const std::string site =
      Export(21, [](int i, int j) { return 10.0 + 0.3 * (i + 0.5 * j - 14.3); }, [](int, int) { return 10.0; });
  ViewParams v;
  v.azimuth = 0;
  v.elevation = 90;
  v.marker = false;
  const QImage img = Render(site, v, QSize(400, 400));
  std::vector<std::pair<double, double>> edge;  // (row, column of the change)
  for (int y = 0; y < img.height(); ++y) {
    int changes = 0;
    Family last = Family::kOther;
    double at = -1;
    for (int x = 0; x < img.width(); ++x) {
      const Family f = FamilyOf(img.pixelColor(x, y));
      if (f == Family::kOther) continue;
      if (last != Family::kOther && f != last) {
        ++changes;
        at = x;
      }
      last = f;
    }
    EXPECT_LE(changes, 1) << "row " << y;
    if (changes == 1) edge.emplace_back(y, at);
  }
  ASSERT_GT(edge.size(), 100u);
  // Least squares line through the changes; every change lies within 1.5 px of it.
  double sy = 0, sx = 0, syy = 0, sxy = 0;
  for (const auto& [y, x] : edge) sy += y, sx += x, syy += y * y, sxy += x * y;
  const double n = static_cast<double>(edge.size());
  const double slope = (n * sxy - sy * sx) / (n * syy - sy * sy), offset = (sx - slope * sy) / n;
  double worst = 0;
  for (const auto& [y, x] : edge) worst = std::max(worst, std::abs(x - (offset + slope * y)));
  EXPECT_LT(worst, 1.5);
}

TEST(PerspectiveDepth, SlopesAreShadedApartFromFlats) {
  // A ridge: two slopes facing opposite ways and flats around them. From
  // above the two slopes and the flat are three different shades.
  const std::string ridge = Export(
      21, [](int, int j) { return j < 6 || j > 14 ? 0.0 : 40.0 - 10.0 * std::abs(j - 10); },
      [](int, int) { return -50.0; });
  ViewParams v;
  v.azimuth = 0;
  v.elevation = 90;
  v.marker = false;
  const QImage img = Render(ridge, v, QSize(400, 400));
  const QColor flat = img.pixelColor(200 - 170, 200), left = img.pixelColor(200 - 30, 200),
               right = img.pixelColor(200 + 30, 200);
  EXPECT_EQ(FamilyOf(flat), Family::kPlan);
  EXPECT_EQ(FamilyOf(left), Family::kPlan);
  EXPECT_EQ(FamilyOf(right), Family::kPlan);
  EXPECT_GT(std::abs(flat.value() - left.value()), 8);
  EXPECT_GT(std::abs(flat.value() - right.value()), 8);
  EXPECT_GT(std::abs(left.value() - right.value()), 8);
}

TEST(PerspectiveDepth, TheFirstViewFramesTheWholeSite) {
  // A 400 m site (41 x 41 points, 10 m meshes) with a platform and a slope,
  // in the first view: what is drawn spans most of the picture one way and
  // keeps a margin from every edge.
  const std::string site = Export(
      41, [](int i, int j) { return i > 10 && i < 30 && j > 10 && j < 30 ? 30.0 : 20.0 + 0.2 * i; },
      [](int i, int) { return 20.0 + 0.2 * i; });
  for (QSize size : {QSize(1280, 960), QSize(640, 300)}) {
    ViewParams v;
    v.marker = false;
    const QImage img = Render(site, v, size);
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (Covered(img, x, y)) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0);
    const int margin = std::min(size.width(), size.height()) / 50;
    EXPECT_GE(left, margin) << size.width();
    EXPECT_GE(top, margin) << size.width();
    EXPECT_LE(right, size.width() - 1 - margin) << size.width();
    EXPECT_LE(bottom, size.height() - 1 - margin) << size.width();
    const double across = double(right - left + 1) / size.width(), down = double(bottom - top + 1) / size.height();
    EXPECT_GT(std::max(across, down), 0.8) << across << " " << down;
    EXPECT_GT(std::min(across, down), 0.3) << across << " " << down;
  }
}

TEST(PerspectiveWindow, TheSurfaceSwitchReachesTheView) {
  PirnParWindow w(Parsed(kRamp));
  EXPECT_EQ(w.view()->params().surfaces, Surfaces::kBoth);
  w.surfaces()->setCurrentIndex(0);
  EXPECT_EQ(w.view()->params().surfaces, Surfaces::kGround);
  w.view()->params().azimuth = 123;
  w.view()->Reset();
  EXPECT_EQ(w.view()->params().azimuth, ViewParams{}.azimuth);
  EXPECT_EQ(w.view()->params().surfaces, Surfaces::kGround);
}

TEST(PerspectiveWindow, DragTurnsWheelZoomsAndResetRestores) {
  PirnParWindow w(Parsed(kRamp));
  w.show();
  SceneView* v = w.view();
  const ViewParams start = v->params();
  QTest::mousePress(v, Qt::LeftButton, {}, QPoint(300, 200));
  QMouseEvent move(QEvent::MouseMove, QPointF(340, 180), v->mapToGlobal(QPointF(340, 180)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(v, &move);
  QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(340, 180));
  EXPECT_NE(v->params().azimuth, start.azimuth);
  EXPECT_NE(v->params().elevation, start.elevation);
  EXPECT_GE(v->params().elevation, 0.0);
  EXPECT_LE(v->params().elevation, 90.0);
  QWheelEvent wheel(QPointF(300, 200), v->mapToGlobal(QPointF(300, 200)), {}, QPoint(0, 120), Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(v, &wheel);
  EXPECT_GT(v->params().zoom, start.zoom);
  w.exaggeration()->setValue(4.0);
  EXPECT_EQ(v->params().exaggeration, 4.0);
  w.findChild<QPushButton*>(QStringLiteral("reset"))->click();
  EXPECT_EQ(v->params().azimuth, start.azimuth);
  EXPECT_EQ(v->params().zoom, start.zoom);
  EXPECT_EQ(v->params().exaggeration, 1.0);
}

TEST(PerspectiveWindow, EscAndCtrlWClose) {
  PirnParWindow w(Parsed(kRamp));
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Key& k : {Key{Qt::Key_Escape, Qt::NoModifier}, Key{Qt::Key_W, Qt::ControlModifier}}) {
    for (QWidget* focus : {static_cast<QWidget*>(w.view()), static_cast<QWidget*>(w.exaggeration()),
                           static_cast<QWidget*>(w.surfaces())}) {
      w.show();
      w.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
      focus->setFocus();
      ASSERT_TRUE(w.isVisible());
      QTest::keyClick(focus, k.key, k.modifiers);
      EXPECT_FALSE(w.isVisible()) << k.key << " " << focus->metaObject()->className();
    }
  }
  // Other keys leave it open.
  w.show();
  QTest::keyClick(w.view(), Qt::Key_W);
  EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace pirnpar
