#include "siblings/common/TextBlocks.h"

#include <algorithm>
#include <cstring>

namespace siblings {
namespace {

// Blocks grow with what is held, from a few KB for a small page to 1 MiB; a
// text longer than a block takes a block of its own.
constexpr std::size_t kFirstBlockBytes = std::size_t{4} << 10;
constexpr std::size_t kLargestBlockBytes = std::size_t{1} << 20;

}  // namespace

std::string_view TextBlocks::Add(std::string_view bytes) {
  if (bytes.empty()) return {};
  if (bytes.size() > size_ - used_) {
    const std::size_t size = std::max(std::clamp(held_, kFirstBlockBytes, kLargestBlockBytes), bytes.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    used_ = 0;
    size_ = size;
    held_ += size;
  }
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, bytes.data(), bytes.size());
  used_ += bytes.size();
  return {at, bytes.size()};
}

}  // namespace siblings
