// Allocation and growth of the project tables, and the slot-addressed puts
// and deletes of the block, haul, carry-in, carry-out and accumulation
// tables. Grid points and meshes are in GridMeshTables.h.
//
// Puts take a slot and a whole record: a negative slot appends (growing the
// table by 64 records when full), a slot below the count overwrites, a slot
// at or beyond the count is refused with -1 and nothing changes.
#pragma once

#include <cstdint>

#include "brasko/model/Project.h"

namespace brasko {

// ---- Allocation --------------------------------------------------------

// Every growable table empty at its start capacity, both sorted indexes
// empty. Fixed lists, condition blocks, detour matrices and the manual-haul
// layer settings are left as they are. 0.
int32_t AllocateProjectTables(Project& p);
// The three 120 x 120 detour matrices, every hop count 0 and every path
// empty. 0.
int32_t AllocateDetourMatrices(Project& p);

// ---- Capacity ----------------------------------------------------------
// Each sets the table's capacity and gives every array of the table exactly
// that many slots (new slots zero, records in use kept). The capacity never
// drops below the table's count; grid points and meshes stop at
// kMaxIndexedRecords.
void SetGridPointCapacity(Project& p, int32_t capacity);
void SetMeshCapacity(Project& p, int32_t capacity);
void SetBlockCapacity(Project& p, int32_t capacity);
void SetMeshInnerHaulCapacity(Project& p, int32_t capacity);
void SetBlockInnerHaulCapacity(Project& p, int32_t capacity);
void SetManualHaulCapacity(Project& p, int32_t capacity);
void SetAutoHaulCapacity(Project& p, int32_t capacity);
void SetCarryInCapacity(Project& p, int32_t capacity);
void SetCarryOutCapacity(Project& p, int32_t capacity);
void SetAccumulationCapacity(Project& p, int32_t capacity);

// ---- Blocks and hauls --------------------------------------------------

// Writes BlockGroundTable[index]; the other block stages are the
// calculation's to fill. 0 or -1.
int32_t PutBlock(Project& p, int32_t index, const BlockRecord& record);
int32_t PutMeshInnerHaul(Project& p, int32_t index, const MeshInnerHaulRecord& record);    // 0 or -1
int32_t PutBlockInnerHaul(Project& p, int32_t index, const BlockInnerHaulRecord& record);  // 0 or -1
// The slot written, or -1.
int32_t PutManualHaul(Project& p, int32_t index, const ManualHaulRecord& record);
// Removes the record; later records move down one slot. 0, or -1 when index
// is not a slot in use.
int32_t DeleteManualHaul(Project& p, int32_t index);
int32_t PutAutoHaul(Project& p, int32_t index, const AutoHaulRecord& record);  // 0 or -1

// The table an end of a haul refers to. Manual hauls read SourceKind 0 as a
// block, 1 as a carry-in block and anything else as an accumulation block,
// SinkKind 0 as a block, 2 as a carry-out block and anything else as an
// accumulation block. Automatic hauls use HaulNodeKind as stored.
HaulNodeKind ManualHaulSourceKind(const ManualHaulRecord& record);
HaulNodeKind ManualHaulSinkKind(const ManualHaulRecord& record);

// ---- Carry-in, carry-out and accumulation blocks -------------------------
// Put: an append gives the record BlockNumber = the new count. Only the
// entered table is written; the caller fills the remaining twin at the same
// slot. Returns the slot written, or -1.
//
// Delete: removes the block from both tables of its kind; later blocks move
// down one slot and take the number of their new slot, so the numbers stay
// 1..count. Haul records follow their blocks: references to later slots are
// lowered by one, and manual or automatic hauls that start or end at the
// deleted block are removed (their number is added to *removedHauls when
// given). Removing a haul here does not give its volume back to the remaining
// tables: a caller that wants them exact gives the block's manual hauls back
// before deleting it. 0, or -1 when index is not a slot in use.
int32_t PutCarryInBlock(Project& p, int32_t index, const CarryBlockRecord& record);
int32_t DeleteCarryInBlock(Project& p, int32_t index, int32_t* removedHauls = nullptr);
int32_t PutCarryOutBlock(Project& p, int32_t index, const CarryBlockRecord& record);
int32_t DeleteCarryOutBlock(Project& p, int32_t index, int32_t* removedHauls = nullptr);
int32_t PutAccumulationBlock(Project& p, int32_t index, const AccumulationBlockRecord& record);
int32_t DeleteAccumulationBlock(Project& p, int32_t index, int32_t* removedHauls = nullptr);

// ---- Sections ----------------------------------------------------------

// Orders SectionTable[0 .. SectionCount-1] by SectionNumber with the comb
// sort (records with equal numbers keep the order the sort leaves them in).
// A count beyond the table is taken as the table's size. 0.
int32_t SortSections(Project& p);

}  // namespace brasko
