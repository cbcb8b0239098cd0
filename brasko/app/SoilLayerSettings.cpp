/*
 * Maps the soil-layer dialog's rows to the project's soil item codes and moves the conditions
 * between the project and a text form. Row n of every array in the form belongs to item
 * SoilRowCode(n). ShowSoilLayers fills the form from the project. ApplySoilLayers first checks
 * every text and rate, returning on the first refusal before anything is written. It then forces
 * the fixed entries and stores only the values that differ, setting ModifiedFlag only when one
 * did.
 */
#include "brasko/app/SoilLayerSettings.h"

#include "brasko/io/CsvLine.h"
#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

const std::vector<std::string> kThreeMethods{"入力しない", "層厚入力", "標高入力"};
const std::vector<std::string> kTwoMethods{"入力しない", "層厚入力"};
const std::vector<std::string> kNoMethods{};

// The 128-byte working copy without its trailing blanks, in CP932.
std::string TrimmedField(std::string_view utf8) {
  // The text is converted to CP932 and cut to 127 bytes before its trailing blanks are removed.
  std::string cp932(platform::TruncateCp932(platform::ToCp932(utf8), 127));
  TrimRight(cp932);
  return cp932;
}

// The stored field text is compared first, so an equal text reports no change and the field is not
// rewritten.
template <std::size_t N>
bool StoreText(char (&field)[N], std::string_view utf8) {
  const std::string text = TrimmedField(utf8);
  if (platform::FieldText(field, N) == text) return false;
  platform::CopyToField(field, N, text);
  return true;
}

}  // namespace

int32_t SoilRowCode(int row) {
  // Row 0 is item 1 and row 12 is item 13. Rows 13 and 14 jump to the settlement codes. Row 15,
  // and any row out of range, negative ones included, gives kFill.
  if (row >= 0 && row <= 12) return row + 1;
  if (row == 13) return kTreadSettlement;
  if (row == 14) return kConsolidation;
  return kFill;
}

const char* SoilRowLabel(int row) {
  // Out-of-range rows get an empty label.
  static const char* const labels[kSoilRows] = {"土    砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬    岩", "予 備 １",
                                                "予 備 ２", "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚",
                                                "構造残土", "踏込沈下", "圧密沈下", "盛    土"};
  return row >= 0 && row < kSoilRows ? labels[row] : "";
}

const std::vector<std::string>& SoilMethodItems(int row) {
  // Rows 0 and 15, and any row out of range, get the empty list.
  if (row >= 1 && row <= 10) return kThreeMethods;
  if (row >= 11 && row <= 14) return kTwoMethods;
  return kNoMethods;
}

const NumericField& SoilRateField(bool inHaul) {
  // Both fields are built once, on first use. They share the "%.5f" format and differ only in
  // caption.
  static const NumericField after = DoubleField("変化率（運搬後）", "%.5f");
  static const NumericField in = DoubleField("変化率（運搬中）", "%.5f");
  return inHaul ? in : after;
}

SoilLayerForm ShowSoilLayers(const Project& p) {
  const SoilLayerConditions& s = p.SoilLayers;
  SoilLayerForm f;
  f.jobName = platform::ToUtf8(platform::FieldText(p.Design.JobName, sizeof p.Design.JobName));
  f.remarks = platform::ToUtf8(platform::FieldText(p.Design.Remarks, sizeof p.Design.Remarks));
  for (int row = 0; row < kSoilRows; ++row) {
    const int32_t code = SoilRowCode(row);
    // Item names are read from their 32-byte fields.
    f.names[static_cast<std::size_t>(row)] = platform::ToUtf8(platform::FieldText(s.ItemName[code], 32));
    std::string method = kSoilMethodFixed;
    // Rows 0 and 15 always show the fixed method, whatever is stored. On rows 1..10, an unused
    // item shows 入力しない whatever InputMethod holds. Otherwise method 0 shows as 層厚入力 and any other
    // value as 標高入力.
    if (row >= 1 && row <= 10)
      method = s.ItemUsed[code] == 0 ? "入力しない" : s.InputMethod[code] == 0 ? "層厚入力" : "標高入力";
    else if (row >= 11 && row <= 14)
      method = s.ItemUsed[code] != 0 ? "層厚入力" : "入力しない";
    f.methods[static_cast<std::size_t>(row)] = method;
    // Only rows below kSoilInRateRows have an in-haul rate, so the last row leaves no inRates
    // entry.
    f.afterRates[static_cast<std::size_t>(row)] = platform::Format("%.5f", s.ChangeRateAfterHaul[code]);
    if (row < kSoilInRateRows)
      f.inRates[static_cast<std::size_t>(row)] = platform::Format("%.5f", s.ChangeRateInHaul[code]);
  }
  return f;
}

ConditionsApplied ApplySoilLayers(Project& p, const SoilLayerForm& form) {
  ConditionsApplied r;
  // refuse sets code -1 and records the failing field number and its message. It returns r for the
  // early exit.
  auto refuse = [&r](int field, std::string message) {
    r.code = -1;
    r.refusedField = field;
    r.message = std::move(message);
    return r;
  };
  // Checks run in a fixed order: job name, remarks, names by row, after-haul rates, then in-haul
  // rates. Only the first failure is reported.
  if (std::string m = CheckFieldText(form.jobName, "業務名称", kJobNameBytes); !m.empty())
    return refuse(kSoilFieldJobName, m);
  if (std::string m = CheckFieldText(form.remarks, "備考", kJobNameBytes); !m.empty())
    return refuse(kSoilFieldRemarks, m);
  for (int row = 0; row < kSoilRows; ++row)
    if (std::string m = CheckFieldText(form.names[static_cast<std::size_t>(row)], "土層名称", kItemNameBytes);
        !m.empty())
      return refuse(kSoilFieldName0 + row, m);
  // Rates are parsed into these locals first, so a refused rate leaves the project exactly as it
  // was.
  std::array<double, kSoilRows> after{};
  std::array<double, kSoilInRateRows> in{};
  for (int row = 0; row < kSoilRows; ++row) {
    const NumericExitResult e = NumericExit(form.afterRates[static_cast<std::size_t>(row)], SoilRateField(false));
    if (!e.accepted) return refuse(kSoilFieldAfterRate0 + row, e.message);
    after[static_cast<std::size_t>(row)] = e.value;
  }
  for (int row = 0; row < kSoilInRateRows; ++row) {
    const NumericExitResult e = NumericExit(form.inRates[static_cast<std::size_t>(row)], SoilRateField(true));
    if (!e.accepted) return refuse(kSoilFieldInRate0 + row, e.message);
    in[static_cast<std::size_t>(row)] = e.value;
  }

  SoilLayerConditions& s = p.SoilLayers;
  // The fixed entries; they mark nothing modified.
  platform::CopyToField(s.ItemName[kPlanHeight], 32, platform::ToCp932("計 画 高"));
  platform::CopyToField(s.ItemName[kCutTotal], 32, platform::ToCp932("切 土 計"));
  platform::CopyToField(s.ItemName[kFillTotal], 32, platform::ToCp932("盛 土 計"));
  // kSand and kFill get a used flag and method of 1 here, because the method loop below covers
  // only rows 1..14.
  for (int code : {kPlanHeight, kSand, kCutTotal, kFill, kFillTotal}) s.ItemUsed[code] = s.InputMethod[code] = 1;
  // kFill's after-haul rate still comes from its form row below. Its in-haul rate is forced to
  // 1.0, since the form has no in-haul field for it.
  for (int code : {kPlanHeight, kCutTotal, kFillTotal}) s.ChangeRateAfterHaul[code] = 1.0;
  for (int code : {kPlanHeight, kCutTotal, kFill, kFillTotal}) s.ChangeRateInHaul[code] = 1.0;

  // With |=, every StoreText call still runs after an earlier change, so every text is written.
  bool changed = StoreText(p.Design.JobName, form.jobName);
  changed |= StoreText(p.Design.Remarks, form.remarks);
  for (int row = 0; row < kSoilRows; ++row)
    changed |= StoreText(s.ItemName[SoilRowCode(row)], form.names[static_cast<std::size_t>(row)]);
  for (int row = 1; row <= 14; ++row) {
    const int32_t code = SoilRowCode(row);
    const std::string& text = form.methods[static_cast<std::size_t>(row)];
    // Any text other than 入力しない counts as used. For example, 層厚入力 on a two-item row gives 1.
    const int32_t used = text == "入力しない" ? 0 : 1;
    if (s.ItemUsed[code] != used) {
      s.ItemUsed[code] = used;
      changed = true;
    }
    // "入力しない" keeps the method; the two-item rows never write it.
    if (row <= 10 && used == 1) {
      // Any text other than 層厚入力 stores method 1, the elevation entry.
      const int32_t method = text == "層厚入力" ? 0 : 1;
      if (s.InputMethod[code] != method) {
        s.InputMethod[code] = method;
        changed = true;
      }
    }
  }
  for (int row = 0; row < kSoilRows; ++row) {
    const int32_t code = SoilRowCode(row);
    // The rates are compared as exact doubles. A rate parsed equal to the stored value is not
    // counted as a change.
    if (s.ChangeRateAfterHaul[code] != after[static_cast<std::size_t>(row)]) {
      s.ChangeRateAfterHaul[code] = after[static_cast<std::size_t>(row)];
      changed = true;
    }
    if (row < kSoilInRateRows && s.ChangeRateInHaul[code] != in[static_cast<std::size_t>(row)]) {
      s.ChangeRateInHaul[code] = in[static_cast<std::size_t>(row)];
      changed = true;
    }
  }
  // ModifiedFlag is only ever set here, never cleared.
  if (changed) p.ModifiedFlag = 1;
  r.changed = changed;
  return r;
}

}  // namespace brasko
