#include "brasko/calc/HaulClasses.h"

#include <algorithm>

namespace brasko {
namespace {

bool Usable(const ClassTable& c, int i) { return c.From[i] == c.From[i] && c.To[i] == c.To[i]; }

}  // namespace

HaulClassFinder::HaulClassFinder(const ClassTable& classes, int count) {
  count = std::clamp(count, 0, kClassRows);
  for (int i = 0; i < count; ++i)
    if (Usable(classes, i)) bounds_.insert(bounds_.end(), {classes.From[i], classes.To[i]});
  std::sort(bounds_.begin(), bounds_.end());
  bounds_.erase(std::unique(bounds_.begin(), bounds_.end()), bounds_.end());
  // Span s (1 .. bounds - 1) is [bounds_[s - 1], bounds_[s]); the values
  // below the lowest bound and from the highest on are in no class.
  first_.assign(bounds_.size() + 1, 0);
  for (std::size_t s = 1; s < bounds_.size(); ++s) {
    for (int i = 0; i < count; ++i)
      if (Usable(classes, i) && classes.From[i] <= bounds_[s - 1] && bounds_[s] <= classes.To[i])
        holding_.push_back(i);
    first_[s + 1] = holding_.size();
  }
}

}  // namespace brasko
