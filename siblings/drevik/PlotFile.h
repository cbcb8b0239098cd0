// The plot files the plotter reads, as data: one page per file, one item per
// record, every length in millimetres. No Qt here, so the tests can link it.
//
// A plot file is CP932 text, CR LF (LF is accepted too): the title line,
// "PS1,1,1", then one record per line (a two-letter command and its
// comma-separated fields), and "PL0,0,999" last. Reals are whole hundredths
// of a millimetre (hundredths of a degree for angles).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "siblings/common/TextBlocks.h"

namespace drevik {

enum class ItemKind : std::uint8_t {
  kLine,    // DL x1,y1,x2,y2,dash,gap,pattern,weight
  kPoint,   // PL x,y,code (999 ends the file; 3 gives the drawing area)
  kMark,    // AP x,y,size,mark (12 fill, 22 cut)
  kCircle,  // GC start x,y, centre x,y, end x,y, kind
  kArrow,   // AH tail x,y, head x,y, size1, size2, kind
  kText,    // VJ x,y,height,width,angle,flag,text
  kArea,    // CS x1,y1,x2,y2
};

// A drawing holds a million items: one takes 80 bytes, its text kept with
// the page's: a page holds 2.6 times its file for the largest drawing (31
// bytes a record) and 10.5 times for one of the shortest records (8 bytes),
// see kLargestPlotFile.
struct PlotItem {
  ItemKind kind = ItemKind::kLine;
  int line = 0;  // line number in the file, from 1
  // The reals in file order, in millimetres (the VJ angle in degrees).
  double v[6] = {0, 0, 0, 0, 0, 0};
  // The integer fields in file order: DL pattern and weight; PL code; AP mark;
  // GC and AH kind; VJ flag.
  int a = 0;
  int b = 0;
  std::string_view textCp932;  // VJ: the text as written (in the page's text)
};

// One character cell of a text: the character and where its cell starts,
// measured along the text's baseline from the text's origin, in millimetres.
// Every CP932 byte is half a character width, so a full-width character takes
// `width` and a one-byte character width / 2.
struct TextCell {
  std::string utf8;
  double offset = 0;
  double width = 0;
};
std::vector<TextCell> LayoutText(std::string_view cp932, double width);

struct Extents {
  bool empty = true;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  void Add(double x, double y);
};

struct PlotPage {
  std::string source;     // the file it came from (for messages)
  std::string titleUtf8;  // line 1
  // Grows without moving what it holds: a page of a million items is never
  // held twice while it is read.
  std::deque<PlotItem> items;
  bool ended = false;     // "PL0,0,999" was read
  std::vector<std::string> warnings;  // UTF-8, with line numbers (the first 200)
  std::size_t warningsLeftOut = 0;    // those past the first 200, only counted
  // What the items' texts point into; copies of the page share it.
  std::shared_ptr<const siblings::TextBlocks> text;
};

// Reads a whole plot file. Never fails: records that cannot be read are left
// out with a warning, and a file without its end record is kept as far as it
// goes (with a warning).
PlotPage ParsePlotText(std::string_view bytes, std::string source = {});

// The largest plot file read: the largest drawing of a full site (the
// volume-calculation drawing of 64,009 grid points with every item ticked,
// in one frame) takes 56 MB; its page held in memory takes 2.6 times its
// file, 3.6 times while the file is read. A file of the shortest records
// ("PL0,0,0" and LF) at this limit takes 10.5 times (2.8 GB) held and 11.5
// times (3.1 GB) while read. A larger file is refused as one that cannot be
// opened.
constexpr std::uint64_t kLargestPlotFile = std::uint64_t{256} << 20;

// Reads a file from disk; false with *error set when it cannot be opened (a
// file larger than kLargestPlotFile among them) or read, or there is no
// memory for its page.
bool LoadPlotFile(const std::string& path, PlotPage& page, std::string* error);

// The area every item of the page covers (text cells, mark radii and arrow
// heads included; the end record left out).
Extents PageExtents(const PlotPage& page);

// The corners of a text's cells after rotation: what a text covers on paper.
void TextCorners(const PlotItem& text, double xs[4], double ys[4]);

}  // namespace drevik
