// parth.dat as the perspective viewer reads it at its start, then the scene
// built from what it read and, where Qt is built in (the replay of the normal
// build), painted on a small image from two directions, once as the view
// while dragging (the coarse mesh) and once at rest.
#include <cstddef>
#include <cstdint>
#include <string>

#include "siblings/pirnpar/PerspectiveData.h"
#include "support/FuzzSupport.h"

#ifdef KELVARO_FUZZ_PAINT
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "siblings/pirnpar/PerspectiveScene.h"

namespace {

// The text of the picture needs a GUI application; the offscreen platform
// needs no display.
void StartGuiOnce() {
  static int argc = 1;
  static char name[] = "fuzz_perspective";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
}

void PaintScene(const pirnpar::PerspectiveData& data) {
  StartGuiOnce();
  const pirnpar::Scene scene(data);
  QImage image(64, 48, QImage::Format_RGB32);
  QPainter painter(&image);
  pirnpar::ViewParams dragging;
  dragging.maxQuads = 4;
  dragging.surfaces = pirnpar::Surfaces::kGround;
  scene.Paint(painter, image.size(), dragging);
  pirnpar::ViewParams rest;
  rest.azimuth = 210;
  rest.elevation = 90;
  scene.Paint(painter, image.size(), rest);
}

}  // namespace
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvaro_fuzz::FuzzRun run;
  const std::string path = run.WriteInput("parth.dat", data, size);
  pirnpar::PerspectiveData read;
  std::string error;
  if (!pirnpar::LoadPerspectiveFile(path, read, error)) {
    if (error.empty()) kelvaro_fuzz::Fail("parth.dat was refused without a message");
    return 0;
  }
#ifdef KELVARO_FUZZ_PAINT
  PaintScene(read);
#endif
  return 0;
}
