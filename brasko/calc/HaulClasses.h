// The classes of a class table (分類条件) that hold a haul's distance or
// slope, for the sums and lists that go over many hauls.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "brasko/model/Conditions.h"

namespace brasko {

// The classes [From, To) of the first `count` rows of a class table that
// hold a value, found from the value's place among the classes' bounds
// rather than by trying each class: between two neighbouring bounds every
// value lies in the same classes (a class holds all of [lower, upper) when
// From <= lower and upper <= To, and none of it otherwise). A class holds v
// exactly when From <= v && v < To, so a class with a bound that is not a
// number holds nothing, as does every class for a value that is not a
// number.
class HaulClassFinder {
 public:
  HaulClassFinder(const ClassTable& classes, int count);

  // fn(i) for every class i holding v, in table order.
  template <class Fn>
  void ForEachClassOf(double v, Fn fn) const {
    if (v != v) return;
    const std::size_t s = static_cast<std::size_t>(std::upper_bound(bounds_.begin(), bounds_.end(), v) - bounds_.begin());
    if (s == 0 || s >= bounds_.size()) return;
    for (std::size_t k = first_[s]; k < first_[s + 1]; ++k) fn(holding_[k]);
  }

 private:
  std::vector<double> bounds_;      // the bounds of the usable classes, ascending, each once
  std::vector<std::size_t> first_;  // span s's classes: holding_[first_[s] .. first_[s + 1])
  std::vector<int> holding_;
};

}  // namespace brasko
