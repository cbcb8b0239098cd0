#include "siblings/viewquor/Pagination.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <unordered_map>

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
  FieldValues values;
};

std::string Key(const Instance& in) {
  std::string key = in.t ? in.t->fileName : std::string();
  for (std::size_t n = 0; n < in.values.value.size(); ++n)
    if (in.values.given[n]) key += platform::Format("\x1f%zu=", n) + std::string(in.values.value[n]);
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

PageLine ClassifyLine(std::string_view bound) {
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
  l.bytes = bound;
  return l;
}

Document Paginate(const PrintData& data, TemplateSource& templates, int linesPerPage) {
  Document doc;
  doc.path = data.path;
  doc.title = data.title;
  doc.dateLine = data.dateLine;
  doc.warnings = data.warnings;
  doc.warningsLeftOut = data.warningsLeftOut;
  // The page text, a line printed on many pages (a page header, a footer)
  // kept once.
  auto text = std::make_shared<siblings::TextBlocks>();
  doc.text = text;
  auto get = [&](std::string_view name) { return templates.Get(std::string(name), doc.warnings); };

  // The width: the widest line of every template the data names.
  std::set<std::string_view> names;
  {
    CommandReader commands = data.Commands();
    Command c;
    while (commands.Next(c))
      if (c.kind != CommandKind::kField && c.kind != CommandKind::kKeep && !c.name.empty()) names.insert(c.name);
  }
  for (std::string_view n : names)
    if (const Template* t = get(n))
      for (const std::string& line : t->lines) doc.columns = std::max(doc.columns, LineCells(line));
  doc.geometry = ChoosePageGeometry(doc.columns);
  const int lpp = std::max(1, linesPerPage > 0 ? linesPerPage : doc.geometry.linesPerPage);
  doc.geometry.linesPerPage = lpp;

  // The lines of the table each "$1" row opens, in order: its rows up to the
  // next change of page header, counted up to a page and one line. Rows
  // still open are held as runs of those that started after the same count
  // of lines, and a run is settled once a page has passed it, so that what
  // is held stays within a page's lines.
  std::vector<int> tableLines;
  {
    struct Open {
      std::size_t first = 0, count = 0;  // in tableLines
      std::int64_t before = 0;           // lines of the table above its rows
    };
    std::deque<Open> open;
    std::int64_t placed = 0;
    const std::int64_t most = std::int64_t{lpp} + 1;
    auto settle = [&](const Open& o) {
      const int lines = static_cast<int>(std::min(placed - o.before, most));
      std::fill_n(tableLines.begin() + static_cast<std::ptrdiff_t>(o.first), o.count, lines);
    };
    auto settleAll = [&] {
      for (const Open& o : open) settle(o);
      open.clear();
      placed = 0;
    };
    CommandReader commands = data.Commands();
    Command c;
    while (commands.Next(c)) {
      if (c.kind == CommandKind::kHeader) settleAll();
      if (c.kind != CommandKind::kPlace && c.kind != CommandKind::kPlaceFirst) continue;
      const std::int64_t before = placed;
      if (const Template* t = get(c.name)) placed += static_cast<std::int64_t>(t->lines.size());
      if (c.kind == CommandKind::kPlaceFirst) {
        tableLines.push_back(0);
        if (!open.empty() && open.back().before == before)
          ++open.back().count;
        else
          open.push_back({tableLines.size() - 1, 1, before});
      }
      while (!open.empty() && placed - open.front().before >= most) {
        settle(open.front());
        open.pop_front();
      }
    }
    settleAll();
  }
  std::size_t nextTable = 0;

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

  // The page header's lines, bound once for every page it heads (until it
  // or one of its fields changes), and each footer's.
  std::optional<std::vector<PageLine>> headerLines;
  std::map<const Template*, std::vector<PageLine>> footerLines;
  // A template line without fields (a table's rule) prints the same on
  // every row: its text is kept once.
  std::unordered_map<const std::string*, PageLine> fixedLines;
  std::string bound;
  auto bind = [&](const Instance& in) {
    std::vector<PageLine> lines;
    if (in.t) {
      lines.reserve(in.t->lines.size());
      for (const std::string& l : in.t->lines) {
        if (auto fixed = fixedLines.find(&l); fixed != fixedLines.end()) {
          lines.push_back(fixed->second);
          continue;
        }
        BindFields(l, in.values, bound);
        PageLine line = ClassifyLine(bound);
        line.bytes = text->Add(line.bytes);
        lines.push_back(line);
        if (!HasFields(l)) fixedLines.emplace(&l, line);
      }
    }
    return lines;
  };
  auto boundHeader = [&]() -> const std::vector<PageLine>& {
    if (!headerLines) headerLines = bind(*header);
    return *headerLines;
  };
  auto startPage = [&] {
    page = Page{};
    open = true;
    used = body = rows = 0;
    footerAtLast = nullptr;
    pageHeaderKey.clear();
    if (header) {
      page.lines = boundHeader();
      used = static_cast<int>(page.lines.size());
      pageHeaderKey = Key(*header);
    }
    headerUsed = used;
  };
  auto closePage = [&] {
    if (!open) return;
    if (footerAtLast) {
      auto it = footerLines.find(footerAtLast);
      if (it == footerLines.end()) it = footerLines.emplace(footerAtLast, bind(Instance{footerAtLast, {}})).first;
      page.lines.insert(page.lines.end(), it->second.begin(), it->second.end());
    }
    doc.pages.push_back(std::move(page));
    page = Page{};
    open = false;
  };
  auto footerCount = [&] { return footer ? static_cast<int>(footer->lines.size()) : 0; };
  auto place = [&](const Instance& in, bool first, int table) {
    std::vector<PageLine> lines = bind(in);
    if (!open) startPage();
    // The first row under a new header on a page that already holds rows:
    // the header is printed inline, together with the row. When the two
    // move to a new page, that page opens with the header and the row
    // follows it alone: one heading per page top.
    std::size_t inlineHeader = 0;
    if (first && header && rows > 0 && Key(*header) != pageHeaderKey) {
      std::vector<PageLine> withHeader = boundHeader();
      inlineHeader = withHeader.size();
      withHeader.insert(withHeader.end(), lines.begin(), lines.end());
      lines = std::move(withHeader);
    }
    int need = std::max(keep, static_cast<int>(lines.size()));
    keep = 0;
    // A table that fits on a page under its header is kept whole: it moves
    // to the next page rather than leave its last rows there alone.
    const int headerCount = header && header->t ? static_cast<int>(header->t->lines.size()) : 0;
    if (first && headerCount + table + footerCount() <= lpp)
      need = std::max(need, static_cast<int>(inlineHeader) + table);
    if (rows > 0 && used + need + footerCount() > lpp) {
      closePage();
      startPage();
      lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(inlineHeader));
      inlineHeader = 0;
    }
    if (inlineHeader > 0) pageHeaderKey = Key(*header);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // Taller than what is left: split, unless the header and footer alone
      // fill a page (a new page would hold no more of the row than this one).
      if (body > 0 && used + footerCount() >= lpp && headerUsed + footerCount() < lpp) {
        footerAtLast = footer;
        closePage();
        startPage();
        // The new page's top already holds the rest of an inline header.
        if (k < inlineHeader) k = inlineHeader;
        if (k >= lines.size()) break;
      }
      page.lines.push_back(lines[k]);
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

  CommandReader commands = data.Commands();
  Command c;
  while (commands.Next(c)) {
    switch (c.kind) {
      case CommandKind::kHeader:
        flush();
        header.reset();
        headerLines.reset();
        if (!c.name.empty()) {
          if (const Template* t = get(c.name)) {
            header = Instance{t, {}};
            target = Target::kHeader;
          }
        }
        break;
      case CommandKind::kFooter:
        flush();
        footer = c.name.empty() ? nullptr : get(c.name);
        break;
      case CommandKind::kPlace:
      case CommandKind::kPlaceFirst: {
        flush();
        const bool first = c.kind == CommandKind::kPlaceFirst;
        const int table = first && nextTable < tableLines.size() ? tableLines[nextTable++] : 0;
        if (const Template* t = get(c.name)) {
          pending = Instance{t, {}};
          pendingFirst = first;
          pendingTable = table;
          target = Target::kPending;
        }
        break;
      }
      case CommandKind::kKeep:
        flush();
        if (c.number >= 9999) {
          if (open && rows > 0) closePage();
        } else {
          keep = c.number;
        }
        break;
      case CommandKind::kField: {
        const auto n = static_cast<std::size_t>(c.number);
        if (target == Target::kHeader) {
          header->values.value[n] = c.value;
          header->values.given.set(n);
          headerLines.reset();
        } else if (target == Target::kPending) {
          pending->values.value[n] = c.value;
          pending->values.given.set(n);
        } else {
          ++strayFields;
        }
        break;
      }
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
  return std::string(line.bytes.substr(static_cast<std::size_t>(column), static_cast<std::size_t>(count)));
}

int TitleColumn(const Document& doc, const PageLine& line) {
  return std::max(0, (doc.columns - static_cast<int>(line.bytes.size())) / 2);
}

}  // namespace viewquor
