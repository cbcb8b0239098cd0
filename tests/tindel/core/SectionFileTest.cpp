/*
 * Checks the section file's binary encoder and decoder: the fixed offsets of each settings block,
 * byte-exact round trips of a rich document, reading of older layouts, and refusal of truncated,
 * unreadable or out-of-range input. Images come from EncodeSectionFile and are patched in place
 * with PutI32 and PutF64 at the layout offsets. AsVersion rebuilds an older image from a current
 * one, so every old layout is checked against the same document. Decoding goes through a
 * ByteSource. A refused decode must leave the output content as it was, which the tests check with
 * a marker Version of -7.
 */
#include "tindel/core/SectionFile.h"

#include <gtest/gtest.h>

#include "support/NamedPipe.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "SectionFixtures.h"
#include "platform/core/LittleEndian.h"

using namespace tindel;
using namespace tindel::testing;

namespace {

// Offsets of the current layout.
constexpr std::size_t kViewAt = 4;
// Each offset is the previous one plus the size of its block: the view block is 12096 bytes from
// offset 4, then conversion 7176, arbitrary points 532, digits 8, soil 1040, drawing 176, tablet
// 28 and section list 2024. An image without sections therefore ends at 23084.
constexpr std::size_t kConversionAt = 12100;
constexpr std::size_t kArbitraryAt = 19276;
constexpr std::size_t kDigitsAt = 19808;
constexpr std::size_t kSoilAt = 19816;
constexpr std::size_t kDrawingAt = 20856;
constexpr std::size_t kTabletAt = 21032;
constexpr std::size_t kListAt = 21060;
constexpr std::size_t kSectionsAt = 23084;

// Reads one field with platform::ByteReader, limited to that field's 4 or 8 bytes; the caller must
// keep at plus the width inside b.
int32_t I32At(const std::string& b, std::size_t at) { return platform::ByteReader(b.data() + at, 4).I32(); }
double F64At(const std::string& b, std::size_t at) { return platform::ByteReader(b.data() + at, 8).F64(); }
// Overwrites exactly four bytes in place, so the image keeps its length and every later offset
// stays valid.
void PutI32(std::string& b, std::size_t at, int32_t v) {
  std::string tmp;
  platform::ByteWriter(tmp).I32(v);
  b.replace(at, 4, tmp);
}
void PutF64(std::string& b, std::size_t at, double v) {
  std::string tmp;
  platform::ByteWriter(tmp).F64(v);
  b.replace(at, 8, tmp);
}

// A document that exercises every block: several sections in chainage
// order, Japanese names, a full 1000-point line, and settings off their
// defaults (the spare fields included).
void BuildRichDocument(SectionDocument& doc) {
  // Section 0 has three lines of five points. Section 1 fills its single line to the
  // kMaxLinePoints limit, so its version-120 block needs no padding.
  AddSection(doc, "No.0 起点", 0.0, {0, 1, 2}, 5);
  AddSection(doc, "No.1+20.000", 20.0, {1}, kMaxLinePoints);
  AddSection(doc, "No.2 軟岩Ⅱ", 40.0, {0, 1, 3, 12, 13, 14, 15}, 7);
  AddSection(doc, "末尾", 60.5, {0, 1, 11}, 2);
  // Values off their defaults on a line and on a section make the round trip prove that these
  // fields are stored rather than rebuilt.
  doc.Section(2)->Lines[3].Reserved = 42;
  doc.Section(1)->CurrentLayer = 5;
  doc.SortSectionsByChainage(0);
  doc.LoadWorkingSection(0);
  // Choose sets the count to 2, the slots to {3, 1} and the chainages to 1000 and 1001; the first
  // chainage is replaced just below.
  Choose(doc, {3, 1});
  ConversionSettings& c = doc.Conversion;
  // A fractional chainage: the int32 cast in AsVersion turns 60.5 into 60 for versions 1200 and
  // below, and ReadsEveryOlderLayout expects exactly that.
  c.ChosenChainages[0] = 60.5;
  c.VerticalStepRule = 2;
  c.BaseTD = 12.5;
  c.BaseL = -3.25;
  c.BaseI = 4;
  c.BaseJ = -7;
  c.GridInterval = 10.0;
  c.MeshVolumeOutput = 1;
  c.GridPointFileName = platform::ToCp932("/data/格子点.csv");
  c.MeshVolumeFileName = "/data/mesh.csv";
  c.Orientation = 5;
  c.VolumeDigits = 1;
  c.SectionAreaDigits = 2;
  c.LayerFlags[7] = 0;
  c.TreadSettlementOption = 1;
  // Spare fields get values too, so the byte-for-byte round trip proves the decoder carries them
  // through instead of zeroing them.
  c.Spare = 0x1234;
  doc.View.Scale = 2.5;
  doc.View.HighlightCount = 2;
  doc.View.HighlightX[1] = 77;
  doc.View.Colours[15] = 0x123456;
  doc.ArbitraryPoints.BaseX = 1000.5;
  doc.ArbitraryPoints.OutputFlag = 1;
  doc.ArbitraryPoints.FileName = "/data/points.axy";
  doc.AverageAreaDigits = 3;
  doc.SectionRoundingRule = 1;
  doc.SoilLayers.LayerName[16] = platform::ToCp932("予備層");
  doc.SoilLayers.RateAfterHaul[2] = 1.25;
  doc.Drawing.LineTypes[13] = 2;
  // Copies 16 bytes with no terminator, so SpareBytes must hold at least 16.
  std::memcpy(doc.Drawing.SpareBytes.data(), "spare-bytes-kept", 16);
  doc.Tablet.Port = 2;
  doc.SectionList.EditorLastColumn = 3;
  doc.SectionList.HEntryMode = 2;
  doc.SectionList.Spare = 9;
}

// settingsOnly asks the decoder to stop after the settings blocks, as
// SettingsOnlyReadStopsBeforeTheSections shows.
SectionFileResult Decode(const std::string& bytes, SectionFileContent& c, bool settingsOnly = false) {
  MemorySource src(bytes);
  return DecodeSectionFile(src, settingsOnly, c);
}

// ---- Images of older versions, made from a current image -------------------

// Splits the sections part of a current image into per-section pieces and
// rewrites every line block as a version-120 image of 1000 points (the
// unused entries hold junk that the reader must ignore).
std::string SectionsAsVersion120(const std::string& img) {
  std::string out;
  std::size_t at = kSectionsAt;
  // Walks the image one section record at a time. A record is followed by one line block for each
  // line whose presence flag, the int32 at record offset 300 + 4j, is nonzero.
  while (at < img.size()) {
    const std::string record = img.substr(at, kSectionRecordBytes);
    out += record;
    at += kSectionRecordBytes;
    for (int j = 0; j < kLayerLineCount; ++j) {
      if (I32At(record, 300 + 4 * j) == 0) continue;
      // A current block is 8 header bytes (count, reserved), then n point numbers of 4 bytes, then
      // six arrays of n doubles; for n = 3 that is 8 + 12 + 144 = 164 bytes.
      const int32_t n = I32At(img, at);
      std::string block = img.substr(at, 8);
      std::size_t p = at + 8;
      block += img.substr(p, 4 * n);
      // Each array is padded with 0x7f bytes up to 1000 entries, so every block is 8 + 4000 + 6 ×
      // 8000 = 52008 bytes whatever n is.
      block.append(4 * (kMaxLinePoints - n), '\x7f');
      p += 4 * n;
      for (int a = 0; a < 6; ++a) {
        block += img.substr(p, 8 * n);
        block.append(8 * (kMaxLinePoints - n), '\x7f');
        p += 8 * n;
      }
      EXPECT_EQ(block.size(), kVersion120LineBytes);
      out += block;
      // Moves past the six arrays of the current block to the next line block or the next record.
      at = p;
    }
  }
  return out;
}

std::string AsVersion(const std::string& img, int32_t version) {
  std::string out;
  platform::ByteWriter(out).I32(version);
  out += img.substr(kViewAt, kSectionViewSettingsBytes);
  const std::string conv = img.substr(kConversionAt, kConversionSettingsBytes);
  // Up to version 1200 the chosen chainages are 4-byte whole metres. Bytes 0 to 2000 are kept, the
  // 4000 bytes of doubles at 2000 become 2000 bytes of int32, and the rest follows from 6000. The
  // block is thus 2000 bytes shorter, and the chosen count moves from offset 6000 to 4000.
  if (version <= 1200) {
    out += conv.substr(0, 2000);
    for (int i = 0; i < kMaxSections; ++i)
      platform::ByteWriter(out).I32(static_cast<int32_t>(F64At(conv, 2000 + 8 * i)));
    out += conv.substr(6000);
  } else {
    out += conv;
  }
  // The arbitrary-point block exists from version 130 and the 8 digit bytes from version 1500.
  // Version 120 therefore lacks both, and version 1200 lacks only the digits.
  if (version >= 130) out += img.substr(kArbitraryAt, kArbitraryPointSettingsBytes);
  if (version >= 1500) out += img.substr(kDigitsAt, 8);
  // The soil, drawing, tablet and section-list blocks are copied unchanged for every version.
  out += img.substr(kSoilAt, kSectionsAt - kSoilAt);
  // Only version 120 gets the padded line blocks; version 121 and later keep the compact form.
  out += version == 120 ? SectionsAsVersion120(img) : img.substr(kSectionsAt);
  return out;
}

// A named pipe is a file that cannot be opened, found before opening it
// would wait for a writer.
TEST(SectionFile, ANamedPipeCannotBeOpened) {
  kelvaro_test::NamedPipe pipe;
  ASSERT_TRUE(pipe.ok());
  const bool open = pipe.ReadWithin<bool>([&] { return FileSource(pipe.path()).IsOpen(); });
  EXPECT_FALSE(open);
}

}  // namespace

// ---- Layout -----------------------------------------------------------------

TEST(SectionFile, EmptyDocumentHasTheFixedSizeAndOffsets) {
  SectionDocument doc;
  // InitDocument sets the defaults that the expected values below come from. With no section data,
  // the encoded size is the fixed size.
  doc.InitDocument();
  const std::string img = EncodeSectionFile(doc);
  ASSERT_EQ(img.size(), kEmptySectionFileBytes);
  EXPECT_EQ(I32At(img, 0), 1500);
  EXPECT_EQ(F64At(img, kViewAt), 1.0);                          // scale
  EXPECT_EQ(static_cast<uint32_t>(I32At(img, kViewAt + 12032)), 0x0000FFu);  // colour of line 0
  EXPECT_EQ(I32At(img, kConversionAt), -1);                     // first chosen slot
  EXPECT_EQ(I32At(img, kConversionAt + 6004), 1);               // vertical-step rule
  EXPECT_EQ(F64At(img, kConversionAt + 6032), 20.0);            // grid interval
  EXPECT_EQ(I32At(img, kConversionAt + 7076), 2);               // grid-elevation digits
  EXPECT_EQ(I32At(img, kConversionAt + 7088), 1);               // layer flag 0
  EXPECT_EQ(I32At(img, kDigitsAt), 0);
  // The default name of soil layer 0 is CP932 text. Its four full-width characters take 2 bytes
  // each, so byte 8 is the terminating zero.
  EXPECT_EQ(platform::ToUtf8(img.substr(kSoilAt, 8)), "土　　砂");
  EXPECT_EQ(img[kSoilAt + 8], 0);
  EXPECT_EQ(F64At(img, kSoilAt + 720), 1.0);                    // rate after haul, slot 0
  EXPECT_EQ(F64At(img, kDrawingAt + 24), 800.0);                // drawing area height
  EXPECT_EQ(I32At(img, kDrawingAt + 48), 4);                    // line type 0
  EXPECT_EQ(F64At(img, kDrawingAt + 152), 2.5);                 // legend text size
  EXPECT_EQ(I32At(img, kTabletAt + 8), 5);                      // speed
  EXPECT_EQ(I32At(img, kListAt), -1);                           // EditorLastColumn
  EXPECT_EQ(I32At(img, kListAt + 12), -1);                      // CurrentSectionIndex
  EXPECT_EQ(I32At(img, kListAt + 16), 0);                       // CrossSectionCount
}

TEST(SectionFile, SectionEntryIsARecordAndCompactLineBlocks) {
  SectionDocument doc;
  AddSection(doc, "No.1", 20.0, {0, 1}, 3);
  doc.SortSectionsByChainage(0);
  const std::string img = EncodeSectionFile(doc);
  // One 364-byte record and two compact line blocks. With three points a block is 8 + 3 × 4 + 6 ×
  // 3 × 8 = 164 bytes, written here as 8 + 156.
  ASSERT_EQ(img.size(), kEmptySectionFileBytes + 364 + 2 * (8 + 156));
  EXPECT_EQ(I32At(img, kListAt + 16), 1);
  // The name is zero-terminated inside the record. The chainage double follows at offset 256 and
  // the line-presence flags at 300.
  EXPECT_EQ(img.substr(kSectionsAt, 5), std::string("No.1\0", 5));
  EXPECT_EQ(F64At(img, kSectionsAt + 256), 20.0);
  EXPECT_EQ(I32At(img, kSectionsAt + 300), 1);  // line 0 present
  EXPECT_EQ(I32At(img, kSectionsAt + 304), 1);  // line 1 present
  EXPECT_EQ(I32At(img, kSectionsAt + 308), 0);  // line 2 absent
  const std::size_t line0 = kSectionsAt + 364;
  EXPECT_EQ(I32At(img, line0), 3);              // count
  EXPECT_EQ(I32At(img, line0 + 4), 1);          // reserved
  // MakePoints negates every third number (k % 3 == 2), so point 3 is stored as -3. Point numbers
  // start at offset 8 of the block.
  EXPECT_EQ(I32At(img, line0 + 8 + 8), -3);     // third point number, marked invalid
  EXPECT_EQ(F64At(img, line0 + 20), -10.0);     // L of the first point
  EXPECT_EQ(F64At(img, line0 + 20 + 48), 100.0);  // H of the first point
}

// ---- Round trips ---------------------------------------------------------------

TEST(SectionFile, SeveralSectionsRoundTripByteForByte) {
  SectionDocument doc;
  BuildRichDocument(doc);
  const std::string img = EncodeSectionFile(doc);

  SectionFileContent c;
  ASSERT_TRUE(Decode(img, c).ok());
  EXPECT_EQ(c.Version, 1500);
  // Slicing doc to SectionSettings compares only the settings part of the document.
  EXPECT_EQ(c.Settings, static_cast<const SectionSettings&>(doc));
  EXPECT_EQ(c.SectionList, doc.SectionList);
  ASSERT_EQ(c.Sections.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(*c.Sections[i], *doc.Section(i)) << "section " << i;

  // Rebuilds a document from the decoded parts alone and encodes it again. Equal bytes show that
  // the decoder keeps everything the encoder writes, spare fields included.
  SectionDocument copy;
  copy.SectionList = c.SectionList;
  static_cast<SectionSettings&>(copy) = c.Settings;
  // The decoded sections are moved into slots 0 to 3 in the order they were read.
  for (int i = 0; i < 4; ++i) copy.CrossSectionTable[i] = std::move(c.Sections[i]);
  EXPECT_EQ(EncodeSectionFile(copy), img);
}

TEST(SectionFile, AGapInTheTableStillWritesAReadableFile) {
  SectionDocument doc;
  BuildRichDocument(doc);
  // With slot 1 empty, the encoder writes only the three filled slots and a count of 3, so decoded
  // section 1 is the document's slot 2.
  doc.CrossSectionTable[1].reset();  // an empty slot below the count
  SectionFileContent c;
  ASSERT_TRUE(Decode(EncodeSectionFile(doc), c).ok());
  EXPECT_EQ(c.SectionList.CrossSectionCount, 3);
  ASSERT_EQ(c.Sections.size(), 3u);
  EXPECT_EQ(*c.Sections[1], *doc.Section(2));
}

TEST(SectionFile, EncoderStopsWhenTheSinkFails) {
  SectionDocument doc;
  BuildRichDocument(doc);
  int calls = 0;
  // The sink returns false on its second call. EncodeSectionFile must then report failure and make
  // no third call.
  EXPECT_FALSE(EncodeSectionFile(doc, [&](std::string_view) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
}

// ---- Older versions -------------------------------------------------------------

TEST(SectionFile, ReadsEveryOlderLayout) {
  SectionDocument doc;
  BuildRichDocument(doc);
  const std::string img = EncodeSectionFile(doc);

  // The pairs sit on either side of each layout change: 1500/1499 for the digits block, 1201/1200
  // for whole-metre chainages, 130/129 for the arbitrary-point block and 121/120 for padded line
  // blocks. 1600 is above the current version and still reads with the current layout.
  for (int32_t version : {1600, 1500, 1499, 1201, 1200, 130, 129, 121, 120}) {
    SCOPED_TRACE(version);
    const std::string old = AsVersion(img, version);
    SectionFileContent c;
    const SectionFileResult r = Decode(old, c);
    ASSERT_TRUE(r.ok()) << r.Reason;
    EXPECT_EQ(c.Version, version);
    ASSERT_EQ(c.Sections.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(*c.Sections[i], *doc.Section(i)) << "section " << i;

    ConversionSettings expected = doc.Conversion;
    if (version <= 1200) expected.ChosenChainages[0] = 60.0;  // whole metres in the old block
    EXPECT_EQ(c.Settings.Conversion, expected);
    EXPECT_EQ(c.Settings.Conversion.ChosenCount, 2) << "read from the old offset";

    if (version >= 130) {
      EXPECT_EQ(c.Settings.ArbitraryPoints, doc.ArbitraryPoints);
    } else {
      EXPECT_EQ(c.Settings.ArbitraryPoints, ArbitraryPointSettings{});
    }
    if (version >= 1500) {
      EXPECT_EQ(c.Settings.AverageAreaDigits, 3);
      EXPECT_EQ(c.Settings.SectionRoundingRule, 1);
    } else {
      // Without a digits block, AverageAreaDigits takes the section-area digit count, which is 2
      // here, and SectionRoundingRule falls back to 0.
      EXPECT_EQ(c.Settings.AverageAreaDigits, doc.Conversion.SectionAreaDigits);
      EXPECT_EQ(c.Settings.SectionRoundingRule, 0);
    }
    EXPECT_EQ(c.Settings.SoilLayers, doc.SoilLayers);
    EXPECT_EQ(c.Settings.Drawing, doc.Drawing);
    EXPECT_EQ(c.Settings.Tablet, doc.Tablet);
    EXPECT_EQ(c.Settings.View, doc.View);
  }
}

TEST(SectionFile, OldChainagesAreWholeMetresConvertedToDoubles) {
  SectionDocument doc;
  Choose(doc, {0});
  doc.Conversion.ChosenChainages[0] = 40.0;
  const std::string old = AsVersion(EncodeSectionFile(doc), 1200);
  // The 532-byte arbitrary block stays because 1200 is at least 130. Only the 2000 bytes of
  // chainages and the 8 digit bytes go.
  ASSERT_EQ(old.size(), kEmptySectionFileBytes - 2000 - 8);
  EXPECT_EQ(I32At(old, kConversionAt + 2000), 40);  // int chainage
  EXPECT_EQ(I32At(old, kConversionAt + 4000), 1);   // chosen count, 2000 bytes earlier
  SectionFileContent c;
  ASSERT_TRUE(Decode(old, c).ok());
  EXPECT_EQ(c.Settings.Conversion.ChosenChainages[0], 40.0);
  EXPECT_EQ(c.Settings.Conversion.ChosenCount, 1);
}

TEST(SectionFile, VersionBelow120IsRefused) {
  SectionDocument doc;
  std::string img = EncodeSectionFile(doc);
  // A version just below the oldest layout and a negative version both give TooOld rather than
  // Corrupt.
  PutI32(img, 0, 119);
  SectionFileContent c;
  EXPECT_EQ(Decode(img, c).Status, SectionFileStatus::TooOld);
  PutI32(img, 0, -5);
  EXPECT_EQ(Decode(img, c).Status, SectionFileStatus::TooOld);
}

// ---- Damaged files ----------------------------------------------------------------

TEST(SectionFile, EveryTruncationIsRefused) {
  SectionDocument doc;
  BuildRichDocument(doc);
  for (int32_t version : {1500, 1200, 120}) {
    const std::string img = AsVersion(EncodeSectionFile(doc), version);
    // Cuts fall at 0, inside and just after the version, just before the sections, one byte short
    // of the end, and every 997 bytes. For versions 1200 and 120, kSectionsAt - 1 is simply
    // another inner point, because their layouts are shorter.
    std::vector<std::size_t> cuts = {0, 3, 4, kSectionsAt - 1, img.size() - 1};
    for (std::size_t at = 1; at < img.size(); at += 997) cuts.push_back(at);
    for (std::size_t at : cuts) {
      SectionFileContent c;
      // A marker value: a refused decode must leave it at -7.
      c.Version = -7;
      const SectionFileResult r = Decode(img.substr(0, at), c);
      EXPECT_EQ(r.Status, SectionFileStatus::Corrupt) << "version " << version << " cut at " << at;
      EXPECT_FALSE(r.Reason.empty());
      EXPECT_EQ(c.Version, -7) << "nothing is handed out from a refused file";
    }
  }
}

// Serves the first `good` bytes of an image, then fails as a read of a
// failing disk does: the bytes are there, but the read gives them not.
class FailingSource : public ByteSource {
 public:
  // memory_ is built from bytes_, which the class declares first, so bytes_ already holds the
  // image when memory_ is constructed.
  FailingSource(std::string bytes, std::size_t good) : bytes_(std::move(bytes)), memory_(bytes_), good_(good) {}
  bool Read(std::string& buf, std::size_t n) override {
    // A read that would pass good_ fails as a whole, delivers none of its bytes and marks the
    // source failed. Reads within good_ pass through to memory_.
    if (pos_ + n > good_) return failed_ = true, false;
    pos_ += n;
    return memory_.Read(buf, n);
  }
  bool Failed() const override { return failed_; }

 private:
  std::string bytes_;
  MemorySource memory_;
  std::size_t good_, pos_ = 0;
  bool failed_ = false;
};

// A read that fails is not a file that ends early: the file may be whole,
// and nothing in it is known to be wrong.
TEST(SectionFile, AReadErrorIsToldFromAFileThatEndsEarly) {
  SectionDocument doc;
  BuildRichDocument(doc);
  const std::string img = EncodeSectionFile(doc);
  // Each cut point is tried twice. A failing read must give ReadFailed with no reason text, while
  // the same bytes served as a short file give Corrupt with the early-end message.
  for (std::size_t at : {std::size_t{0}, std::size_t{4}, kSoilAt + 1, kSectionsAt, img.size() - 1}) {
    SCOPED_TRACE(at);
    SectionFileContent c;
    c.Version = -7;
    FailingSource failing(img, at);
    const SectionFileResult failed = DecodeSectionFile(failing, false, c);
    EXPECT_EQ(failed.Status, SectionFileStatus::ReadFailed);
    EXPECT_TRUE(failed.Reason.empty()) << failed.Reason;
    EXPECT_EQ(c.Version, -7);
    MemorySource shorter(std::string_view(img).substr(0, at));
    const SectionFileResult ended = DecodeSectionFile(shorter, false, c);
    EXPECT_EQ(ended.Status, SectionFileStatus::Corrupt);
    EXPECT_EQ(ended.Reason, "ﾌｧｲﾙが途中で終わっています。");
  }
  // A file of the system whose first read fails.
  FileSource mem("/proc/self/mem");
  // On Linux, reading /proc/self/mem from offset 0 reaches unmapped memory and fails with an
  // error, where a plain file would just end.
  if (!mem.IsOpen()) GTEST_SKIP() << "no /proc/self/mem to fail a read on";
  SectionFileContent c;
  EXPECT_EQ(DecodeSectionFile(mem, false, c).Status, SectionFileStatus::ReadFailed);
}

TEST(SectionFile, CountsOutOfRangeAreRefused) {
  SectionDocument doc;
  AddSection(doc, "A", 10.0, {0, 1}, 3);
  AddSection(doc, "B", 20.0, {1}, 3);
  doc.SortSectionsByChainage(0);
  const std::string img = EncodeSectionFile(doc);
  const std::size_t secondLine = kSectionsAt + 364 + 8 + 156;  // line 1 of section A

  struct Case {
    const char* what;
    std::size_t at;
    int32_t value;
  };
  // Each case patches one int32: a section count above the 500 slots or below zero, a present line
  // with 0, -1 or more than 1000 points, a chosen count of 501 or -2, and a highlight count of
  // 1000.
  const Case cases[] = {
      {"section count 501", kListAt + 16, 501},
      {"section count -1", kListAt + 16, -1},
      {"section count huge", kListAt + 16, 0x7fffffff},
      {"line count 0", secondLine, 0},
      {"line count -1", secondLine, -1},
      {"line count 1001", secondLine, 1001},
      {"line count huge", secondLine, 0x40000000},
      {"chosen count 501", kConversionAt + 6000, 501},
      {"chosen count -2", kConversionAt + 6000, -2},
      {"highlight count 1000", kViewAt + 40, 1000},
  };
  for (const Case& k : cases) {
    std::string bad = img;
    PutI32(bad, k.at, k.value);
    SectionFileContent c;
    const SectionFileResult r = Decode(bad, c);
    EXPECT_EQ(r.Status, SectionFileStatus::Corrupt) << k.what;
    EXPECT_FALSE(r.Reason.empty()) << k.what;
  }

  // A version-120 image with a count above its 1000 entries.
  std::string old = AsVersion(img, 120);
  // Version 120: old conversion block, no arbitrary-point block, no digits.
  PutI32(old, kSectionsAt - 2000 - 532 - 8 + 364, 1001);
  SectionFileContent c;
  // Version-120 blocks have room for 1000 entries, yet a count of 1001 is still refused instead of
  // being read into the padding.
  EXPECT_EQ(Decode(old, c).Status, SectionFileStatus::Corrupt);
}

TEST(SectionFile, ValuesThatAreNotNumbersAreRefused) {
  SectionDocument doc;
  AddSection(doc, "A", 10.0, {0}, 3);
  doc.SortSectionsByChainage(0);
  const std::string img = EncodeSectionFile(doc);
  const std::size_t line0 = kSectionsAt + 364;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The positions are the section's chainage, the first L, the third H (48 bytes to the H array
  // plus 16) and the first value of the sixth array. Each is set to NaN and then to infinity.
  for (std::size_t at : {kSectionsAt + 256, line0 + 20, line0 + 20 + 48 + 16, line0 + 20 + 5 * 24}) {
    for (double v : {nan, inf}) {
      std::string bad = img;
      PutF64(bad, at, v);
      SectionFileContent c;
      EXPECT_EQ(Decode(bad, c).Status, SectionFileStatus::Corrupt) << "at " << at;
    }
  }
}

TEST(SectionFile, UnusableSettingsAreResetAndNamesEndInsideTheirFields) {
  SectionDocument doc;
  AddSection(doc, "A", 10.0, {0}, 3);
  doc.SortSectionsByChainage(0);
  std::string img = EncodeSectionFile(doc);
  // These names fill their whole field with no zero. The decoder cuts them one byte short: 255 of
  // 256 bytes for the section name and 31 of 32 for the soil layer name.
  img.replace(kSectionsAt, 256, std::string(256, 'x'));   // no terminating zero
  // Scale 0, a NaN vertical ratio and HEntryMode 7 are not refused. The decoder resets them to
  // 1.0, 1.0 and 1, and the decode still succeeds.
  PutF64(img, kViewAt, 0.0);                                // scale
  PutF64(img, kViewAt + 8, std::numeric_limits<double>::quiet_NaN());  // vertical ratio
  PutI32(img, kListAt + 4, 7);                              // HEntryMode
  img.replace(kSoilAt, 32, std::string(32, 'y'));
  SectionFileContent c;
  ASSERT_TRUE(Decode(img, c).ok());
  EXPECT_EQ(c.Sections[0]->Name, std::string(255, 'x'));
  EXPECT_EQ(c.Settings.SoilLayers.LayerName[0], std::string(31, 'y'));
  EXPECT_EQ(c.Settings.View.Scale, 1.0);
  EXPECT_EQ(c.Settings.View.VerticalRatio, 1.0);
  EXPECT_EQ(c.SectionList.HEntryMode, 1);
}

TEST(SectionFile, SettingsOnlyReadStopsBeforeTheSections) {
  SectionDocument doc;
  BuildRichDocument(doc);
  std::string img = EncodeSectionFile(doc);
  // Cutting at kListAt drops the section list and every section, so only a settings-only decode
  // can succeed.
  img.resize(kListAt);  // nothing after the settings
  SectionFileContent c;
  ASSERT_TRUE(Decode(img, c, true).ok());
  EXPECT_EQ(c.Settings.Conversion, doc.Conversion);
  EXPECT_TRUE(c.Sections.empty());
  // Decoded in full, the same image is Corrupt because it ends before the section list.
  EXPECT_EQ(Decode(img, c, false).Status, SectionFileStatus::Corrupt);
}
