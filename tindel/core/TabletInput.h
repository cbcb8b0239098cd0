// The digitizer tablet's data, free of any port: the line settings of the
// tablet settings block, the records the tablet sends and what they mean,
// the 4-point correction from tablet counts to (L, H), and the splice of the
// points read into a layer line.
//
// Three tablet models: 0 a Graphtec KD/KW tablet in its command mode
// ("X,Y,button" in integer counts, the reading area fixed by a 4-point
// correction), 1 and 2 a Mutoh TX digitizer that corrects on its own and
// sends "@" records in metres (1 mathematical axes, 2 surveying axes, X and
// Y exchanged) and "CE" at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SerialLine.h"
#include "tindel/core/SectionTypes.h"
#include "tindel/core/SettingsBlocks.h"

namespace tindel {

// ---- Line settings ---------------------------------------------------------------
// The line the settings block's item indexes give: speed 110 .. 28800 bps
// (item 8 and any other value 28800), parity none, even, odd (any other
// value odd), data bits 4 .. 8 (any other value 8), stop bits 1, 1.5, 2 (any
// other value 2), handshake none, XOn/XOff, hardware (any other value none).
platform::SerialSettings TabletSerialSettings(const TabletSettings& s);
// The same settings as the text the tablet manuals give, "9600,N,8,1".
std::string TabletSettingsString(const TabletSettings& s);

// ---- Records -------------------------------------------------------------------------
// Cuts the bytes the tablet sends into records. Every CR or LF ends a
// record; empty records (the LF of CR LF) are skipped. A record holds at
// most 255 bytes: when 256 bytes come without a line end they are dropped,
// and so is everything up to the next line end.
class TabletRecordSplitter {
 public:
  static constexpr std::size_t kLineBufferBytes = 256;

  // The complete records the bytes finish, in order, without line ends.
  std::vector<std::string> Feed(std::string_view bytes);
  void Clear();
  std::size_t Pending() const { return buffer_.size(); }

 private:
  std::string buffer_;
  bool skipping_ = false;
};

struct TabletRecord {
  bool Valid = false;  // false: the record is ignored
  double X = 0.0;
  double Y = 0.0;
  // 1 a point; anything else ends a reading (8 for the Mutoh end record).
  int32_t Button = 0;
  friend bool operator==(const TabletRecord&, const TabletRecord&) = default;
};
constexpr int32_t kTabletPointButton = 1;
constexpr int32_t kTabletEndButton = 8;

// Decodes one record (without its line end) for the model. Model 0: at
// least 9 characters, exactly three integers "X,Y,button". Models 1 and 2:
// "CE..." is the end record; otherwise at least 28 characters starting with
// "@", X the number in characters 1-14 and Y the number from character 15 to
// the next comma or the end. A record whose numbers do not parse is ignored.
TabletRecord ParseTabletRecord(int32_t model, std::string_view record);

// ---- 4-point correction -----------------------------------------------------------------
struct TabletPoint {
  double X = 0.0;
  double Y = 0.0;
  friend bool operator==(const TabletPoint&, const TabletPoint&) = default;
};
// Corner k (1 lower left, 2 lower right, 3 upper right, 4 upper left) of the
// correction, and setting it.
TabletPoint CorrectionCorner(const FourPointCorrection& c, int k);
void SetCorrectionCorner(FourPointCorrection& c, int k, TabletPoint p);

// A tablet reading as (L, H). Model 1: (X, Y); model 2: (Y, X); model 0:
// by the signed distances of the reading from the four sides of the
// corrected quadrilateral, so that the left side gives L min, the right side
// L max, the bottom H min and the top H max.
void TabletToSection(const FourPointCorrection& c, int32_t model, double x, double y, double& l, double& h);

// Null when corners 1-2-3-4 make a convex quadrilateral with an area, else
// the message that refuses them.
const char* CheckCorrectionCorners(const FourPointCorrection& c);
extern const char* const kBadCornersMessage;

// "X=%5d Y=%5d" of a corner with the blanks of a number shown as "0"
// ("X=00050 Y=00100"); a negative count keeps its sign in front.
std::string CornerText(TabletPoint p);

// ---- Splice ----------------------------------------------------------------------------------
// A point read, already in metres.
struct ReadPoint {
  double L = 0.0;
  double H = 0.0;
  friend bool operator==(const ReadPoint&, const ReadPoint&) = default;
};
// Puts the points read (in reading order) into the line: the points from the
// first whose L is at least P[0].L - 0.001 to the last whose L is at most
// P[n-1].L + 0.001 are removed, and the read points go in their place with
// valid numbers, phi 0.0 and road thickness 0.0. False, with the line
// unchanged, when nothing was read or the line would pass 1000 points.
bool SpliceTabletPoints(LayerLine& line, const std::vector<ReadPoint>& read);

}  // namespace tindel
