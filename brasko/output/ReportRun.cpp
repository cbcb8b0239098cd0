/*
 * Holds what the report dialogs share: reading the width box, choosing output units, formatting
 * values under the project's decimals and rounding rule, building template lines and I/J-keyed
 * rows, and driving one print run. A run goes through WriteReportTemplates, then WriteReportUnit
 * for each unit, then FinishPrintRun. FinishPrintRun closes any open data file and turns column
 * overflow into a failure. It then finishes the run through PrintFileSet with WriteDirPath and the
 * viewer command. PrintRunFiles keeps the section numbers taken before a run for RemoveStale,
 * while DeleteOnClose works them out again from the project it is given.
 */
#include "brasko/output/ReportRun.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "brasko/model/MessageNames.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "common/AtomicFile.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

// Lowercases only ASCII A-Z so that file names compare without regard to case. Every other byte,
// including the bytes of CP932 double-byte characters, is left as it is.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

// The word is stored little-endian: value 1 becomes 01 00 00 00 at byte 4 * word. A word lying
// past the block returns false and writes nothing.
bool StoreReportWord(Project& p, unsigned char* bytes, std::size_t size, std::size_t word, int32_t value) {
  const std::size_t offset = 4 * word;
  if (offset + 4 > size) return false;
  const uint32_t u = static_cast<uint32_t>(value);
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    const unsigned char b = static_cast<unsigned char>(u >> (8 * i));
    if (bytes[offset + i] != b) changed = true;
    bytes[offset + i] = b;
  }
  // ModifiedFlag is only raised on a real change. Storing the same value again does not mark the
  // project modified.
  if (changed) p.ModifiedFlag = 1;
  return changed;
}

int32_t ReportWidthNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    // Parsing stops at the first non-digit, so "12abc" gives 12. The cap is applied as soon as it
    // is passed, which keeps n from overflowing on long runs of digits.
    if (n > 999999999) return 999999999;  // far beyond any page
  }
  return static_cast<int32_t>(n);
}

bool ParseReportWidth(std::string_view text, int32_t& n) {
  std::size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  // An empty or all-blank box is refused rather than read as 0.
  if (first == last) return false;
  for (std::size_t i = first; i < last; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  n = ReportWidthNumber(text.substr(first, last - first));
  return true;
}

int ReportGlyphCount(std::string_view widthText) {
  const int64_t n = ReportWidthNumber(widthText);
  // Odd values round up: 13 gives 7. The result is then held to
  // kMinReportGlyphs..kMaxReportGlyphs.
  const int64_t w = (n + 1) / 2;
  return static_cast<int>(std::clamp<int64_t>(w, kMinReportGlyphs, kMaxReportGlyphs));
}

std::vector<int> ReportOutputUnits(const Project& p) {
  std::vector<int> units;
  // A negative SectionCount clamps to 0 and gives the whole-job unit {0}.
  const int count = std::clamp<int32_t>(p.SectionCount, 0, kSectionSlots);
  if (count == 0) return {0};
  for (int k = 0; k < count; ++k) {
    const int n = p.SectionTable[k].SectionNumber;
    if (n < 1) continue;
    // Duplicate section numbers keep the table position of their first occurrence.
    if (std::find(units.begin(), units.end(), n) == units.end()) units.push_back(n);
  }
  return units;
}

std::vector<int> ReportDeletionNumbers(const Project& p) {
  // 0 is always first. Numbers are not de-duplicated, so a repeated section number is removed
  // twice.
  std::vector<int> numbers{0};
  const int count = std::clamp<int32_t>(p.SectionCount, 0, kSectionSlots);
  for (int k = 0; k < count; ++k) {
    const int n = p.SectionTable[k].SectionNumber;
    if (n > 0) numbers.push_back(n);
  }
  return numbers;
}

kelvaro::PrintValueFormatter ProjectValueFormatter(const Project& p) {
  static_assert(kelvaro::PrintValueFormatter::kCharsRoom >= platform::kFixedRoom &&
                kelvaro::PrintValueFormatter::kCharsRoom >= kRoundedTextRoom);
  const auto chars = [](const void* context, double value, int kind, char* at) -> char* {
    const Project& project = *static_cast<const Project*>(context);
    // A non-finite value writes nothing: the returned end equals at.
    if (!std::isfinite(value)) return at;
    const int d = DecimalsOfKind(project.Calc, kind);
    // The project's own rounded text is tried first. The fixed-point text of the rounded value is
    // only used when RoundedTextTo gives null.
    if (char* end = RoundedTextTo(at, value, d, project.RoundingRule)) return end;
    return platform::FixedTo(at, RoundToDecimals(value, d, project.RoundingRule), d, d + 1);
  };
  // The same text right-aligned in a field, written in place. A text that
  // fits the field is written from the field's end backwards; the length of
  // a longer one is worked out first.
  const auto aligned = [](const void* context, double value, int kind, char* at, int width) -> char* {
    const Project& project = *static_cast<const Project*>(context);
    const int d = DecimalsOfKind(project.Calc, kind);
    uint64_t n = 0;
    if (!RoundedWhole(value, d, project.RoundingRule, n)) return nullptr;
    // The sign is only shown when the rounded whole number is nonzero, so a value rounding to zero
    // never prints as "-0".
    const int negative = n != 0 && std::signbit(value) ? 1 : 0;
    // The digits the field holds beside the sign and the point.
    const int room = width - negative - (d > 0 ? 1 : 0);
    // room > d keeps at least one integer digit before the point. 10^room bounds what fits, and
    // beyond 19 digits every uint64_t fits. The text then ends exactly at the field's end, with
    // the sign just before it.
    if (room > d && (room > 19 || n < platform::format_detail::kPowersOfTen[room])) {
      char* const end = at + width;
      char* start = n <= 0xFFFFFFFFu ? platform::format_detail::DigitsBackwards(end, static_cast<uint32_t>(n), d)
                                     : platform::format_detail::DigitsBackwards(end, n, d);
      if (negative) start[-1] = '-';
      return end;
    }
    // At least d + 1 digits are counted so that a fraction keeps its leading zero. A text longer
    // than the field starts at `at` and runs past width.
    const int length = negative + std::max(platform::format_detail::DigitCount(n), d + 1) + (d > 0 ? 1 : 0);
    char* start = at + (length < width ? width - length : 0);
    *start = '-';
    return platform::DecimalTo(start + negative, n, d);
  };
  return kelvaro::PrintValueFormatter(
      chars, aligned, &p, [&p](double value, int kind, std::string& out) { AppendValue(p, value, kind, out); });
}

std::string ProjectJobLine(const Project& p) {
  return kelvaro::TemplateJobLine(platform::FieldText(p.Design.JobName, sizeof p.Design.JobName),
                                  platform::FieldText(p.Design.Remarks, sizeof p.Design.Remarks));
}

// ---- Template lines --------------------------------------------------------------

std::string ReportRuleLine(const char* openingUtf8, const std::vector<kelvaro::PrintColumn>& columns,
                           kelvaro::PrintRule rule, const char* closingUtf8) {
  std::string out = kelvaro::PrintLiteral(openingUtf8);
  kelvaro::WriteRuleCells(columns, rule, out);
  return out + kelvaro::PrintLiteral(closingUtf8);
}

std::string ReportCaptionLine(const char* openingUtf8, const std::vector<kelvaro::PrintColumn>& columns,
                              const char* closingUtf8) {
  std::string out = kelvaro::PrintLiteral(openingUtf8);
  kelvaro::WriteCaptionCells(columns, out);
  return out + kelvaro::PrintLiteral(closingUtf8);
}

std::string ReportFieldLine(const char* openingUtf8, const std::vector<kelvaro::PrintColumn>& columns,
                            const char* closingUtf8) {
  std::string out = kelvaro::PrintLiteral(openingUtf8);
  kelvaro::WriteFieldCells(columns, out);
  return out + kelvaro::PrintLiteral(closingUtf8);
}

kelvaro::PrintTemplate ReportHeadTemplate(const Project& p, const char* reportNameUtf8, const char* titleUtf8,
                                          const char* topOpeningUtf8, const char* captionOpeningUtf8,
                                          const std::vector<kelvaro::PrintColumn>& columns) {
  return {kelvaro::PrintLiteral(reportNameUtf8),
          {"", kelvaro::TemplateTitleLine(kelvaro::PrintLiteral(titleUtf8)), "", ProjectJobLine(p),
           ReportRuleLine(topOpeningUtf8, columns, kelvaro::PrintRule::kTop, "┓"),
           ReportCaptionLine(captionOpeningUtf8, columns, "┃")}};
}

// ---- Rows keyed by I and J ----------------------------------------------------------

void IJRows::Begin(int32_t I, int32_t J, kelvaro::PrintDataFile& data, const kelvaro::PrintValueFormatter& format) {
  constexpr int kKeyWidth = 4;
  // The first row, or a change of I, resets started_, so the row opens with body2.pfm and shows
  // the I.
  if (first_ || I != currentI_) started_ = false;
  first_ = false;
  currentI_ = I;
  if (!started_) {
    data.Line("$0  body2.pfm");
    data.Value(I, kKeyWidth, 1, kWholeNumber, format);
  } else {
    data.Line("$0  body1.pfm");
  }
  data.Value(J, kKeyWidth, 2, kWholeNumber, format);
}

// ---- PrintRunFiles -------------------------------------------------------------

PrintRunFiles::PrintRunFiles(fs::path folder) : kelvaro::PrintFileSet(std::move(folder)) {}

int PrintRunFiles::OpenData(kelvaro::PrintDataFile& file, int number, std::string_view titleCp932) {
  return OpenData(file, kelvaro::PrintDataFileName(number), titleCp932);
}

void PrintRunFiles::TakeSectionNumbers(const Project& p) { numbers_ = ReportDeletionNumbers(p); }

void PrintRunFiles::RemoveStale() {
  RemoveEarlierRuns();
  // For a relative folder only earlier runs' files are removed. No directory scan is made.
  if (!Folder().is_absolute()) return;
  const std::set<fs::path> keep(RunFiles().begin(), RunFiles().end());
  std::set<std::string> replaced;
  // Names are lowercased on both sides so that differently cased files of a taken number still
  // match.
  for (int n : numbers_) replaced.insert(Lower(kelvaro::PrintDataFileName(n)));
  std::error_code ec;
  std::vector<fs::path> stale;
  // A directory error ends the scan quietly, and whatever was collected until then is still
  // removed.
  for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
    // A file goes only when this run did not write it and its name is the data-file name of a
    // taken number.
    if (!keep.count(it->path()) && replaced.count(Lower(it->path().filename().string()))) stale.push_back(it->path());
  }
  for (const fs::path& p : stale) Remove(p);
}

void PrintRunFiles::DeleteOnClose(const Project& p) {
  if (Folder().is_absolute()) {
    for (int n : ReportDeletionNumbers(p)) Remove(Folder() / kelvaro::PrintDataFileName(n));
  }
  DeleteRecorded();
}

int WriteReportTemplates(PrintRunFiles& files,
                         const std::vector<std::pair<std::string, kelvaro::PrintTemplate>>& templates,
                         const std::vector<kelvaro::PrintColumn>& columns) {
  // The columns are noted before any template is written.
  files.NoteColumns(columns);
  // The first template that fails stops the loop, and later templates are not written.
  for (const auto& [fileName, t] : templates)
    if (files.WriteTemplate(fileName, t) != 0) return -1;
  return 0;
}

int WriteReportUnit(PrintRunFiles& files, kelvaro::PrintDataFile& data, int unit, const char* nameUtf8,
                    const char* sectionTitleUtf8, const char* closingTemplate, const std::function<void()>& body) {
  // Unit 0 uses the report name. Any other unit puts its number into the section title format.
  const std::string title =
      kelvaro::PrintLiteral(unit == 0 ? std::string(nameUtf8) : platform::Format(sectionTitleUtf8, unit));
  if (files.OpenData(data, unit, title) != 0) return -1;
  data.Line("$H  head.pfm");
  data.Line("$F  foot.pfm");
  body();
  // The bare "$H" and "$F" come before the closing template.
  data.Line("$H");
  data.Line("$F");
  data.Line(std::string("$0  ") + closingTemplate);
  return files.CloseData(data);
}

int WriteDirPath(const fs::path& folder, std::string_view dataFileName, std::string* error) {
  const fs::path path = folder / kelvaro::kDirPathFileName;
  // A relative folder is refused without writing anything.
  if (!folder.is_absolute() ||
      !kelvaro::WriteFileAtomically(path.string(), kelvaro::DirPathBytes(folder, dataFileName))) {
    if (error) *error = "DirPath.inf を書き込めません: " + path.string();
    return -1;
  }
  return 0;
}

std::string ColumnOverflowMessage(const std::vector<kelvaro::PrintFileSet::ColumnOverflow>& overflows) {
  if (overflows.empty()) return {};
  std::string captions;
  int needed = 0;
  for (const auto& o : overflows) {
    if (!captions.empty()) captions += "、";
    captions += "「" + NameWithoutBlanks(platform::ToUtf8(o.captionCp932)) + "」";
    // The needed width is rounded up to even, as the width box gives it: 11 becomes 12 and 10
    // stays 10. The largest across all overflows is kept, while the width reported is the first
    // overflow's.
    needed = std::max(needed, o.length + o.length % 2);
  }
  return platform::Format("%sの値がデータ桁数%d桁に収まりません。\nデータ桁数を%d桁以上にして下さい。",
                          captions.c_str(), overflows.front().width, needed);
}

PrintRunResult FinishPrintRun(PrintRunFiles& files, kelvaro::PrintDataFile& open, bool* tooNarrow) {
  // The file is closed first so that its values count in the overflow check.
  if (open.IsOpen()) files.CloseData(open);
  bool narrow = false;
  // A run that has already failed skips the overflow check, so the user is told about the earlier
  // failure.
  if (!files.Failed()) {
    const std::string overflow = ColumnOverflowMessage(files.OverflowingColumns());
    narrow = !overflow.empty();
    if (narrow) files.Fail(overflow);
  }
  if (tooNarrow) *tooNarrow = narrow;
  return static_cast<PrintRunResult>(files.FinishRun(kNothingToPrintMessage, WriteDirPath, kPrintViewerCommand));
}

}  // namespace brasko
