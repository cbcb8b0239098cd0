/*
 * Validates condition dialog fields without any GUI: combo text against an item list, numeric text
 * through parse, range check and reformat, and names by CP932 byte length. The combo and numeric
 * exits both work on one working copy, converted to CP932 and cut to 31 bytes, so what gets
 * validated is what a 32-byte field could hold. The NumericField factories preset the kind,
 * format, range and message that NumericExit then applies.
 */
#include "brasko/app/ConditionFields.h"

#include <cmath>

#include "brasko/io/CsvLine.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/TextLimits.h"

namespace brasko {
namespace {

// 32 bytes with the terminator.
constexpr std::size_t kWorkingBytes = 31;

// Conversion comes before truncation so the cut counts CP932 bytes rather than UTF-8 bytes. A
// full-width character costs 2 bytes here but 3 in UTF-8.
std::string WorkingCopyCp932(std::string_view utf8) {
  const std::string cp932 = platform::ToCp932(utf8);
  return std::string(platform::TruncateCp932(cp932, kWorkingBytes));
}

}  // namespace

std::string ConditionWorkingCopy(std::string_view utf8) { return platform::ToUtf8(WorkingCopyCp932(utf8)); }

ComboExitResult ComboExit(std::string_view utf8, const std::vector<std::string>& items, std::string_view reset) {
  std::string work = WorkingCopyCp932(utf8);
  // Trimming runs after the cut, so blanks left at the new end by truncation are removed too.
  TrimBoth(work);
  // Each item is converted to CP932 and compared byte for byte. The first match returns the
  // working text converted back, not the item string itself.
  for (const std::string& item : items)
    if (platform::ToCp932(item) == work) return ComboExitResult{platform::ToUtf8(work), false};
  // The reset is returned as given, with refused set; showing the combo's message is left to the
  // caller.
  return ComboExitResult{std::string(reset), true};
}

std::string ComboTextOfCode(const ComboList& comboList, int32_t code) {
  // The loop stops at the shorter of codes and items, so surplus entries in either are ignored.
  // When codes repeat, the first match wins.
  for (std::size_t k = 0; k < comboList.codes.size() && k < comboList.items.size(); ++k)
    if (comboList.codes[k] == code) return comboList.items[k];
  // The fallback is the last item. For example, with codes {1, 2, 9} and code 5, the text of the
  // item coded 9 is returned; an empty item list gives "".
  return comboList.items.empty() ? std::string() : comboList.items.back();
}

int32_t ComboCodeOfText(const ComboList& comboList, std::string_view utf8) {
  for (std::size_t k = 0; k < comboList.codes.size() && k < comboList.items.size(); ++k)
    if (comboList.items[k] == utf8) return comboList.codes[k];
  // Unknown text maps to the last code, and an empty code list maps to 0.
  return comboList.codes.empty() ? 0 : comboList.codes.back();
}

std::string NotNumberMessage(std::string_view name) {
  return std::string(name) + "は、数値で入力して下さい。";
}

std::string TooLargeMessage(std::string_view name) { return std::string(name) + "の値が大きすぎます。"; }

NumericExitResult NumericExit(std::string_view utf8, const NumericField& field) {
  NumericExitResult r;
  const std::string work = ConditionWorkingCopy(utf8);
  double value = 0;
  if (field.kind == NumberKind::Int) {
    int32_t i = 0;
    // A failed int parse is retried as a double to choose the message: "3000000000" is whole and
    // so too large, while "1.5" or "abc" gets the not-a-number message.
    if (!platform::ParseInt32(work, i)) {
      double d = 0;
      // A whole number beyond the int range is too large, not "no number".
      r.message = platform::ParseDouble(work, d) && std::floor(d) == d ? TooLargeMessage(field.name)
                                                                       : NotNumberMessage(field.name);
      return r;
    }
    value = i;
  } else if (!platform::ParseDouble(work, value)) {
    r.message = NotNumberMessage(field.name);
    return r;
  }
  // A parsed value that IsUsableValue rejects gets the too-large message, before the field's own
  // range is looked at.
  if (!IsUsableValue(value)) {
    r.message = TooLargeMessage(field.name);
    return r;
  }
  // The minimum may be exclusive but the maximum is always inclusive. A mesh width of 0 fails the
  // exclusive 0, while 0.01 passes.
  const bool aboveMin = field.minInclusive ? value >= field.min : value > field.min;
  if (!aboveMin || value > field.max) {
    // Fields without a range message, which are the plain Int and Double fields, report too large
    // even for a value below their minimum.
    r.message = field.rangeMessage.empty() ? TooLargeMessage(field.name) : field.rangeMessage;
    return r;
  }
  r.accepted = true;
  r.value = value;
  // Only the text is formatted: a double field "%.2f" given 1.234 writes back "1.23", while value
  // keeps 1.234.
  r.text = field.kind == NumberKind::Int ? platform::Format(field.format, static_cast<int>(value))
                                         : platform::Format(field.format, value);
  return r;
}

NumericField IntField(std::string name) {
  NumericField f;
  f.name = std::move(name);
  f.kind = NumberKind::Int;
  f.format = "%d";
  return f;
}

NumericField DoubleField(std::string name, const char* format) {
  NumericField f;
  f.name = std::move(name);
  f.kind = NumberKind::Double;
  f.format = format;
  return f;
}

NumericField MeshWidthField(std::string name) {
  // The mesh width range is above 0, with the default maximum.
  NumericField f = DoubleField(std::move(name), "%.2f");
  f.min = 0;
  f.minInclusive = false;
  f.rangeMessage = kMeshWidthRangeMessage;
  return f;
}

NumericField BlockPitchField(std::string name) {
  NumericField f = IntField(std::move(name));
  f.min = 1;
  f.rangeMessage = kBlockPitchRangeMessage;
  return f;
}

NumericField DecimalsField(std::string name) {
  NumericField f = IntField(std::move(name));
  f.min = 0;
  // The decimals range is 0 to 10 inclusive, so 11 is refused with the decimals message.
  f.max = 10;
  f.rangeMessage = kDecimalsRangeMessage;
  return f;
}

std::string CheckFieldText(std::string_view utf8, std::string_view name, int maxBytes) {
  // A negative count marks a character CP932 cannot encode. A maxBytes of zero or less skips the
  // length check; with maxBytes 20 the message names 20 half-width and 10 full-width characters.
  const int bytes = platform::Cp932ByteCount(utf8);
  if (bytes < 0) return std::string(name) + "に使えない文字があります。";
  if (maxBytes > 0 && bytes > maxBytes)
    return platform::Format("%sは、半角%d文字（全角%d文字）以内で入力して下さい。", std::string(name).c_str(), maxBytes,
                            maxBytes / 2);
  return std::string();
}

}  // namespace brasko
