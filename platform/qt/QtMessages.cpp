/*
 * Sets up the program's message boxes and file dialogs. A message's text is split into sentence
 * lines, and BreakLine breaks each line still wider than kMessageLineEms ideographic spaces at
 * punctuation or spaces; Prepare then widens the box's label so Qt's own wrapping never splits
 * those lines. Buttons get Japanese captions, a default counted from 1 in Windows order, and an
 * answer for closing the box. File dialogs turn the parsed filter into case-insensitive Qt
 * patterns and map the filter the user picks back to its index, counted from 1.
 */
#include "platform/qt/QtMessages.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/QtText.h"

namespace platform {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QWidget* ParentOr(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

// A width no message line reaches, in pixels.
constexpr int kUnwrappedWidth = 100000;

// Whether a line may break before index k of `line` (0 < k < size).
bool BreaksBefore(const QString& line, qsizetype k) {
  // A space is in both sets, so a break may fall on either side of it; the trimming in BreakLine
  // then drops it.
  static const QString after = QStringLiteral("、，：－ ");
  static const QString before = QStringLiteral("(（「 ");
  return after.contains(line[k - 1]) || before.contains(line[k]);
}

// Breaks one line between words until each piece is within `width`.
void BreakLine(QString line, const QFontMetrics& metrics, int width, QStringList& out) {
  // Each round cuts at the last break place whose left part fits the width, or at the first place
  // when none fits. With places at 10, 20 and 30, where left(20) fits and left(30) does not, the
  // cut is at 20.
  while (metrics.horizontalAdvance(line) > width) {
    qsizetype cut = -1;
    for (qsizetype k = 1; k < line.size(); ++k) {
      if (!BreaksBefore(line, k)) continue;
      if (cut > 0 && metrics.horizontalAdvance(line.left(k)) > width) break;
      cut = k;
    }
    // With no break place, the rest stays as one line, however wide.
    if (cut <= 0) break;
    out << line.left(cut).trimmed();
    line = line.mid(cut).trimmed();
  }
  out << line;
}

}  // namespace

QString MessageLines(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  // Each sentence line is broken on its own, and the pieces are joined again with newlines.
  for (const QString& line : SentenceLines(text).split(QLatin1Char('\n'))) BreakLine(line, metrics, width, lines);
  return lines.join(QLatin1Char('\n'));
}

void QtMessages::Prepare(QMessageBox& box, std::string_view text, std::string_view caption, MsgButtons buttons,
                         MsgIcon icon, int defaultButton) {
  box.setWindowTitle(Q(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(Q(text));
  // The label that shows the text: its lines set, and room for the widest.
  QLabel* label = nullptr;
  // The label is found by its original text, so this must run before setText replaces that text;
  // the last match wins, and with none the box font is measured and no width is set.
  for (QLabel* l : box.findChildren<QLabel*>())
    if (l->text() == Q(text)) label = l;
  const QFontMetrics metrics(label ? label->font() : box.font());
  // The width is 35 advances of U+3000: with a 16 px ideographic space, lines break beyond 560 px.
  const QString lines = MessageLines(Q(text), metrics, kMessageLineEms * metrics.horizontalAdvance(QChar(0x3000)));
  box.setText(lines);
  if (label) {
    // The box wraps a wide text: the label is kept as wide as it must be to
    // lay out each line whole when it wraps, from the widest line's advance
    // up (the layout may need a pixel or two more).
    int widest = 0;
    for (const QString& line : lines.split(QLatin1Char('\n')))
      widest = std::max(widest, metrics.horizontalAdvance(line));
    const bool wraps = label->wordWrap();
    label->setWordWrap(true);
    // The label's height when nothing needs wrapping, that is, one row per line.
    const int whole = label->heightForWidth(kUnwrappedWidth);
    int width = widest;
    while (label->heightForWidth(width) > whole && width < widest + metrics.height() * 4) ++width;
    // The label's own wrap setting comes back; the minimum width alone keeps the lines whole.
    label->setWordWrap(wraps);
    label->setMinimumWidth(width);
  }
  switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
  }
  QMessageBox::StandardButtons set;
  switch (buttons) {
    case MsgButtons::Ok: set = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
  }
  box.setStandardButtons(set);
  // Buttons in the order of the Windows boxes, numbered from 1 for the default.
  std::vector<QMessageBox::StandardButton> order;
  // The order is Ok, Yes, No, Cancel, so on a Yes/No/Cancel box defaultButton 2 is No; a value out
  // of range picks the first button.
  for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
    if (set & b) order.push_back(b);
  const std::pair<QMessageBox::StandardButton, const char*> captions[] = {{QMessageBox::Ok, "OK"},
                                                                          {QMessageBox::Yes, "はい(&Y)"},
                                                                          {QMessageBox::No, "いいえ(&N)"},
                                                                          {QMessageBox::Cancel, "キャンセル"}};
  // button() finds only buttons in the set, so only those are renamed.
  for (auto [b, c] : captions)
    if (QAbstractButton* button = box.button(b)) button->setText(QString::fromUtf8(c));
  if (defaultButton >= 1 && defaultButton <= static_cast<int>(order.size()))
    box.setDefaultButton(order[defaultButton - 1]);
  else
    box.setDefaultButton(order.front());
  // Closing the box answers Cancel, or No on a Yes/No box.
  if (set & QMessageBox::Cancel)
    box.setEscapeButton(QMessageBox::Cancel);
  else if (set & QMessageBox::No)
    box.setEscapeButton(QMessageBox::No);
  else
    box.setEscapeButton(QMessageBox::Ok);
}

MsgResult QtMessages::Show(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                           int defaultButton) {
  QMessageBox box(ParentOr(parent_));
  Prepare(box, text, caption, buttons, icon, defaultButton);
  box.exec();
  // A clicked button that is none of the four, as when the box is closed without a click, gives
  // CloseAnswer's result.
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: return CloseAnswer(buttons);
  }
}

QStringList ToQtNameFilters(const std::vector<FileFilter>& filters) {
  QStringList out;
  for (const FileFilter& f : filters) {
    QStringList patterns;
    for (const std::string& p : f.patterns) {
      // Both "*.*" and "*" become "*", which matches every name.
      if (p == "*.*" || p == "*") {
        patterns << QStringLiteral("*");
        continue;
      }
      QString spelled;
      // Each ASCII letter becomes a bracket pair: "*.TXT" gives "*.[tT][xX][tT]", and the entry
      // reads "description (*.[tT][xX][tT])".
      for (QChar ch : Q(p)) {
        if (ch.isLetter() && ch.unicode() < 0x80)
          spelled += QStringLiteral("[") + ch.toLower() + ch.toUpper() + QStringLiteral("]");
        else
          spelled += ch;
      }
      patterns << spelled;
    }
    out << Q(f.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
  }
  return out;
}

std::optional<FileDialogResult> QtFileDialogs::Run(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(ParentOr(parent_), Q(request.title), Q(request.folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save && !request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = ToQtNameFilters(ParseFileFilter(request.filter));
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The index counts from 1 and is clamped: 0 selects the first filter, and too large an index
    // the last.
    const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
    dialog.selectNameFilter(filters[index - 1]);
  }
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(Q(request.defaultExt));
  if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
  // A cancelled dialog, or one that returns no file, gives no result.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  FileDialogResult result;
  result.path = chosen.front().toStdString();
  // WithDefaultExtension is applied to a saved path.
  if (save) result.path = WithDefaultExtension(result.path, request.defaultExt);
  // The dialog reports the filter as shown, without its pattern part.
  const QString picked = dialog.selectedNameFilter();
  const std::vector<FileFilter> parsed = ParseFileFilter(request.filter);
  result.filterIndex = 1;
  // Since HideNameFilterDetails may report only the description, the pick is compared with the
  // full filter and with the trimmed description; parsed has one entry per filter. With no match
  // the index stays 1.
  for (qsizetype i = 0; i < filters.size(); ++i) {
    if (filters[i] == picked || Q(parsed[static_cast<std::size_t>(i)].description).trimmed() == picked.trimmed()) {
      result.filterIndex = static_cast<int>(i) + 1;
      break;
    }
  }
  return result;
}

// Open and Save differ only in the save flag passed to Run.
std::optional<FileDialogResult> QtFileDialogs::Open(const FileDialogRequest& request) { return Run(request, false); }
std::optional<FileDialogResult> QtFileDialogs::Save(const FileDialogRequest& request) { return Run(request, true); }

}  // namespace platform
