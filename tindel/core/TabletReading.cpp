/*
 * Drives tablet reading in the section view, with one serial line and one TabletRecordSplitter for
 * each valid port: the main port reads terrain points and the corner port reads the 4-point
 * corners. Bytes arrive through a line's OnData, are split and parsed, and HandleRecord acts
 * according to TabletState. While points are being read, the point button adds a converted (L, H)
 * to PointsRead and draws it, and any other button closes the port and offers the points. The
 * corner states step through 1..4, and each corner is reported through CornerRead. Points reach
 * the working section only through AcceptTabletPoints, after a yes and after the splice and file
 * checks pass. Calls go BeginMode, then StartReading, then EndMode.
 */
#include "tindel/core/TabletReading.h"

#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "tindel/core/SectionFile.h"
#include "tindel/core/SectionGuards.h"
#include "tindel/core/SectionPick.h"

namespace tindel {

const char* const kTabletErrorFormat = "RS-232Cエラー(%s)";
const char* const kAskAcceptTabletPoints = "タブレット読み込みが行われました。読み込み内容を有効にしますか？";
const char* const kAskKeepTabletEdits = "タブレット読み取りが行われました。読み取り内容を有効にしますか？";
const char* const kPromptCorrection = "読み取り領域をタブレットから読みとってください";
const char* const kMutohCorrectionMessage = "武藤工業 TXシリーズはデジタイザ側で読み取り補正を行ってください。";
const char* const kCorrectionWhileReadingMessage =
    "タブレット読み取り中は４点補正できません。読み取りを終了してから行ってください。";
const char* const kTabletPointsTooLargeMessage =
    "読み取った点の座標が大きすぎるため、読み込み内容を有効にできません。４点補正を確認してください。";

std::string ReadingStartPrompt(int32_t model) {
  return model == 0 ? "地形の読み取りを開始します。Ｚボタンで地形を読みとってください(Ｚ以外：読取終了)－４点補正してありますか？"
                    : "地形の読み取りを開始します。データインボタンで地形を読みとってください(ＣＥボタン：読取終了)－４点補正してありますか？";
}

// HandleRecord passes PointsRead.size()+1 before AddPoint runs, so the number is the one this
// point gets if it is kept.
std::string PointReadPrompt(int32_t model, int number, double l, double h) {
  return model == 0
             ? platform::Format("No.%d X=%4.3f Y=%4.3f を読み取りました。続けてＺボタンで地形を読みとってください(Ｚ以外：読取終了)",
                                number, l, h)
             : platform::Format("No.%d X=%4.3f Y=%4.3f を読み取りました。続けてデータインボタンで地形を読みとってください(ＣＥボタン：読取終了)",
                                number, l, h);
}

namespace {

void ShowTabletError(const std::string& what) {
  platform::ShowMessage(platform::Format(kTabletErrorFormat, what.c_str()), platform::kCaptionError,
                        platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

bool ValidPort(int which) { return which == kTabletMainPort || which == kTabletCornerPort; }

}  // namespace

TabletReading::TabletReading(SectionDocument& doc, SectionViewRenderer& view,
                             std::function<void(const std::string&)> setPrompt)
    : doc_(doc), view_(view), setPrompt_(std::move(setPrompt)) {}

TabletReading::~TabletReading() {
  // Each callback captures this, so it is cleared before Close; no late data or fault event can
  // then call into this object.
  for (auto& line : lines_)
    if (line) {
      line->OnData = nullptr;
      line->OnError = nullptr;
      line->Close();
    }
}

bool TabletReading::IsPortOpen(int which) const {
  // The port is validated first, so lines_ is only ever indexed with a valid port.
  return ValidPort(which) && lines_[static_cast<std::size_t>(which)] && lines_[static_cast<std::size_t>(which)]->IsOpen();
}

int TabletReading::OpenTabletPort(int which) {
  if (!ValidPort(which)) return 0;
  auto& line = lines_[static_cast<std::size_t>(which)];
  // Returns 1 when the line is already open, 0 when it was just opened or the port is invalid, and
  // -1 on failure.
  if (line && line->IsOpen()) return 1;
  if (!line) {
    line = platform::CreateSerialLine();
    // The callbacks are installed once, when the line object is created, and are reused on every
    // reopen.
    line->OnData = [this, which](std::string_view bytes) {
      // The bytes are copied, so HandleData works on a buffer of its own.
      const std::string copy(bytes);
      platform::GuardCommand([&] { HandleData(which, copy); });
    };
    line->OnError = [this, which](platform::SerialFault fault) {
      platform::GuardCommand([&] { HandleError(which, fault); });
    };
  }
  std::string why;
  // Port item 0 is COM1, hence the +1.
  const std::string device = platform::SerialDevicePath(doc_.Tablet.Port + 1);
  const platform::SerialSettings settings = TabletSerialSettings(doc_.Tablet);
  // The first reason found wins: unsupported settings, then an unknown device, then a failed open.
  if (const char* refused = platform::UnsupportedSerialSettings(settings)) {
    why = refused;
  } else if (device.empty()) {
    why = platform::Format("COM%d は使えません", doc_.Tablet.Port + 1);
  } else if (line->Open(device, settings, &why)) {
    // The splitter is cleared on each open, so bytes left from an earlier session cannot prefix
    // the first record.
    splitters_[static_cast<std::size_t>(which)].Clear();
    // Model 0 gets "P" on opening and "S" on closing; the other models get nothing.
    if (doc_.Tablet.Model == 0) line->Write("P");
    return 0;
  }
  // Any failure sets TabletState to idle, so records arriving later are ignored.
  TabletState = kTabletIdle;
  ShowTabletError(why);
  return -1;
}

int TabletReading::CloseTabletPort(int which) {
  // The prompt is reset even when no port is open.
  setPrompt_(kDefaultPrompt);
  // Returns 1 for a valid port that was not open, and 0 for an invalid port or after closing one.
  if (!IsPortOpen(which)) return ValidPort(which) ? 1 : 0;
  auto& line = lines_[static_cast<std::size_t>(which)];
  if (doc_.Tablet.Model == 0) line->Write("S");
  line->Close();
  splitters_[static_cast<std::size_t>(which)].Clear();
  return 0;
}

void TabletReading::HandleData(int which, std::string_view bytes) {
  if (!ValidPort(which)) return;
  TabletRecordSplitter& splitter = splitters_[static_cast<std::size_t>(which)];
  // While idle, bytes and any partial record are thrown away, so a stale fragment cannot join the
  // next reading's first record.
  if (TabletState == kTabletIdle) {
    splitter.Clear();
    return;
  }
  for (const std::string& record : splitter.Feed(bytes)) {
    // The end of a reading closes the port: what came after it is dropped.
    if (TabletState == kTabletIdle || !IsPortOpen(which)) break;
    HandleRecord(which, ParseTabletRecord(doc_.Tablet.Model, record));
  }
}

int TabletReading::HandleError(int which, platform::SerialFault fault) {
  // A line fault always closes that port, and the result is always 1.
  ShowTabletError(platform::SerialFaultText(fault));
  CloseTabletPort(which);
  return 1;
}

int32_t TabletReading::HandleRecord(int which, const TabletRecord& record) {
  // An invalid record returns 0, which is neither the point button nor the end button.
  if (!record.Valid) return 0;
  if (which == kTabletMainPort) {
    double l = 0.0, h = 0.0;
    TabletToSection(doc_.FourPoint, doc_.Tablet.Model, record.X, record.Y, l, h);
    // The prompt is updated for every valid main-port record, even when no reading is under way.
    setPrompt_(PointReadPrompt(doc_.Tablet.Model, static_cast<int>(PointsRead.size()) + 1, l, h));
    if (TabletState != kTabletReadingPoints) return record.Button;
    if (record.Button == kTabletPointButton) {
      AddPoint(l, h);
    } else {
      // Any button other than the point button ends the reading, and the port is closed first so
      // nothing more is handled.
      CloseTabletPort(kTabletMainPort);
      TabletState = kTabletIdle;
      if (!PointsRead.empty()) AcceptTabletPoints();
      // ReadingEnded and Redraw run whether or not the points were accepted.
      if (ReadingEnded) ReadingEnded();
      if (Redraw) Redraw();
    }
  } else if (which == kTabletCornerPort && TabletState >= kTabletCorner1 && TabletState <= kTabletCorner4) {
    // The corner states are used as consecutive values. After corner 4 the state goes back to
    // corner 1, so a new set of four can be read.
    const int k = TabletState - kTabletCorner1 + 1;
    TabletState = k == 4 ? kTabletCorner1 : TabletState + 1;
    if (CornerRead) CornerRead(k, {record.X, record.Y});
  }
  return record.Button;
}

void TabletReading::AddPoint(double l, double h) {
  // A point beyond the last kept one is not kept.
  if (static_cast<int>(PointsRead.size()) >= kMaxTabletPoints) return;
  PointsRead.push_back({l, h});
  SectionViewSettings& v = doc_.View;
  bool moved = false;
  if (ViewTransformUsable(v)) {
    const int32_t x = PixelX(v, l), y = PixelY(v, h);
    // A point off the canvas re-centres that axis on the point and needs a full redraw. For
    // example, a pixel X of -3 moves CentreL to l.
    if (x < 0 || x > view_.canvas().Width()) {
      v.CentreL = l;
      moved = true;
    }
    if (y < 0 || y > view_.canvas().Height()) {
      v.CentreH = h;
      moved = true;
    }
  }
  if (moved) {
    if (Redraw) Redraw();
  } else {
    // The earlier points are on the view already.
    DrawPointsFrom(PointsRead.size() - 1, kTabletPointColour);
    if (Overlaid) Overlaid();
  }
}

int TabletReading::AcceptTabletPoints() {
  std::vector<ReadPoint> read;
  // The swap empties PointsRead whatever the outcome, so refused or failed points are never
  // offered twice.
  read.swap(PointsRead);
  const int layer = doc_.WorkingSection.CurrentLayer;
  // With no valid current layer, or nothing read, the result is -1 without asking.
  if (layer < 0 || layer >= kLayerLineCount || read.empty()) return -1;
  // The tablet may still be on the line while the question is up: what it
  // sends meanwhile is not part of this offer and is dropped.
  const int32_t state = TabletState;
  TabletState = kTabletIdle;
  const platform::MsgResult answer = platform::ShowMessage(
      kAskAcceptTabletPoints, platform::kCaptionConfirm, platform::MsgButtons::YesNo, platform::MsgIcon::Question);
  // The state saved before the question is restored once it is answered.
  TabletState = state;
  if (answer != platform::MsgResult::Yes) return -1;
  // Spliced into a copy: the line changes only when all of the reading fits.
  LayerLine line = doc_.WorkingSection.Lines[static_cast<std::size_t>(layer)];
  if (!SpliceTabletPoints(line, read)) {
    platform::ShowMessage(kLinePointLimitMessage, platform::kCaptionErrorWide, platform::MsgButtons::Ok,
                          platform::MsgIcon::None);
    return -1;
  }
  // A point the section file cannot hold would be saved into a file that
  // does not open again.
  if (!LineFitsSectionFile(line)) {
    platform::ShowMessage(kTabletPointsTooLargeMessage, platform::kCaptionErrorWide, platform::MsgButtons::Ok,
                          platform::MsgIcon::None);
    return -1;
  }
  doc_.WorkingSection.Lines[static_cast<std::size_t>(layer)] = std::move(line);
  // SectionEdited is set here and cleared again by BeginMode and EndMode; the line deltas are
  // recomputed because the line has changed.
  doc_.SectionEdited = 1;
  doc_.RecomputeLineDeltas();
  return 0;
}

bool TabletReading::BeginMode() {
  // The mode needs at least one cross section and a current section.
  if (doc_.SectionList.CrossSectionCount <= 0 || !HasCurrentSection(doc_)) return false;
  PointsRead.clear();
  TabletState = kTabletIdle;
  doc_.SectionEdited = 0;
  return true;
}

bool TabletReading::StartReading() {
  setPrompt_(ReadingStartPrompt(doc_.Tablet.Model));
  PointsRead.clear();
  // On failure OpenTabletPort has already set the state to idle and shown the error; the reading
  // state is set only after the port opens.
  if (OpenTabletPort(kTabletMainPort) < 0) return false;
  TabletState = kTabletReadingPoints;
  return true;
}

bool TabletReading::EndMode() {
  // Points still waiting are offered before the mode is left.
  if (!PointsRead.empty()) AcceptTabletPoints();
  setPrompt_(kDefaultPrompt);
  // When ResolveSectionEdits returns false, the mode stays and the port and state are left as they
  // are.
  if (!ResolveSectionEdits(doc_, kAskKeepTabletEdits)) return false;
  CloseTabletPort(kTabletMainPort);
  // Whatever the tablet sent while the question was up goes with the mode.
  PointsRead.clear();
  doc_.SectionEdited = 0;
  TabletState = kTabletIdle;
  return true;
}

bool TabletReading::MayCorrect() {
  // Only model 0 uses the 4-point correction; models 1 and 2 map readings directly in
  // TabletToSection.
  if (doc_.Tablet.Model != 0) {
    platform::ShowMessage(kMutohCorrectionMessage, platform::kCaptionConfirm, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return false;
  }
  // The dialog opens a port of its own on the same device. (A reading whose
  // line failed holds no port: its points wait, and the dialog may open.)
  if (IsPortOpen(kTabletMainPort)) {
    platform::ShowMessage(kCorrectionWhileReadingMessage, platform::kCaptionErrorWide, platform::MsgButtons::Ok,
                          platform::MsgIcon::None);
    return false;
  }
  setPrompt_(kPromptCorrection);
  return true;
}

void TabletReading::DrawTabletPoints(platform::TColor colour) { DrawPointsFrom(0, colour); }

void TabletReading::DrawPointsFrom(std::size_t first, platform::TColor colour) {
  // Nothing is drawn when first is past the last point or the view has no usable transform.
  if (first >= PointsRead.size() || !ViewTransformUsable(doc_.View)) return;
  platform::Canvas& canvas = view_.canvas();
  // The line comes from the point before the first one drawn.
  std::vector<platform::Point> pixels;
  // When first > 0 the list starts one point earlier so the polyline joins the new point to the
  // previous one. For example, first 3 gives the pixels of points 2 up to the last.
  for (std::size_t k = first > 0 ? first - 1 : 0; k < PointsRead.size(); ++k)
    pixels.push_back({PixelX(doc_.View, PointsRead[k].L), PixelY(doc_.View, PointsRead[k].H)});
  canvas.SetPen(colour);
  canvas.SetBrush(colour, platform::BrushStyle::Clear);
  if (pixels.size() > 1) canvas.Polyline(pixels);
  // The joining point's circle is skipped, so only the points from first on are circled.
  for (std::size_t k = first > 0 ? 1 : 0; k < pixels.size(); ++k)
    canvas.Ellipse(pixels[k].x - 2, pixels[k].y - 2, pixels[k].x + 2, pixels[k].y + 2);
}

}  // namespace tindel
