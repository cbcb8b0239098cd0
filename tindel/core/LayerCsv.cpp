#include "tindel/core/LayerCsv.h"

#include <cstddef>
#include <sstream>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/InputFile.h"
#include "tindel/core/SectionConversion.h"
#include "tindel/core/SectionFile.h"

namespace tindel {

const char* const kCsvNegativeRoadMessage =
    "ファイル(%s)の断面(%s)の計画高の%d行目の路厚がマイナスです。読み込みを中止しました。";

namespace {

constexpr const char* kTooManyPoints = "ファイル(%s)の断面(%s)の点数が1000点を超えています。読み込みを中止しました。";
constexpr const char* kNameTooLong = "ファイル(%s)の断面名(%s)が255バイトを超えています。読み込みを中止しました。";
constexpr const char* kTooManySections = "ファイル(%s)の断面を加えると断面数が500を超えます。読み込みを中止しました。";
constexpr const char* kValueTooLarge = "ファイル(%s)の断面(%s)に大きすぎる値があります。読み込みを中止しました。";
constexpr const char* kBadName = "断面名(%s)に「\"」や改行が含まれているためCSVファイルに書き出せません。";
constexpr const char* kCannotOpen = "ファイル(%s)を開けません。";
constexpr const char* kCannotRead = "ファイル(%s)を読み込めません。読み込みを中止しました。";

std::string U(const std::string& cp932) { return platform::ToUtf8(cp932); }

struct ParsedSection {
  std::string Name;
  std::vector<SectionPoint> Points;
};

}  // namespace

int ParseCsvPointLine(std::string_view line, std::vector<double>& numbers) {
  numbers.clear();
  int count = 0;
  bool quoted = false;
  double value = 0.0;
  bool decimals = false;  // past the point: digits add `scale` each
  double scale = 0.1;     // the weight of the next decimal (reaches 0 on a long run)
  bool negative = false;
  auto endField = [&] {
    if (numbers.size() < static_cast<std::size_t>(kMaxCsvFields)) numbers.push_back(negative ? -value : value);
    ++count;
    value = 0.0;
    decimals = false;
    scale = 0.1;
    negative = false;
  };
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted || c == '\0' || c == '\r' || c == '\n') continue;
    if (c == ',') {
      endField();
    } else if (c >= '0' && c <= '9') {
      if (!decimals) {
        value = value * 10 + (c - '0');
      } else {
        value += (c - '0') * scale;
        scale /= 10;
      }
    } else if (c == '.') {
      decimals = true;
    } else if (c == '-') {
      negative = true;
    }
  }
  endField();  // the comma behind the last character
  return count;
}

std::size_t GetQuotedSectionName(std::string_view line, std::string& name) {
  name.clear();
  bool quoted = false;
  bool run = false;
  for (char c : line) {
    if (c == '\0' || c == '\r' || c == '\n') continue;
    if (c == '"') {
      quoted = !quoted;
      run = false;
      continue;
    }
    if (quoted) {
      name += c;
    } else if (run) {
      if (c == ',') {
        run = false;
      } else {
        name += c;
      }
    } else if (!(c == ' ' || c == '+' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9'))) {
      run = true;
      name += c;
    }
  }
  return name.size();
}

bool LayerCsvText(const SectionDocument& doc, int layer, std::string& text, std::string* error) {
  text.clear();
  if (layer < 0 || layer >= kLayerLineCount) return false;
  for (int slot = 0; slot < doc.SectionList.CrossSectionCount; ++slot) {
    const CrossSection* c = doc.Section(slot);
    if (!c || !c->HasLine(layer)) continue;
    if (c->Name.find_first_of("\"\r\n") != std::string::npos) {
      if (error) *error = platform::Format(kBadName, U(c->Name).c_str());
      return false;
    }
    bool first = true;
    for (const SectionPoint& p : c->Lines[static_cast<std::size_t>(layer)].Points()) {
      if (!p.Valid()) continue;
      text += first ? "\"" + c->Name + "\"," : std::string(",");
      first = false;
      text += platform::Format("%4.3f,%4.3f,%4.3f,%4.3f,%4.3f,%4.3f\r\n", p.L, p.DL, p.H, p.DH, p.Phi, p.Road);
    }
    text += ",9999.9\r\n";
  }
  return true;
}

bool WriteLayerCsv(const SectionDocument& doc, const std::string& path, int layer, std::string* error) {
  std::string text;
  if (!LayerCsvText(doc, layer, text, error)) return false;
  return WriteOutputFile(path, text, error);
}

int ReadLayerCsv(SectionDocument& doc, const std::string& path, int layer, std::string* error) {
  if (layer < 0 || layer >= kLayerLineCount) return -1;
  // Only a regular file is read: a folder, a named pipe or a device is a
  // file that cannot be opened. Nothing at the path is passed over.
  platform::InputFile in(path);
  if (!in.IsOpen()) {
    if (error)
      *error =
          in.Outcome() == platform::OpenOutcome::Missing ? std::string() : platform::Format(kCannotOpen, path.c_str());
    return -1;
  }
  // Every section of the file is read and checked before the table changes.
  std::vector<ParsedSection> sections;
  std::string line;
  std::string name;
  std::vector<double> f;
  // A point line is a name of at most 255 bytes and six numbers.
  while (in.ReadLine(line, platform::kLongestTextLine)) {
    if (GetQuotedSectionName(line, name) > 0) {
      if (name.size() >= kSectionNameBytes) {
        if (error)
          *error =
              platform::Format(kNameTooLong, path.c_str(), U(std::string(platform::TruncateCp932(name, 40))).c_str());
        return 0;
      }
      sections.push_back({name, {}});
    }
    if (sections.empty()) continue;
    const int n = ParseCsvPointLine(line, f);
    if (n < 4 || f[1] >= 9000.0) continue;
    ParsedSection& s = sections.back();
    if (static_cast<int>(s.Points.size()) >= kMaxLinePoints) {
      if (error) *error = platform::Format(kTooManyPoints, path.c_str(), U(s.Name).c_str());
      return 0;
    }
    SectionPoint p;
    p.Number = static_cast<int32_t>(s.Points.size()) + 1;
    double* fields[] = {&p.L, &p.DL, &p.H, &p.DH, &p.Phi, &p.Road};
    for (int k = 1; k <= 6; ++k) *fields[k - 1] = k < n ? f[static_cast<std::size_t>(k)] : 0.0;
    s.Points.push_back(p);
  }
  if (in.Failed()) {
    // A read error or a line beyond all reason: not the end of the file.
    if (error) *error = platform::Format(kCannotRead, path.c_str());
    return -1;
  }
  // Values the section file cannot hold would be saved into a file that
  // does not open again. A plan line's road thickness below 0 is refused as
  // the table's cell refuses it: it would raise the deducted formation and
  // change every volume.
  for (const ParsedSection& s : sections) {
    LayerLine line;
    line.Assign(s.Points);
    if (!LineFitsSectionFile(line)) {
      if (error) *error = platform::Format(kValueTooLarge, path.c_str(), U(s.Name).c_str());
      return 0;
    }
    if (const int row = layer == kPlanLine ? FirstNegativeRoad(line) : -1; row >= 0) {
      if (error) *error = platform::Format(kCsvNegativeRoadMessage, path.c_str(), U(s.Name).c_str(), row + 1);
      return 0;
    }
  }
  // Names not in the table yet need free slots.
  const std::vector<std::string> existing = doc.SectionNames();
  std::vector<std::string> added;
  for (const ParsedSection& s : sections) {
    if (s.Points.empty()) continue;
    bool known = false;
    for (const std::string& e : existing) known = known || e == s.Name;
    for (const std::string& e : added) known = known || e == s.Name;
    if (!known) added.push_back(s.Name);
  }
  if (doc.SectionList.CrossSectionCount + static_cast<int>(added.size()) > kMaxSections) {
    if (error) *error = platform::Format(kTooManySections, path.c_str());
    return 0;
  }
  int stored = 0;
  for (ParsedSection& s : sections) {
    if (s.Points.empty()) continue;
    int slot = -1;
    for (int k = 0; k < doc.SectionList.CrossSectionCount && slot < 0; ++k)
      if (const CrossSection* c = doc.Section(k); c && c->Name == s.Name) slot = k;
    doc.ClearWorkingSection();
    if (slot >= 0) {
      doc.LoadWorkingSection(slot);
    } else {
      doc.WorkingSection.Name = s.Name;
      doc.WorkingSection.Chainage = 0.0;
      slot = doc.FindFreeSectionSlot();
    }
    WorkingLine& l = doc.WorkingSection.Lines[static_cast<std::size_t>(layer)];
    l.Assign(std::move(s.Points));
    doc.StoreWorkingSection(slot);
    doc.SortSectionsByChainage(slot);
    doc.DocumentModified = 1;
    ++stored;
  }
  return stored;
}

}  // namespace tindel
