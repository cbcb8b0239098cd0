// Damaged and hostile section files (.tdw) opened by the editor. Each test
// starts from a file the editor's own writer made (in the current layout and
// in the older ones it still reads), damages it many times over with a fixed
// seed and opens every damaged file:
// - the reader returns and neither crashes nor hangs;
// - a refused file leaves the open document, its working copy and its file
//   names exactly as they were;
// - an accepted file gives a document that keeps its invariants (compact
//   table in chainage order, lines within their point limit, finite values,
//   counts in range) and is written and read back to the same bytes.
// KELVARO_FUZZ_ITERATIONS raises the iteration counts for long runs under
// the sanitizers; KELVARO_FUZZ_SEED explores other inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SectionFixtures.h"
#include "platform/core/LittleEndian.h"
#include "support/HostileInput.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/SectionFile.h"

using namespace tindel;
using namespace tindel::testing;
using platform::MsgResult;
namespace fs = std::filesystem;

namespace {

// ---- Documents and their images ----------------------------------------------------

// Four sections with Japanese names, a full 1000-point line, the thickness
// lines, two chosen sections and settings off their defaults.
void BuildHostileDocument(SectionDocument& doc) {
  AddSection(doc, "No.0 起点", 0.0, {0, 1, 2}, 5);
  AddSection(doc, "No.1+20.000", 20.0, {1}, kMaxLinePoints);
  AddSection(doc, "No.2 軟岩Ⅱ", 40.0, {0, 1, 3, 12, 13, 14, 15}, 7);
  AddSection(doc, "末尾", 60.5, {0, 1, 11}, 2);
  doc.SortSectionsByChainage(0);
  doc.LoadWorkingSection(0);
  Choose(doc, {3, 1});
  doc.Conversion.ChosenChainages[0] = 60.0;
  doc.Conversion.ChosenChainages[1] = 20.0;
  doc.Conversion.GridPointFileName = platform::ToCp932("/data/格子点.csv");
  doc.View.Scale = 2.5;
  doc.View.HighlightCount = 2;
  doc.View.HighlightX[1] = 77;
  doc.ArbitraryPoints.FileName = "/data/points.axy";
  doc.AverageAreaDigits = 3;
  doc.SectionRoundingRule = 1;
  doc.SoilLayers.LayerName[16] = platform::ToCp932("予備層");
  doc.SectionList.EditorLastColumn = 3;
  doc.SectionList.HEntryMode = 2;
}

// Where the blocks of an image of `version` lie.
struct Layout {
  std::size_t conversionAt = 4 + kSectionViewSettingsBytes;
  std::size_t chosenCountAt = 0;
  std::size_t listAt = 0;
  std::size_t sectionsAt = 0;
};

Layout LayoutOf(int32_t version) {
  Layout l;
  const bool oldConversion = version <= 1200;
  l.chosenCountAt = l.conversionAt + (oldConversion ? 4000 : 6000);
  std::size_t at = l.conversionAt + (oldConversion ? kOldConversionSettingsBytes : kConversionSettingsBytes);
  if (version >= 130) at += kArbitraryPointSettingsBytes;
  if (version >= 1500) at += 8;
  at += kSoilLayerSettingsBytes + kDrawingSettingsBytes + kTabletSettingsBytes;
  l.listAt = at;
  l.sectionsAt = at + kSectionListBlockBytes;
  return l;
}

int32_t I32At(const std::string& b, std::size_t at) { return platform::ByteReader(b.data() + at, 4).I32(); }
double F64At(const std::string& b, std::size_t at) { return platform::ByteReader(b.data() + at, 8).F64(); }

// The image of the current layout rewritten in the layout of an older
// version: the old conversion block (whole-metre chainages) up to 1200, no
// arbitrary-point block below 130, no digits below 1500, and version 120's
// line blocks as fixed images of 1000 points.
std::string AsVersion(const std::string& img, int32_t version) {
  const Layout now = LayoutOf(kSectionFileVersion);
  std::string out;
  platform::ByteWriter w(out);
  w.I32(version);
  out += img.substr(4, kSectionViewSettingsBytes);
  const std::string conv = img.substr(now.conversionAt, kConversionSettingsBytes);
  if (version <= 1200) {
    out += conv.substr(0, 2000);
    for (int i = 0; i < kMaxSections; ++i) w.I32(static_cast<int32_t>(F64At(conv, 2000 + 8 * std::size_t(i))));
    out += conv.substr(6000);
  } else {
    out += conv;
  }
  const std::size_t arbitraryAt = now.conversionAt + kConversionSettingsBytes;
  if (version >= 130) out += img.substr(arbitraryAt, kArbitraryPointSettingsBytes);
  if (version >= 1500) out += img.substr(arbitraryAt + kArbitraryPointSettingsBytes, 8);
  const std::size_t soilAt = arbitraryAt + kArbitraryPointSettingsBytes + 8;
  if (version != 120) return out + img.substr(soilAt);
  out += img.substr(soilAt, now.sectionsAt - soilAt);
  std::size_t at = now.sectionsAt;
  while (at < img.size()) {
    const std::string record = img.substr(at, kSectionRecordBytes);
    out += record;
    at += kSectionRecordBytes;
    for (int j = 0; j < kLayerLineCount; ++j) {
      if (I32At(record, 300 + 4 * std::size_t(j)) == 0) continue;
      const std::size_t n = std::size_t(I32At(img, at));
      std::string block = img.substr(at, 8);
      std::size_t p = at + 8;
      block += img.substr(p, 4 * n);
      block.append(4 * (kMaxLinePoints - n), '\x7f');
      p += 4 * n;
      for (int a = 0; a < 6; ++a) {
        block += img.substr(p, 8 * n);
        block.append(8 * (kMaxLinePoints - n), '\x7f');
        p += 8 * n;
      }
      out += block;
      at = p;
    }
  }
  return out;
}

// Offsets worth damaging in an image of `version`: the version, the
// highlight and chosen counts, the section list block, and in every section
// its chainage, its line flags and the count and first values of each line.
std::vector<std::size_t> Marks(const std::string& img, int32_t version) {
  const Layout l = LayoutOf(version);
  std::vector<std::size_t> m = {0, 4, 4 + 40, l.conversionAt, l.chosenCountAt, l.listAt - 28, l.listAt};
  for (std::size_t k = 1; k < 6; ++k) m.push_back(l.listAt + 4 * k);
  std::size_t at = l.sectionsAt;
  while (at + kSectionRecordBytes <= img.size()) {
    m.push_back(at);
    m.push_back(at + 255);
    m.push_back(at + 256);
    for (std::size_t j = 0; j < std::size_t(kLayerLineCount); ++j) m.push_back(at + 300 + 4 * j);
    const std::string record = img.substr(at, kSectionRecordBytes);
    at += kSectionRecordBytes;
    for (int j = 0; j < kLayerLineCount; ++j) {
      if (I32At(record, 300 + 4 * std::size_t(j)) == 0) continue;
      const std::size_t n = std::size_t(I32At(img, at));
      m.push_back(at);
      m.push_back(at + 4);
      m.push_back(at + 8);
      at += version == 120 ? kVersion120LineBytes : 8 + 52 * n;
    }
  }
  EXPECT_EQ(at, img.size()) << "the marks must follow the file layout";
  return m;
}

// ---- Invariants ---------------------------------------------------------------------

bool Finite(const SectionPoint& p) {
  return std::isfinite(p.L) && std::isfinite(p.DL) && std::isfinite(p.H) && std::isfinite(p.DH) &&
         std::isfinite(p.Phi) && std::isfinite(p.Road);
}

void ExpectSound(const SectionDocument& doc) {
  const int count = doc.SectionList.CrossSectionCount;
  ASSERT_GE(count, 0);
  ASSERT_LE(count, kMaxSections);
  for (int i = 0; i < kMaxSections; ++i) {
    const CrossSection* s = doc.Section(i);
    EXPECT_EQ(s != nullptr, i < count) << "the table is compact: slot " << i;
    if (!s) continue;
    EXPECT_TRUE(std::isfinite(s->Chainage)) << "slot " << i;
    if (i > 0 && doc.Section(i - 1)) {
      EXPECT_LE(doc.Section(i - 1)->Chainage, s->Chainage) << "slot " << i;
    }
    for (int j = 0; j < kLayerLineCount; ++j) {
      const LayerLine& line = s->Lines[std::size_t(j)];
      EXPECT_LE(line.Count(), kMaxLinePoints);
      for (const SectionPoint& p : line.Points()) EXPECT_TRUE(Finite(p)) << "slot " << i << " line " << j;
    }
  }
  const int current = doc.SectionList.CurrentSectionIndex;
  EXPECT_TRUE(current == -1 || (current >= 0 && current < count)) << current;
  EXPECT_TRUE(doc.SectionList.HEntryMode == 1 || doc.SectionList.HEntryMode == 2);
  EXPECT_TRUE(doc.SectionList.LEntryMode == 1 || doc.SectionList.LEntryMode == 2);
  EXPECT_GE(doc.Conversion.ChosenCount, 0);
  EXPECT_LE(doc.Conversion.ChosenCount, kMaxSections);
  EXPECT_GE(doc.View.HighlightCount, 0);
  EXPECT_LE(doc.View.HighlightCount, kHighlightCapacity);
  EXPECT_TRUE(std::isfinite(doc.View.Scale) && doc.View.Scale > 0);
  EXPECT_TRUE(std::isfinite(doc.View.VerticalRatio) && doc.View.VerticalRatio > 0);
  for (int j = 0; j < kLayerLineCount; ++j) {
    EXPECT_LE(doc.WorkingSection.Lines[std::size_t(j)].Count(), kMaxLinePoints);
    for (const SectionPoint& p : doc.WorkingSection.Lines[std::size_t(j)].Points()) EXPECT_TRUE(Finite(p));
  }
}

// ---- Fixture ------------------------------------------------------------------------

struct QuietView : DocumentView {
  int listChanges = 0;
  void SectionListChanged() override { ++listChanges; }
};

class HostileSectionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tindel-hostile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl + "/";
    // A damaged file is reported in a message of its own, then refused.
    doubles.messages.AnswerUnexpectedWith(MsgResult::Ok);
    BuildHostileDocument(source);
    good = EncodeSectionFile(source);
    Put(dir + "current.tdw", good);
    OpenCurrent();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // The document as the user has it: current.tdw open.
  void OpenCurrent() {
    doc = std::make_unique<SectionDocument>();
    doc->Files.StartFolder = dir;
    doc->Files.DataFolder = dir;
    ASSERT_EQ(ReadSectionFile(*doc, dir + "current.tdw", view), 0);
    image = EncodeSectionFile(*doc);
    working = doc->WorkingSection;
    files = doc->Files;
  }

  void ExpectUnchanged() {
    EXPECT_EQ(EncodeSectionFile(*doc), image);
    EXPECT_EQ(doc->WorkingSection, working);
    EXPECT_EQ(doc->Files.DataFolder, files.DataFolder);
    EXPECT_EQ(doc->Files.CurrentFileName, files.CurrentFileName);
    EXPECT_EQ(doc->Files.LastFileName, files.LastFileName);
    EXPECT_EQ(doc->Files.RecentFiles, files.RecentFiles);
  }

  // The document written as it is opens again to the same bytes.
  void ExpectWritesBack(const SectionDocument& d) {
    const std::string bytes = EncodeSectionFile(d);
    Put(dir + "again.tdw", bytes);
    SectionDocument other;
    QuietView otherView;
    ASSERT_EQ(ReadSectionFile(other, dir + "again.tdw", otherView), 0);
    EXPECT_EQ(EncodeSectionFile(other), bytes);
    ExpectSound(other);
  }

  std::string dir;
  platform_test::PlatformDoubles doubles;
  QuietView view;
  SectionDocument source;
  std::string good;
  std::unique_ptr<SectionDocument> doc;
  std::string image;
  SectionWorkingCopy working;
  kelvaro::FileLocations files;
};

// ---- Opening ----------------------------------------------------------------------------

TEST_F(HostileSectionFileTest, DamagedFilesNeverHurtTheOpenDocument) {
  struct Seed {
    int32_t version;
    int iterations;
  };
  hostile::Rng rng(hostile::Seed(0x7D70001));
  hostile::Watchdog watchdog;
  int reads = 0, refusals = 0;
  for (const Seed& seed : {Seed{1500, 400}, Seed{1200, 150}, Seed{130, 100}, Seed{120, 100}}) {
    const std::string img = AsVersion(good, seed.version);
    const std::vector<std::size_t> marks = Marks(img, seed.version);
    {
      // The layout is right: the undamaged image opens.
      SectionDocument d;
      ASSERT_EQ(ReadSectionFile(d, (Put(dir + "plain.tdw", img), dir + "plain.tdw"), view), 0);
      ASSERT_EQ(d.SectionList.CrossSectionCount, 4);
    }
    for (int it = 0; it < hostile::Iterations(seed.iterations); ++it) {
      std::string trace;
      const std::string bytes = hostile::MutateBinary(img, rng, marks, trace);
      trace = "version " + std::to_string(seed.version) + " iteration " + std::to_string(it) + ": " + trace;
      SCOPED_TRACE(trace);
      watchdog.Kick(trace);
      Put(dir + "in.tdw", bytes);
      if (ReadSectionFile(*doc, dir + "in.tdw", view) != 0) {
        ++refusals;
        ExpectUnchanged();
        continue;
      }
      ++reads;
      ExpectSound(*doc);
      EXPECT_EQ(doc->Files.CurrentFileName, "in");
      ExpectWritesBack(*doc);
      OpenCurrent();
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(reads, 0);
  EXPECT_GT(refusals, 0);
}

// The same damage decoded from memory, settings only and whole: the decoder
// hands out nothing from a refused file.
TEST_F(HostileSectionFileTest, DecoderHandsOutNothingFromADamagedFile) {
  hostile::Rng rng(hostile::Seed(0x7D70002));
  hostile::Watchdog watchdog;
  const std::vector<std::size_t> marks = Marks(good, kSectionFileVersion);
  int refusals = 0;
  for (int it = 0; it < hostile::Iterations(1000); ++it) {
    std::string trace;
    const std::string bytes = hostile::MutateBinary(good, rng, marks, trace);
    trace = "iteration " + std::to_string(it) + ": " + trace;
    SCOPED_TRACE(trace);
    watchdog.Kick(trace);
    for (bool settingsOnly : {false, true}) {
      SectionFileContent c;
      c.Version = -7;
      MemorySource src(bytes);
      const SectionFileResult r = DecodeSectionFile(src, settingsOnly, c);
      if (!r.ok()) {
        ++refusals;
        EXPECT_EQ(c.Version, -7);
        EXPECT_TRUE(c.Sections.empty());
        EXPECT_EQ(r.Status == SectionFileStatus::Corrupt, !r.Reason.empty());
        continue;
      }
      if (settingsOnly) {
        EXPECT_TRUE(c.Sections.empty());
      }
      EXPECT_LE(c.Sections.size(), std::size_t(kMaxSections));
      EXPECT_GE(c.Settings.Conversion.ChosenCount, 0);
      EXPECT_LE(c.Settings.Conversion.ChosenCount, kMaxSections);
      for (const auto& s : c.Sections) {
        ASSERT_NE(s, nullptr);
        for (const LayerLine& line : s->Lines) EXPECT_LE(line.Count(), kMaxLinePoints);
      }
    }
  }
  EXPECT_GT(refusals, 0);
}

// Reading the conditions of a damaged file: refused, nothing changes; read,
// the sections and their chosen list stay.
TEST_F(HostileSectionFileTest, DamagedConditionsNeverTouchTheSections) {
  hostile::Rng rng(hostile::Seed(0x7D70003));
  hostile::Watchdog watchdog;
  // The settings part of the image: everything before the section list.
  const std::size_t listAt = LayoutOf(kSectionFileVersion).listAt;
  const std::vector<std::size_t> marks = Marks(good, kSectionFileVersion);
  int reads = 0, refusals = 0;
  for (int it = 0; it < hostile::Iterations(300); ++it) {
    std::string trace;
    const std::string bytes = hostile::MutateBinary(good, rng, marks, trace);
    trace = "iteration " + std::to_string(it) + ": " + trace;
    SCOPED_TRACE(trace);
    watchdog.Kick(trace);
    Put(dir + "cond.tdw", bytes);
    doubles.files.ExpectOpen(dir + "cond.tdw");
    if (ReadConditions(*doc, view) != 0) {
      ++refusals;
      ExpectUnchanged();
      continue;
    }
    ++reads;
    ExpectSound(*doc);
    const std::string now = EncodeSectionFile(*doc);
    EXPECT_EQ(now.substr(listAt), image.substr(listAt)) << "the sections changed";
    EXPECT_EQ(doc->Conversion.ChosenCount, 2);
    EXPECT_EQ(doc->Conversion.ChosenSlots[0], source.Conversion.ChosenSlots[0]);
    EXPECT_EQ(doc->WorkingSection, working);
    ExpectWritesBack(*doc);
    OpenCurrent();
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(reads, 0);
  EXPECT_GT(refusals, 0);
}

// ---- Inputs that once did harm -----------------------------------------------------

// Two neighbouring points each within the range of numbers but so far apart
// that their distance is not, or a phi whose radians are not: opening the
// section recomputed dL or dH as no number, and a section stored from that
// working copy was saved into a file the editor refuses. Such a file is
// refused when it is opened, and so is one with a distance or height beyond
// any site (±1e9).
TEST_F(HostileSectionFileTest, PointsTooFarApartAreRefused) {
  struct Case {
    const char* what;
    double l0, l1, h0, h1, phi;
    bool opens;
  };
  const Case cases[] = {
      {"L steps beyond the largest number", -1e308, 1e308, 0, 1, 0, false},
      {"H steps beyond the largest number", 0, 1, 1e308, -1e308, 0, false},
      {"phi whose radians are beyond it", 0, 1, 0, 1, 1.7e308, false},
      {"a distance beyond any site", -2e9, 1, 0, 1, 0, false},
      {"a height beyond any site", 0, 1, 0, 1.5e9, 0, false},
      {"large but within reach", -5e8, 5e8, 5e8, -5e8, 5e306, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SectionDocument d;
    AddSection(d, "遠い点", 10.0, {0}, 3);
    d.SortSectionsByChainage(0);
    LayerLine& line = d.Section(0)->Lines[0];
    line[1].L = c.l0;
    line[2].L = c.l1;
    line[1].H = c.h0;
    line[2].H = c.h1;
    line[2].Phi = c.phi;
    line[1].DL = line[2].DL = line[1].DH = line[2].DH = 0;
    Put(dir + "far.tdw", EncodeSectionFile(d));
    if (!c.opens) doubles.messages.Expect(MsgResult::Ok, "大きすぎる値");
    const int result = ReadSectionFile(*doc, dir + "far.tdw", view);
    if (!c.opens) {
      EXPECT_EQ(result, 1);  // refused after the message naming the value
      ExpectUnchanged();
      continue;
    }
    ASSERT_EQ(result, 0);
    ExpectSound(*doc);
    ExpectWritesBack(*doc);
    OpenCurrent();
  }
}

}  // namespace
