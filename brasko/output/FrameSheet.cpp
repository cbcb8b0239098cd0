#include "brasko/output/FrameSheet.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/output/FrameBase.h"
#include "common/PlotWriter.h"
#include "platform/core/Workers.h"

namespace brasko {
namespace {

// Meshes of a frame from which its base is formed beside its layer, and up
// to which: a sheet formed so is held whole in memory until both are done.
constexpr double kSheetApartMeshes = 10000;
constexpr double kSheetApartMeshesMax = 4.0e6;

// Writers in memory for the parts of sheets, kept with their buffers from
// one sheet to the next: a part's bytes then go into memory already in
// use instead of pages the system must first clear and map.
class PartWriters {
 public:
  std::unique_ptr<kelvaro::PlotWriter> Take() {
    std::unique_ptr<kelvaro::PlotWriter> w;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!kept_.empty()) {
        w = std::move(kept_.back());
        kept_.pop_back();
      }
    }
    // Default-initialised: the stage needs no clearing.
    if (!w) w.reset(new kelvaro::PlotWriter);
    w->OpenInMemory();
    return w;
  }
  // Keeps a writer whose part is written, unless it holds a large buffer or
  // enough are kept.
  void Give(std::unique_ptr<kelvaro::PlotWriter> w) {
    if (!w || w->MemoryText().capacity() > kKeptBytes) return;
    w->Close();
    std::lock_guard<std::mutex> lock(mutex_);
    if (kept_.size() < kKept) kept_.push_back(std::move(w));
  }

 private:
  static constexpr std::size_t kKept = 64, kKeptBytes = 256 * 1024;
  std::mutex mutex_;
  std::vector<std::unique_ptr<kelvaro::PlotWriter>> kept_;
};

PartWriters& ThePartWriters() {
  static PartWriters* const writers = new PartWriters;  // never destroyed: used until the process ends
  return *writers;
}

// Line segments of the base a part is given at least, and parts a
// thread is given at most: a part costs the hand-over of its bytes and a
// few microseconds of the pool.
constexpr double kBaseWorkPerPart = 2000;
constexpr int kPartsPerWorker = 2;

}  // namespace

int PlotFrameSheetInParts(kelvaro::PlotWriter& plot, const Project& p, int frame, int gridLines, int meshLines,
                          int blockLines, int section, PlotFrameGeometry& geometry, int layerParts,
                          const FrameLayerPart& layer) {
  layerParts = std::max(layerParts, 0);
  PlotFrameGeometry g;
  std::string why;
  const double meshes = double(p.Drawing.FrameMeshesI) * double(p.Drawing.FrameMeshesJ);
  const int workers = platform::WorkerCount(meshes, kSheetApartMeshes);
  FrameBaseParts base;
  if (!plot.IsOpen() || plot.Failed() || meshes > kSheetApartMeshesMax || workers < 2 ||
      !base.Prepare(p, frame, gridLines, meshLines, blockLines, section, why)) {
    if (PlotFrameBase(plot, p, frame, gridLines, meshLines, blockLines, geometry, section) != 0) return -1;
    for (int k = 0; k < layerParts && !plot.Failed() && layer; ++k) layer(plot, geometry, k);
    return 0;
  }
  g = base.Geometry();
  const int baseParts =
      static_cast<int>(std::clamp(base.Work() / kBaseWorkPerPart, 1.0, static_cast<double>(kPartsPerWorker * workers)));
  // The parts are written base first, each as soon as it and every part
  // before it are formed; they are begun base and layer in turn, so that
  // the layer's (mostly the longer) are under way from the start while the
  // base's go to the file. A part whose writer failed is written up to
  // where it failed, and fails the sheet there.
  const int n = baseParts + layerParts;
  auto begun = [&](int i) {  // the i-th part begun, in file order
    const int both = std::min(baseParts, layerParts);
    if (i < 2 * both) return i % 2 == 0 ? i / 2 : baseParts + i / 2;
    return baseParts > layerParts ? i - both : baseParts + (i - both);
  };
  std::vector<std::unique_ptr<kelvaro::PlotWriter>> parts(static_cast<std::size_t>(n));
  int written = 0;
  platform::FillAndConsumeInOrder(
      n, workers, begun,
      [&](int a, int) {
        std::unique_ptr<kelvaro::PlotWriter> part = ThePartWriters().Take();
        if (a < baseParts)
          base.Form(*part, a, baseParts);
        else if (layer)
          layer(*part, g, a - baseParts);
        parts[static_cast<std::size_t>(a)] = std::move(part);
      },
      [&](int a) {
        std::unique_ptr<kelvaro::PlotWriter> part = std::move(parts[static_cast<std::size_t>(a)]);
        const std::string& bytes = part->MemoryText();
        if (!bytes.empty()) plot.WriteRecords(bytes);
        if (part->Failed()) plot.Fail(part->Error());
        ThePartWriters().Give(std::move(part));
        if (plot.Failed()) return false;
        written = a + 1;
        return true;
      });
  geometry = g;
  // A base that failed has no layer (its parts, formed, are dropped).
  return plot.Failed() && written < baseParts ? -1 : 0;
}

int PlotFrameSheet(kelvaro::PlotWriter& plot, const Project& p, int frame, int gridLines, int meshLines, int blockLines,
                   int section, PlotFrameGeometry& geometry, const FrameLayer& layer) {
  PlotFrameGeometry g;
  std::string why;
  const double meshes = double(p.Drawing.FrameMeshesI) * double(p.Drawing.FrameMeshesJ);
  if (!plot.IsOpen() || plot.Failed() || !FrameGeometry(p, frame, g, why) || meshes > kSheetApartMeshesMax ||
      platform::WorkerCount(meshes, kSheetApartMeshes) < 2) {
    if (PlotFrameBase(plot, p, frame, gridLines, meshLines, blockLines, geometry, section) != 0) return -1;
    layer(plot, geometry);
    return 0;
  }
  // The base goes into the file while the layer (mostly long, and formed on
  // the worker threads itself) is formed in memory, on two threads where
  // two can be had; the layer follows the base. A default-initialised
  // writer: its stage needs no clearing.
  std::unique_ptr<kelvaro::PlotWriter> over(new kelvaro::PlotWriter);
  over->OpenInMemory();
  // (The base's geometry is kept apart from the caller's, which the layer
  // may be handed.)
  int baseResult = -1;
  PlotFrameGeometry baseGeometry;
  platform::ParallelFor(2, 2, [&](int part, int) {
    if (part == 0) {
      baseResult = PlotFrameBase(plot, p, frame, gridLines, meshLines, blockLines, baseGeometry, section);
    } else {
      layer(*over, g);
    }
  });
  geometry = baseGeometry;
  if (baseResult != 0) return -1;
  plot.WriteRecords(over->MemoryText());
  if (over->Failed()) plot.Fail(over->Error());
  return 0;
}

}  // namespace brasko
