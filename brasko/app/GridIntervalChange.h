// What the grid-interval dialog (格子点間隔の変更) does apart from its
// widgets: 計算 resamples the grid into KH_DIST.CSV in the start folder,
// 確定 reads that file back in place of the grid points and takes the new
// widths. The design reference follows the dialog's reference point, so
// every point (and everything placed in site coordinates) keeps its place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "brasko/calc/GridResample.h"

namespace brasko {

struct Project;

inline constexpr const char* kGridIntervalFile = "KH_DIST.CSV";
inline constexpr const char* kGridIntervalNoResultMessage =
    "新しい格子点データがありません。[計算]ボタンを押して作成してください。";
inline constexpr const char* kGridIntervalConfirmMessage =
    "現在の格子点データを消去して、新しい格子点データに置き換えます。実行してよろしいですか？";
inline constexpr const char* kGridIntervalWriteMessage = "KH_DIST.CSVの書き込みに失敗しました。";
// What the project file cannot hold, refused by 計算 before anything is
// written: a reference number no grid point may carry, new grid numbers
// beyond those, and (with "%d", "%d" its numbers) a reference point whose
// site coordinates pass the value limit. A new interval beyond the limit
// gets kIntervalTooLargeMessage, as does a new interval so many times the
// current one that the factor passes the greatest a resampling takes.
inline constexpr const char* kGridReferenceRangeMessage = "基準の格子点番号は、-32767～32766の値を入力して下さい。";
inline constexpr const char* kGridNumbersRangeMessage =
    "新しい格子点番号が-32767～32766を超えます。\n基準の格子点番号か新しい格子点間隔を見直して下さい。";
inline constexpr const char* kGridReferenceFarMessage =
    "基準の格子点(I=%d, J=%d)の座標値が大きすぎます。\n基準の格子点番号を見直して下さい。";
// "%d", "%d": points written, points read back.
inline constexpr const char* kGridIntervalReadMessage =
    "KH_DIST.CSVから新しい格子点データを読み込めませんでした。(作成%d点、読込%d点) 格子点データは変更していません。";

// The texts shown on opening: current widths "%3.2f", the number of live
// points "%d" and the default reference point, the smallest live I and J.
struct GridIntervalShown {
  std::string oldI, oldJ, points, refI, refJ;
};
GridIntervalShown GridIntervalOnShow(const Project& p);

class GridIntervalChange {
 public:
  GridIntervalChange(Project& p, std::string startFolder);

  // 計算: reads the four fields strictly, decides the factors from the
  // stored widths, refuses a result the project file cannot hold,
  // resamples and writes the file. "" on success (Points() then counts the
  // lines written), else the message to show; a refused run leaves no
  // result and no file.
  std::string Compute(std::string_view newI, std::string_view newJ, std::string_view refI, std::string_view refJ);
  // Any edit of the fields: the result no longer matches them.
  void Invalidate() { points_ = 0; }
  int32_t Points() const { return points_; }
  std::string Path() const;

  // 確定 (after Yes): replaces the grid points by the file this object
  // wrote, takes the new widths and moves the design reference to the
  // reference point. "" on success; else the message, with nothing changed.
  std::string Replace();

 private:
  Project& p_;
  std::string startFolder_;
  int32_t points_ = 0;
  double newI_ = 0, newJ_ = 0;
  int32_t refI_ = 0, refJ_ = 0;
};

}  // namespace brasko
