#include "brasko/io/RecordCodec.h"

namespace brasko {

using platform::ByteReader;
using platform::ByteWriter;

namespace {

// The part that every haul record shares after its end points: the volume,
// work, distance and slope, then the per-item volumes and works.
template <class Haul>
void EncodeHaulAmounts(ByteWriter& w, const Haul& r) {
  w.F64(r.Volume);
  w.F64(r.Work);
  w.F64(r.Distance);
  w.F64(r.Slope);
  w.F64s(r.ItemVolume);
  w.F64s(r.ItemWork);
}

template <class Haul>
void DecodeHaulAmounts(ByteReader& r, Haul& out) {
  out.Volume = r.F64();
  out.Work = r.F64();
  out.Distance = r.F64();
  out.Slope = r.F64();
  r.F64s(out.ItemVolume);
  r.F64s(out.ItemWork);
}

// Centroids of the cut and the fill of an inner haul.
template <class Haul>
void EncodeCentroids(ByteWriter& w, const Haul& r) {
  w.F64(r.Xc);
  w.F64(r.Yc);
  w.F64(r.Zc);
  w.F64(r.Xb);
  w.F64(r.Yb);
  w.F64(r.Zb);
}

template <class Haul>
void DecodeCentroids(ByteReader& r, Haul& out) {
  out.Xc = r.F64();
  out.Yc = r.F64();
  out.Zc = r.F64();
  out.Xb = r.F64();
  out.Yb = r.F64();
  out.Zb = r.F64();
}

// The end positions, amounts and route of a manual or automatic haul.
template <class Haul>
void EncodeHaulTail(ByteWriter& w, const Haul& r) {
  w.F64(r.SourceX);
  w.F64(r.SourceY);
  w.F64(r.SourceZ);
  w.F64(r.SinkX);
  w.F64(r.SinkY);
  w.F64(r.SinkZ);
  EncodeHaulAmounts(w, r);
  w.I32(r.DetourCount);
  w.I32s(r.Detour);
}

template <class Haul>
void DecodeHaulTail(ByteReader& r, Haul& out) {
  out.SourceX = r.F64();
  out.SourceY = r.F64();
  out.SourceZ = r.F64();
  out.SinkX = r.F64();
  out.SinkY = r.F64();
  out.SinkZ = r.F64();
  DecodeHaulAmounts(r, out);
  out.DetourCount = r.I32();
  r.I32s(out.Detour);
}

// Cut total and centroid, fill total and centroid, area and item volumes:
// the body of mesh and block records.
template <class Rec>
void EncodeVolumeBody(ByteWriter& w, const Rec& r) {
  w.F64(r.CutTotal);
  w.F64(r.Xc);
  w.F64(r.Yc);
  w.F64(r.Zc);
  w.F64(r.FillTotal);
  w.F64(r.Xb);
  w.F64(r.Yb);
  w.F64(r.Zb);
  w.F64(r.Area);
  w.F64s(r.Volume);
}

template <class Rec>
void DecodeVolumeBody(ByteReader& r, Rec& out) {
  out.CutTotal = r.F64();
  out.Xc = r.F64();
  out.Yc = r.F64();
  out.Zc = r.F64();
  out.FillTotal = r.F64();
  out.Xb = r.F64();
  out.Yb = r.F64();
  out.Zb = r.F64();
  out.Area = r.F64();
  r.F64s(out.Volume);
}

template <class Rec>
void EncodeBlockHead(ByteWriter& w, const Rec& r) {
  w.I32(r.BlockNumber);
  w.I32(r.Imin);
  w.I32(r.Jmin);
  w.I32(r.Imax);
  w.I32(r.Jmax);
  w.I32(r.Section);
}

template <class Rec>
void DecodeBlockHead(ByteReader& r, Rec& out) {
  out.BlockNumber = r.I32();
  out.Imin = r.I32();
  out.Jmin = r.I32();
  out.Imax = r.I32();
  out.Jmax = r.I32();
  out.Section = r.I32();
}

void ReadPositions(ByteReader& r, std::vector<int32_t>& positions) {
  positions.assign(kMaxIndexedRecords, 0);
  for (auto& p : positions) p = r.I32();
}

void WritePositions(ByteWriter& w, const std::vector<int32_t>& positions) {
  for (int32_t i = 0; i < kMaxIndexedRecords; ++i)
    w.I32(std::size_t(i) < positions.size() ? positions[std::size_t(i)] : 0);
}

}  // namespace

// ---- Grid points, meshes, blocks --------------------------------------

void Encode(ByteWriter& w, const GridPointRecord& r) {
  w.I32(r.I);
  w.I32(r.J);
  w.I32(r.Status);
  w.F64s(r.Value);
}

void Decode(ByteReader& r, GridPointRecord& out) {
  out.I = r.I32();
  out.J = r.I32();
  out.Status = r.I32();
  r.F64s(out.Value);
}

void Encode(ByteWriter& w, const MeshRecord& r) {
  w.I32(r.I);
  w.I32(r.J);
  w.I32(r.Section);
  EncodeVolumeBody(w, r);
}

void Decode(ByteReader& r, MeshRecord& out) {
  out.I = r.I32();
  out.J = r.I32();
  out.Section = r.I32();
  DecodeVolumeBody(r, out);
}

void Encode(ByteWriter& w, const BlockRecord& r) {
  EncodeBlockHead(w, r);
  EncodeVolumeBody(w, r);
}

void Decode(ByteReader& r, BlockRecord& out) {
  DecodeBlockHead(r, out);
  DecodeVolumeBody(r, out);
}

// ---- Hauls -------------------------------------------------------------

void Encode(ByteWriter& w, const MeshInnerHaulRecord& r) {
  w.I32(r.I);
  w.I32(r.J);
  w.I32(r.Section);
  EncodeCentroids(w, r);
  EncodeHaulAmounts(w, r);
}

void Decode(ByteReader& r, MeshInnerHaulRecord& out) {
  out.I = r.I32();
  out.J = r.I32();
  out.Section = r.I32();
  DecodeCentroids(r, out);
  DecodeHaulAmounts(r, out);
}

void Encode(ByteWriter& w, const BlockInnerHaulRecord& r) {
  EncodeBlockHead(w, r);
  EncodeCentroids(w, r);
  EncodeHaulAmounts(w, r);
}

void Decode(ByteReader& r, BlockInnerHaulRecord& out) {
  DecodeBlockHead(r, out);
  DecodeCentroids(r, out);
  DecodeHaulAmounts(r, out);
}

void Encode(ByteWriter& w, const ManualHaulRecord& r) {
  w.I32(r.SourceKind);
  w.I32(r.SourceIndex);
  w.I32(r.SinkKind);
  w.I32(r.SinkIndex);
  w.I32(r.Section);
  w.I32(r.Group);
  w.I32(r.Order);
  EncodeHaulTail(w, r);
}

void Decode(ByteReader& r, ManualHaulRecord& out) {
  out.SourceKind = r.I32();
  out.SourceIndex = r.I32();
  out.SinkKind = r.I32();
  out.SinkIndex = r.I32();
  out.Section = r.I32();
  out.Group = r.I32();
  out.Order = r.I32();
  DecodeHaulTail(r, out);
}

void Encode(ByteWriter& w, const AutoHaulRecord& r) {
  w.I32(r.SourceKind);
  w.I32(r.SourceIndex);
  w.I32(r.SinkKind);
  w.I32(r.SinkIndex);
  w.I32(r.Section);
  EncodeHaulTail(w, r);
}

void Decode(ByteReader& r, AutoHaulRecord& out) {
  out.SourceKind = r.I32();
  out.SourceIndex = r.I32();
  out.SinkKind = r.I32();
  out.SinkIndex = r.I32();
  out.Section = r.I32();
  DecodeHaulTail(r, out);
}

// ---- Carry-in, carry-out and accumulation blocks -------------------------

void Encode(ByteWriter& w, const CarryBlockRecord& r) {
  w.I32(r.BlockNumber);
  w.I32(r.Section);
  w.F64(r.Volume);
  w.F64(r.X);
  w.F64(r.Y);
  w.F64(r.Z);
  w.Chars(r.Name);
}

void Decode(ByteReader& r, CarryBlockRecord& out) {
  out.BlockNumber = r.I32();
  out.Section = r.I32();
  out.Volume = r.F64();
  out.X = r.F64();
  out.Y = r.F64();
  out.Z = r.F64();
  r.Chars(out.Name);
}

void Encode(ByteWriter& w, const AccumulationBlockRecord& r) {
  w.I32(r.BlockNumber);
  w.I32(r.Section);
  w.F64(r.InitialTotal);
  w.F64s(r.ItemVolume);
  w.F64(r.X);
  w.F64(r.Y);
  w.F64(r.Z);
  w.Chars(r.Name);
}

void Decode(ByteReader& r, AccumulationBlockRecord& out) {
  out.BlockNumber = r.I32();
  out.Section = r.I32();
  out.InitialTotal = r.F64();
  r.F64s(out.ItemVolume);
  out.X = r.F64();
  out.Y = r.F64();
  out.Z = r.F64();
  r.Chars(out.Name);
}

// ---- Sections, frames, lists, indexes ------------------------------------

void Encode(ByteWriter& w, const SectionRecord& r) {
  w.I32(r.SectionNumber);
  w.F64(r.X);
  w.F64(r.Y);
}

void Decode(ByteReader& r, SectionRecord& out) {
  out.SectionNumber = r.I32();
  out.X = r.F64();
  out.Y = r.F64();
}

void Encode(ByteWriter& w, const FrameRecord& r) {
  w.I32(r.FrameNumber);
  w.F64(r.X);
  w.F64(r.Y);
}

void Decode(ByteReader& r, FrameRecord& out) {
  out.FrameNumber = r.I32();
  out.X = r.F64();
  out.Y = r.F64();
}

void Encode(ByteWriter& w, const LineList& r) {
  w.I32s(r.Status);
  w.I32s(r.Start);
  w.I32s(r.End);
}

void Decode(ByteReader& r, LineList& out) {
  r.I32s(out.Status);
  r.I32s(out.Start);
  r.I32s(out.End);
}

void Encode(ByteWriter& w, const SortedIndex& r) {
  w.I32(r.Count);
  WritePositions(w, r.Position);
}

void Decode(ByteReader& r, SortedIndex& out) {
  out.Count = r.I32();
  ReadPositions(r, out.Position);
}

void Encode(ByteWriter& w, const RegionPointList& r) {
  w.I32(r.Unused);
  w.I32(r.Count);
  WritePositions(w, r.Position);
}

void Decode(ByteReader& r, RegionPointList& out) {
  out.Unused = r.I32();
  out.Count = r.I32();
  ReadPositions(r, out.Position);
}

}  // namespace brasko
