// The plot file: the text drawing format the plotter program reads, and the
// writer primitives every drawing of Brasko and Tindel writes it with.
//
// A plot file is CP932 text with CR LF line ends:
//   line 1   the drawing's title (free text)
//   line 2   "PS1,1,1"
//   then     one record per line, a two-letter command directly followed by
//            comma-separated fields, no blanks, no padding
//   last     "PL0,0,999"
// Lengths are millimetres on paper (x right, y up), angles degrees
// counter-clockwise; every real is written as a whole number of hundredths
// (value × 100, rounded), integers as they are.
//
// The primitives write to one PlotWriter, which owns the open file. A
// failure (a file that cannot be created, a write that fails, a value that is
// not a number) is sticky: the writer stops writing, remembers a message, and
// the drawing run asks Failed() before it hands the files to the plotter.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kelvaro {

// value × 100 as a whole number ("%1.0lf" of the product, halves away from
// zero, never "-0"). Returns false and leaves out untouched when the value is
// not finite: such a value must never reach a plot file.
bool FormatHundredths(double value, std::string& out);

// A user text made safe for a field that runs to the end of its line: every
// control byte (below 0x20, and 0x7F) becomes a blank, so a text can never
// end its record or start another. CP932 trail bytes are 0x40 or above, so no
// two-byte character is touched.
std::string SanitizePlotText(std::string_view cp932);

// "pdata%3d.PLT" with the blanks of the three-digit field made '0':
// 0 -> pdata000.PLT, 42 -> pdata042.PLT, 1000 -> pdata1000.PLT.
std::string PlotFileName(int number);

class PlotWriter {
 public:
  PlotWriter() = default;
  ~PlotWriter();
  PlotWriter(const PlotWriter&) = delete;
  PlotWriter& operator=(const PlotWriter&) = delete;

  // Opens an absolute path for writing (replacing a file there). Returns
  // false, with Error() set, when the path is relative or cannot be created.
  // Clears an earlier failure; a file still open is closed first.
  bool Open(const std::filesystem::path& path);
  // Collects the file in memory instead (tests, previews); MemoryText() then
  // holds every byte that would have been written.
  void OpenInMemory();

  // Writes one line: the bytes, then CR LF. Does nothing once failed.
  bool WriteLine(std::string_view bytes);
  // Writes records already formed (whole lines with their CR LF, as another
  // writer's MemoryText holds them). Does nothing once failed.
  bool WriteRecords(std::string_view lines);
  // Refuses the drawing: marks the writer failed with the given message
  // (UTF-8) unless it has failed already.
  void Fail(std::string message);

  // Flushes and closes the file; false (with Error() set) when anything
  // failed since Open, including the close itself.
  bool Close();

  // For the primitives, which write a record straight into the writer's
  // buffer: BeginRecord gives the place it starts at (call it only when the
  // writer is open and has not failed), EndRecord ends its line and hands a
  // full buffer to the file (RecordEnded only hands it on, for a record
  // written with its line end), DropRecord takes back a record begun.
  std::size_t BeginRecord() {
    Unstage();
    return buffer_.size();
  }
  std::string& RecordBuffer() {
    Unstage();
    return buffer_;
  }
  bool EndRecord();
  // The same for a record that holds its own line end.
  bool RecordEnded();
  void DropRecord(std::size_t start) { buffer_.resize(start); }

  // A record formed whole goes into a small stage inside the writer, which
  // is handed on to the buffer some kilobytes at a time: StageRecord gives
  // room for kStagedRecordRoom bytes where the record is formed (call it only
  // when the writer is open and has not failed), RecordStaged takes it up to
  // `end`, its line end included. False when handing a full stage on to
  // the file failed.
  static constexpr std::size_t kStagedRecordRoom = 512;
  char* StageRecord() {
    if (kStageBytes - staged_ < kStagedRecordRoom) Unstage();
    return stage_ + staged_;
  }
  bool RecordStaged(const char* end) {
    staged_ = static_cast<std::size_t>(end - stage_);
    return !failed_;
  }

  // The closing fields of a kind of record as last formed (commas
  // included), which the primitives reuse while they stay the same: a drawing
  // writes most of its lines, marks and texts with the same ones.
  // The key of a tail: its reals' bits, its integers and its shape (how
  // many of each, whether a text follows), unused places zero, so that two
  // keys are the same tail exactly when their bytes are.
  // Every field 8 bytes, stored and compared as such.
  struct TailKey {
    uint64_t reals[3] = {};
    uint64_t ints = 0;    // the first integer's 32 bits, the second's above them
    uint64_t shape = ~0ull;  // real count | integer count << 4 | text << 8; all ones: none formed yet
  };
  struct RecordTail {
    TailKey key;
    bool finite = false;
    std::string bytes;
  };
  // Two tails of each kind are kept, so that records taking turns (a cut
  // and a fill mark, say) both find theirs; `which` is 0 or 1.
  static constexpr int kTailKinds = 4;
  RecordTail& Tail(int kind, int which) { return tails_[kind][which]; }
  // Which of a kind's two tails was used last.
  int& LastTail(int kind) { return lastTail_[kind]; }

  // The end of the line record written last: its two reals (bits) and their
  // text "x,y" as written. Lines mostly run on from where the one before
  // ended, and such a start is copied, not formed again. `length` 0: none yet.
  static constexpr std::size_t kPairRoom = 64;
  struct LineEnd {
    uint64_t x = 0, y = 0;
    std::size_t length = 0;
    char text[kPairRoom] = {};
  };
  LineEnd& LastLineEnd() { return lineEnd_; }

  bool IsOpen() const { return open_; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }  // UTF-8
  const std::filesystem::path& Path() const { return path_; }
  const std::string& MemoryText() const {
    AppendStage();
    return buffer_;
  }

 private:
  static constexpr std::size_t kStageBytes = 16384;
  bool FlushBuffer();
  // The stage appended to the buffer.
  void AppendStage() const {
    buffer_.append(stage_, staged_);
    staged_ = 0;
  }
  // The same, then a full buffer handed to the file.
  void Unstage();

  std::FILE* file_ = nullptr;
  bool open_ = false;
  bool memory_ = false;
  bool failed_ = false;
  std::string error_;
  std::filesystem::path path_;
  mutable std::string buffer_;
  mutable std::size_t staged_ = 0;
  mutable char stage_[kStageBytes];
  RecordTail tails_[kTailKinds][2];
  int lastTail_[kTailKinds] = {};
  LineEnd lineEnd_;
};

// ---- Primitives ----------------------------------------------------------
// Every real is millimetres (angles degrees). A primitive on a writer that is
// not open or has failed writes nothing and returns -1; a real that is not
// finite fails the writer (the drawing is refused) and returns -1.

// Opens the file (absolute path) and writes the title line and "PS1,1,1".
// titleCp932 is CP932 text; control bytes become blanks. 0, or -1 when the
// file cannot be created (nothing written, the writer failed).
int PlotOpen(PlotWriter& plot, const std::filesystem::path& path, std::string_view titleCp932);
// The same into memory.
int PlotOpenInMemory(PlotWriter& plot, std::string_view titleCp932);

// DL x1,y1,x2,y2,dash,gap (×100),pattern,weight. Pattern 1 solid, 2 broken,
// 3 one-dot chain, 4 two-dot chain; weight 1 thin, 2 thick, 3 frame outline.
int PlotLine(PlotWriter& plot, double x1, double y1, double x2, double y2, double dash, double gap,
             int pattern, int weight);

// A real as a plot file writes it (× 100, whole), formed once for a value
// a drawing writes many times, with the value's bits to tell what it holds.
struct PlotNumber {
  uint64_t bits = 0;
  uint32_t length = 0;  // 0: nothing formed
  char text[28] = {};
  // Forms `value`; false, with only the bits kept, for a value that is not
  // finite or too large for the short way (a primitive then writes or
  // refuses the value itself).
  bool Form(double value);
  bool Holds(double value) const { return length != 0 && bits == std::bit_cast<uint64_t>(value); }
};

// PlotLine of the values these numbers were formed from, the same bytes.
int PlotLine(PlotWriter& plot, const PlotNumber& x1, const PlotNumber& y1, const PlotNumber& x2, const PlotNumber& y2,
             double dash, double gap, int pattern, int weight);

// The closing fields of a DL record (dash, gap, pattern, weight), formed
// once for the many lines of one kind a drawing writes.
class PlotLineStyle {
 public:
  PlotLineStyle(double dash, double gap, int pattern, int weight);
  double dash, gap;
  int pattern, weight;

 private:
  friend int PlotLine(PlotWriter&, const PlotNumber&, const PlotNumber&, const PlotNumber&, const PlotNumber&,
                      const PlotLineStyle&);
  bool finite_ = false;
  std::string fields_;  // ",dash,gap,pattern,weight" when both reals are finite
};

// PlotLine of these numbers with the style's values, the same bytes.
int PlotLine(PlotWriter& plot, const PlotNumber& x1, const PlotNumber& y1, const PlotNumber& x2, const PlotNumber& y2,
             const PlotLineStyle& style);

// PL x,y (×100),code. Code 999 (with 0, 0) ends the drawing: the file is then
// closed, and the result is -1 when anything about it failed.
int PlotPL(PlotWriter& plot, double x, double y, int code);

// AP x,y,size (×100),mark: a mark centred at (x, y); 22 cut, 12 fill.
int PlotMark(PlotWriter& plot, double x, double y, double size, int mark);

// GC start, centre, end (×100),kind: a circle (start = end gives a full one).
int PlotCircle(PlotWriter& plot, double x1, double y1, double xc, double yc, double x2, double y2,
               int kind);

// AH tail, head, two head sizes (×100),kind: an arrow from tail to head.
int PlotArrow(PlotWriter& plot, double x1, double y1, double x2, double y2, double headSize1,
              double headSize2, int kind);

// VJ x,y,height,width,angle (×100),flag,text: a text whose first character
// cell has its lower-left corner at (x, y), rotated by angle degrees about it.
// textCp932 is CP932 bytes (control bytes become blanks). Returns the text's
// length in bytes (a full-width character counts 2), which the callers' layout
// arithmetic uses, even when nothing could be written.
int PlotText(PlotWriter& plot, double x, double y, double height, double width,
             std::string_view textCp932, double angle, int flag);

// The fields of a VJ record that follow its place (height, width, angle and
// flag), formed once for the many texts of one size a drawing writes.
class PlotTextStyle {
 public:
  PlotTextStyle(double height, double width, double angle, int flag);
  double height, width, angle;
  int flag;

 private:
  friend int PlotText(PlotWriter&, double, double, const PlotTextStyle&, std::string_view);
  friend int PlotText(PlotWriter&, const PlotNumber&, const PlotNumber&, const PlotTextStyle&, std::string_view);
  bool finite_ = false;
  std::string fields_;  // ",height,width,angle,flag," when every value is finite
};

// PlotText(plot, x, y, style.height, style.width, textCp932, style.angle,
// style.flag), the same bytes.
int PlotText(PlotWriter& plot, double x, double y, const PlotTextStyle& style, std::string_view textCp932);
// The same at the place these numbers were formed from, the same bytes.
int PlotText(PlotWriter& plot, const PlotNumber& x, const PlotNumber& y, const PlotTextStyle& style,
             std::string_view textCp932);

// The fields of an AP record that follow its place (size and mark), formed
// once for the many marks of one size a drawing writes.
class PlotMarkStyle {
 public:
  PlotMarkStyle(double size, int mark);
  double size;
  int mark;

 private:
  friend int PlotMark(PlotWriter&, double, double, const PlotMarkStyle&);
  bool finite_ = false;
  std::string fields_;  // ",size,mark" when the size is finite
};

// PlotMark(plot, x, y, style.size, style.mark), the same bytes.
int PlotMark(PlotWriter& plot, double x, double y, const PlotMarkStyle& style);

// CS x1,y1,x2,y2 (×100): the drawing area of a cross-section drawing.
int PlotCsRecord(PlotWriter& plot, double x1, double y1, double x2, double y2);

// ---- Drawings formed in parts ------------------------------------------------
// The bytes of a record depend on its own values only (the tails and the
// line end a writer keeps only spare forming the same text again), so the
// independent parts of a drawing can be formed in writers of their own and
// written one after the other: the file is the same as formed in one.
//
// Calls form(part, k, worker) for k = 0..count-1, each forming part k into
// `part`, and writes the parts into plot in the order of k. With workers > 1
// the parts are formed on up to that many threads, each into a writer in
// memory (worker, 0..workers-1, names the thread, for working storage of its
// own): form must then change nothing shared. With workers <= 1, or plot
// not open or failed, every part is formed straight into plot (worker 0).
// A part that fails its writer (a value that is not a number) is written up
// to where it failed and fails plot with the same message; no part after it
// is written.
using PlotPartForm = std::function<void(PlotWriter& part, int k, int worker)>;
void PlotParts(PlotWriter& plot, int count, int workers, const PlotPartForm& form);

}  // namespace kelvaro
