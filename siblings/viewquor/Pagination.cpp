#include "siblings/viewquor/Pagination.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/InputFile.h"

namespace fs = std::filesystem;

namespace viewquor {
namespace {

constexpr double kMaxCell = 2.2;     // mm per half-width cell at most
constexpr double kMinA4Cell = 1.5;   // below this a table goes on A3
constexpr double kLineFactor = 2.0;  // line height in cells: a full-width glyph's square

// Where a run of lines comes from in the data: a placement's template (an
// index into HeldPages::templates) and where its field lines start in the
// bytes (kNoFields when it has none); lines [first, first + count).
struct Piece {
  std::uint32_t at = 0;
  std::uint32_t tmpl = 0;
  std::uint16_t first = 0, count = 0;
};
constexpr std::uint32_t kNoFields = std::numeric_limits<std::uint32_t>::max();
static_assert(kMaxTemplateLines <= std::numeric_limits<std::uint16_t>::max());

// An instance of a template the data places: its template and where its
// field lines start (read again when its page is formed).
struct Instance {
  std::uint32_t index = 0;
  const Template* t = nullptr;
  std::uint32_t at = 0;
  bool fields = false;  // whether the data gave a field
  std::uint32_t FieldsAt() const { return fields ? at : kNoFields; }
};

// The page header, with the values by which its pages are told apart.
struct Header : Instance {
  FieldValues values;
};

std::string Key(const Header& in) {
  std::string key = in.t ? in.t->fileName : std::string();
  for (std::size_t n = 0; n < in.values.value.size(); ++n)
    if (in.values.given[n]) key += platform::Format("\x1f%zu=", n) + std::string(in.values.value[n]);
  return key;
}

// The field lines that follow a placement, from `at` up to the next command
// of another kind.
void ReadFields(std::string_view bytes, std::size_t at, FieldValues& values) {
  CommandReader fields(bytes, at);
  for (Command c; fields.Next(c) && c.kind == CommandKind::kField;) {
    values.value[static_cast<std::size_t>(c.number)] = c.value;
    values.given.set(static_cast<std::size_t>(c.number));
  }
}

// The cells a template line takes across. The title is drawn enlarged over
// the table (and may reach beyond it), so it does not widen the table.
int LineCells(const std::string& line) {
  if (line.size() >= 4 && line.starts_with("$Y") && line.ends_with("$Z")) return 0;
  return static_cast<int>(line.size());
}

// What a template's lines count when formed (before[k]: lines [0, k)), and
// which of them hold a field.
struct TemplateLines {
  std::vector<std::uint64_t> before;
  std::vector<bool> fields;
};
TemplateLines FormedBefore(const Template& t) {
  TemplateLines lines;
  lines.before.resize(t.lines.size() + 1);
  lines.fields.resize(t.lines.size());
  for (std::size_t k = 0; k < t.lines.size(); ++k) {
    const int fields = FieldCount(t.lines[k]);
    lines.fields[k] = fields > 0;
    lines.before[k + 1] =
        lines.before[k] + t.lines[k].size() + kFormedLineBytes + kFormedFieldBytes * static_cast<std::uint64_t>(fields);
  }
  return lines;
}

// About the bytes of a template's file: its name line and lines, each with
// its line end.
std::uint64_t TemplateBytes(const Template& t) {
  std::uint64_t bytes = t.reportName.size() + 2;
  for (const std::string& line : t.lines) bytes += line.size() + 2;
  return bytes;
}

// The names a data file gives, each kept once as MatchName spells it, with
// what it names (a template's index, or -1): a table of open addressing
// whose slots say where a name is in the data's bytes (16 bytes a slot, at
// most half of them in use), so that a file of millions of names takes no
// allocation a name and 32 to 64 bytes for each.
class NameTable {
 public:
  explicit NameTable(std::string_view bytes) : bytes_(bytes) {}
  // Whether the next name added makes the table grow.
  bool Full() const { return 2 * (used_ + 1) > slots_.size(); }
  // What the table takes, and what it takes while it grows.
  std::size_t Bytes() const { return slots_.size() * sizeof(Slot); }
  std::size_t BytesWhileGrowing() const { return Bytes() + GrownSlots() * sizeof(Slot); }
  void Grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(GrownSlots()));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.size == 0) continue;
      std::size_t k = s.hash & mask;
      while (slots_[k].size != 0) k = (k + 1) & mask;
      slots_[k] = s;
    }
  }
  // What `name` names, a name that points into the bytes, and whether it
  // was added now (naming nothing until set).
  std::pair<std::int32_t*, bool> FindOrAdd(std::string_view name) {
    if (Full()) Grow();
    MatchNameInto(name, key_);
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>()(key_));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
      Slot& s = slots_[k];
      if (s.size == 0) {
        s = {static_cast<std::uint32_t>(name.data() - bytes_.data()), static_cast<std::uint32_t>(name.size()), hash,
             -1};
        ++used_;
        return {&s.value, true};
      }
      if (s.hash != hash) continue;
      MatchNameInto(bytes_.substr(s.at, s.size), other_);
      if (other_ == key_) return {&s.value, false};
    }
  }

 private:
  struct Slot {
    std::uint32_t at = 0, size = 0;  // where the name is in the bytes; 0 bytes: a free slot
    std::uint32_t hash = 0;          // of its MatchName
    std::int32_t value = -1;
  };
  std::size_t GrownSlots() const { return std::max<std::size_t>(16, 2 * slots_.size()); }

  std::string_view bytes_;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::string key_, other_;  // MatchName of the name looked up, and of one in a slot
};

}  // namespace

struct HeldPages {
  // The data's bytes where pieces' field lines are read; empty when no piece
  // has fields. `owner` keeps them.
  std::string_view bytes;
  std::shared_ptr<const std::string> owner;
  std::vector<std::shared_ptr<const Template>> templates;
  // For each template, which of its lines hold a field: the others print
  // as they stand.
  std::vector<std::vector<bool>> fieldLines;
  // Both grow without moving what they hold: no page is held twice while a
  // file is paged.
  std::deque<Piece> pieces;
  std::deque<std::uint64_t> starts;  // page k: pieces [starts[k], starts[k + 1])
};

std::size_t Pages::size() const { return held_ ? held_->starts.size() : 0; }

Page Pages::Form(std::size_t index) const {
  Page page;
  if (index >= size()) return page;
  const HeldPages& held = *held_;
  const std::size_t begin = held.starts[index];
  const std::size_t end = index + 1 < held.starts.size() ? held.starts[index + 1] : held.pieces.size();
  auto text = std::make_shared<siblings::TextBlocks>();
  std::size_t lines = 0;
  for (std::size_t p = begin; p < end; ++p) lines += held.pieces[p].count;
  page.lines.reserve(lines);
  FieldValues values;
  std::string bound;
  for (std::size_t p = begin; p < end; ++p) {
    const Piece& piece = held.pieces[p];
    const Template& t = *held.templates[piece.tmpl];
    const std::vector<bool>& fields = held.fieldLines[piece.tmpl];
    if (values.given.any()) values = FieldValues{};
    if (piece.at != kNoFields) ReadFields(held.bytes, piece.at, values);
    for (std::size_t k = piece.first; k < std::size_t{piece.first} + piece.count; ++k) {
      const std::string& line = t.lines[k];
      // A line without fields (a table's rule) is the template's own.
      if (!fields[k]) {
        page.lines.push_back(ClassifyLine(line));
        continue;
      }
      BindFields(line, values, bound);
      page.lines.push_back(ClassifyLine(text->Add(bound)));
    }
  }
  page.text = std::move(text);
  page.source = held_;
  return page;
}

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

std::shared_ptr<const Template> TemplateSource::Find(std::string_view name, siblings::WarningSink& warnings) {
  std::string key = MatchName(name);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  if (!files_) {
    files_.emplace();
    std::error_code ec;
    for (fs::directory_iterator at(folder_, ec), end; !ec && at != end; at.increment(ec)) {
      std::error_code fec;
      if (at->is_regular_file(fec)) files_->try_emplace(MatchName(at->path().filename().string()), at->path().string());
    }
  }
  std::shared_ptr<const Template> t;
  if (auto file = files_->find(key); file == files_->end()) {
    if (auto builtIn = BuiltInTemplate(name)) {
      t = std::make_shared<const Template>(std::move(*builtIn));
    } else {
      // A name of nothing is not kept: a file may name millions.
      warnings.Add([&] { return "テンプレート " + platform::ToUtf8(name) + " が " + folder_ + " にありません"; });
      return nullptr;
    }
  } else {
    const std::string& path = file->second;
    std::string error;
    std::vector<std::string> padded;
    try {
      std::string bytes;
      auto loaded = std::make_shared<Template>();
      loaded->fileName = fs::path(path).filename().string();
      if (!platform::ReadWholeFile(path, bytes, kLargestTemplate))
        error = "テンプレートを読めません: " + path;
      else if (ParseTemplate(bytes, *loaded, &error, &padded))
        t = std::move(loaded);
    } catch (const std::bad_alloc&) {
      error = "テンプレートを読めません: " + path;
    }
    for (std::string& w : padded) warnings.Add(std::move(w));
    if (!t) warnings.Add(std::move(error));
  }
  cache_.emplace(std::move(key), t);
  return t;
}

void TemplateSource::Add(Template t) {
  // No more lines than a template read from the folder may have.
  if (t.lines.size() > static_cast<std::size_t>(kMaxTemplateLines)) t.lines.resize(kMaxTemplateLines);
  std::string key = MatchName(t.fileName);
  cache_[std::move(key)] = std::make_shared<const Template>(std::move(t));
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
  // The data's warnings go on with those of its templates and placements:
  // kept and counted as one.
  siblings::WarningSink warnings(doc.warnings, doc.warningsLeftOut);
  // A piece points into the bytes by a 32-bit offset.
  if (data.bytes.size() >= kNoFields) throw PagesTooLarge();
  auto held = std::make_shared<HeldPages>();
  std::deque<Piece>& pieces = held->pieces;
  std::deque<std::uint64_t>& starts = held->starts;
  const std::size_t most = kPageBytesFloor + kPageBytesPerDataByte * data.bytes.size();
  // What the names the data gives and the tables' line counts hold while
  // the file is paged.
  std::size_t namesHeld = 0, tablesHeld = 0;
  auto checkSize = [&] {
    if (pieces.size() * sizeof(Piece) + starts.size() * sizeof(std::uint64_t) + namesHeld + tablesHeld > most)
      throw PagesTooLarge();
  };
  // The bytes opened: the data and the templates it names.
  std::uint64_t opened = data.bytes.size();
  // For each template, what its lines count when formed.
  std::vector<std::vector<std::uint64_t>> formedBefore;

  // The templates the data names by MatchName, each looked up once (and
  // the name looked up last at once: a report names its body template row
  // after row); -1 for none. The names are those of the data's commands,
  // which point into its bytes.
  NameTable byName(data.bytes);
  std::unordered_map<const Template*, std::uint32_t> indexOf;
  std::string_view lastName;
  std::int64_t last = -1;
  bool looked = false;
  auto get = [&](std::string_view name) -> std::int64_t {
    if (looked && name == lastName) return last;
    if (byName.Full()) {
      namesHeld = byName.BytesWhileGrowing();
      checkSize();
      byName.Grow();
      namesHeld = byName.Bytes();
    }
    auto [value, added] = byName.FindOrAdd(name);
    if (added) {
      if (std::shared_ptr<const Template> t = templates.Find(name, warnings)) {
        auto [at, fresh] = indexOf.try_emplace(t.get(), static_cast<std::uint32_t>(held->templates.size()));
        if (fresh) {
          TemplateLines lines = FormedBefore(*t);
          held->fieldLines.push_back(std::move(lines.fields));
          formedBefore.push_back(std::move(lines.before));
          opened += TemplateBytes(*t);
          held->templates.push_back(std::move(t));
        }
        *value = static_cast<std::int32_t>(at->second);
      }
    }
    looked = true;
    lastName = name;
    last = *value;
    return last;
  };
  auto lineCount = [&](std::int64_t index) {
    return static_cast<int>(held->templates[static_cast<std::size_t>(index)]->lines.size());
  };

  // The width: the widest line of every template the data names.
  {
    CommandReader commands = data.Commands();
    Command c;
    while (commands.Next(c))
      if (c.kind != CommandKind::kField && c.kind != CommandKind::kKeep && !c.name.empty()) get(c.name);
  }
  for (const auto& t : held->templates)
    for (const std::string& line : t->lines) doc.columns = std::max(doc.columns, LineCells(line));
  doc.geometry = ChoosePageGeometry(doc.columns);
  const int lpp = std::max(1, linesPerPage > 0 ? linesPerPage : doc.geometry.linesPerPage);
  doc.geometry.linesPerPage = lpp;
  const std::uint64_t mostFormed = kFormedFloor + kFormedPerOpenedByte * opened;

  // The lines of the table each "$1" row opens, in order: its rows up to the
  // next change of page header, counted up to a page and one line. Rows
  // still open are held as runs of those that started after the same count
  // of lines, and a run is settled once a page has passed it, so that what
  // is held stays within a page's lines.
  std::deque<int> tableLines;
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
      if (const std::int64_t t = get(c.name); t >= 0) placed += lineCount(t);
      if (c.kind == CommandKind::kPlaceFirst) {
        tableLines.push_back(0);
        tablesHeld += sizeof(int);
        checkSize();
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

  std::optional<Header> header;
  std::int64_t footer = -1;
  std::optional<Instance> pending;
  bool pendingFirst = false;
  int pendingTable = 0;
  enum class Target { kNone, kHeader, kPending } target = Target::kNone;
  int keep = 0;
  int strayFields = 0;

  bool open = false;
  int used = 0, body = 0, rows = 0;
  int headerUsed = 0;  // lines the page header takes at the top of a page
  std::int64_t footerAtLast = -1;
  std::string pageHeaderKey;
  std::size_t pageFirst = 0;  // the open page's first piece

  // What the open page's lines and every page's count when formed.
  std::uint64_t pageFormed = 0, allFormed = 0;

  // Lines [first, first + count) of a template onto the open page: a run
  // that goes on from the page's last is that run made longer.
  // (A run is never longer than its template, of kMaxTemplateLines at most.)
  auto addLines = [&](std::uint32_t tmpl, std::uint32_t at, std::size_t first, std::size_t count) {
    if (count == 0) return;
    const std::vector<std::uint64_t>& before = formedBefore[tmpl];
    const std::uint64_t formed = before[first + count] - before[first];
    pageFormed += formed;
    allFormed += formed;
    if (pageFormed > kMostFormedPage || allFormed > mostFormed) throw PagesTooLarge();
    if (pieces.size() > pageFirst) {
      Piece& p = pieces.back();
      if (p.tmpl == tmpl && p.at == at && std::size_t{p.first} + p.count == first) {
        p.count = static_cast<std::uint16_t>(p.count + count);
        return;
      }
    }
    pieces.push_back({at, tmpl, static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(count)});
    checkSize();
  };
  auto startPage = [&] {
    starts.push_back(pieces.size());
    checkSize();
    pageFirst = pieces.size();
    pageFormed = 0;
    open = true;
    used = body = rows = 0;
    footerAtLast = -1;
    pageHeaderKey.clear();
    if (header) {
      used = static_cast<int>(header->t->lines.size());
      addLines(header->index, header->FieldsAt(), 0, header->t->lines.size());
      pageHeaderKey = Key(*header);
    }
    headerUsed = used;
  };
  auto closePage = [&] {
    if (!open) return;
    if (footerAtLast >= 0)
      addLines(static_cast<std::uint32_t>(footerAtLast), kNoFields, 0, static_cast<std::size_t>(lineCount(footerAtLast)));
    open = false;
  };
  auto footerCount = [&] { return footer >= 0 ? lineCount(footer) : 0; };
  auto place = [&](const Instance& in, bool first, int table) {
    const int own = static_cast<int>(in.t->lines.size());
    if (!open) startPage();
    // The first row under a new header on a page that already holds rows:
    // the header is printed inline, together with the row. When the two
    // move to a new page, that page opens with the header and the row
    // follows it alone: one heading per page top.
    int inlineHeader = 0;
    if (first && header && rows > 0 && Key(*header) != pageHeaderKey)
      inlineHeader = static_cast<int>(header->t->lines.size());
    int total = inlineHeader + own;
    int need = std::max(keep, total);
    keep = 0;
    // A table that fits on a page under its header is kept whole: it moves
    // to the next page rather than leave its last rows there alone.
    const int headerCount = header ? static_cast<int>(header->t->lines.size()) : 0;
    if (first && headerCount + table + footerCount() <= lpp) need = std::max(need, inlineHeader + table);
    if (rows > 0 && used + need + footerCount() > lpp) {
      closePage();
      startPage();
      total -= inlineHeader;
      inlineHeader = 0;
    }
    if (inlineHeader > 0) pageHeaderKey = Key(*header);
    // The lines [k, k + n) of the inline header and the row, in that order.
    auto put = [&](int k, int n) {
      if (k < inlineHeader) {
        const int h = std::min(n, inlineHeader - k);
        addLines(header->index, header->FieldsAt(), static_cast<std::size_t>(k), static_cast<std::size_t>(h));
        k += h;
        n -= h;
      }
      if (n > 0) addLines(in.index, in.FieldsAt(), static_cast<std::size_t>(k - inlineHeader), static_cast<std::size_t>(n));
    };
    const int footerLines = footerCount();
    // A page splits a row taller than what is left, unless the header and
    // footer alone fill a page (a new page would hold no more of the row
    // than this one).
    const bool splits = headerUsed + footerLines < lpp;
    for (int k = 0; k < total;) {
      if (splits && body > 0 && used + footerLines >= lpp) {
        footerAtLast = footer;
        closePage();
        startPage();
        // The new page's top already holds the rest of an inline header.
        if (k < inlineHeader) k = inlineHeader;
        if (k >= total) break;
      }
      const int n = splits ? std::min(total - k, std::max(1, lpp - footerLines - used)) : total - k;
      put(k, n);
      used += n;
      body += n;
      k += n;
    }
    ++rows;
    footerAtLast = footer;
  };
  auto flush = [&] {
    if (pending) place(*pending, pendingFirst, pendingTable);
    pending.reset();
    target = Target::kNone;
  };
  auto instance = [&](std::int64_t index, std::size_t at) {
    Instance in;
    in.index = static_cast<std::uint32_t>(index);
    in.t = held->templates[static_cast<std::size_t>(index)].get();
    in.at = static_cast<std::uint32_t>(at);
    return in;
  };

  CommandReader commands = data.Commands();
  Command c;
  while (commands.Next(c)) {
    switch (c.kind) {
      case CommandKind::kHeader:
        flush();
        header.reset();
        if (!c.name.empty()) {
          if (const std::int64_t t = get(c.name); t >= 0) {
            header.emplace();
            static_cast<Instance&>(*header) = instance(t, commands.Position());
            target = Target::kHeader;
          }
        }
        break;
      case CommandKind::kFooter:
        flush();
        footer = c.name.empty() ? -1 : get(c.name);
        break;
      case CommandKind::kPlace:
      case CommandKind::kPlaceFirst: {
        flush();
        const bool first = c.kind == CommandKind::kPlaceFirst;
        const int table = first && nextTable < tableLines.size() ? tableLines[nextTable++] : 0;
        if (const std::int64_t t = get(c.name); t >= 0) {
          pending = instance(t, commands.Position());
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
          header->fields = true;
        } else if (target == Target::kPending) {
          // Read again when the page is formed.
          pending->fields = true;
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
    warnings.Add(platform::Format("%s: 置き場所のない項目行が %d 行あります",
                                  fs::path(data.path).filename().string().c_str(), strayFields));
  warnings.Finish();
  if (starts.empty()) starts.push_back(0);
  // The bytes, while a piece reads its fields from them.
  if (std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.at != kNoFields; })) {
    held->owner = data.owner ? data.owner : std::make_shared<const std::string>(data.bytes);
    held->bytes = data.owner ? data.bytes : std::string_view(*held->owner);
  }
  doc.pages = Pages(std::move(held));
  doc.formed = allFormed;
  return doc;
}

std::vector<Document> LoadDocuments(const DataFileList& list, std::vector<std::string>& warnings,
                                    std::vector<std::string>* notShown) {
  std::vector<Document> docs;
  TemplateSource templates(list.folder);
  auto passOver = [&](std::string why) {
    if (notShown) notShown->push_back(why);
    warnings.push_back(std::move(why));
  };
  for (const std::string& file : list.files) {
    try {
      auto owned = std::make_shared<std::string>();
      std::string& bytes = *owned;
      if (!platform::ReadWholeFile(file, bytes, kLargestPrintData)) {
        passOver("印刷データを読めません: " + file);
        continue;
      }
      if (bytes.empty()) {
        // Nothing to print: no blank page passed off as a report.
        passOver("印刷データが空です: " + file);
        continue;
      }
      // Every file is read now: the program that started us deletes them as
      // soon as its dialog closes.
      PrintData data = ParsePrintData(bytes, file);
      data.owner = std::move(owned);
      docs.push_back(Paginate(data, templates));
    } catch (const std::bad_alloc&) {
      // No memory for this file's pages (or more than they may take or
      // form): the others are still shown.
      passOver("印刷データを読めません: " + file);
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
