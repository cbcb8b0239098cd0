// The section data file (.tdw): the whole document of the cross-section
// editor, every settings block and every section, in one little-endian binary
// file. Version 1500 is written; versions 120 to 1500 are read (a higher
// version is read as 1500).
//
// Layout of version 1500: int version; the view block (12096 bytes); the
// conversion block (7176); the arbitrary-point block (532); int average-area
// digits; int rounding rule; the soil-layer block (1040); the drawing block
// (176); the tablet block (28); the section list block (6 ints and 500
// ignored words); then each section: a 364-byte record (name char[256],
// chainage, L max, L min, H max, H min, current layer, 16 line words) followed
// by the block of every present line: int n, int reserved, int[n] point
// numbers, then double[n] each of L, dL, H, dH, phi and road thickness.
//
// Older versions: 120 stores every present line as a fixed image of 1000
// points; up to 1200 the conversion block is the old 5176-byte layout; below
// 130 there is no arbitrary-point block; below 1500 no digits and rule.
//
// The reader trusts nothing in the file: every count is checked against its
// limit before anything is allocated, and a file that ends early, carries a
// count out of range, a value that is not a number or two neighbouring points
// whose steps dL and dH are not numbers (the editor recomputes them when it
// opens a section) is refused as a whole, and so is a file whose read fails,
// which is told from one that ends early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/InputFile.h"
#include "tindel/core/SectionDocument.h"

namespace tindel {

constexpr int32_t kSectionFileVersion = 1500;
constexpr int32_t kOldestSectionFileVersion = 120;
constexpr std::size_t kSectionListBlockBytes = 2024;
constexpr std::size_t kSectionRecordBytes = 364;
constexpr std::size_t kVersion120LineBytes = 52008;
// Bytes of a document with no sections.
constexpr std::size_t kEmptySectionFileBytes = 23084;

// Receives the file's bytes piece by piece; returns false to stop.
using ByteSink = std::function<bool(std::string_view)>;

// Writes the document's image (current version). False when the sink failed.
bool EncodeSectionFile(const SectionDocument& doc, const ByteSink& sink);
// The whole image as one string.
std::string EncodeSectionFile(const SectionDocument& doc);

// Whether a section file holds the line so that it reads back: every value a
// number, all but phi within ±1e9, the steps between points too (as they are,
// and as recomputed from the points).
bool LineFitsSectionFile(const LayerLine& line);

// Supplies the file's bytes: Read fills buf with exactly n bytes, or returns
// false when fewer are left or the read failed. Failed tells the two apart.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual bool Read(std::string& buf, std::size_t n) = 0;
  // Whether a read has failed (an I/O error), not merely found the end.
  virtual bool Failed() const { return false; }
};

// Over bytes in memory.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  bool Read(std::string& buf, std::size_t n) override;

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Over a file, read block by block (the file is never held whole).
class FileSource : public ByteSource {
 public:
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  bool IsOpen() const { return file_.IsOpen(); }
  bool Read(std::string& buf, std::size_t n) override;
  // The file's read error (platform::InputFile::Failed).
  bool Failed() const override;

 private:
  platform::InputFile file_;
};

// What a decoded file holds.
struct SectionFileContent {
  int32_t Version = 0;  // as stored in the file
  SectionSettings Settings;
  SectionListBlock SectionList;
  std::vector<std::unique_ptr<CrossSection>> Sections;  // in file order
};

enum class SectionFileStatus {
  Ok,
  TooOld,      // version below 120: refused without a message of its own
  Corrupt,     // ends early, a count out of range, a value not a number
  ReadFailed,  // a read of the file failed: nothing is known to be wrong in it
};

struct SectionFileResult {
  SectionFileStatus Status = SectionFileStatus::Ok;
  std::string Reason;  // for Corrupt: what was wrong (UTF-8); empty otherwise
  bool ok() const { return Status == SectionFileStatus::Ok; }
};

// Decodes a file. With settingsOnly the section list and the sections are not
// read. content is filled only on success.
SectionFileResult DecodeSectionFile(ByteSource& src, bool settingsOnly, SectionFileContent& content);

}  // namespace tindel
