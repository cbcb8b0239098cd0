/*
 * Builds the plain-text listing of the study's conditions as CP932 bytes and writes it to a file
 * in one atomic step. Every line goes through Put, which turns its UTF-8 format into CP932, turns
 * each "\n" into CR LF, and only then fills in the values. Fixed-size text fields are turned into
 * strings by Field. CheckListText writes the design, calculation, soil-layer and classification
 * sections in that order, and WriteCheckList hands the finished text to an atomic file write. No
 * state is kept between calls.
 */
#include "brasko/io/CheckList.h"

#include <algorithm>

#include "common/AtomicFile.h"
#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {

namespace {

// The format is written in UTF-8 in the source; it is turned into CP932
// before the values are put in, so %s fields (CP932 already) and %-16s
// widths count CP932 bytes, and every "\n" becomes CR LF.
std::string CpFormat(const char* utf8Format) {
  // The text is converted before any CR is added, so the loop below works on CP932 bytes. A '\n'
  // byte cannot be the second byte of a CP932 double-byte character, because those bytes start at
  // 0x40.
  std::string f = platform::ToCp932(utf8Format);
  std::string out;
  // This leaves room for a few CRs. A format with more line ends just lets the string grow.
  out.reserve(f.size() + 8);
  for (char c : f) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

template <class... Args>
void Put(std::string& out, const char* utf8Format, Args... args) {
  const std::string f = CpFormat(utf8Format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  out += platform::Format(f.c_str(), args...);
#pragma GCC diagnostic pop
}

// N is the declared size of the char array. It is passed on so that FieldText gets the field's
// full stored width.
template <std::size_t N>
std::string Field(const char (&f)[N]) {
  return platform::FieldText(f, N);
}

}  // namespace

std::string CheckListText(const Project& p) {
  const DesignConditions& d = p.Design;
  const CalcConditions& c = p.Calc;
  const SoilLayerConditions& s = p.SoilLayers;
  std::string o;

  Put(o, "・設計条件\n\n");
  Put(o, "    業務名：%s\n", Field(d.JobName).c_str());
  Put(o, "    備　考：%s\n\n", Field(d.Remarks).c_str());
  Put(o, "    メッシュ幅............( I=%6.1f m ,J=%6.1f m )\n\n", d.MeshWidthI, d.MeshWidthJ);
  Put(o, "    ブロック集計間隔      ( I=%4d ,J=%4d )\n", d.BlockPitchI, d.BlockPitchJ);
  Put(o, "    ブロック集計範囲  開始( I=%4d ,J=%4d )\n", d.BlockRange[0], d.BlockRange[1]);
  Put(o, "                      終了( I=%4d ,J=%4d )\n", d.BlockRange[2], d.BlockRange[3]);
  // Each two-way or three-way choice below prints its last wording for every value that matches no
  // earlier branch. For example, an AutoExtendRange of 5 is listed as extending, and a TopsoilMode
  // of 0 or 3 as discarded.
  if (d.AutoExtendRange == 0)
    Put(o, "    ※　ブロック集計範囲の自動拡張はしない\n\n");
  else
    Put(o, "    ※　ブロック集計範囲の自動拡張をする\n\n");
  if (d.GridAxes == 1)
    Put(o, "    格子点　座標系：造成(I:上→下、J:左→右)\n");
  else if (d.GridAxes == 2)
    Put(o, "    格子点　座標系：数学(I:下→上、J:左→右)\n");
  else
    Put(o, "    格子点　座標系：測量(I:左→右、J:下→上)\n");
  Put(o, "            基準座標値：( I=%4d ,J=%4d )\n", d.RefGridI, d.RefGridJ);
  if (d.CoordAxes == 1)
    Put(o, "    座標値　座標系：造成(X:左→右、Y:上→下)\n");
  else if (d.CoordAxes == 2)
    Put(o, "    座標値　座標系：数学(X:左→右、Y:下→上)\n");
  else
    Put(o, "    座標値　座標系：測量(X:下→上、Y:左→右)\n");
  Put(o, "            基準座標値：( X=%12.3f ,Y=%12.3f )\n", d.RefX, d.RefY);
  Put(o, "\n");

  Put(o, "・計算条件\n\n");
  // VolumeFormula values 1 to 4 name the mesh formulas. Any other value, including 0 or a negative
  // one, is listed as the cross-section method.
  switch (c.VolumeFormula) {
    case 1: Put(o, "    土量計算式:１点法\n"); break;
    case 2: Put(o, "    土量計算式:４点柱状法\n"); break;
    case 3: Put(o, "    土量計算式:４点平均法\n"); break;
    case 4: Put(o, "    土量計算式:４点平均標高法\n"); break;
    default: Put(o, "    土量計算式:平均断面法(横断法)\n"); break;
  }
  if (c.FourPointMinCorners == 1)
    Put(o, "    ※　柱状法、平均標高法でメッシュ構成点が１点でも計算する\n");
  else
    Put(o, "    ※　柱状法、平均標高法でメッシュ構成点が４点なければ計算しない\n");
  if (c.GradientHeightBasis == 1)
    Put(o, "    ※　勾配を算定する高さは現況高を使用する\n");
  else if (c.GradientHeightBasis == 2)
    Put(o, "    ※　勾配を算定する高さは計画高を使用する\n");
  else
    Put(o, "    ※　勾配を算定する高さは現況と計画の平均高を使用する\n");
  if (c.GradientUnit == 1)
    Put(o, "    ※　勾配の単位として度を使用する\n\n");
  else
    Put(o, "    ※　勾配の単位として％を使用する\n\n");
  Put(o, c.MeshHaulOn == 0 ? "    メッシュ内運土を計算しない\n" : "    メッシュ内運土を計算する\n");
  Put(o, c.BlockInnerHaulOn == 0 ? "    ブロック内運土を計算しない\n" : "    ブロック内運土を計算する\n");
  Put(o, c.ManualHaulOn == 0 ? "    ブロック間手動運土を計算しない\n" : "    ブロック間手動運土を計算する\n");
  Put(o, c.AutoHaulOn == 0 ? "    ブロック間自動運土を計算しない\n" : "    ブロック間自動運土を計算する\n");
  if (c.TreadSettlementMode == 1)
    Put(o, "    ※　踏込沈下を盛土として計上する\n");
  else
    Put(o, "    ※　踏込沈下分だけ地盤高を下げる\n");
  if (c.TopsoilMode == 1)
    Put(o, "    ※　表土を切土として計上する\n\n");
  else if (c.TopsoilMode == 2)
    Put(o, "    ※　表土を土砂に含めて計上する\n\n");
  else
    Put(o, "    ※　表土は捨てるので土量に計上しない\n\n");
  // Decimals is indexed by the rounding kinds. The gradient's digits are at index 6, which has no
  // named constant here.
  Put(o, "     小数点以下桁数：高  さ %2d桁    面  積 %2d桁\n", c.Decimals[kHeight], c.Decimals[kArea]);
  Put(o, "                     土  量 %2d桁    距  離 %2d桁\n", c.Decimals[kVolume], c.Decimals[kDistance]);
  Put(o, "                     座標値 %2d桁    仕事量 %2d桁\n", c.Decimals[kCoordinate], c.Decimals[kWork]);
  Put(o, "                     勾  配 %2d桁\n", c.Decimals[6]);
  Put(o, "\n");

  Put(o, "・土層条件\n\n");
  Put(o, "    土層名称　　　　使用区分　入力方法　変化率  (運搬中)\n");
  // This covers codes 1 to 18 without 14 and 15, so 16 rows. Each name is padded by %-16s to 16
  // CP932 bytes, because the name is CP932 already.
  for (int code = 1; code <= 18; ++code) {
    if (code == 14 || code == 15) continue;
    Put(o, "    %-16s", Field(s.ItemName[code]).c_str());
    Put(o, s.ItemUsed[code] == 0 ? " しない   " : "  する    ");
    Put(o, s.InputMethod[code] == 0 ? "  層厚    " : "  標高    ");
    Put(o, "%6.1f  (%6.1f)\n", s.ChangeRateAfterHaul[code], s.ChangeRateInHaul[code]);
  }
  Put(o, "\n");

  Put(o, "・分類条件\n\n");
  Put(o, "    距離の分類                  勾配の分類");
  Put(o, c.GradientUnit == 1 ? "(度)\n" : "(％)\n");
  Put(o, "        from      to  weight        from      to  weight\n");
  const ClassTable& dist = p.Classes.DistanceClasses;
  const ClassTable& grad = p.Classes.GradientClasses;
  // Both Counts are clamped to 0..kClassRows, so a bad Count cannot index past the rows. The loop
  // runs to the longer table. For example, with 3 distance rows and 5 gradient rows, rows 3 and 4
  // print only the gradient columns, indented past the distance columns.
  const int nd = std::clamp(dist.Count, 0, kClassRows);
  const int ng = std::clamp(grad.Count, 0, kClassRows);
  for (int r = 0; r < std::max(nd, ng); ++r) {
    if (r < nd && r < ng) {
      Put(o, "    %8.1f%8.1f%8.4f  %8.1f%8.1f%8.4f\n", dist.From[r], dist.To[r], dist.Weight[r], grad.From[r],
          grad.To[r], grad.Weight[r]);
    } else if (r < nd) {
      Put(o, "    %8.1f%8.1f%8.4f\n", dist.From[r], dist.To[r], dist.Weight[r]);
    } else {
      Put(o, "                              %8.1f%8.1f%8.4f\n", grad.From[r], grad.To[r], grad.Weight[r]);
    }
  }
  return o;
}

int WriteCheckList(const Project& project, const std::string& folder) {
  // The path is a plain concatenation, so folder must end in a separator. The bool from the atomic
  // write becomes 0 or -1.
  return kelvaro::WriteFileAtomically(folder + kCheckListFileName, CheckListText(project)) ? 0 : -1;
}

}  // namespace brasko
