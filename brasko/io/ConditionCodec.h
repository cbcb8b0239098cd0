// Byte images of the condition blocks as the project file and the template
// store them: little-endian, packed, field by field in declaration order.
//
//   DesignConditions     332 bytes
//   CalcConditions       100 bytes (VolumeFormula carries RoundingRule)
//   SoilLayerConditions 1344 bytes
//   ClassTables         6152 bytes (DistanceClasses, then GradientClasses)
//   DrawingConditions     32 bytes
//
// The decoders read from a ByteReader and return false when the bytes ran
// out (the reader then stays failed, so a caller may also check it once at
// the end). They fill only the struct they are given; a file reader decodes
// into a staging copy and commits when every block was good.
//
// The checks at the end of this header name the values a calculation divides
// by or counts with. A file carrying such values still loads; the calculation
// that needs them calls the check first and refuses with its message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "brasko/model/ConditionChecks.h"
#include "brasko/model/Conditions.h"
#include "platform/core/LittleEndian.h"

namespace brasko {

constexpr std::size_t kDesignConditionsSize = 332;
constexpr std::size_t kCalcConditionsSize = 100;
constexpr std::size_t kSoilLayerConditionsSize = 1344;
constexpr std::size_t kClassTableSize = 3076;
constexpr std::size_t kClassTablesSize = 2 * kClassTableSize;  // 6152
constexpr std::size_t kDrawingConditionsSize = 32;

// VolumeFormula as stored: the formula plus 100 when the rounding rule is
// rule B. A rule other than 1 is stored as rule A (0), the only other rule.
int32_t PackVolumeFormula(int32_t volumeFormula, int32_t roundingRule);
// The reverse: a stored value of 100 or more gives (stored mod 100, rule 1),
// anything else (stored, rule 0). 103 gives formula 3, rule B.
void SplitVolumeFormula(int32_t stored, int32_t& volumeFormula, int32_t& roundingRule);

void EncodeDesignConditions(platform::ByteWriter& w, const DesignConditions& d);
bool DecodeDesignConditions(platform::ByteReader& r, DesignConditions& d);

// Writes VolumeFormula packed with roundingRule; the struct is not changed.
void EncodeCalcConditions(platform::ByteWriter& w, const CalcConditions& c, int32_t roundingRule);
// Splits the stored VolumeFormula into c.VolumeFormula and roundingRule.
bool DecodeCalcConditions(platform::ByteReader& r, CalcConditions& c, int32_t& roundingRule);

void EncodeSoilLayerConditions(platform::ByteWriter& w, const SoilLayerConditions& s);
bool DecodeSoilLayerConditions(platform::ByteReader& r, SoilLayerConditions& s);

// A stored Count outside 0..kClassRows cannot describe the table: the
// decoder returns false, puts the reason in *problem (when given) and leaves
// Count clamped to 0..kClassRows, so that even a caller that ignored the
// failure never reads past the rows. A reader must refuse the file then.
void EncodeClassTables(platform::ByteWriter& w, const ClassTables& t);
bool DecodeClassTables(platform::ByteReader& r, ClassTables& t, std::string* problem = nullptr);

void EncodeDrawingConditions(platform::ByteWriter& w, const DrawingConditions& d);
bool DecodeDrawingConditions(platform::ByteReader& r, DrawingConditions& d);


}  // namespace brasko
