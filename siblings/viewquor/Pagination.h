// From print data to pages: the template instances laid out page by page
// on a fixed character grid, and bound with their fields when a page is
// formed. No Qt here.
//
// Page rule: a page starts when the first instance must be placed, with the
// page header in force at that moment (with its fields). The lines of the
// page footer in force are kept free at the bottom. An instance that no
// longer fits (or a "$R n" group of n lines) closes the page: the footer
// that was in force when the page's last instance was placed is printed
// directly under it, so the table's border closes, and a new page begins.
// "$R 9999" starts a new page whenever the page holds a row. A "$1" row
// opens a table that runs to the next change of page header: when the whole
// table fits on a page under its header it is kept together the same way.
// An instance taller than a page is split over pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "siblings/common/TextBlocks.h"
#include "siblings/viewquor/PrintFiles.h"

namespace viewquor {

// The paper and the character grid of a document's pages, in millimetres.
struct PageGeometry {
  double paperWidth = 297, paperHeight = 210;  // landscape unless narrow
  bool a3 = false;
  double margin = 10;    // left, right and bottom
  double topBand = 8;    // above the grid: the data file's title, date, page number
  double cell = 2.0;     // width of a half-width cell (a byte)
  double lineHeight = 4.4;
  int columns = 0;       // cells the document is wide
  int linesPerPage = 40;
  double GridLeft() const { return margin; }
  double GridTop() const { return margin + topBand; }
};

// Chooses A4 upright when `columns` cells fit across at 2.2 mm, else A4
// lying down, or A3 lying down for wide tables, and the largest cell up to
// 2.2 mm that fits the cells across; a line is 2 cells high (a full-width
// glyph's square).
PageGeometry ChoosePageGeometry(int columns);

enum class LineKind { kText, kTitle, kJob };

struct PageLine {
  LineKind kind = LineKind::kText;
  std::string_view bytes;  // CP932; for kTitle and kJob without the markers
};

// A page's lines, formed when the page is asked for.
struct Page {
  std::vector<PageLine> lines;
  // What the lines point into: the page's bound text, and the document's
  // templates (a line without fields is the template's own).
  std::shared_ptr<const siblings::TextBlocks> text;
  std::shared_ptr<const void> source;
};

struct HeldPages;  // Pagination.cpp

// A document's pages as it holds them: each page the runs of template lines
// it shows, a run a placement's template and where its field lines are in
// the data, not the lines themselves; a page's lines are formed (Form) when
// it is drawn, printed or written. Copies share what they hold.
class Pages {
 public:
  Pages() = default;
  explicit Pages(std::shared_ptr<const HeldPages> held) : held_(std::move(held)) {}

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // Page `index` with its lines formed: their fields bound into new text,
  // the lines without fields the templates' own (no lines past the last
  // page).
  Page Form(std::size_t index) const;

  // Goes through the pages forming each in turn.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Page;
    using difference_type = std::ptrdiff_t;
    using reference = Page;
    using pointer = void;
    Iterator() = default;
    Iterator(const Pages* pages, std::size_t index) : pages_(pages), index_(index) {}
    Page operator*() const { return pages_->Form(index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const Pages* pages_ = nullptr;
    std::size_t index_ = 0;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

 private:
  std::shared_ptr<const HeldPages> held_;
};

struct Document {
  std::string path;
  std::string title;     // CP932
  std::string dateLine;  // CP932
  int columns = 0;       // the widest line but the title, in cells (bytes)
  PageGeometry geometry;
  Pages pages;
  std::vector<std::string> warnings;  // UTF-8: the first kKeptWarnings of every step
  std::size_t warningsLeftOut = 0;    // those only counted
  std::uint64_t formed = 0;           // what forming every page counts (kFormedLineBytes)
};

// What the pages of one data file may hold at most: kPageBytesPerDataByte
// times the file and kPageBytesFloor more. A page holds 8 bytes and 12 for
// each run of a placement's lines on it, and while the file is paged each
// "$1" row 4 and each template name the data gives 32 to 64 (in a table of
// names): the reports' pages take under 5 % of their file. More is refused
// at once.
inline constexpr std::size_t kPageBytesPerDataByte = 2;
inline constexpr std::size_t kPageBytesFloor = std::size_t{128} << 20;

// What forming the pages of one data file may take, counted as the file is
// paged: a line formed counts its bytes (a bound line is as long as its
// template line), kFormedLineBytes for its place on the page and
// kFormedFieldBytes for each field it binds. One page may count
// kMostFormedPage at most (the widest report's largest page, the
// mesh-internal haul list at 100 characters a column, counts 10 MB), and
// the pages together kFormedPerOpenedByte times the bytes opened (the data
// and the templates it names) and kFormedFloor more (the reports of a full
// site count 2 to 3 times what they open; a 10,000-line template with a
// field in each line placed 10,000 times, 6.6 GB; the mesh list's 2-line
// row placed without its fields, 80 times the file, up to some 110 MiB).
// More is refused at once:
// a page is formed in little more memory than it counts, and every page in
// about a second for each GB counted (however the count is made up: the
// binding of a field costs as much as 16 bytes copied).
inline constexpr std::uint64_t kFormedLineBytes = 32;
inline constexpr std::uint64_t kFormedFieldBytes = 16;
inline constexpr std::uint64_t kMostFormedPage = std::uint64_t{64} << 20;
inline constexpr std::uint64_t kFormedPerOpenedByte = 8;
inline constexpr std::uint64_t kFormedFloor = std::uint64_t{8} << 30;

// Thrown by Paginate for print data whose pages would hold or form more than
// that (or whose bytes are beyond what its pages can point into): refused as
// a file there is no memory for.
struct PagesTooLarge : std::bad_alloc {
  const char* what() const noexcept override { return "the pages of the print data take too much memory"; }
};

// Templates by file name (MatchName), read once; the folder is listed once,
// when a template is first asked for.
class TemplateSource {
 public:
  explicit TemplateSource(std::string folder) : folder_(std::move(folder)) {}
  virtual ~TemplateSource() = default;
  // The template, or nothing with a warning: the first time for a file that
  // cannot be read, each time for a name of nothing in the folder (a
  // document looks each name up once).
  std::shared_ptr<const Template> Find(std::string_view name, siblings::WarningSink& warnings);
  // Adds a template as if read from the folder (tests, built-in templates):
  // of kMaxTemplateLines lines at most.
  void Add(Template t);

 private:
  std::string folder_;
  // The folder's regular files by MatchName (the first listed of a name).
  std::optional<std::unordered_map<std::string, std::string>> files_;
  // The templates read, by MatchName; nullptr: a file that cannot be read.
  std::unordered_map<std::string, std::shared_ptr<const Template>> cache_;
};

// A bound template line as a page line: "$Y" text "$Z" is the title and
// "$D" text "$Z" the job line (markers dropped), anything else text. The
// line points into `bound`.
PageLine ClassifyLine(std::string_view bound);

// Binds and pages one data file. linesPerPage < 1 is taken as 1. The page
// geometry is chosen from the widest line. The pages share the data's bytes
// when the data holds them (PrintData::owner), else they keep a copy while a
// field line is needed; PagesTooLarge when they would take too much.
Document Paginate(const PrintData& data, TemplateSource& templates, int linesPerPage = -1);

// Reads and pages every data file of the list (templates from its folder).
// A file that cannot be read, is empty, or whose pages would take too much
// memory, is passed over with a warning, which also goes to `notShown` when
// given: what the window tells of the files it does not show.
std::vector<Document> LoadDocuments(const DataFileList& list, std::vector<std::string>& warnings,
                                    std::vector<std::string>* notShown = nullptr);

// The bytes at cells [column, column + count) of a page line, "" past its end.
std::string CellsAt(const PageLine& line, int column, int count);
// The cell a title starts at: centred over the document's width.
int TitleColumn(const Document& doc, const PageLine& line);

}  // namespace viewquor
