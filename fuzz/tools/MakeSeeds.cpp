// Writes the seed corpora of the fuzz targets with the programs' own
// writers: the small site saved as a project file (after its calculations)
// and a larger one, the template, every CSV export of it as an import of
// its kind, a mapped height import, a section file of two sections, a
// filepath.env, a plot file of the contour drawing, the grid-point list's
// print data and templates, the per-layer section CSV files and parth.dat.
// The project target's seeds are written with their long runs of zeros
// short, as that target takes its input (support/ZeroRuns.h); --compact
// rewrites project files as the program writes them (one to keep in
// fuzz/corpus/project_file) the same way, in place.
//
//   fuzz_make_seeds <corpus folder>      (fuzz/corpus)
//   fuzz_make_seeds --compact <file>...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "brasko/app/CsvCommands.h"
#include "brasko/io/PerspectiveFile.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/output/ContourPlot.h"
#include "brasko/output/FrameBase.h"
#include "common/FileLocations.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "support/FuzzSupport.h"
#include "support/ProjectFollowUp.h"
#include "support/SectionFollowUp.h"
#include "support/SmallSite.h"
#include "support/ViewerRun.h"
#include "support/ZeroRuns.h"
#include "tindel/core/LayerCsv.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionFile.h"

namespace fs = std::filesystem;

namespace {

fs::path g_root;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_root / target);
  std::ofstream(g_root / target / name, std::ios::binary) << bytes;
  std::printf("%s/%s (%zu bytes)\n", target.c_str(), name.c_str(), bytes.size());
}

// Import kinds and the export code that writes a file of their layout.
struct KindExport {
  brasko::CsvImportKind kind;
  int code;
};
constexpr KindExport kKindExports[] = {
    {brasko::CsvImportKind::kGridPoints, 0},
    {brasko::CsvImportKind::kMeshGround, 13},
    {brasko::CsvImportKind::kMeshConverted, 14},
    {brasko::CsvImportKind::kBlockGround, 22},
    {brasko::CsvImportKind::kBlockConverted, 23},
    {brasko::CsvImportKind::kCarryIn, 3},
    {brasko::CsvImportKind::kCarryOut, 4},
    {brasko::CsvImportKind::kAccumulation, 5},
    {brasko::CsvImportKind::kSectionBoundaryPoints, 6},
    {brasko::CsvImportKind::kSectionBoundaryLines, 7},
    {brasko::CsvImportKind::kObstaclePoints, 8},
    {brasko::CsvImportKind::kObstacleLines, 9},
    {brasko::CsvImportKind::kDetourPoints, 10},
    {brasko::CsvImportKind::kPlanBoundaryPoints, 11},
    {brasko::CsvImportKind::kPlanBoundaryLines, 12},
};

}  // namespace

// Rewrites each project file (as the program wrote it, not one written
// short already) with its long runs of zeros short.
int CompactInPlace(int count, char** files) {
  for (int k = 0; k < count; ++k) {
    const std::string raw = ReadAll(files[k]);
    const std::string compact = kelvaro_fuzz::CompactZeroRuns(raw);
    std::ofstream(files[k], std::ios::binary | std::ios::trunc) << compact;
    std::printf("%s: %zu -> %zu bytes\n", files[k], raw.size(), compact.size());
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--compact") return CompactInPlace(argc - 2, argv + 2);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder> | --compact <file>...\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  kelvaro_fuzz::FuzzRun run;

  // The project file and the template.
  auto site = kelvaro_fuzz::SmallSite();
  kelvaro_fuzz::RunCalculations(*site);
  const fs::path pdw = run.Folder() / "site.pdw";
  if (brasko::WriteDataFile(*site, pdw.string()) != 0) return 1;
  Seed("project_file", "small_site.pdw", kelvaro_fuzz::CompactZeroRuns(ReadAll(pdw)));
  // A site larger than the follow-up takes (18 x 18 points, 289 meshes), so
  // that the replay runs the cut as well.
  {
    auto large = kelvaro_fuzz::SmallSite(18);
    kelvaro_fuzz::RunCalculations(*large);
    if (large->GridPointCount <= kelvaro_fuzz::kFollowUpGridPoints || large->MeshCount <= kelvaro_fuzz::kFollowUpMeshes)
      return 1;
    if (brasko::WriteDataFile(*large, pdw.string()) != 0) return 1;
    Seed("project_file", "large_site.pdw", kelvaro_fuzz::CompactZeroRuns(ReadAll(pdw)));
  }
  auto empty = std::make_unique<brasko::Project>();
  brasko::DefaultConditions(*empty);
  if (brasko::WriteDataFile(*empty, pdw.string()) != 0) return 1;
  Seed("template", "pirndata.ini", ReadAll(pdw));

  // Every CSV layout, led by the byte that chooses its kind (add, earlier wins).
  const fs::path csv = run.Folder() / "export.csv";
  for (const KindExport& ke : kKindExports) {
    fs::remove(csv);
    if (brasko::WriteCsvOfKind(*site, ke.code, csv.string()) < 0 || !fs::exists(csv)) continue;
    const std::string bytes = ReadAll(csv);
    Seed("csv_import", brasko::CsvExportDefaultName(ke.code), std::string(1, static_cast<char>(ke.kind)) + bytes);
    if (ke.code == 0) {
      // Mode 1, every field to the value of the same place in the layout.
      std::string choices(1, '\0');
      for (int t = 3; t <= 16; ++t) choices += static_cast<char>(t);
      Seed("csv_grid_mapped", "identity.csv", choices + bytes);
    }
  }

  // A section file of two sections, and the files of its two layer lines,
  // led by the byte that chooses the layer and the table they go into (an
  // empty one, then the two sections themselves).
  {
    auto doc = kelvaro_fuzz::TwoSections();
    Seed("section_file", "two_sections.tdw", tindel::EncodeSectionFile(*doc));
    for (int layer : {0, 1}) {
      std::string text, error;
      if (!tindel::LayerCsvText(*doc, layer, text, &error)) return 1;
      for (int into : {0, 1}) {
        const char choice = static_cast<char>(layer + into * tindel::kLayerLineCount);
        Seed("layer_csv", "layer" + std::to_string(layer) + (into ? "_into_two.csv" : "_new.csv"),
             std::string(1, choice) + text);
      }
    }
  }

  // The small site's grid as the perspective viewer is handed it.
  Seed("perspective", "parth.dat", brasko::EncodePerspectiveFile(*site));

  // filepath.env after a project was opened.
  {
    kelvaro::FileLocations loc;
    loc.StartFolder = run.FolderSlash();
    loc.DataFolder = "/home/user/現場/";
    loc.CurrentFileName = "site";
    kelvaro::AddRecentFile(loc, "/home/user/現場/old.pdw");
    kelvaro::AddRecentFile(loc, "/home/user/現場/site.pdw");
    if (kelvaro::SaveFilePathEnv(loc) != 0) return 1;
    Seed("file_path_env", "filepath.env", ReadAll(run.Folder() / kelvaro::kFilePathEnvName));
  }

  // The contour drawing of the small site's frame.
  {
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, platform::ToCp932("ｺﾝﾀ図 [  1枠]"));
    brasko::PlotFrameGeometry g;
    if (brasko::PlotFrameBase(plot, *site, 0, 1, 1, 1, g, -1) != 0) return 1;
    brasko::PlotContours(plot, *site, g);
    kelvaro::PlotPL(plot, 0, 0, 999);
    Seed("plot_file", "contours.PLT", plot.MemoryText());
  }

  // The grid-point list: its data file, and each template led by the byte
  // that chooses it (templates in name order).
  {
    kelvaro_fuzz::WriteSmallReport(run);
    Seed("print_data", "pdata000.pdt", ReadAll(run.Folder() / "pdata000.pdt"));
    std::vector<std::string> templates;
    for (const auto& entry : fs::directory_iterator(run.Folder()))
      if (entry.path().extension() == ".pfm") templates.push_back(entry.path().filename().string());
    std::sort(templates.begin(), templates.end());
    for (std::size_t k = 0; k < templates.size(); ++k)
      Seed("print_template", templates[k], std::string(1, static_cast<char>(k)) + ReadAll(run.Folder() / templates[k]));
  }
  return 0;
}
