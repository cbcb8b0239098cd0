// From print data to pages: the template instances bound with their fields
// and laid out page by page on a fixed character grid. No Qt here.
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

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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


struct Page {
  std::vector<PageLine> lines;
};

struct Document {
  std::string path;
  std::string title;     // CP932
  std::string dateLine;  // CP932
  int columns = 0;       // the widest line but the title, in cells (bytes)
  PageGeometry geometry;
  std::vector<Page> pages;
  std::vector<std::string> warnings;  // UTF-8
  std::size_t warningsLeftOut = 0;    // the data's warnings only counted
  // What the page lines point into; copies of the document share it.
  std::shared_ptr<const siblings::TextBlocks> text;
};

// Templates by file name (MatchName), read once.
class TemplateSource {
 public:
  explicit TemplateSource(std::string folder) : folder_(std::move(folder)) {}
  virtual ~TemplateSource() = default;
  // The template, or nullptr (with a warning the first time) when it cannot
  // be read.
  const Template* Get(const std::string& name, std::vector<std::string>& warnings);
  // Adds a template as if read from the folder (tests, built-in templates).
  void Add(Template t);

 private:
  std::string folder_;
  std::map<std::string, std::unique_ptr<Template>> cache_;
};

// A bound template line as a page line: "$Y" text "$Z" is the title and
// "$D" text "$Z" the job line (markers dropped), anything else text. The
// line points into `bound`.
PageLine ClassifyLine(std::string_view bound);

// Binds and pages one data file. linesPerPage < 1 is taken as 1. The page
// geometry is chosen from the widest line.
Document Paginate(const PrintData& data, TemplateSource& templates, int linesPerPage = -1);

// Reads and pages every data file of the list (templates from its folder).
// A file that cannot be read, or is empty, is passed over with a warning.
std::vector<Document> LoadDocuments(const DataFileList& list, std::vector<std::string>& warnings);

// The bytes at cells [column, column + count) of a page line, "" past its end.
std::string CellsAt(const PageLine& line, int column, int count);
// The cell a title starts at: centred over the document's width.
int TitleColumn(const Document& doc, const PageLine& line);

}  // namespace viewquor
