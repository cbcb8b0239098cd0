// The cut-height drawing of a 253 x 253 grid-point site (64,009 points)
// with every soil layer in use, in one frame covering it: all 16 sheets
// (the whole site and 15 layers), written to files in the temporary folder
// as a run writes them. Beside it the yardstick: copying as many bytes as
// the 16 files hold; and "the former way": the same sheets' grid lines and
// height labels written as the drawing wrote them before (printf for every
// label, a string built per record and per number, a binary search and a
// record copy for every grid-line end), kept here to time against.
// "x_former" is the drawing's time as a share of the former way's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brasko/model/Coordinates.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/output/CutHeightDrawing.h"
#include "brasko/output/FrameBase.h"
#include "brasko/output/PlotGeometry.h"
#include "common/PlotRun.h"
#include "common/PlotWriter.h"
#include "platform/core/Format.h"

#include "CopyYardstick.h"
#include "ThreadCost.h"

using namespace brasko;

namespace {

constexpr int kSide = 253;

std::unique_ptr<Project> MakeSite() {
  auto p = std::make_unique<Project>();
  DefaultConditions(*p);
  p->Design.MeshWidthI = p->Design.MeshWidthJ = 10;
  p->Calc.VolumeFormula = 3;
  for (int k = 0; k <= 17; ++k) p->SoilLayers.ItemUsed[k] = 1;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      GridPointRecord g;
      g.I = i;
      g.J = j;
      g.Value[0] = 90 + (i * 7 + j * 3) % 20 * 0.5;    // plan
      g.Value[1] = 100 + (i * 3 + j * 5) % 17 * 0.25;  // ground
      for (int k = 2; k <= 11; ++k) g.Value[k] = g.Value[1] - 0.8 * (k - 1);
      g.Value[12] = 0.3;
      g.Value[13] = (i + j) % 4 * 0.1;
      g.Value[16] = 0.05;
      g.Value[17] = 0.02;
      PutGridPoint(*p, g);
    }
  SortGridIndex(*p);
  p->Drawing.PlotScale = 1000;
  p->Drawing.FrameMeshesI = p->Drawing.FrameMeshesJ = kSide;
  p->FrameCount = 1;
  p->FrameTable[0].FrameNumber = 1;
  GridToModel(p->Design, kSide / 2.0, kSide / 2.0, p->FrameTable[0].X, p->FrameTable[0].Y);
  return p;
}

Project& Site() {
  static std::unique_ptr<Project> p = MakeSite();
  return *p;
}

std::size_t drawingBytes = 0;

// ---- The former way ---------------------------------------------------------

struct FormerPlot {
  std::FILE* file = nullptr;
  std::string buffer;
  void Line(const std::string& record) {
    buffer += record;
    buffer += "\r\n";
    if (buffer.size() >= (1 << 16)) {
      std::fwrite(buffer.data(), 1, buffer.size(), file);
      buffer.clear();
    }
  }
};

// Whole hundredths as they were written: rounded, then an integer into a
// string of its own.
std::string FormerHundredths(double v) {
  const double scaled = std::round(v * 100.0);
  if (scaled == 0.0) return "0";
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(scaled)).ptr;
  return std::string(digits, end);
}

void FormerRecord(FormerPlot& plot, const char* command, std::initializer_list<double> reals,
                  std::initializer_list<int> ints, const std::string* text = nullptr) {
  std::string record = command;
  bool first = true;
  for (double v : reals) {
    const std::string number = FormerHundredths(v);
    if (!first) record += ',';
    record += number;
    first = false;
  }
  for (int v : ints) record += "," + platform::Format("%d", v);
  if (text) record += "," + kelvaro::SanitizePlotText(*text);
  plot.Line(record);
}

std::string FormerValue(const Project& p, double v) {
  const int d = DecimalsOfKind(p.Calc, kHeight);
  return platform::Format("%*.*f", d + 1, d, RoundToDecimals(v, d, p.RoundingRule));
}

// The labels of a point, each a string of its own, as CutHeightLabels gave them.
std::vector<std::string> FormerLabels(const Project& p, int32_t L, int32_t N, const GridPointRecord& point,
                                      int32_t digits) {
  std::vector<std::string> out;
  const double* v = point.Value;
  auto R = [&](double x) { return RoundValue(p, x, kHeight); };
  auto F = [&](double x) { return FormerValue(p, x); };
  auto prefixed = [&](const char* prefix, const std::string& value) {
    const int pad = digits - static_cast<int>(value.size()) - 2;
    return prefix + std::string(static_cast<std::size_t>(pad > 0 ? pad : 0), ' ') + value;
  };
  switch (CutHeightFormOf(L, N)) {
    case CutHeightForm::kWhole: {
      out.push_back(F(v[1]));
      out.push_back(F(v[0]));
      const double g = R(v[1]), pl = R(v[0]);
      out.push_back(pl < g ? prefixed("C=", F(g - pl)) : pl > g ? prefixed("B=", F(pl - g)) : F(0.0));
      break;
    }
    case CutHeightForm::kThickness:
      if (std::fabs(R(v[L])) < 1e-7) break;
      out.push_back(F(v[L]));
      out.push_back(prefixed("C=", F(v[L])));
      break;
    case CutHeightForm::kSurface: {
      const bool lower = N != kNoLowerLayer;
      const double b = lower && v[0] < v[N] ? v[N] : v[0];
      const double d = R(v[L]) - R(b);
      if (d < 1e-7) break;
      out.push_back(F(v[L]));
      out.push_back(F(lower ? v[N] : b));
      out.push_back(F(v[0]));
      out.push_back(prefixed("C=", F(d)));
      break;
    }
  }
  return out;
}

// Every sheet: the grid lines of the frame (mode 2, corner formulas) with
// their ends looked up one by one, then every point's labels.
void FormerDrawing(const Project& p, const LayoutModel& m, const std::filesystem::path& folder) {
  kelvaro::PlotWriter probe;
  kelvaro::PlotOpenInMemory(probe, "");
  PlotFrameGeometry g;
  PlotFrameBase(probe, p, 0, 0, 0, 0, g, -1);
  TableArray<GridPointRecord> points;
  for (int32_t s = 0; s < p.GridPointCount; ++s) points.push_back(p.GridPointTable[std::size_t(s)]);
  const std::vector<CutHeightSheet> sheets = CutHeightSheets(p);
  for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
    FormerPlot plot;
    plot.file = std::fopen((folder / ("former" + std::to_string(sheet) + ".PLT")).c_str(), "wb");
    plot.Line("former");
    plot.Line("PS1,1,1");
    auto exists = [&](double I, double J) {
      GridPointRecord rec;
      return GetGridPoint(p, static_cast<int32_t>(I), static_cast<int32_t>(J), rec) >= 0;
    };
    auto segment = [&](double ia, double ja, double ib, double jb) {
      double ax, ay, bx, by;
      FrameGridToPlot(p, g, ia, ja, ax, ay);
      FrameGridToPlot(p, g, ib, jb, bx, by);
      FormerRecord(plot, "DL", {ax, ay, bx, by, 1.0, 0}, {1, 1});
    };
    constexpr double kEdge = 0.0001;
    for (double I = std::ceil(g.Imin - 1 + kEdge); I < g.Imax + 1 - kEdge; ++I)
      for (double J = std::ceil(g.Jmin - kEdge); J < g.Jmax - kEdge; ++J)
        if (exists(I, J) || exists(I - 1, J)) segment(I, J, I, J + 1);
    for (double J = std::ceil(g.Jmin - 1 + kEdge); J < g.Jmax + 1 - kEdge; ++J)
      for (double I = std::ceil(g.Imin - kEdge); I < g.Imax - kEdge; ++I)
        if (exists(I, J) || exists(I, J - 1)) segment(I, J, I + 1, J);
    double ux, uy;
    MeshPercentToPlot(p, g.factor, ux, uy);
    const double hx = m.params.charSize * ux, hy = m.params.charSize * uy;
    for (const GridPointRecord& point : points) {
      double px, py;
      GridToPlot(p, point.I, point.J, g.originX, g.originY, g.factor, ux, uy, px, py);
      int k = 0;
      for (const std::string& text : FormerLabels(p, sheets[sheet].L, sheets[sheet].N, point, m.params.digits)) {
        const double ty = py - (40 + 20 * k++) * uy;
        FormerRecord(plot, "VJ", {px - static_cast<double>(text.size()) * hx / 2, ty - hx / 2, hy, hx, 0}, {0}, &text);
      }
    }
    plot.Line("PL0,0,999");
    std::fwrite(plot.buffer.data(), 1, plot.buffer.size(), plot.file);
    std::fclose(plot.file);
  }
}

void BM_CutHeightDrawing(benchmark::State& state) {
  const Project& p = Site();
  LayoutModel m;
  m.Reset(0, 10, 8);
  const DrawingRunPlan runPlan = CutHeightRunPlan(p, m, true, {1, 0, 0});
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelvaro_khcb_bench";
  std::filesystem::create_directories(folder);
  std::size_t sheets = 0, bytes = 0;
  double drawingMs = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpuMs();
    kelvaro::PlotRunFiles files(folder);
    files.BeginRun();
    kelvaro::PlotWriter plot;
    sheets = WriteDrawingFiles(p, files, plot, runPlan).size();
    drawingMs += ThreadCpuMs() - t0;
    state.PauseTiming();
    bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file()) bytes += entry.file_size();
    files.DeleteAll();
    state.ResumeTiming();
  }
  // The former way, timed the same way (best of two), in the same run.
  double formerMs = 1e300;
  for (int run = 0; run < 2; ++run) {
    const double t0 = ThreadCpuMs();
    FormerDrawing(p, m, folder);
    formerMs = std::min(formerMs, ThreadCpuMs() - t0);
  }
  std::filesystem::remove_all(folder);
  state.counters["former_ms"] = formerMs;
  state.counters["x_former"] = drawingMs / double(state.iterations()) / formerMs;
  drawingBytes = bytes;
  state.counters["MB"] = double(bytes) / 1e6;
  state.counters["sheets"] = double(sheets);
  state.counters["points"] = double(kSide) * kSide;
}

// Copying as many bytes as the sheets hold.
void BM_CopyDrawingBytes(benchmark::State& state) {
  CopyBytesYardstick(state, drawingBytes ? drawingBytes : std::size_t(100) << 20);
}

}  // namespace

BENCHMARK(BM_CutHeightDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDrawingBytes)->Unit(benchmark::kMillisecond);
