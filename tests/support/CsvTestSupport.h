// Shared pieces of the CSV tests: a project with fixed conditions, CP932
// texts from UTF-8, and files written on the fly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/FileTestSupport.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"

namespace brasko_test {

// CP932 bytes of a UTF-8 text (the tests' literals are UTF-8).
inline std::string Sj(std::string_view utf8) {
  std::string out;
  EXPECT_TRUE(platform::Utf8ToCp932(utf8, out)) << utf8;
  return out;
}

// A file as another program writes it: the UTF-8 text in CP932.
inline void WriteSjisFile(const std::string& path, std::string_view utf8) { WriteWholeFile(path, Sj(utf8)); }

// A project whose conditions the expected texts of the tests rely on:
// decimals height 3, area 2, volume 1, distance 2, coordinate 3, work 1,
// gradient 2; rule B; the item names below; items 1, 2, 13, 16 and 18 in use;
// change rates after haul 0.9 (sand), 1.2 (soft rock I), 0 (structure
// residue), 1 elsewhere; in haul 1.25 (sand), 1.5 (soft rock I), 1 elsewhere.
inline std::unique_ptr<brasko::Project> CsvProject() {
  auto p = std::make_unique<brasko::Project>();
  brasko::DefaultConditions(*p);
  p->RoundingRule = brasko::kRoundingRuleB;
  const int decimals[brasko::kQuantityKinds] = {3, 2, 1, 2, 3, 1, 2};
  std::memcpy(p->Calc.Decimals, decimals, sizeof decimals);
  p->Calc.GradientUnit = 2;
  const char* names[brasko::kSoilItemSlots] = {
      "計 画 高", "土    砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬    岩", "予 備 １", "予 備 ２",
      "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚", "構造残土", "",         "切 土 計",
      "踏込沈下", "圧密沈下", "盛    土", "盛 土 計", "",         "",         "",         ""};
  auto& s = p->SoilLayers;
  for (int i = 0; i < brasko::kSoilItemSlots; ++i) {
    platform::CopyToField(s.ItemName[i], sizeof s.ItemName[i], platform::ToCp932(names[i]));
    s.ItemUsed[i] = 0;
    s.ChangeRateAfterHaul[i] = 1.0;
    s.ChangeRateInHaul[i] = 1.0;
  }
  for (int i : {1, 2, 13, 16, 18}) s.ItemUsed[i] = 1;
  s.ChangeRateAfterHaul[1] = 0.9;
  s.ChangeRateInHaul[1] = 1.25;
  s.ChangeRateAfterHaul[2] = 1.2;
  s.ChangeRateInHaul[2] = 1.5;
  s.ChangeRateAfterHaul[13] = 0.0;
  return p;
}

// A CSV of `n` data lines for k = `first` .. first + n - 1 in random order:
// the fields `keys(k)` gives, then `values` numbers on four decimals (whole
// ten-thousandths from `lowest` on, so that rounding has work to do); every
// tenth line listed twice with other numbers, and the line `unreadable` in
// the middle.
template <class Keys>
std::string RandomOrderCsv(int first, int n, uint32_t seed, int values, int lowest, Keys keys,
                           const std::string& unreadable) {
  std::mt19937 rng(seed);
  std::vector<int> order;
  for (int k = 0; k < n; ++k) order.push_back(first + k);
  for (int k = 0; k < n; k += 10) order.push_back(first + k);
  std::shuffle(order.begin(), order.end(), rng);
  std::string text = "\"title\"\r\n";
  for (std::size_t k = 0; k < order.size(); ++k) {
    text += keys(order[k]);
    for (int f = 0; f < values; ++f) text += "," + std::to_string(int(rng() % 200000) + lowest) + "e-4";
    text += "\r\n";
    if (k == order.size() / 2) text += unreadable + "\r\n";
  }
  return text;
}

}  // namespace brasko_test
