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
  // 100 m x 100 m seen from above: a square of 0.45 * 300 * 2 / sqrt(2) pixels a side, centred.
  const double side = 0.45 * 300 * 2 / std::sqrt(2.0);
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
  const int d = 75;  // about three quarters of the way to a corner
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

}  // namespace
}  // namespace pirnpar
