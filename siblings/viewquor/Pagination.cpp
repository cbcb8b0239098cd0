#include "siblings/viewquor/Pagination.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <optional>
#include <set>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/InputFile.h"

namespace fs = std::filesystem;

namespace viewquor {
namespace {

constexpr double kMaxCell = 2.2;     // mm per half-width cell at most
constexpr double kMinA4Cell = 1.5;   // below this a table goes on A3
constexpr double kLineFactor = 2.0;  // line height in cells: a full-width glyph's square

struct Instance {
  const Template* t = nullptr;
  std::map<int, std::string> values;
};

std::string Key(const Instance& in) {
  std::string key = in.t ? in.t->fileName : std::string();
  for (const auto& [n, v] : in.values) key += platform::Format("\x1f%d=", n) + v;
  return key;
}

// The cells a template line takes across. The title is drawn enlarged over
// the table (and may reach beyond it), so it does not widen the table.
int LineCells(const std::string& line) {
  if (line.size() >= 4 && line.starts_with("$Y") && line.ends_with("$Z")) return 0;
  return static_cast<int>(line.size());
}

}  // namespace

PageGeometry ChoosePageGeometry(int columns) {
  PageGeometry g;
  g.columns = std::max(columns, 1);
  auto fit = [&](double paperWidth, double paperHeight, bool a3) {
    g.paperWidth = paperWidth;
    g.paperHeight = paperHeight;
    g.a3 = a3;
    g.cell = std::min(kMaxCell, (paperWidth - 2 * g.margin) / g.columns);
  };
  // Upright when the table fits across at the full cell: a page then holds
  // half as many lines again as lying down.
  fit(210, 297, false);
  if (g.cell < kMaxCell) fit(297, 210, false);
  if (g.cell < kMinA4Cell) fit(420, 297, true);
  g.lineHeight = g.cell * kLineFactor;
  const double usable = g.paperHeight - g.margin - g.GridTop();
  g.linesPerPage = std::max(1, static_cast<int>(std::floor(usable / g.lineHeight + 1e-9)));
  return g;
}

const Template* TemplateSource::Get(const std::string& name, std::vector<std::string>& warnings) {
  const std::string key = MatchName(name);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second.get();
  std::unique_ptr<Template> t;
  std::string error;
  if (auto path = FindInFolder(folder_, name)) {
    std::string bytes;
    auto loaded = std::make_unique<Template>();
    loaded->fileName = fs::path(*path).filename().string();
    try {
      if (!platform::ReadWholeFile(*path, bytes, kLargestTemplate))
        error = "テンプレートを読めません: " + *path;
      else if (ParseTemplate(bytes, *loaded, &error, &warnings))
        t = std::move(loaded);
    } catch (const std::bad_alloc&) {
      error = "テンプレートを読めません: " + *path;
    }
  } else if (auto builtIn = BuiltInTemplate(name)) {
    t = std::make_unique<Template>(std::move(*builtIn));
  } else {
    error = "テンプレート " + platform::ToUtf8(name) + " が " + folder_ + " にありません";
  }
  if (!t) warnings.push_back(error);
  const Template* result = t.get();
  cache_[key] = std::move(t);
  return result;
}

void TemplateSource::Add(Template t) {
  const std::string key = MatchName(t.fileName);
  cache_[key] = std::make_unique<Template>(std::move(t));
}

PageLine ClassifyLine(std::string bound) {
  PageLine l;
  if (bound.size() >= 4 && bound.ends_with("$Z")) {
    if (bound.starts_with("$Y")) {
      l.kind = LineKind::kTitle;
      l.bytes = bound.substr(2, bound.size() - 4);
      return l;
    }
    if (bound.starts_with("$D")) {
      l.kind = LineKind::kJob;
      l.bytes = bound.substr(2, bound.size() - 4);
      return l;
    }
  }
  l.bytes = std::move(bound);
  return l;
}

Document Paginate(const PrintData& data, TemplateSource& templates, int linesPerPage) {
  Document doc;
  doc.path = data.path;
  doc.title = data.title;
  doc.dateLine = data.dateLine;
  doc.warnings = data.warnings;

  // The width: the widest line of every template the data names.
  std::set<std::string> names;
  for (const Command& c : data.commands)
    if (c.kind != CommandKind::kField && c.kind != CommandKind::kKeep && !c.name.empty()) names.insert(c.name);
  for (const std::string& n : names)
    if (const Template* t = templates.Get(n, doc.warnings))
      for (const std::string& line : t->lines) doc.columns = std::max(doc.columns, LineCells(line));
  doc.geometry = ChoosePageGeometry(doc.columns);
  const int lpp = std::max(1, linesPerPage > 0 ? linesPerPage : doc.geometry.linesPerPage);
  doc.geometry.linesPerPage = lpp;

  // The lines of the table a "$1" row opens: its rows up to the next change
  // of page header (counted from the end, in one pass).
  std::vector<int> tableLines(data.commands.size(), 0);
  int linesToHeader = 0;
  for (std::size_t i = data.commands.size(); i-- > 0;) {
    const Command& c = data.commands[i];
    if (c.kind == CommandKind::kHeader) linesToHeader = 0;
    if (c.kind != CommandKind::kPlace && c.kind != CommandKind::kPlaceFirst) continue;
    if (const Template* t = templates.Get(c.name, doc.warnings)) {
      linesToHeader = std::min(linesToHeader + static_cast<int>(t->lines.size()), lpp + 1);
    }
    if (c.kind == CommandKind::kPlaceFirst) tableLines[i] = linesToHeader;
  }

  std::optional<Instance> header;
  const Template* footer = nullptr;
  std::optional<Instance> pending;
  bool pendingFirst = false;
  int pendingTable = 0;
  enum class Target { kNone, kHeader, kPending } target = Target::kNone;
  int keep = 0;
  int strayFields = 0;

  Page page;
  bool open = false;
  int used = 0, body = 0, rows = 0;
  int headerUsed = 0;  // lines the page header takes at the top of a page
  const Template* footerAtLast = nullptr;
  std::string pageHeaderKey;

  auto bind = [](const Instance& in) {
    std::vector<PageLine> lines;
    if (in.t)
      for (const std::string& l : in.t->lines) lines.push_back(ClassifyLine(BindLine(l, in.values)));
    return lines;
  };
  auto startPage = [&] {
    page = Page{};
    open = true;
    used = body = rows = 0;
    footerAtLast = nullptr;
    pageHeaderKey.clear();
    if (header) {
      for (PageLine& l : bind(*header)) page.lines.push_back(std::move(l));
      used = static_cast<int>(page.lines.size());
      pageHeaderKey = Key(*header);
    }
    headerUsed = used;
  };
  auto closePage = [&] {
    if (!open) return;
    if (footerAtLast)
      for (PageLine& l : bind(Instance{footerAtLast, {}})) page.lines.push_back(std::move(l));
    doc.pages.push_back(std::move(page));
    page = Page{};
    open = false;
  };
  auto footerLines = [&] { return footer ? static_cast<int>(footer->lines.size()) : 0; };
  auto place = [&](const Instance& in, bool first, int table) {
    std::vector<PageLine> lines = bind(in);
    if (!open) startPage();
    // The first row under a new header on a page that already holds rows:
    // the header is printed inline, together with the row. When the two
    // move to a new page, that page opens with the header and the row
    // follows it alone: one heading per page top.
    std::size_t inlineHeader = 0;
    if (first && header && rows > 0 && Key(*header) != pageHeaderKey) {
      std::vector<PageLine> withHeader = bind(*header);
      inlineHeader = withHeader.size();
      withHeader.insert(withHeader.end(), lines.begin(), lines.end());
      lines = std::move(withHeader);
    }
    int need = std::max(keep, static_cast<int>(lines.size()));
    keep = 0;
    // A table that fits on a page under its header is kept whole: it moves
    // to the next page rather than leave its last rows there alone.
    const int headerLines = header && header->t ? static_cast<int>(header->t->lines.size()) : 0;
    if (first && headerLines + table + footerLines() <= lpp)
      need = std::max(need, static_cast<int>(inlineHeader) + table);
    if (rows > 0 && used + need + footerLines() > lpp) {
      closePage();
      startPage();
      lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(inlineHeader));
      inlineHeader = 0;
    }
    if (inlineHeader > 0) pageHeaderKey = Key(*header);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // Taller than what is left: split, unless the header and footer alone
      // fill a page (a new page would hold no more of the row than this one).
      if (body > 0 && used + footerLines() >= lpp && headerUsed + footerLines() < lpp) {
        footerAtLast = footer;
        closePage();
        startPage();
        // The new page's top already holds the rest of an inline header.
        if (k < inlineHeader) k = inlineHeader;
        if (k >= lines.size()) break;
      }
      page.lines.push_back(std::move(lines[k]));
      ++used;
      ++body;
    }
    ++rows;
    footerAtLast = footer;
  };
  auto flush = [&] {
    if (pending) place(*pending, pendingFirst, pendingTable);
    pending.reset();
    target = Target::kNone;
  };

  for (std::size_t i = 0; i < data.commands.size(); ++i) {
    const Command& c = data.commands[i];
    switch (c.kind) {
      case CommandKind::kHeader:
        flush();
        header.reset();
        if (!c.name.empty()) {
          if (const Template* t = templates.Get(c.name, doc.warnings)) {
            header = Instance{t, {}};
            target = Target::kHeader;
          }
        }
        break;
      case CommandKind::kFooter:
        flush();
        footer = c.name.empty() ? nullptr : templates.Get(c.name, doc.warnings);
        break;
      case CommandKind::kPlace:
      case CommandKind::kPlaceFirst:
        flush();
        if (const Template* t = templates.Get(c.name, doc.warnings)) {
          pending = Instance{t, {}};
          pendingFirst = c.kind == CommandKind::kPlaceFirst;
          pendingTable = tableLines[i];
          target = Target::kPending;
        }
        break;
      case CommandKind::kKeep:
        flush();
        if (c.number >= 9999) {
          if (open && rows > 0) closePage();
        } else {
          keep = c.number;
        }
        break;
      case CommandKind::kField:
        if (target == Target::kHeader)
          header->values[c.number] = c.value;
        else if (target == Target::kPending)
          pending->values[c.number] = c.value;
        else
          ++strayFields;
        break;
    }
  }
  flush();
  closePage();
  if (strayFields > 0)
    doc.warnings.push_back(platform::Format("%s: 置き場所のない項目行が %d 行あります",
                                            fs::path(data.path).filename().string().c_str(), strayFields));
  if (doc.pages.empty()) doc.pages.emplace_back();
  return doc;
}

std::vector<Document> LoadDocuments(const DataFileList& list, std::vector<std::string>& warnings) {
  std::vector<Document> docs;
  TemplateSource templates(list.folder);
  for (const std::string& file : list.files) {
    try {
      std::string bytes;
      if (!platform::ReadWholeFile(file, bytes, kLargestPrintData)) {
        warnings.push_back("印刷データを読めません: " + file);
        continue;
      }
      if (bytes.empty()) {
        // Nothing to print: no blank page passed off as a report.
        warnings.push_back("印刷データが空です: " + file);
        continue;
      }
      // Every file is read now: the program that started us deletes them as
      // soon as its dialog closes.
      docs.push_back(Paginate(ParsePrintData(bytes, file), templates));
    } catch (const std::bad_alloc&) {
      // No memory for this file's pages: the others are still shown.
      warnings.push_back("印刷データを読めません: " + file);
      continue;
    }
    for (const std::string& w : docs.back().warnings) warnings.push_back(w);
  }
  return docs;
}

std::string CellsAt(const PageLine& line, int column, int count) {
  if (column < 0 || count <= 0 || static_cast<std::size_t>(column) >= line.bytes.size()) return {};
  return line.bytes.substr(static_cast<std::size_t>(column), static_cast<std::size_t>(count));
}

int TitleColumn(const Document& doc, const PageLine& line) {
  return std::max(0, (doc.columns - static_cast<int>(line.bytes.size())) / 2);
}

}  // namespace viewquor
