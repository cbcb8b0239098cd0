// How messages quote the names of soil layers, items and report columns.
#pragma once

#include <string>
#include <string_view>

namespace brasko {

// A name (UTF-8) as a message quotes it: without the blanks, half- and
// full-width, that spread a label or a column caption over its width
// ("土    砂", "軟 岩 Ⅰ", "土　　砂", "仕 事 量" give "土砂", "軟岩Ⅰ",
// "土砂", "仕事量").
std::string NameWithoutBlanks(std::string_view name);

}  // namespace brasko
