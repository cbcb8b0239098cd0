// The contour drawing (ｺﾝﾀ図): one plot file per drawing frame with the
// frame's base and the contour or cut/fill map of ContourMapKind, handed to
// the plotter.
#pragma once

#include <cstdint>
#include <string>

#include "common/PlotRun.h"

namespace brasko {

struct Project;

inline constexpr const char* kPlaceFrameMessage = "作図枠を配置してください。";

// The title of frame f (0-based) for a map kind (out of range counts as 1):
// "ｺﾝﾀ図(計画) 　[  1枠]", "ｺﾝﾀ図(現況) 　[  1枠]", "切盛分布図    [  1枠]".
std::string ContourDrawingTitle(int32_t kind, int frame);

// The 作図枠 boxes as the dialog opens them: the stored options, or 格子点
// alone when none is stored as 1.
void InitialContourFrameOptions(const Project& p, bool options[3]);

// Stores the boxes that differ from ContourPlotFrameOptions; each change
// sets ModifiedFlag.
void StoreContourFrameOptions(Project& p, const bool options[3]);

enum class ContourDrawingResult {
  kNoFrame,      // told the user to place a frame
  kNoGridPoint,  // no live grid point: nothing done
  kPlotted,
  kNotPlotted,   // nothing written, refused or failed (the run told the user), or the plotter did not start
};

// 作図: writes pdata000.PLT ... for every frame into files' folder, then
// DirPath2.inf and "Drevik.exe" through FinishPlotRun.
ContourDrawingResult RunContourDrawing(const Project& p, const bool options[3], kelvaro::PlotRunFiles& files);

}  // namespace brasko
