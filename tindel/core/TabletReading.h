// Reading layer lines from the digitizer tablet (UiMode 400), and the port
// handling the 4-point correction dialog shares with it.
//
// Two ports: `which` 0 is the main window's (reading points), 1 the 4-point
// dialog's (reading corners). Each is a platform SerialLine opened with the
// document's tablet settings on COM(port + 1); what it receives is cut into
// records, and every record is decoded in order. TabletState says what a
// record means: 1001 a point of the current layer line, 1101-1104 corner
// (1)-(4) of the correction; 0 drops what arrives.
//
// The points read wait here until the tablet's end button (or the end of
// the mode) offers them for the working copy; only the end of the mode
// stores the working copy into its record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Canvas.h"
#include "platform/core/SerialLine.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionView.h"
#include "tindel/core/TabletInput.h"

namespace tindel {

enum TabletStateValue : int32_t {
  kTabletIdle = 0,
  kTabletReadingPoints = 1001,
  kTabletCorner1 = 1101,  // waiting for corner (1); 1102-1104 for (2)-(4)
  kTabletCorner4 = 1104,
};

constexpr int kTabletMainPort = 0;
constexpr int kTabletCornerPort = 1;
// Points one reading keeps.
constexpr int kMaxTabletPoints = 1000;
// Colours of the points read: after each point, and in a redraw.
constexpr platform::TColor kTabletPointColour = 0xFFFF00;
constexpr platform::TColor kTabletRedrawColour = platform::clYellow;

extern const char* const kTabletErrorFormat;     // "RS-232Cエラー(%s)"
extern const char* const kAskAcceptTabletPoints;  // "タブレット読み込みが行われました。..."
extern const char* const kAskKeepTabletEdits;     // "タブレット読み取りが行われました。..."
extern const char* const kPromptCorrection;       // "読み取り領域をタブレットから読みとってください"
extern const char* const kMutohCorrectionMessage;
extern const char* const kCorrectionWhileReadingMessage;
// Shown (caption エラー) when the points of a reading lie where a section
// cannot hold them (beyond ±1,000,000,000 m, as a skewed four-point
// correction can put them): the line is kept as it was.
extern const char* const kTabletPointsTooLargeMessage;

// The prompt that starts a reading, and the one after each point, by model.
std::string ReadingStartPrompt(int32_t model);
std::string PointReadPrompt(int32_t model, int number, double l, double h);

class TabletReading {
 public:
  TabletReading(SectionDocument& doc, SectionViewRenderer& view, std::function<void(const std::string&)> setPrompt);
  ~TabletReading();

  int32_t TabletState = kTabletIdle;
  std::vector<ReadPoint> PointsRead;

  // Redraws the whole view (the main window also repaints its image).
  std::function<void()> Redraw;
  // The overlay of the points read changed without a redraw.
  std::function<void()> Overlaid;
  // A reading ended at the tablet (the layer box may be used again).
  std::function<void()> ReadingEnded;
  // Corner k (1-4) was read on the dialog's port.
  std::function<void(int k, TabletPoint p)> CornerRead;

  // ---- Ports ----------------------------------------------------------------------------------------
  // 1 when the port was open already, 0 after opening it (model 0 is sent
  // "P"), -1 when it could not be opened: "RS-232Cエラー(…)" was shown and
  // TabletState is 0.
  int OpenTabletPort(int which);
  // Resets the prompt; 1 when the port was not open, else sends model 0 "S",
  // closes it and returns 0.
  int CloseTabletPort(int which);
  bool IsPortOpen(int which) const;
  // What a port received; records are handled in order as long as a state
  // wants them.
  void HandleData(int which, std::string_view bytes);
  // A line condition: "RS-232Cエラー(…)", then the port is closed. Returns 1.
  int HandleError(int which, platform::SerialFault fault);
  // One decoded record; returns its button code (0 for an ignored record).
  int32_t HandleRecord(int which, const TabletRecord& record);

  // Offers the points read for the current layer line and forgets them:
  // 0 accepted, -1 discarded (no layer, the answer No, or the line would
  // pass 1000 points, which is said).
  int AcceptTabletPoints();

  // ---- Commands ---------------------------------------------------------------------------------------
  // Entering the mode: false (nothing changes) without a current section.
  bool BeginMode();
  // タブレット読み取り: the start prompt, the points read are dropped, the
  // main port opens and TabletState becomes 1001. False when the port did
  // not open (the state stays 0).
  bool StartReading();
  // タブレット終了: offers waiting points, then asks whether the edits are
  // kept (Yes stores, No reloads). False on Cancel: the mode goes on.
  bool EndMode();
  // ４点補正: true when the dialog may open (model 0 and the main port
  // closed, so no reading runs); otherwise says why and returns false.
  bool MayCorrect();

  // The polyline of the points read, with a mark at each, in `colour`.
  void DrawTabletPoints(platform::TColor colour);

 private:
  void AddPoint(double l, double h);
  // Points `first` on, joined to the one before.
  void DrawPointsFrom(std::size_t first, platform::TColor colour);

  SectionDocument& doc_;
  SectionViewRenderer& view_;
  std::function<void(const std::string&)> setPrompt_;
  std::array<std::unique_ptr<platform::SerialLine>, 2> lines_;
  std::array<TabletRecordSplitter, 2> splitters_;
};

}  // namespace tindel
