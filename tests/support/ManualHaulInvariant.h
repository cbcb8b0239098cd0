// The rule every manual-haul operation keeps, as a check a test can run
// after any step: each remaining record equals its base record minus the
// effect of the haul records that take part, per soil item.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ManualHaulFixture.h"

namespace brasko_test {

// Tests call ExpectInvariant after each step. It rebuilds the expected remaining tables from the
// base tables (BlockAfterHaulTable, AccumulationTable, CarryInTable, CarryOutTable) and the haul
// records, then compares them with the remaining tables the fixture's project holds through p.
class ManualHaulInvariantFixture : public ManualHaulFixture {
 protected:
  // Absolute tolerance for every ASSERT_NEAR below, so sums of doubles may differ by rounding.
  static constexpr double kTol = 1e-6;

  // Whether a record takes part, worked out from the fixture's layout:
  // its section is registered and both ends are in that section.
  bool TakesPart(const ManualHaulRecord& m) const {
    // A section counts as registered only if its number is at least 1 and equals some SectionTable
    // entry; with |=, duplicate entries are harmless.
    bool registered = false;
    for (int k = 0; k < p->SectionCount; ++k) registered |= p->SectionTable[k].SectionNumber == m.Section && m.Section >= 1;
    if (!registered) return false;
    // A negative slot never takes part. A carry-in kind is accepted only on the source side and a
    // carry-out kind only on the sink side; any other kind is checked against the accumulation
    // table. Each check also bounds the slot by its table's count, so ExpectInvariant can index
    // safely.
    auto inSection = [&](int kind, int slot, bool source) {
      if (slot < 0) return false;
      if (kind == kBlockNode) return slot < p->BlockCount && p->BlockAfterHaulTable[slot].Section == m.Section;
      if (source && kind == kCarryInNode) return slot < p->CarryInCount && p->CarryInTable[slot].Section == m.Section;
      if (!source && kind == kCarryOutNode)
        return slot < p->CarryOutCount && p->CarryOutTable[slot].Section == m.Section;
      return slot < p->AccumulationCount && p->AccumulationTable[slot].Section == m.Section;
    };
    return inSection(m.SourceKind, m.SourceIndex, true) && inSection(m.SinkKind, m.SinkIndex, false);
  }

  // The label is pushed with SCOPED_TRACE, so any failure below names the step it followed.
  void ExpectInvariant(const std::string& after) {
    SCOPED_TRACE(after);
    std::vector<std::vector<double>> block(p->BlockCount, std::vector<double>(kSoilItemSlots));
    std::vector<std::vector<double>> store(p->AccumulationCount, std::vector<double>(kSoilItemSlots));
    std::vector<double> in(p->CarryInCount), out(p->CarryOutCount);
    for (int i = 0; i < p->BlockCount; ++i)
      for (int k = 0; k < kSoilItemSlots; ++k) block[i][k] = p->BlockAfterHaulTable[i].Volume[k];
    for (int i = 0; i < p->AccumulationCount; ++i)
      for (int k = 0; k < kSoilItemSlots; ++k) store[i][k] = p->AccumulationTable[i].ItemVolume[k];
    for (int i = 0; i < p->CarryInCount; ++i) in[i] = p->CarryInTable[i].Volume;
    for (int i = 0; i < p->CarryOutCount; ++i) out[i] = p->CarryOutTable[i].Volume;

    // Only records that take part change the copies. A source block loses cut items
    // (kSand..kStructure) and a sink block loses fill items (kTreadSettlement..kFill). Carry-in
    // and carry-out lose the scalar Volume. An accumulation loses items as a source and gains them
    // as a sink. For example, block sand 100 hauled 30 into an accumulation holding 5 leaves block
    // 70 and accumulation 35.
    for (int r = 0; r < p->ManualHaulCount; ++r) {
      const ManualHaulRecord& m = p->ManualHaulTable[r];
      if (!TakesPart(m)) continue;
      if (m.SourceKind == kBlockNode) {
        for (int k = kSand; k <= kStructure; ++k) block[m.SourceIndex][k] -= m.ItemVolume[k];
      } else if (m.SourceKind == kCarryInNode) {
        in[m.SourceIndex] -= m.Volume;
      } else {
        for (int k = kSand; k <= kStructure; ++k) store[m.SourceIndex][k] -= m.ItemVolume[k];
      }
      if (m.SinkKind == kBlockNode) {
        for (int k = kTreadSettlement; k <= kFill; ++k) block[m.SinkIndex][k] -= m.ItemVolume[k];
      } else if (m.SinkKind == kCarryOutNode) {
        out[m.SinkIndex] -= m.Volume;
      } else {
        for (int k = kSand; k <= kStructure; ++k) store[m.SinkIndex][k] += m.ItemVolume[k];
      }
    }

    // ASSERT_NEAR returns from ExpectInvariant on the first mismatch, so later blocks go
    // unchecked. Both the total slots in Volume and the CutTotal/FillTotal fields must equal the
    // recomputed item sums.
    for (int i = 0; i < p->BlockCount; ++i) {
      const BlockRecord& b = p->BlockRemainingTable[i];
      double cut = 0, fill = 0;
      for (int k = kSand; k <= kStructure; ++k) {
        ASSERT_NEAR(b.Volume[k], block[i][k], kTol) << "block " << i << " item " << k;
        cut += block[i][k];
      }
      for (int k = kTreadSettlement; k <= kFill; ++k) {
        ASSERT_NEAR(b.Volume[k], block[i][k], kTol) << "block " << i << " item " << k;
        fill += block[i][k];
      }
      ASSERT_NEAR(b.Volume[kCutTotal], cut, kTol) << "block " << i;
      ASSERT_NEAR(b.CutTotal, cut, kTol) << "block " << i;
      ASSERT_NEAR(b.Volume[kFillTotal], fill, kTol) << "block " << i;
      ASSERT_NEAR(b.FillTotal, fill, kTol) << "block " << i;
    }
    // Carry-in and carry-out hold one scalar volume each, compared directly.
    for (int i = 0; i < p->CarryInCount; ++i) ASSERT_NEAR(p->CarryInRemainingTable[i].Volume, in[i], kTol);
    for (int i = 0; i < p->CarryOutCount; ++i) ASSERT_NEAR(p->CarryOutRemainingTable[i].Volume, out[i], kTol);
    // For each accumulation, both ItemVolume[kCutTotal] and InitialTotal must equal the sum of its
    // recomputed items.
    for (int i = 0; i < p->AccumulationCount; ++i) {
      const AccumulationBlockRecord& a = p->AccumulationRemainingTable[i];
      double sum = 0;
      for (int k = kSand; k <= kStructure; ++k) {
        ASSERT_NEAR(a.ItemVolume[k], store[i][k], kTol) << "accumulation " << i << " item " << k;
        sum += store[i][k];
      }
      ASSERT_NEAR(a.ItemVolume[kCutTotal], sum, kTol);
      ASSERT_NEAR(a.InitialTotal, sum, kTol);
    }
  }
};

}  // namespace brasko_test
