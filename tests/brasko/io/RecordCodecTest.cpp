// Byte images of the table records: sizes, field offsets, round trips and
// zero-terminated text.
#include "brasko/io/RecordCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace brasko;
using platform::ByteReader;
using platform::ByteWriter;

namespace {

template <class Rec>
std::string Bytes(const Rec& r) {
  std::string out;
  ByteWriter w(out);
  Encode(w, r);
  return out;
}

constexpr int32_t kI32Marker = 0x11223344;

double F64Marker() {
  const uint64_t bits = 0x0807060504030201ull;
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// One field: where it lies, how wide it is, and how to set it to its marker.
template <class Rec>
struct Field {
  const char* name;
  std::size_t offset;
  std::size_t width;  // 4: int32 marker, 8: double marker, else the text "AB" (width 2)
  std::function<void(Rec&)> set;
};

#define I32_FIELD(expr, off) Field<Rec>{#expr, off, 4, [](Rec& r) { r.expr = kI32Marker; }}
#define F64_FIELD(expr, off) Field<Rec>{#expr, off, 8, [](Rec& r) { r.expr = F64Marker(); }}
#define TEXT_FIELD(expr, off) Field<Rec>{#expr, off, 2, [](Rec& r) { std::strcpy(r.expr, "AB"); }}

std::string MarkerBytes(std::size_t width) {
  if (width == 4) return std::string("\x44\x33\x22\x11", 4);
  if (width == 8) return std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  return "AB";
}

// Setting one field of a zero record changes exactly its bytes at its
// offset, and decoding that image sets exactly that field again.
template <class Rec>
void CheckFields(std::size_t size, const std::vector<Field<Rec>>& fields) {
  auto zero = std::make_unique<Rec>();
  // A zero record must encode to all zero bytes, or the per-field diffs below would also pick up
  // bytes that the field being set never touched.
  ASSERT_EQ(Bytes(*zero), std::string(size, '\0'));
  // Each field is tested on its own fresh zero record, so any extra byte that differs points
  // straight at that field's offset or width.
  for (const Field<Rec>& f : fields) {
    SCOPED_TRACE(f.name);
    auto rec = std::make_unique<Rec>();
    f.set(*rec);
    std::string expected(size, '\0');
    // For a text field, strcpy also writes a terminator after "AB", but that byte is zero like its
    // neighbours, so only two bytes are expected to change.
    expected.replace(f.offset, f.width, MarkerBytes(f.width));
    const std::string got = Bytes(*rec);
    ASSERT_EQ(got.size(), size);
    // Finds the first byte that differs so a failure reports an offset; it reaches size only when
    // the whole image matches.
    std::size_t firstDiff = 0;
    while (firstDiff < size && got[firstDiff] == expected[firstDiff]) ++firstDiff;
    EXPECT_EQ(firstDiff, size) << "first byte that differs: " << firstDiff;

    // Decoding the expected image and encoding it again must rebuild the same bytes, so Decode
    // sets this field and leaves every other field zero.
    auto back = std::make_unique<Rec>();
    ByteReader r(expected);
    Decode(r, *back);
    EXPECT_TRUE(r.ok());
    // The reader must use exactly size bytes, so Decode neither stops short nor reads past the
    // record.
    EXPECT_EQ(r.consumed(), size);
    EXPECT_EQ(Bytes(*back), expected);
  }
}

// Decoding any image and encoding it again gives the same bytes (with the
// last byte of every text field zero).
template <class Rec>
void CheckRoundTrip(std::size_t size, std::vector<std::size_t> textEnds = {}) {
  // Seeded with the size, so each record type gets its own byte pattern, and the same pattern on
  // every run.
  std::mt19937 rng(static_cast<unsigned>(size));
  std::string image(size, '\0');
  // Random bytes may form NaNs or other odd doubles; the check compares bytes, not values, so
  // every bit pattern must come back unchanged.
  for (char& c : image) c = static_cast<char>(rng() & 0xFF);
  // Decoding cuts text at the field end and keeps a zero in its last byte (see
  // TextWithoutTerminatorIsCutAtTheFieldEnd), so that byte must already be zero for the image to
  // round trip.
  for (std::size_t end : textEnds) image[end] = '\0';
  auto rec = std::make_unique<Rec>();
  ByteReader r(image);
  Decode(r, *rec);
  EXPECT_TRUE(r.ok());
  // Nothing may be left over: Decode must read the whole image, not just a prefix.
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_EQ(Bytes(*rec), image);
}

}  // namespace

TEST(RecordCodec, SizesOfEveryImage) {
  // 204 bytes is 3 int32 (12) plus 24 doubles (192), which matches the offsets checked in
  // GridMeshAndBlockFieldOffsets.
  EXPECT_EQ(Bytes(GridPointRecord{}).size(), 204u);
  EXPECT_EQ(Bytes(MeshRecord{}).size(), 276u);
  EXPECT_EQ(Bytes(BlockRecord{}).size(), 288u);
  EXPECT_EQ(Bytes(MeshInnerHaulRecord{}).size(), 476u);
  EXPECT_EQ(Bytes(BlockInnerHaulRecord{}).size(), 488u);
  EXPECT_EQ(Bytes(ManualHaulRecord{}).size(), 976u);
  EXPECT_EQ(Bytes(AutoHaulRecord{}).size(), 968u);
  EXPECT_EQ(Bytes(CarryBlockRecord{}).size(), 168u);
  EXPECT_EQ(Bytes(AccumulationBlockRecord{}).size(), 360u);
  EXPECT_EQ(Bytes(SectionRecord{}).size(), 20u);
  EXPECT_EQ(Bytes(FrameRecord{}).size(), 20u);
  EXPECT_EQ(Bytes(*std::make_unique<BoundaryPointList>()).size(), 20000u);
  EXPECT_EQ(Bytes(DetourPointList{}).size(), 2400u);
  EXPECT_EQ(Bytes(*std::make_unique<LineList>()).size(), 12000u);
  // 256804 is a 4-byte Count plus 64,200 four-byte positions (4 + 256800).
  EXPECT_EQ(Bytes(SortedIndex{}).size(), 256804u);
  // 256808 is two leading int32 plus the same 64,200 positions.
  EXPECT_EQ(Bytes(RegionPointList{}).size(), 256808u);
  // The named sizes agree with the images.
  EXPECT_EQ(kManualHaulRecordSize, Bytes(ManualHaulRecord{}).size());
  EXPECT_EQ(kSortedIndexSize, 256804u);
  EXPECT_EQ(kRegionPointListSize, 256808u);
}

TEST(RecordCodec, GridMeshAndBlockFieldOffsets) {
  {
    using Rec = GridPointRecord;
    CheckFields<Rec>(kGridPointRecordSize, {I32_FIELD(I, 0), I32_FIELD(J, 4), I32_FIELD(Status, 8),
                                            F64_FIELD(Value[0], 12), F64_FIELD(Value[1], 20),
                                            F64_FIELD(Value[23], 196)});
  }
  {
    using Rec = MeshRecord;
    // Volume[0] comes after 3 int32 and 9 doubles, at 12 + 72 = 84; Volume[23] at 84 + 184 = 268
    // ends at 276, the record size.
    CheckFields<Rec>(kMeshRecordSize,
                     {I32_FIELD(I, 0), I32_FIELD(J, 4), I32_FIELD(Section, 8), F64_FIELD(CutTotal, 12),
                      F64_FIELD(Xc, 20), F64_FIELD(Zc, 36), F64_FIELD(FillTotal, 44), F64_FIELD(Xb, 52),
                      F64_FIELD(Zb, 68), F64_FIELD(Area, 76), F64_FIELD(Volume[0], 12 + 8 * 9),
                      F64_FIELD(Volume[15], 84 + 8 * 15), F64_FIELD(Volume[23], 268)});
  }
  {
    using Rec = BlockRecord;
    // Six int32 take 24 bytes and nine doubles take 72, so Volume starts at 96; Volume[23] at 280
    // ends at 288.
    CheckFields<Rec>(kBlockRecordSize,
                     {I32_FIELD(BlockNumber, 0), I32_FIELD(Imin, 4), I32_FIELD(Jmin, 8), I32_FIELD(Imax, 12),
                      I32_FIELD(Jmax, 16), I32_FIELD(Section, 20), F64_FIELD(CutTotal, 24), F64_FIELD(Xc, 32),
                      F64_FIELD(FillTotal, 56), F64_FIELD(Zb, 80), F64_FIELD(Area, 88),
                      F64_FIELD(Volume[0], 96), F64_FIELD(Volume[23], 280)});
  }
}

TEST(RecordCodec, HaulFieldOffsets) {
  {
    using Rec = MeshInnerHaulRecord;
    // ItemWork follows 24 ItemVolume doubles: 92 + 192 = 284, and ItemWork[23] at 468 ends the
    // 476-byte record.
    CheckFields<Rec>(kMeshInnerHaulRecordSize,
                     {I32_FIELD(Section, 8), F64_FIELD(Xc, 12), F64_FIELD(Xb, 36), F64_FIELD(Zb, 52),
                      F64_FIELD(Volume, 60), F64_FIELD(Work, 68), F64_FIELD(Distance, 76), F64_FIELD(Slope, 84),
                      F64_FIELD(ItemVolume[0], 92), F64_FIELD(ItemWork[0], 284), F64_FIELD(ItemWork[23], 468)});
  }
  {
    using Rec = BlockInnerHaulRecord;
    CheckFields<Rec>(kBlockInnerHaulRecordSize,
                     {I32_FIELD(BlockNumber, 0), I32_FIELD(Jmin, 8), I32_FIELD(Section, 20), F64_FIELD(Xc, 24),
                      F64_FIELD(Slope, 96), F64_FIELD(ItemVolume[0], 104), F64_FIELD(ItemWork[0], 296),
                      F64_FIELD(ItemWork[23], 480)});
  }
  {
    using Rec = ManualHaulRecord;
    // DetourCount sits at 976 - 4 - 480 = 492, just before the 120 four-byte Detour slots that end
    // the record; Detour[119] lands at 496 + 476 = 972.
    CheckFields<Rec>(kManualHaulRecordSize,
                     {I32_FIELD(SourceKind, 0), I32_FIELD(SourceIndex, 4), I32_FIELD(SinkKind, 8),
                      I32_FIELD(SinkIndex, 12), I32_FIELD(Section, 16), I32_FIELD(Group, 20), I32_FIELD(Order, 24),
                      F64_FIELD(SourceX, 28), F64_FIELD(SinkZ, 68), F64_FIELD(Volume, 76), F64_FIELD(Slope, 100),
                      F64_FIELD(ItemVolume[0], 108), F64_FIELD(ItemWork[0], 300),
                      I32_FIELD(DetourCount, 976 - 4 - 480), I32_FIELD(Detour[0], 496),
                      I32_FIELD(Detour[119], 972)});
  }
  {
    using Rec = AutoHaulRecord;
    // Two fewer int32 before SourceX than in ManualHaulRecord, so every later field lies 8 bytes
    // earlier and the record is 968 bytes.
    CheckFields<Rec>(kAutoHaulRecordSize,
                     {I32_FIELD(SourceKind, 0), I32_FIELD(SinkIndex, 12), I32_FIELD(Section, 16),
                      F64_FIELD(SourceX, 20), F64_FIELD(SinkZ, 60), F64_FIELD(Volume, 68), F64_FIELD(Slope, 92),
                      F64_FIELD(ItemVolume[0], 100), F64_FIELD(ItemWork[0], 292), I32_FIELD(DetourCount, 484),
                      I32_FIELD(Detour[0], 488), I32_FIELD(Detour[119], 964)});
  }
}

TEST(RecordCodec, CarrySectionAndFrameFieldOffsets) {
  {
    using Rec = CarryBlockRecord;
    // Name runs from 40 to the end of the 168-byte record, giving 128 bytes.
    CheckFields<Rec>(kCarryBlockRecordSize,
                     {I32_FIELD(BlockNumber, 0), I32_FIELD(Section, 4), F64_FIELD(Volume, 8), F64_FIELD(X, 16),
                      F64_FIELD(Y, 24), F64_FIELD(Z, 32), TEXT_FIELD(Name, 40)});
  }
  {
    using Rec = AccumulationBlockRecord;
    // Name runs from 232 to the end of the 360-byte record, also 128 bytes.
    CheckFields<Rec>(kAccumulationBlockRecordSize,
                     {I32_FIELD(Section, 4), F64_FIELD(InitialTotal, 8), F64_FIELD(ItemVolume[0], 16),
                      F64_FIELD(ItemVolume[23], 200), F64_FIELD(X, 208), F64_FIELD(Z, 224), TEXT_FIELD(Name, 232)});
  }
  {
    using Rec = SectionRecord;
    CheckFields<Rec>(kSectionRecordSize, {I32_FIELD(SectionNumber, 0), F64_FIELD(X, 4), F64_FIELD(Y, 12)});
  }
  {
    using Rec = FrameRecord;
    CheckFields<Rec>(kFrameRecordSize, {I32_FIELD(FrameNumber, 0), F64_FIELD(X, 4), F64_FIELD(Y, 12)});
  }
}

TEST(RecordCodec, ListAndIndexFieldOffsets) {
  {
    using Rec = BoundaryPointList;
    // Laid out array by array: 1000 Status int32 (4000 bytes), then 1000 X doubles from 4000 and
    // 1000 Y doubles from 12000; Y[999] at 19992 ends at 20000.
    CheckFields<Rec>(kBoundaryPointListSize, {I32_FIELD(Status[0], 0), I32_FIELD(Status[999], 3996),
                                              F64_FIELD(X[0], 4000), F64_FIELD(Y[0], 12000),
                                              F64_FIELD(Y[999], 19992)});
  }
  {
    using Rec = DetourPointList;
    // Same layout with 120 slots: Status fills 480 bytes, X fills 960 bytes up to 1440, and Y ends
    // at 2400.
    CheckFields<Rec>(kDetourPointListSize,
                     {I32_FIELD(Status[119], 476), F64_FIELD(X[0], 480), F64_FIELD(Y[0], 1440)});
  }
  {
    using Rec = LineList;
    CheckFields<Rec>(kLineListSize,
                     {I32_FIELD(Status[0], 0), I32_FIELD(Start[0], 4000), I32_FIELD(End[0], 8000),
                      I32_FIELD(End[999], 11996)});
  }
  {
    using Rec = SortedIndex;
    // Position[64199] lies at 4 + 64199 * 4 = 256800, the last four bytes of the index.
    CheckFields<Rec>(kSortedIndexSize,
                     {I32_FIELD(Count, 0), I32_FIELD(Position[0], 4), I32_FIELD(Position[64199], 256800)});
  }
  {
    using Rec = RegionPointList;
    CheckFields<Rec>(kRegionPointListSize,
                     {I32_FIELD(Unused, 0), I32_FIELD(Count, 4), I32_FIELD(Position[0], 8)});
  }
}

TEST(RecordCodec, AnyImageRoundTripsThroughItsRecord) {
  CheckRoundTrip<GridPointRecord>(kGridPointRecordSize);
  CheckRoundTrip<MeshRecord>(kMeshRecordSize);
  CheckRoundTrip<BlockRecord>(kBlockRecordSize);
  CheckRoundTrip<MeshInnerHaulRecord>(kMeshInnerHaulRecordSize);
  CheckRoundTrip<BlockInnerHaulRecord>(kBlockInnerHaulRecordSize);
  CheckRoundTrip<ManualHaulRecord>(kManualHaulRecordSize);
  CheckRoundTrip<AutoHaulRecord>(kAutoHaulRecordSize);
  // 167 is the last byte of Name (40 + 128 - 1).
  CheckRoundTrip<CarryBlockRecord>(kCarryBlockRecordSize, {167});
  // 359 is the last byte of Name (232 + 128 - 1).
  CheckRoundTrip<AccumulationBlockRecord>(kAccumulationBlockRecordSize, {359});
  CheckRoundTrip<SectionRecord>(kSectionRecordSize);
  CheckRoundTrip<FrameRecord>(kFrameRecordSize);
  CheckRoundTrip<BoundaryPointList>(kBoundaryPointListSize);
  CheckRoundTrip<DetourPointList>(kDetourPointListSize);
  CheckRoundTrip<LineList>(kLineListSize);
  CheckRoundTrip<SortedIndex>(kSortedIndexSize);
  CheckRoundTrip<RegionPointList>(kRegionPointListSize);
}

TEST(RecordCodec, FilledRecordSurvivesEncodeAndDecode) {
  ManualHaulRecord m;
  m.SourceKind = 1;
  m.SourceIndex = 3;
  m.SinkKind = 2;
  m.SinkIndex = 4;
  m.Section = 2;
  m.Group = 5;
  m.Order = 6;
  m.SourceX = -1234.567;
  m.SinkZ = 45.25;
  m.Volume = 1500.0;
  m.Slope = -3.5;
  for (int k = 0; k < kSoilItemSlots; ++k) {
    m.ItemVolume[k] = k * 1.5;
    m.ItemWork[k] = -k * 2.25;
  }
  m.DetourCount = 3;
  m.Detour[0] = 7;
  m.Detour[1] = 119;
  m.Detour[2] = 0;

  ManualHaulRecord back;
  const std::string image = Bytes(m);
  ByteReader r(image);
  Decode(r, back);
  ASSERT_TRUE(r.ok());
  // Compares SourceKind through Order as seven int32 that lie next to each other in memory, in one
  // memcmp.
  EXPECT_EQ(std::memcmp(&back.SourceKind, &m.SourceKind, 7 * sizeof(int32_t)), 0);
  // Doubles are compared exactly: the round trip must keep every bit, not just come close.
  EXPECT_EQ(back.SourceX, -1234.567);
  EXPECT_EQ(back.SinkZ, 45.25);
  EXPECT_EQ(back.Volume, 1500.0);
  EXPECT_EQ(back.Slope, -3.5);
  for (int k = 0; k < kSoilItemSlots; ++k) {
    EXPECT_EQ(back.ItemVolume[k], k * 1.5);
    EXPECT_EQ(back.ItemWork[k], -k * 2.25);
  }
  EXPECT_EQ(back.DetourCount, 3);
  EXPECT_EQ(back.Detour[1], 119);

  CarryBlockRecord c;
  c.BlockNumber = 2;
  c.Volume = 350.5;
  std::strcpy(c.Name, "\x94\xc0\x93\xfc");  // 搬入 in CP932
  CarryBlockRecord cb;
  const std::string ci = Bytes(c);
  ByteReader cr(ci);
  Decode(cr, cb);
  EXPECT_EQ(cb.BlockNumber, 2);
  EXPECT_EQ(cb.Volume, 350.5);
  // Bytes above 0x7F in the text must pass through unchanged up to the terminator.
  EXPECT_STREQ(cb.Name, c.Name);
}

TEST(RecordCodec, TextWithoutTerminatorIsCutAtTheFieldEnd) {
  std::string image = Bytes(AccumulationBlockRecord{});
  // Fills all 128 bytes of Name with no zero, so Decode has to supply the terminator itself.
  image.replace(232, 128, std::string(128, 'x'));
  AccumulationBlockRecord rec;
  ByteReader r(image);
  Decode(r, rec);
  // Cutting the text is not a read error: the reader stays ok, and Name keeps 127 characters plus
  // the terminator.
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(std::strlen(rec.Name), 127u);

  std::string carry = Bytes(CarryBlockRecord{});
  carry.replace(40, 128, std::string(128, 'y'));
  CarryBlockRecord c;
  ByteReader cr(carry);
  Decode(cr, c);
  EXPECT_EQ(std::strlen(c.Name), 127u);
}

TEST(RecordCodec, ShortImageFailsTheReader) {
  // 100 of the 288 bytes, so Decode runs out partway through the record.
  const std::string image = Bytes(BlockRecord{}).substr(0, 100);
  BlockRecord rec;
  ByteReader r(image);
  Decode(r, rec);
  // Running short marks the reader as failed; it does not throw.
  EXPECT_FALSE(r.ok());

  // An index decoded into an empty one gets its full 64,200 positions.
  SortedIndex index;
  // Emptying the vector shows that Decode resizes Position to the full index, rather than filling
  // only the entries already there.
  index.Position.clear();
  const std::string full = Bytes(SortedIndex{});
  ByteReader ir(full);
  Decode(ir, index);
  EXPECT_TRUE(ir.ok());
  EXPECT_EQ(index.Position.size(), std::size_t(kMaxIndexedRecords));
}

TEST(RecordCodec, TableArraysEncodeOnlyTheRecordsInUse) {
  TableArray<SectionRecord> sections(5);
  // Record i gets SectionNumber i+1, X i and Y 2i, so back[2] should decode as {3, 2.0, 4.0}.
  for (int i = 0; i < 5; ++i) sections[i] = {i + 1, i * 1.0, i * 2.0};
  std::string out;
  ByteWriter w(out);
  // Only the first 3 of the 5 slots are written: 3 × 20 = 60 bytes.
  EncodeRecords(w, sections, 3);
  EXPECT_EQ(out.size(), 3 * kSectionRecordSize);

  TableArray<SectionRecord> back(5);
  ByteReader r(out);
  DecodeRecords(r, back, 3);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(back[2].SectionNumber, 3);
  EXPECT_EQ(back[2].Y, 4.0);
  // Slots past the decoded count keep their zero values.
  EXPECT_EQ(back[3].SectionNumber, 0);
}
