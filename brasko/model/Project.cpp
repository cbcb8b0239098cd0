/*
 * Builds a Project whose growable tables hold no slots at capacity 0, while everything else is
 * left as a default Project has it.
 */
#include "brasko/model/Project.h"

namespace brasko {

// Members not named in this list, such as the counts, GridIndex and MeshIndex, still take their
// in-class values, so the two sorted indexes keep their full kMaxIndexedRecords positions.
Project::Project(WithoutTables)
    : GridPointTable(),
      GridPointCapacity(0),
      MeshGroundTable(),
      MeshConvertedTable(),
      MeshAfterHaulTable(),
      MeshCapacity(0),
      BlockGroundTable(),
      BlockConvertedTable(),
      BlockAfterHaulTable(),
      BlockRemainingTable(),
      BlockCapacity(0),
      MeshInnerHaulTable(),
      MeshInnerHaulCapacity(0),
      BlockInnerHaulTable(),
      BlockInnerHaulCapacity(0),
      ManualHaulTable(),
      ManualHaulCapacity(0),
      AutoHaulTable(),
      AutoHaulCapacity(0),
      CarryInTable(),
      CarryInRemainingTable(),
      CarryInCapacity(0),
      CarryOutTable(),
      CarryOutRemainingTable(),
      CarryOutCapacity(0),
      AccumulationTable(),
      AccumulationRemainingTable(),
      AccumulationCapacity(0) {}

}  // namespace brasko
