// The logic of the soil-layer conditions dialog (土層条件設定, TFrm_EnvDo):
// the job name and remarks, and per soil item its name, whether and how its
// layer is entered, and its two change rates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "brasko/app/ConditionFields.h"

namespace brasko {

struct Project;

inline constexpr int kSoilRows = 16;
inline constexpr int kSoilInRateRows = 15;  // 盛土 has no 運搬中 rate
inline constexpr int kJobNameBytes = 120;   // 業務名称 and 備考
inline constexpr int kItemNameBytes = 30;   // 土層名称

// EnvDoLayerSlot: rows 0..12 are items 1..13, row 13 is 16, 14 is 17, 15 is 18.
int32_t SoilRowCode(int row);
// The fixed label of a row ("土    砂", ...).
const char* SoilRowLabel(int row);
// The items of a row's input-method combo: rows 1..10 three, rows 11..14
// two; rows 0 and 15 have none (always "標高入力").
const std::vector<std::string>& SoilMethodItems(int row);
inline constexpr const char* kSoilMethodMessage = "入力方法は、選択肢から選択して下さい。";
inline constexpr const char* kSoilMethodReset = "入力しない";
inline constexpr const char* kSoilMethodFixed = "標高入力";
const NumericField& SoilRateField(bool inHaul);  // "%.5f"

struct SoilLayerForm {
  std::string jobName;  // UTF-8
  std::string remarks;
  std::array<std::string, kSoilRows> names;
  std::array<std::string, kSoilRows> methods;  // rows 1..14
  std::array<std::string, kSoilRows> afterRates;
  std::array<std::string, kSoilInRateRows> inRates;
};

SoilLayerForm ShowSoilLayers(const Project& p);

// refusedField of a refused OK: the field's number below.
inline constexpr int kSoilFieldJobName = 0;
inline constexpr int kSoilFieldRemarks = 1;
inline constexpr int kSoilFieldName0 = 100;       // + row
inline constexpr int kSoilFieldAfterRate0 = 200;  // + row
inline constexpr int kSoilFieldInRate0 = 300;     // + row

// Btn_OkClick: a text that does not fit its field or that CP932 cannot
// encode, or a rate that is no number, refuses OK and nothing is stored.
// Otherwise the fixed entries are forced (without marking the project
// modified), then the texts, the input methods and the rates that changed
// are stored.
ConditionsApplied ApplySoilLayers(Project& p, const SoilLayerForm& form);

}  // namespace brasko
