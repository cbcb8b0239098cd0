// Conversion of the chosen cross-sections into the two files Brasko imports:
// the grid-point CSV (the height of every layer at each grid point on a
// section) and the mesh-volume CSV (cut and fill of each grid cell between
// two consecutive sections by the average end-area method), with the trace
// file MeshVol.Tmp beside them.
//
// Each chosen section is loaded, its plan lowered by the road thickness,
// repaired, placed on Brasko's grid by its chainage and sampled at the grid
// interval. All text is CP932 with CR LF line ends; nothing is written until
// every section has been converted, so a refused run leaves no file behind.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tindel/core/SectionAreas.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionRounding.h"

namespace tindel {

constexpr int kOrientationCount = 8;
// The orientation texts of the file titles (UTF-8).
extern const char* const kOrientationTitles[kOrientationCount];

// Messages of the conversion (UTF-8; "%s" a section or file name).
extern const char* const kNoChosenSectionMessage;    // "変換する断面が選択されていません。"
extern const char* const kGridIntervalMessage;
extern const char* const kOrientationMessage;
extern const char* const kTooManyStripsMessage;
extern const char* const kTooManyMeshesMessage;
extern const char* const kTooManyGridRowsMessage;
extern const char* const kTooManyPointsMessage;
extern const char* const kFileWriteMessage;

// trunc((x - x0)/d + 0.1) for x >= x0, trunc((x - x0)/d - 0.1) below it.
// The caller makes sure d > 0.
int SectionStepCount(double x, double x0, double d);

struct GridNumbers {
  int I = 0;
  int J = 0;
  friend bool operator==(const GridNumbers&, const GridNumbers&) = default;
};

// The grid numbers of a section kTD grid steps from the base section (the
// number along L keeps its base value), and those of a point kL steps along
// it, by the orientation (0-7).
GridNumbers SectionGridLine(const ConversionSettings& s, int kTD);
GridNumbers SampleGridNumbers(const ConversionSettings& s, GridNumbers section, int kL);

// The picture of the orientations lays the sections across the page: L,
// along a section, grows to the right, and the chainage grows downwards from
// one section to the next. A step is one grid step on the page (dy down);
// the arrows are where I and J grow, read off SectionGridLine and
// SampleGridNumbers, so the picture shows what the conversion does.
struct PageStep {
  int dx = 0;
  int dy = 0;
  friend bool operator==(const PageStep&, const PageStep&) = default;
};
struct OrientationArrows {
  PageStep I;
  PageStep J;
};
OrientationArrows OrientationPageArrows(int orientation);

double InterpolateLinear(double l1, double l2, double h1, double h2, double l);

// Codes of a sample value while a grid point is built.
constexpr double kNoHeight = -1.0;       // the layer has no height here
constexpr double kMarkedHeight = -2.0;   // its height here is marked at 9999 or more
constexpr double kUnknownHeight = 9999.9;  // written for a height not determined

// Sets sample[layer] to the height of that working line at L, or to a code.
void LayerHeightAt(const SectionWorkingCopy& ws, int verticalStepRule, double* sample, double l, int layer);

// At most as many grid points as the main program's grid holds come from
// one section; a wider section (against the grid interval) is refused.
constexpr double kMaxGridRows = 64200;

// How many samples of GridPointRows lie within the section's existing
// ground, which is how many rows it can write (infinite when the interval
// is too small against the ground's width to count them).
double GridSampleCount(const SectionWorkingCopy& ws, const ConversionSettings& s);

// The grid-point rows of the repaired section in ws, on the grid line g
// (CP932, CR LF).
std::string GridPointRows(const SectionWorkingCopy& ws, const ConversionSettings& s, const SectionDigits& digits,
                          GridNumbers g);

// The two head lines of each file (CP932, CR LF).
std::string GridPointHead(int orientation);
std::string MeshVolumeHead(int orientation);

// One mesh between two sections: grid numbers, volumes (items 18 and 19
// the totals) and centre.
struct MeshVolume {
  int I = 0;
  int J = 0;
  ItemValues Volumes{};
  ItemValues RawVolumes{};
  double X = 0.0;
  double Y = 0.0;
};

// The mesh steps of consecutive sections: each section added pairs with
// the one before it.
class MeshVolumeBuilder {
 public:
  MeshVolumeBuilder(const ConversionSettings& s, const SectionDigits& digits) : s_(s), digits_(digits) {}

  // Adds section number `position` of the run (its areas already computed)
  // and appends its trace lines and mesh rows. False, with *error set, when
  // the pair holds more than kMaxMeshes meshes.
  bool AddSection(int position, const std::string& name, double td, double l1, double l2,
                  const std::vector<SectionStrip>& strips, const ItemValues& sectionAreas, std::string& rows,
                  std::string& trace, std::string* error);
  const std::vector<MeshVolume>& Meshes() const { return meshes_; }

 private:
  void AddMesh(int ia, int ja, int ib, int jb, double distance);
  void Spread(const ItemValues& pair);
  std::string Row(const MeshVolume& m) const;

  const ConversionSettings& s_;
  SectionDigits digits_;
  std::vector<SectionStrip> prevStrips_;
  std::vector<SectionStrip> curStrips_;
  ItemValues prevAreas_{};
  double prevTD_ = 0.0;
  std::vector<MeshVolume> meshes_;
};

// The strips one grid interval wide between L1 and L2 on grid line g; their
// count, or -1 (strips empty) for more than kMaxStrips strips.
int CalcMeshStrips(const SectionAreaCalculator& calc, const ConversionSettings& s, GridNumbers g, double l1,
                    double l2, std::vector<SectionStrip>& strips);

// What a run refuses before it starts (UTF-8 message), or "" when the
// settings and the chosen list are sound.
std::string ConversionSettingsError(const SectionDocument& doc);

// The doubts a mesh-volume run should ask about (UTF-8 lines): consecutive
// chosen sections not on neighbouring grid lines, a chainage running
// backwards, a base L that is not a multiple of the grid interval, then
// NegativeRoadDoubts.
std::vector<std::string> MeshVolumeDoubts(const SectionDocument& doc);

// The negative road thicknesses (路厚) of the chosen sections' plan lines,
// one UTF-8 line per row in the words of kNegativeRoadDoubt. Each raises the
// deducted formation of the grid points, the mesh volumes and the volume
// reports alike; a section chosen twice is named once.
extern const char* const kNegativeRoadDoubt;  // "断面(%s)の計画高の%d行目の路厚がマイナスです。"
std::vector<std::string> NegativeRoadDoubts(const SectionDocument& doc);

// Asks whether a run goes on despite its doubts: their lines and `question`
// (kConversionDoubtsQuestion) in one はい/いいえ box captioned 確認. True
// when there is no doubt or the answer is はい.
extern const char* const kConversionDoubtsQuestion;  // "このまま変換しますか？"
bool GoOnDespiteDoubts(const std::vector<std::string>& doubts, const char* question);

using ConversionProgressFn = std::function<void(const std::string&)>;

struct ConversionFiles {
  std::string GridPointPath;
  std::string MeshVolumePath;
  std::string TracePath;  // MeshVol.Tmp, by absolute path
  bool GridOn = false;
  bool MeshOn = false;
};

// Converts the chosen sections and writes the files (each through a
// temporary file). False with *error (UTF-8) when the settings are refused,
// a section cannot be converted or a file cannot be written; the working
// copy holds the current section again afterwards and the document is not
// changed.
bool ConvertSections(SectionDocument& doc, const ConversionFiles& files, std::string* error,
                     const ConversionProgressFn& progress = {});

// Writes one output file through a temporary file; false with *error
// naming it (kFileWriteMessage) when it cannot be written.
bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string* error);

// The trace file's absolute path: MeshVol.Tmp in the working folder.
std::string TraceFilePath(const SectionDocument& doc);

}  // namespace tindel
