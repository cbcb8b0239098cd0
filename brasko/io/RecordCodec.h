// Byte images of the table records as the project file stores them: fields in
// declaration order, little-endian, no padding.
//
// Encode appends one record to a ByteWriter; Decode reads one from a
// ByteReader (a short read leaves the reader failed and the rest of the
// record zero). Fixed character fields come back zero-terminated. Decoding
// checks no value: counts and slots inside the records (DetourCount, Detour,
// line ends, index positions) are the caller's to validate.
#pragma once

#include <cstddef>

#include "brasko/model/Records.h"
#include "platform/core/FieldIo.h"
#include "platform/core/LittleEndian.h"

namespace brasko {

constexpr std::size_t kGridPointRecordSize = 204;
constexpr std::size_t kMeshRecordSize = 276;
constexpr std::size_t kBlockRecordSize = 288;
constexpr std::size_t kMeshInnerHaulRecordSize = 476;
constexpr std::size_t kBlockInnerHaulRecordSize = 488;
constexpr std::size_t kManualHaulRecordSize = 976;
constexpr std::size_t kAutoHaulRecordSize = 968;
constexpr std::size_t kCarryBlockRecordSize = 168;
constexpr std::size_t kAccumulationBlockRecordSize = 360;
constexpr std::size_t kSectionRecordSize = 20;
constexpr std::size_t kFrameRecordSize = 20;
constexpr std::size_t kBoundaryPointListSize = 20000;  // PointList<1000>
constexpr std::size_t kDetourPointListSize = 2400;     // PointList<120>
constexpr std::size_t kLineListSize = 12000;
constexpr std::size_t kSortedIndexSize = 4 + 4 * std::size_t(kMaxIndexedRecords);       // 256,804
constexpr std::size_t kRegionPointListSize = 8 + 4 * std::size_t(kMaxIndexedRecords);  // 256,808

template <int32_t N>
constexpr std::size_t PointListSize() {
  return std::size_t(N) * (4 + 8 + 8);
}
static_assert(PointListSize<kListPoints>() == kBoundaryPointListSize);
static_assert(PointListSize<kDetourPointSlots>() == kDetourPointListSize);

void Encode(platform::ByteWriter& w, const GridPointRecord& r);
void Encode(platform::ByteWriter& w, const MeshRecord& r);
void Encode(platform::ByteWriter& w, const BlockRecord& r);
void Encode(platform::ByteWriter& w, const MeshInnerHaulRecord& r);
void Encode(platform::ByteWriter& w, const BlockInnerHaulRecord& r);
void Encode(platform::ByteWriter& w, const ManualHaulRecord& r);
void Encode(platform::ByteWriter& w, const AutoHaulRecord& r);
void Encode(platform::ByteWriter& w, const CarryBlockRecord& r);
void Encode(platform::ByteWriter& w, const AccumulationBlockRecord& r);
void Encode(platform::ByteWriter& w, const SectionRecord& r);
void Encode(platform::ByteWriter& w, const FrameRecord& r);
void Encode(platform::ByteWriter& w, const LineList& r);
// The whole fixed image: Count, then all kMaxIndexedRecords positions.
void Encode(platform::ByteWriter& w, const SortedIndex& r);
void Encode(platform::ByteWriter& w, const RegionPointList& r);

void Decode(platform::ByteReader& r, GridPointRecord& out);
void Decode(platform::ByteReader& r, MeshRecord& out);
void Decode(platform::ByteReader& r, BlockRecord& out);
void Decode(platform::ByteReader& r, MeshInnerHaulRecord& out);
void Decode(platform::ByteReader& r, BlockInnerHaulRecord& out);
void Decode(platform::ByteReader& r, ManualHaulRecord& out);
void Decode(platform::ByteReader& r, AutoHaulRecord& out);
void Decode(platform::ByteReader& r, CarryBlockRecord& out);
void Decode(platform::ByteReader& r, AccumulationBlockRecord& out);
void Decode(platform::ByteReader& r, SectionRecord& out);
void Decode(platform::ByteReader& r, FrameRecord& out);
void Decode(platform::ByteReader& r, LineList& out);
// Reads the fixed image; Position is resized to kMaxIndexedRecords entries.
void Decode(platform::ByteReader& r, SortedIndex& out);
void Decode(platform::ByteReader& r, RegionPointList& out);

// Point lists: Status[N], then X[N], then Y[N].
template <class Io, class List>
void PointListFields(Io& io, List& r) {
  io.I32s(r.Status);
  io.F64s(r.X);
  io.F64s(r.Y);
}

template <int32_t N>
void Encode(platform::ByteWriter& w, const PointList<N>& r) {
  platform::FieldWriter io(w);
  PointListFields(io, r);
}

template <int32_t N>
void Decode(platform::ByteReader& r, PointList<N>& out) {
  platform::FieldReader io(r);
  PointListFields(io, out);
}

// Encodes the first `count` records of a table array.
template <class Record>
void EncodeRecords(platform::ByteWriter& w, const TableArray<Record>& records, int32_t count) {
  for (int32_t i = 0; i < count && std::size_t(i) < records.size(); ++i) Encode(w, records[std::size_t(i)]);
}

// Decodes `count` records into slots 0..count-1 of a table array, which must
// already hold at least `count` slots.
template <class Record>
void DecodeRecords(platform::ByteReader& r, TableArray<Record>& records, int32_t count) {
  for (int32_t i = 0; i < count && std::size_t(i) < records.size(); ++i) Decode(r, records[std::size_t(i)]);
}

}  // namespace brasko
