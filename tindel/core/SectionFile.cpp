#include "tindel/core/SectionFile.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/FieldIo.h"

namespace tindel {

using platform::ByteReader;
using platform::ByteWriter;
using platform::FieldReader;
using platform::FieldsOf;
using platform::FieldWriter;

namespace {

constexpr std::size_t kSectionListHeadInts = 6;
constexpr std::size_t kSectionTableWords = 500;
constexpr std::size_t kPointBytes = 4 + 6 * 8;  // one point across the seven arrays

// ---- Field lists -----------------------------------------------------------
// The same list writes and reads (platform/core/FieldIo.h).

// Which of the layer lines a section holds, as stored (1 or 0 each).
using LineFlags = std::array<int32_t, kLayerLineCount>;

template <class Io>
void Fields(Io& io, FieldsOf<Io, SectionListBlock>& b) {
  io.I32(b.EditorLastColumn);
  io.I32(b.HEntryMode);
  io.I32(b.LEntryMode);
  io.I32(b.CurrentSectionIndex);
  io.I32(b.CrossSectionCount);
  io.I32(b.Spare);
  // The table words that follow held the writer's memory; written as zeros,
  // not used.
  io.Unused(kSectionTableWords * 4);
}

// The section record: name, chainage, frame, current layer and which lines
// follow it.
template <class Io>
void Fields(Io& io, FieldsOf<Io, CrossSection>& s, FieldsOf<Io, LineFlags>& present) {
  io.Text(s.Name, kSectionNameBytes);
  io.F64(s.Chainage);
  io.F64(s.LMax);
  io.F64(s.LMin);
  io.F64(s.HMax);
  io.F64(s.HMin);
  io.I32(s.CurrentLayer);
  io.I32s(present);
}

// The seven columns of a line's points, each `stride` entries long; the
// entries past the points are not used (zeros when written).
template <class Io, class Points>
void PointColumns(Io& io, Points& pts, std::size_t stride) {
  static constexpr double SectionPoint::*kColumns[6] = {&SectionPoint::L,  &SectionPoint::DL,
                                                        &SectionPoint::H,  &SectionPoint::DH,
                                                        &SectionPoint::Phi, &SectionPoint::Road};
  const std::size_t unused = stride - pts.size();
  for (auto& q : pts) io.I32(q.Number);
  io.Unused(4 * unused);
  for (auto column : kColumns) {
    for (auto& q : pts) io.F64(q.*column);
    io.Unused(8 * unused);
  }
}

// ---- Writing ---------------------------------------------------------------

void EncodeSectionList(const SectionListBlock& b, std::string& out) {
  ByteWriter w(out);
  FieldWriter io(w);
  Fields(io, b);
}

void EncodeSection(const CrossSection& s, std::string& out) {
  ByteWriter w(out);
  FieldWriter io(w);
  LineFlags present{};
  for (int j = 0; j < kLayerLineCount; ++j) present[std::size_t(j)] = s.HasLine(j) ? 1 : 0;
  Fields(io, s, present);
  for (int j = 0; j < kLayerLineCount; ++j) {
    if (!s.HasLine(j)) continue;
    const LayerLine& line = s.Lines[j];
    const auto& p = line.Points();
    io.I32(line.Count());
    io.I32(line.Reserved);
    PointColumns(io, p, p.size());
  }
}

// ---- Reading ---------------------------------------------------------------

SectionFileResult Corrupt(std::string reason) {
  return {SectionFileStatus::Corrupt, std::move(reason)};
}

// Reads the file block by block; the first failure sticks.
class BlockReader {
 public:
  explicit BlockReader(ByteSource& src) : src_(src) {}
  // Reads exactly n bytes into the block buffer; false when the file ends
  // or the read fails.
  bool Next(std::size_t n) {
    if (!ok_) return false;
    if (!src_.Read(buf_, n)) ok_ = false;
    return ok_;
  }
  std::string_view Block() const { return buf_; }
  bool ok() const { return ok_; }
  // Why the reading stopped, for a block that could not be had (or did not
  // decode): ReadFailed when a read of the file failed (an I/O error, nothing
  // known to be wrong in the file), otherwise Corrupt as a file that ends
  // early.
  SectionFileResult Stopped() const {
    if (src_.Failed()) return {SectionFileStatus::ReadFailed, {}};
    return Corrupt("ﾌｧｲﾙが途中で終わっています。");
  }

 private:
  ByteSource& src_;
  std::string buf_;
  bool ok_ = true;
};

std::string DisplayName(const std::string& cp932) { return platform::ToUtf8(cp932); }

bool AllFinite(const LayerLine& line) {
  for (const SectionPoint& p : line.Points()) {
    if (!std::isfinite(p.L) || !std::isfinite(p.DL) || !std::isfinite(p.H) || !std::isfinite(p.DH) ||
        !std::isfinite(p.Phi) || !std::isfinite(p.Road))
      return false;
  }
  return true;
}

// No section comes near a chainage, distance or height of a thousand million
// metres; a file carrying one is damaged.
constexpr double kValueLimit = 1.0e9;

bool WithinLimit(const LayerLine& line) {
  for (const SectionPoint& p : line.Points()) {
    for (double v : {p.L, p.DL, p.H, p.DH, p.Road})
      if (!(std::fabs(v) <= kValueLimit)) return false;
  }
  return true;
}

// Whether the steps from one point to the next are numbers: opening a section
// recomputes dL and dH from consecutive points (and phi), and values too
// large for that would put infinities into the section, which would then be
// saved into a file that cannot be read again.
bool StepsFinite(const LayerLine& line) {
  LayerLine steps = line;
  RecomputeDeltas(steps);
  return AllFinite(steps);
}

// Fills n points from the seven arrays of a line block; each array holds
// `stride` entries of which the first n are taken.
void ReadPoints(ByteReader& r, int n, int stride, std::vector<SectionPoint>& pts) {
  pts.assign(static_cast<std::size_t>(n), SectionPoint{});
  FieldReader io(r);
  PointColumns(io, pts, static_cast<std::size_t>(stride));
}

SectionFileResult ReadSection(BlockReader& in, int32_t version, int index, std::unique_ptr<CrossSection>& out) {
  if (!in.Next(kSectionRecordBytes)) return in.Stopped();
  auto s = std::make_unique<CrossSection>();
  ByteReader r(in.Block());
  FieldReader io(r);
  LineFlags present{};
  Fields(io, *s, present);
  if (!std::isfinite(s->Chainage))
    return Corrupt(platform::Format("断面%d「%s」の追加距離が数値ではありません。", index + 1,
                                    DisplayName(s->Name).c_str()));
  if (!(std::fabs(s->Chainage) <= kValueLimit))
    return Corrupt(platform::Format("断面%d「%s」の追加距離が大きすぎます。", index + 1,
                                    DisplayName(s->Name).c_str()));

  for (int j = 0; j < kLayerLineCount; ++j) {
    if (present[std::size_t(j)] == 0) continue;
    const bool image = version == 120;  // a fixed image of 1000 points
    if (!in.Next(image ? kVersion120LineBytes : 8)) return in.Stopped();
    ByteReader hr(in.Block());
    const int32_t n = hr.I32();
    const int32_t reserved = hr.I32();
    if (n < 1 || n > kMaxLinePoints)
      return Corrupt(platform::Format("断面%d「%s」の%sの点数(%d)が範囲(1～%d)を外れています。", index + 1,
                                      DisplayName(s->Name).c_str(), kLayerLineNames[j], n, kMaxLinePoints));
    std::vector<SectionPoint> pts;
    if (image) {
      ReadPoints(hr, n, kMaxLinePoints, pts);
    } else {
      if (!in.Next(kPointBytes * static_cast<std::size_t>(n))) return in.Stopped();
      ByteReader lr(in.Block());
      ReadPoints(lr, n, n, pts);
    }
    LayerLine& line = s->Lines[j];
    line.Reserved = reserved;
    line.Assign(std::move(pts));
    if (!AllFinite(line))
      return Corrupt(platform::Format("断面%d「%s」の%sに数値でない値があります。", index + 1,
                                      DisplayName(s->Name).c_str(), kLayerLineNames[j]));
    if (!WithinLimit(line) || !StepsFinite(line))
      return Corrupt(platform::Format("断面%d「%s」の%sに大きすぎる値があります。", index + 1,
                                      DisplayName(s->Name).c_str(), kLayerLineNames[j]));
  }
  out = std::move(s);
  return {};
}

// Settings that cannot be used as read are reset to their defaults; counts
// out of range refuse the file (see DecodeSectionFile).
void Sanitize(SectionSettings& s, SectionListBlock* list) {
  SectionViewSettings& v = s.View;
  if (!std::isfinite(v.Scale) || v.Scale <= 0.0) v.Scale = 1.0;
  if (!std::isfinite(v.VerticalRatio) || v.VerticalRatio <= 0.0) v.VerticalRatio = 1.0;
  if (!std::isfinite(v.CentreH)) v.CentreH = 0.0;
  if (!std::isfinite(v.CentreL)) v.CentreL = 0.0;
  if (list) {
    if (list->HEntryMode != 1 && list->HEntryMode != 2) list->HEntryMode = 1;
    if (list->LEntryMode != 1 && list->LEntryMode != 2) list->LEntryMode = 1;
  }
}

}  // namespace

bool MemorySource::Read(std::string& buf, std::size_t n) {
  if (bytes_.size() - pos_ < n) return false;
  buf.assign(bytes_.data() + pos_, n);
  pos_ += n;
  return true;
}

// Only a regular file is a data file: a folder, a named pipe or a device is
// a file that cannot be opened.
FileSource::FileSource(const std::string& path) : file_(path) {}

FileSource::~FileSource() = default;

bool FileSource::Failed() const { return file_.Failed(); }

bool FileSource::Read(std::string& buf, std::size_t n) {
  if (!file_.IsOpen()) return false;
  // Blocks are small (a line holds at most 1000 points), and a count is
  // checked before the block it announces is read.
  buf.resize(n);
  return n == 0 || std::fread(buf.data(), 1, n, file_.Stream()) == n;
}

bool EncodeSectionFile(const SectionDocument& doc, const ByteSink& sink) {
  std::string head;
  ByteWriter w(head);
  w.I32(kSectionFileVersion);
  EncodeSectionViewSettings(doc.View, head);
  EncodeConversionSettings(doc.Conversion, head);
  EncodeArbitraryPointSettings(doc.ArbitraryPoints, head);
  w.I32(doc.AverageAreaDigits);
  w.I32(doc.SectionRoundingRule);
  EncodeSoilLayerSettings(doc.SoilLayers, head);
  EncodeDrawingSettings(doc.Drawing, head);
  EncodeTabletSettings(doc.Tablet, head);
  // The table is compact after every sort; should a slot below the count
  // be empty all the same, the file still announces exactly the sections
  // it holds.
  std::vector<const CrossSection*> present;
  const int count = doc.SectionList.CrossSectionCount;
  for (int i = 0; i < count && i < kMaxSections; ++i)
    if (const CrossSection* s = doc.Section(i)) present.push_back(s);
  SectionListBlock list = doc.SectionList;
  list.CrossSectionCount = static_cast<int32_t>(present.size());
  EncodeSectionList(list, head);
  if (!sink(head)) return false;
  for (const CrossSection* s : present) {
    std::string block;
    EncodeSection(*s, block);
    if (!sink(block)) return false;
  }
  return true;
}

std::string EncodeSectionFile(const SectionDocument& doc) {
  std::string out;
  EncodeSectionFile(doc, [&](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

SectionFileResult DecodeSectionFile(ByteSource& src, bool settingsOnly, SectionFileContent& content) {
  BlockReader in(src);
  if (!in.Next(4)) return in.Stopped();
  const int32_t stored = ByteReader(in.Block()).I32();
  if (stored < kOldestSectionFileVersion) return {SectionFileStatus::TooOld, {}};
  const int32_t version = stored > kSectionFileVersion ? kSectionFileVersion : stored;

  SectionFileContent c;
  c.Version = stored;
  SectionSettings& s = c.Settings;

  if (!in.Next(kSectionViewSettingsBytes) || !DecodeSectionViewSettings(in.Block(), s.View)) return in.Stopped();
  const bool oldConversion = version <= 1200;
  if (!in.Next(oldConversion ? kOldConversionSettingsBytes : kConversionSettingsBytes) ||
      !DecodeConversionSettings(in.Block(), oldConversion, s.Conversion))
    return in.Stopped();
  if (version >= 130) {
    if (!in.Next(kArbitraryPointSettingsBytes) || !DecodeArbitraryPointSettings(in.Block(), s.ArbitraryPoints))
      return in.Stopped();
  } else {
    s.ArbitraryPoints = ArbitraryPointSettings{};
  }
  if (version >= 1500) {
    if (!in.Next(8)) return in.Stopped();
    ByteReader r(in.Block());
    s.AverageAreaDigits = r.I32();
    s.SectionRoundingRule = r.I32();
  } else {
    s.AverageAreaDigits = s.Conversion.SectionAreaDigits;
    s.SectionRoundingRule = 0;
  }
  if (!in.Next(kSoilLayerSettingsBytes) || !DecodeSoilLayerSettings(in.Block(), s.SoilLayers)) return in.Stopped();
  if (!in.Next(kDrawingSettingsBytes) || !DecodeDrawingSettings(in.Block(), s.Drawing)) return in.Stopped();
  if (!in.Next(kTabletSettingsBytes) || !DecodeTabletSettings(in.Block(), s.Tablet)) return in.Stopped();

  if (s.Conversion.ChosenCount < 0 || s.Conversion.ChosenCount > kMaxSections)
    return Corrupt(platform::Format("選択断面数(%d)が範囲(0～%d)を外れています。", s.Conversion.ChosenCount,
                                    kMaxSections));
  if (s.View.HighlightCount < 0 || s.View.HighlightCount > kHighlightCapacity)
    return Corrupt(platform::Format("表示設定の点数(%d)が範囲(0～%d)を外れています。", s.View.HighlightCount,
                                    kHighlightCapacity));

  if (!settingsOnly) {
    if (!in.Next(kSectionListBlockBytes)) return in.Stopped();
    ByteReader r(in.Block());
    FieldReader io(r);
    SectionListBlock& b = c.SectionList;
    Fields(io, b);
    if (b.CrossSectionCount < 0 || b.CrossSectionCount > kMaxSections)
      return Corrupt(platform::Format("断面数(%d)が範囲(0～%d)を外れています。", b.CrossSectionCount, kMaxSections));
    c.Sections.reserve(static_cast<std::size_t>(b.CrossSectionCount));
    for (int i = 0; i < b.CrossSectionCount; ++i) {
      std::unique_ptr<CrossSection> section;
      SectionFileResult res = ReadSection(in, version, i, section);
      if (!res.ok()) return res;
      c.Sections.push_back(std::move(section));
    }
  }
  Sanitize(s, settingsOnly ? nullptr : &c.SectionList);
  content = std::move(c);
  return {};
}

bool LineFitsSectionFile(const LayerLine& line) {
  // The steps as a save holds them: recomputed from the points, as every
  // edit recomputes them. Two points within the limit may lie further apart
  // than it.
  LayerLine saved = line;
  RecomputeDeltas(saved);
  return AllFinite(line) && WithinLimit(line) && AllFinite(saved) && WithinLimit(saved);
}

}  // namespace tindel
