// Whether a form shows its texts whole: every visible label line, check box,
// radio button, push button and group box title fits the room the layout
// gave it, in the font the form is shown in. Lines are the ones the form's
// text holds; a label that has to wrap a line on its own counts as a fault,
// since the forms break their texts where they mean them to break. And
// whether it opens in the middle of the screen.
//
//   platform_test::ProgramFont font(platform::MakeQFont("ＭＳ Ｐゴシック", 12));
//   EXPECT_EQ(platform_test::FormFaults(dialog, "EnvKe"), "");
//   EXPECT_EQ(platform_test::TextsOfEveryOption(dialog, "EnvKe"), "");
//
// With KELVARO_DIALOG_SHOTS naming a folder, the form is also saved there
// as <name>.png.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <string>

namespace platform_test {

// The application font for the life of the object (the programs set theirs
// in main).
class ProgramFont {
 public:
  explicit ProgramFont(const QFont& font) : previous_(QApplication::font()) { QApplication::setFont(font); }
  ~ProgramFont() { QApplication::setFont(previous_); }
  ProgramFont(const ProgramFont&) = delete;
  ProgramFont& operator=(const ProgramFont&) = delete;

 private:
  QFont previous_;
};

inline QString ShownText(QString text, bool mnemonics) {
  if (mnemonics) text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
  return text;
}

// Where a shown window stands: "" when its centre is the centre of the
// screen within two pixels, otherwise a line saying where it is. Across a
// window larger than the screen (the test platform's screen is 800 pixels
// square) the window system may push it back onto the screen, so only the
// sides that fit are checked.
inline std::string OffCentre(const QWidget& window, const std::string& name) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return "";
  const QRect s = screen->geometry(), w = window.frameGeometry();
  // Twice the centres, so that odd sizes stay whole numbers.
  const int dx = w.width() > s.width() ? 0 : (2 * w.x() + w.width()) - (2 * s.x() + s.width());
  const int dy = w.height() > s.height() ? 0 : (2 * w.y() + w.height()) - (2 * s.y() + s.height());
  if (std::abs(dx) <= 4 && std::abs(dy) <= 4) return "";
  return name + " opens at (" + std::to_string(w.x()) + ", " + std::to_string(w.y()) + ") " +
         std::to_string(w.width()) + " x " + std::to_string(w.height()) + ", its centre off the screen's by (" +
         std::to_string(dx / 2) + ", " + std::to_string(dy / 2) + ")\n";
}

// Shows `form` (not modally) unless it is up already, checks its texts and
// hides it again. "" when every text fits; otherwise one line per fault.
inline std::string TextsThatDoNotFit(QWidget& form, const std::string& name) {
  form.show();
  QApplication::processEvents();
  if (const char* dir = std::getenv("KELVARO_DIALOG_SHOTS"))
    form.grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png"));
  std::string faults;
  auto fault = [&](const QWidget* w, const QString& text, int needs, int has, const char* what) {
    faults += name + " " + w->objectName().toStdString() + " \"" + text.toStdString() + "\": needs " +
              std::to_string(needs) + " px, has " + std::to_string(has) + " (" + what + ")\n";
  };
  for (QLabel* l : form.findChildren<QLabel*>()) {
    if (!l->isVisibleTo(&form) || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
      continue;
    const QFontMetrics fm(l->font());
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QStringList lines = ShownText(l->text(), l->buddy() != nullptr).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
      const int needs = fm.horizontalAdvance(line);
      if (needs > room.width()) fault(l, line, needs, room.width(), l->wordWrap() ? "wraps" : "cut");
    }
    const int height = static_cast<int>(lines.size()) * fm.lineSpacing() - fm.leading();
    if (height > room.height() + 1) fault(l, l->text(), height, room.height(), "too low");
    // A label that wraps lays its lines out itself: more lines than its
    // text holds is a line wrapped, whatever the widths measured above say.
    if (l->wordWrap() && l->heightForWidth(l->width()) > l->contentsMargins().top() + l->contentsMargins().bottom() +
                                                             2 * l->margin() + height + fm.leading() + 1)
      fault(l, l->text(), l->heightForWidth(l->width()), height, "wraps into more lines");
  }
  for (QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(&form) || b->text().isEmpty()) continue;
    const QFontMetrics fm(b->font());
    const QString text = ShownText(b->text(), true);
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
      if (b->width() < b->sizeHint().width()) fault(b, text, b->sizeHint().width(), b->width(), "cut");
    } else if (qobject_cast<QPushButton*>(b)) {
      const int needs = fm.horizontalAdvance(text) + 6;
      if (needs > b->width()) fault(b, text, needs, b->width(), "cut");
    }
  }
  for (QGroupBox* g : form.findChildren<QGroupBox*>()) {
    if (!g->isVisibleTo(&form) || g->title().isEmpty()) continue;
    const QString title = ShownText(g->title(), true);
    const int needs = QFontMetrics(g->font()).horizontalAdvance(title) + 16;
    if (needs > g->width()) fault(g, title, needs, g->width(), "cut");
  }
  form.hide();
  return faults;
}

// The form as it opens (unless it is up already): where it stands and its
// texts; it is hidden again.
inline std::string FormFaults(QWidget& form, const std::string& name) {
  form.show();
  QApplication::processEvents();
  const std::string place = OffCentre(form, name);
  return place + TextsThatDoNotFit(form, name);
}

// The texts a choice shows: the form is opened once for each radio button it
// opens with unchosen, that button is clicked and the texts are checked, so
// that a note shown only for one choice is checked too.
inline std::string TextsOfEveryOption(QWidget& form, const std::string& name) {
  std::string faults;
  for (QRadioButton* option : form.findChildren<QRadioButton*>()) {
    form.show();
    QApplication::processEvents();
    if (option->isChecked() || !option->isEnabled() || !option->isVisibleTo(&form)) continue;
    option->click();
    QApplication::processEvents();
    faults += TextsThatDoNotFit(form, name + " " + ShownText(option->text(), true).toStdString());
  }
  form.hide();
  return faults;
}

}  // namespace platform_test
