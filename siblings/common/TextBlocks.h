// Text kept in large blocks that never move, so that what points into it
// stays valid while more is added: the many short texts of a page (its
// lines, its labels) held without an allocation each.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace siblings {

class TextBlocks {
 public:
  TextBlocks() = default;
  TextBlocks(const TextBlocks&) = delete;
  TextBlocks& operator=(const TextBlocks&) = delete;

  // A lasting copy of `bytes`.
  std::string_view Add(std::string_view bytes);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = 0, size_ = 0;  // of the last block
  std::size_t held_ = 0;  // the bytes the blocks take: the next block's size grows with it
};

}  // namespace siblings
