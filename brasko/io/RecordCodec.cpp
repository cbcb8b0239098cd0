#include "brasko/io/RecordCodec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>

#include "platform/core/FieldIo.h"
#include "platform/core/Memory.h"

namespace brasko {

using platform::ByteReader;
using platform::ByteWriter;
using platform::FieldsOf;

namespace {

// The bytes of a record, for fields that travel in one piece.
template <class Rec>
char* Bytes(Rec& r) {
  return reinterpret_cast<char*>(&r);
}
template <class Rec>
const char* Bytes(const Rec& r) {
  return reinterpret_cast<const char*>(&r);
}

// Each record's fields, in the order the file holds them; the same list
// writes and reads (platform/core/FieldIo.h).

// The part that every haul record shares after its end points: the volume,
// work, distance and slope, then the per-item volumes and works.
template <class Io, class Haul>
void HaulAmounts(Io& io, Haul& r) {
  io.F64(r.Volume);
  io.F64(r.Work);
  io.F64(r.Distance);
  io.F64(r.Slope);
  io.F64s(r.ItemVolume);
  io.F64s(r.ItemWork);
}

// Centroids of the cut and the fill of an inner haul.
template <class Io, class Haul>
void Centroids(Io& io, Haul& r) {
  io.F64(r.Xc);
  io.F64(r.Yc);
  io.F64(r.Zc);
  io.F64(r.Xb);
  io.F64(r.Yb);
  io.F64(r.Zb);
}

// The ends of a manual or automatic haul: kind and slot of its source and
// sink, then its section.
template <class Io, class Haul>
void HaulEnds(Io& io, Haul& r) {
  io.I32(r.SourceKind);
  io.I32(r.SourceIndex);
  io.I32(r.SinkKind);
  io.I32(r.SinkIndex);
  io.I32(r.Section);
}

// The end positions, amounts and route of a manual or automatic haul.
template <class Io, class Haul>
void HaulTail(Io& io, Haul& r) {
  io.F64(r.SourceX);
  io.F64(r.SourceY);
  io.F64(r.SourceZ);
  io.F64(r.SinkX);
  io.F64(r.SinkY);
  io.F64(r.SinkZ);
  HaulAmounts(io, r);
  io.I32(r.DetourCount);
  io.I32s(r.Detour);
}

// Cut total and centroid, fill total and centroid, area and item volumes:
// the body of mesh and block records.
template <class Io, class Rec>
void VolumeBody(Io& io, Rec& r) {
  // The fields lie in the record in the file's order with no gap, so they
  // travel in one piece.
  using R = std::remove_const_t<Rec>;
  constexpr std::size_t at = offsetof(R, CutTotal);
  static_assert(offsetof(R, Xc) == at + 8 && offsetof(R, Yc) == at + 16 && offsetof(R, Zc) == at + 24 &&
                offsetof(R, FillTotal) == at + 32 && offsetof(R, Xb) == at + 40 && offsetof(R, Yb) == at + 48 &&
                offsetof(R, Zb) == at + 56 && offsetof(R, Area) == at + 64 && offsetof(R, Volume) == at + 72 &&
                sizeof(r.Volume) == kSoilItemSlots * 8);
  io.F64sAt(Bytes(r) + at, 9 + kSoilItemSlots);
}

template <class Io, class Rec>
void MeshHead(Io& io, Rec& r) {
  using R = std::remove_const_t<Rec>;
  static_assert(offsetof(R, J) == offsetof(R, I) + 4 && offsetof(R, Section) == offsetof(R, I) + 8);
  io.I32sAt(Bytes(r) + offsetof(R, I), 3);
}

template <class Io, class Rec>
void BlockHead(Io& io, Rec& r) {
  using R = std::remove_const_t<Rec>;
  constexpr std::size_t at = offsetof(R, BlockNumber);
  static_assert(offsetof(R, Imin) == at + 4 && offsetof(R, Jmin) == at + 8 && offsetof(R, Imax) == at + 12 &&
                offsetof(R, Jmax) == at + 16 && offsetof(R, Section) == at + 20);
  io.I32sAt(Bytes(r) + at, 6);
}

// Position lists are held with exactly kMaxIndexedRecords entries after a
// read; a shorter list is written padded with zeros. `count` is the number
// of entries in use.
void Positions(platform::FieldWriter& io, int32_t /*count*/, const TableArray<int32_t>& positions) {
  const std::size_t held = std::min(positions.size(), std::size_t(kMaxIndexedRecords));
  io.I32s(std::span<const int32_t>(positions.data(), held));  // in one piece
  for (std::size_t i = held; i < std::size_t(kMaxIndexedRecords); ++i) io.I32(0);
}

// The file holds the whole list, mostly zeros past the entries in use. A
// fresh list is zero already, so only the pieces holding a non-zero entry are
// written (and backed with memory), the entries in use in one step.
void Positions(platform::FieldReader& io, int32_t count, TableArray<int32_t>& positions) {
  constexpr std::size_t kAll = std::size_t(kMaxIndexedRecords);
  TableArray<int32_t> fresh(kAll);
  const std::size_t used = std::size_t(std::clamp(count, int32_t{0}, kMaxIndexedRecords));
  platform::PrepareForWriting(fresh.data(), used * sizeof(int32_t));
  constexpr std::size_t kPiece = 1024;
  std::array<int32_t, kPiece> piece;
  for (std::size_t at = 0; at < kAll; at += kPiece) {
    std::span<int32_t> part(piece.data(), std::min(kPiece, kAll - at));
    io.I32s(part);
    static constexpr std::array<int32_t, kPiece> kZeros{};
    if (std::memcmp(part.data(), kZeros.data(), part.size_bytes()) != 0)  // one test a piece, not one an entry
      std::copy(part.begin(), part.end(), fresh.begin() + std::ptrdiff_t(at));
  }
  positions.swap(fresh);
}

}  // namespace

// The field lists; WriteFields and ReadFields find them next to the records.

template <class Io>
void Fields(Io& io, FieldsOf<Io, GridPointRecord>& r) {
  io.I32(r.I);
  io.I32(r.J);
  io.I32(r.Status);
  io.F64s(r.Value);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, MeshRecord>& r) {
  MeshHead(io, r);
  VolumeBody(io, r);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, BlockRecord>& r) {
  BlockHead(io, r);
  VolumeBody(io, r);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, MeshInnerHaulRecord>& r) {
  MeshHead(io, r);
  Centroids(io, r);
  HaulAmounts(io, r);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, BlockInnerHaulRecord>& r) {
  BlockHead(io, r);
  Centroids(io, r);
  HaulAmounts(io, r);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, ManualHaulRecord>& r) {
  HaulEnds(io, r);
  io.I32(r.Group);
  io.I32(r.Order);
  HaulTail(io, r);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, AutoHaulRecord>& r) {
  HaulEnds(io, r);
  HaulTail(io, r);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, CarryBlockRecord>& r) {
  io.I32(r.BlockNumber);
  io.I32(r.Section);
  io.F64(r.Volume);
  io.F64(r.X);
  io.F64(r.Y);
  io.F64(r.Z);
  io.Chars(r.Name);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, AccumulationBlockRecord>& r) {
  io.I32(r.BlockNumber);
  io.I32(r.Section);
  io.F64(r.InitialTotal);
  io.F64s(r.ItemVolume);
  io.F64(r.X);
  io.F64(r.Y);
  io.F64(r.Z);
  io.Chars(r.Name);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, SectionRecord>& r) {
  io.I32(r.SectionNumber);
  io.F64(r.X);
  io.F64(r.Y);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, FrameRecord>& r) {
  io.I32(r.FrameNumber);
  io.F64(r.X);
  io.F64(r.Y);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, LineList>& r) {
  io.I32s(r.Status);
  io.I32s(r.Start);
  io.I32s(r.End);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, SortedIndex>& r) {
  io.I32(r.Count);
  Positions(io, r.Count, r.Position);
}

template <class Io>
void Fields(Io& io, FieldsOf<Io, RegionPointList>& r) {
  io.I32(r.Unused);
  io.I32(r.Count);
  Positions(io, r.Count, r.Position);
}

void Encode(ByteWriter& w, const GridPointRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const MeshRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const BlockRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const MeshInnerHaulRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const BlockInnerHaulRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const ManualHaulRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const AutoHaulRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const CarryBlockRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const AccumulationBlockRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const SectionRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const FrameRecord& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const LineList& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const SortedIndex& r) { platform::WriteFields(w, r); }
void Encode(ByteWriter& w, const RegionPointList& r) { platform::WriteFields(w, r); }

void Decode(ByteReader& r, GridPointRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, MeshRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, BlockRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, MeshInnerHaulRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, BlockInnerHaulRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, ManualHaulRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, AutoHaulRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, CarryBlockRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, AccumulationBlockRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, SectionRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, FrameRecord& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, LineList& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, SortedIndex& out) { platform::ReadFields(r, out); }
void Decode(ByteReader& r, RegionPointList& out) { platform::ReadFields(r, out); }

}  // namespace brasko
