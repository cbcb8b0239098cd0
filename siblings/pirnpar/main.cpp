// PirnPar: the perspective viewer stand-in. Started by ﾊﾟｰｽ図 without
// arguments, it reads parth.dat in its working folder and shows the ground
// and the plan in 3D until the user closes it.
//
//   pirnpar [parth.dat]            show
//   pirnpar --render [parth.dat] --png out.png [--azimuth a] [--elevation e]
//           [--exaggeration x] [--surfaces ground|plan|both]
//                                  write the picture (1280 x 960) without a window
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "siblings/common/StandIn.h"
#include "siblings/pirnpar/PerspectiveData.h"
#include "siblings/pirnpar/PerspectiveScene.h"
#include "siblings/pirnpar/PirnParWindow.h"

namespace {

// Converts the option text with the platform number parser. On failure it records which option
// wanted a number.
bool ReadNumber(const std::string& text, double& out, std::string& error, const char* option) {
  if (platform::ParseDouble(text, out)) return true;
  error = std::string(option) + " needs a number";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  pirnpar::ViewParams view;
  std::string optionError;
  // The callback handles only the viewer's own options and returns false for every other option.
  const siblings::Options o = siblings::ParseArguments(
      argc, argv, "parth.dat", [&](const std::string& a, const std::function<void(std::string&)>& value) {
        std::string v;
        if (a == "--azimuth" || a == "--elevation" || a == "--exaggeration") {
          value(v);
          double d = 0;
          // A bad number still returns true, so the option counts as handled. The error is
          // reported once parsing has finished.
          if (!ReadNumber(v, d, optionError, a.c_str())) return true;
          (a == "--azimuth" ? view.azimuth : a == "--elevation" ? view.elevation : view.exaggeration) = d;
          return true;
        }
        if (a == "--surfaces") {
          value(v);
          if (v == "ground") view.surfaces = pirnpar::Surfaces::kGround;
          else if (v == "plan") view.surfaces = pirnpar::Surfaces::kPlan;
          else if (v == "both") view.surfaces = pirnpar::Surfaces::kBoth;
          else optionError = "--surfaces takes ground, plan or both";
          return true;
        }
        return false;
      });
  // An option error ends the program with status 2 before any file is read.
  if (!optionError.empty()) {
    std::fprintf(stderr, "pirnpar: %s\n", optionError.c_str());
    return 2;
  }
  pirnpar::PerspectiveData data;
  return siblings::Run(
      argc, argv, o,
      {.name = "pirnpar",
       .usage = "usage: pirnpar [parth.dat]\n"
                "       pirnpar --render [parth.dat] --png out.png [--azimuth a] [--elevation e]\n"
                "               [--exaggeration x] [--surfaces ground|plan|both]\n",
       .load = [&](std::string& error, std::vector<std::string>&) {
         // Fills data, which both the render and show handlers then use.
         return pirnpar::LoadPerspectiveFile(o.input, data, error);
       },
       .render = [&] {
         // A render without an output file is a usage error, status 2.
         if (o.png.empty()) {
           std::fprintf(stderr, "pirnpar: --render needs --png\n");
           return 2;
         }
         // The fixed 1280 x 960 picture promised in the usage text.
         QImage image(1280, 960, QImage::Format_RGB32);
         {
           // The painter lives in its own block so it finishes before the image is saved.
           QPainter painter(&image);
           // The command-line view, with maxQuads 0 for full detail and the marker left at its
           // default.
           pirnpar::Scene(data).Paint(painter, image.size(), view);
         }
         // Status 1 marks a failed write, kept apart from usage errors.
         if (!image.save(QString::fromStdString(o.png), "PNG")) {
           std::fprintf(stderr, "pirnpar: cannot write %s\n", o.png.c_str());
           return 1;
         }
         return 0;
       },
       .show = [&] { return siblings::ShowWindow<pirnpar::PirnParWindow>(std::move(data)); }});
}
