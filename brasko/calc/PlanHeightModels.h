// Plan heights proposed for the grid points of a plan region
// (Project::PlanRegionPoints): an inclined plane (勾配指定モデル), or the
// ground relaxed like water until neighbours keep within an allowed slope on
// a tilted base (疑似水柱モデル); then a balance that shifts the region until
// its converted cut equals its converted fill, and the search for the
// inclination with the least converted cut.
//
// Directions are degrees in mathematical coordinates (the downhill
// direction); gradients and tolerances are in the study's GradientUnit
// (1 degrees, otherwise percent). A slope s becomes the height change per
// metre sin(s) (degrees) or s / sqrt(s² + 10000) (percent).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brasko {

struct Project;
class PlanRegionVolumes;
struct VolumeSums;

// The height change of one grid step along I and along J.
struct InclinationTerms {
  double kI = 0;
  double kJ = 0;
};

// The height change per metre of a slope in the unit (1 degrees, otherwise percent).
double SlopePerMetre(int32_t gradientUnit, double slope);
// The direction turned for the grid orientation: 造成 (1) -a, 数学 (2) a,
// every other code (測量) 90 - a, as the coordinate transforms read them.
double GridDirection(int32_t gridAxes, double direction);
InclinationTerms ComputeInclination(const Project& p, double direction, double gradient);

// One int per grid-point slot (plus one spare): 1 for the slots listed in
// PlanRegionPoints, 0 otherwise. Listed positions outside the table are left out.
std::vector<int32_t> MakeRegionPointFlags(const Project& p);

// The plan heights of the listed region points, in list order (an entry
// outside the table gives 0), and putting them back exactly.
std::vector<double> SavePlanHeights(const Project& p);
void RestorePlanHeights(Project& p, const std::vector<double>& saved);

// Plan height := RoundValue(1000 - I kI - J kJ) for every region point.
int32_t ApplyGradientPlane(Project& p, double direction, double gradient);

// The relaxation gives up after this many sweeps.
constexpr int32_t kMaxRelaxSweeps = 10000;

enum RelaxResult : int32_t {
  kRelaxSettled = 0,
  kRelaxNotSettled = -1,   // the heights it started from were put back
  kRelaxBadTolerance = -2, // tolerance 0 or less (or not a number): nothing done
  kRelaxBadWidths = -3,    // a mesh width of 0 or less: nothing done
};

inline constexpr const char* kRelaxNotSettledMessage =
    "疑似水柱モデルの計算が収束しませんでした。勾配許容誤差を大きくして下さい。";
inline constexpr const char* kToleranceMessage = "勾配許容誤差は、0より大きい値を入力して下さい。";

// Sweeps the region until no flagged point differs from a flagged
// neighbour by more than the allowed difference, each sweep computed from
// the heights at its start; every sweep shows the count of points still
// moving in the progress window. Plan heights are not rounded. `sweeps`
// receives the number of sweeps run.
int32_t RelaxWaterColumn(Project& p, const std::vector<int32_t>& flags, double tolerance,
                         int32_t maxSweeps = kMaxRelaxSweeps, int32_t* sweeps = nullptr);

// Ground tilted by the inclination, relaxed, tilted back. On a relaxation
// that does not settle (or a refused tolerance) the plan heights are as at
// the call, and the relaxation's result is returned.
int32_t ApplyPseudoWaterColumn(Project& p, const std::vector<int32_t>& flags, double direction, double gradient,
                               double tolerance, int32_t maxSweeps = kMaxRelaxSweeps);

// Shifts the region until its converted cut equals its converted fill:
// step := RoundValue((cut - fill) / area) added to every region point, until
// the step vanishes or stops shrinking (the last step stays). A region of
// area 0 or less, or one that cannot be summed, is left alone.
// Returns the number of steps added; sumCount, when given, is raised by
// the number of region sums run. current, when given, receives the region
// sums of the heights as they are left: the balance's last sum when no step
// followed it, otherwise one more sum.
int32_t BalanceCutFill(Project& p, const PlanRegionVolumes& region, int32_t* sumCount = nullptr,
                       VolumeSums* current = nullptr);
// The same for the region around the site point (x, y).
int32_t BalanceCutFill(Project& p, double x, double y);

// ---- Least-cut search ---------------------------------------------------------

struct LeastCutSearch {
  bool gradientModel = true;   // 勾配指定モデル; otherwise 疑似水柱モデル
  double directionStep = 10;   // H: 0.0001 or less becomes 10
  double maxGradient = 0;      // K: 0 searches nothing; the water-column model's gradient
  double tolerance = 0;        // G: the water-column model's tolerance
  int workers = 0;             // threads the trials are spread over; 0: one per core
  int64_t chunk = 0;           // trials run between two takings of outcomes; 0: 65,536
};

struct LeastCutResult {
  bool searched = false;  // false: K was 0, nothing changed
  bool found = false;     // some trial ended with a converted cut
  double direction = 0;
  double gradient = 0;    // the gradient model's best; else K
  int64_t trials = 0;
  int64_t sums = 0;       // region sums over all trials
  int64_t skipped = 0;    // water-column trials that did not settle
};

// The gradient step of the search for the largest gradient K.
double SearchGradientStep(double maxGradient);

// Above this many trials the dialog asks before it searches (the standard
// search, step 10 and K = 5, is 1,836 trials).
constexpr int64_t kAskLeastCutTrials = 20000;
// The question asked then, with the count grouped by thousands.
std::string ManyTrialsQuestion(int64_t trials);

// The trials of a search, counted exactly as it runs them (a count too
// large for int64 is given as its largest value).
int64_t LeastCutTrialCount(const LeastCutSearch& search);

// Tries the directions 0, H, 2H, ... below 360 (and for the gradient model
// the gradients 0, gs, ... up to K) with a balance each, keeping the first
// trial with the least converted cut of the region. The region's plan
// heights are those of the last trial that settled afterwards. Trials run
// side by side on copies of the project; the outcome is the same as trying
// them one after another. The progress window shows the trial count.
LeastCutResult FindLeastCutInclination(Project& p, const std::vector<int32_t>& flags, double x, double y,
                                       const LeastCutSearch& search);

}  // namespace brasko
