// The keys and remarks of the inter-block haul list, as one table: the key
// texts of every kind of end, the detour numbers, the one name, and ends
// whose index lies outside their table.
#include <gtest/gtest.h>

#include "brasko/model/Project.h"
#include "brasko/output/HaulEnds.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

void Name(char (&field)[128], const char* utf8) { platform::CopyToField(field, sizeof field, platform::ToCp932(utf8)); }

Project Ends() {
  Project p;
  p.BlockGroundTable.resize(std::max<std::size_t>(p.BlockGroundTable.size(), 2));
  p.BlockGroundTable[0].BlockNumber = 7;
  p.BlockGroundTable[1].BlockNumber = 1234;
  p.BlockCount = 2;
  p.CarryInTable.at(2).BlockNumber = 3;
  Name(p.CarryInTable.at(2).Name, "A");
  p.CarryInCount = 3;
  p.CarryOutTable.at(0).BlockNumber = 1;
  Name(p.CarryOutTable.at(0).Name, "B");
  p.CarryOutCount = 1;
  p.AccumulationTable.at(11).BlockNumber = 12;
  Name(p.AccumulationTable.at(11).Name, "置場Ｃ");
  p.AccumulationCount = 12;
  p.DetourPoints.Status[2] = 3;  // in use
  p.DetourPoints.Status[5] = 0;  // deleted
  return p;
}

TEST(HaulEnds, KeysAndRemarks) {
  const Project p = Ends();
  struct Case {
    int32_t sourceKind, sourceIndex, sinkKind, sinkIndex;
    std::vector<int32_t> detours;
    bool manual;
    const char *source, *sink, *remarks;
  };
  const Case cases[] = {
      {0, 0, 0, 1, {}, false, "   7", "1234", ""},              // block to block, no detour
      {1, 2, 3, 11, {}, false, "H  3", "S 12", "A"},            // carry-in 3 to accumulation 12
      {1, 2, 0, 0, {2, 5}, false, "H  3", "   7", "3,6 A"},     // automatic: every stored index
      {1, 2, 0, 0, {2, 5}, true, "H  3", "   7", "3 A"},        // manual: a deleted detour point left out
      {0, 0, 0, 0, {5}, true, "   7", "   7", " "},             // every detour left out: the blank stays
      {1, 2, 2, 0, {}, false, "H  3", "H  1", "A"},             // carry-in A to carry-out B names only A
      {0, 1, 2, 0, {}, false, "1234", "H  1", "B"},
      {3, 11, 0, 0, {}, false, "S 12", "   7", "置場Ｃ"},
      {-1, 0, 0, 0, {}, false, "不足", "   7", ""},
      {0, 0, -1, 0, {}, false, "   7", "残土", ""},
      // ends outside their tables: "????" and no name; detours outside the 120 slots
      {0, 2, 0, -1, {}, false, "????", "????", ""},
      {1, 3, 2, 1, {}, false, "????", "????", ""},
      {3, 12, 3, 40000, {119, 120, -1}, false, "????", "????", "120,????,???? "},
      {1, 2, 0, 0, {0}, false, "H  3", "   7", "1 A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceKind << ":" << c.sourceIndex << " -> " << c.sinkKind << ":"
                                    << c.sinkIndex);
    EXPECT_EQ(platform::ToUtf8(HaulSourceKey(p, c.sourceKind, c.sourceIndex)), c.source);
    EXPECT_EQ(platform::ToUtf8(HaulSinkKey(p, c.sinkKind, c.sinkIndex)), c.sink);
    EXPECT_EQ(platform::ToUtf8(HaulRemarks(p, c.sourceKind, c.sourceIndex, c.sinkKind, c.sinkIndex,
                                           static_cast<int32_t>(c.detours.size()), c.detours.data(), c.manual)),
              c.remarks);
  }
}

// 120 detours and a 127-byte name: the remarks are not cut.
TEST(HaulEnds, LongRemarksWhole) {
  Project p = Ends();
  std::string name(127, 'N');
  platform::CopyToField(p.CarryInTable.at(2).Name, 128, name);
  int32_t detours[kHaulRouteSlots];
  for (int k = 0; k < kHaulRouteSlots; ++k) detours[k] = k;
  const std::string text = HaulRemarks(p, 1, 2, 0, 0, kHaulRouteSlots, detours, false);
  EXPECT_TRUE(text.starts_with("1,2,3,"));
  EXPECT_TRUE(text.ends_with(",119,120 " + name));
  // A count beyond the slots reads only the slots.
  EXPECT_EQ(HaulRemarks(p, 1, 2, 0, 0, 500, detours, false), text);
}

}  // namespace
}  // namespace brasko
