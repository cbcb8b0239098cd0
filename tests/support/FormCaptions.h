// The captions a form shows, as a user reads them off the screen: its title,
// the texts of its labels, buttons, check boxes, radio buttons and group
// boxes, the entries of its combo boxes and list boxes, its tab titles, the
// headers of its tables and the tool tips of its tool buttons and combo boxes. The help
// tests compare the field names a topic lists with them.
//
// Captions are compared in their normal form (NormalCaption): mnemonics
// ("&O", "(&O)") and every blank (half-width, full-width, line breaks) taken
// out, so that "登　　録" and "登録" read the same.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>
#include <set>
#include <string>
#include <type_traits>

namespace platform_test {

inline std::string NormalCaption(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  text.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
  return text.toStdString();
}

inline std::string NormalCaption(const std::string& text) { return NormalCaption(QString::fromStdString(text)); }

// Whether `w` is part of `form` itself, not of another window it owns (a
// dialog the form keeps as its child).
inline bool PartOf(const QWidget& form, const QWidget* w) {
  for (; w && w != &form; w = w->parentWidget())
    if (w->isWindow()) return false;
  return w == &form;
}

// The captions of `form` and of every widget in it, visible or not (a form
// shows some of its parts only in some states), each in its normal form; a
// text of several lines also gives each of its lines. The windows the form
// owns are not part of it.
inline std::set<std::string> FormCaptions(const QWidget& form) {
  std::set<std::string> out;
  auto add = [&](const QString& text) {
    if (text.trimmed().isEmpty()) return;
    out.insert(NormalCaption(text));
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1)
      for (const QString& line : lines)
        if (!line.trimmed().isEmpty()) out.insert(NormalCaption(line));
  };
  add(form.windowTitle());
  auto parts = [&form](auto* kind) {
    using W = std::remove_pointer_t<decltype(kind)>;
    QList<W*> out;
    for (W* w : form.findChildren<W*>())
      if (PartOf(form, w)) out.push_back(w);
    return out;
  };
  for (const QLabel* l : parts(static_cast<QLabel*>(nullptr))) add(l->text());
  for (const QAbstractButton* b : parts(static_cast<QAbstractButton*>(nullptr))) {
    add(b->text());
    if (qobject_cast<const QToolButton*>(b)) add(b->toolTip());
  }
  for (const QGroupBox* g : parts(static_cast<QGroupBox*>(nullptr))) add(g->title());
  for (const QComboBox* c : parts(static_cast<QComboBox*>(nullptr))) {
    add(c->toolTip());
    for (int k = 0; k < c->count(); ++k) add(c->itemText(k));
  }
  for (const QListWidget* l : parts(static_cast<QListWidget*>(nullptr)))
    for (int k = 0; k < l->count(); ++k) add(l->item(k)->text());
  for (const QTabBar* t : parts(static_cast<QTabBar*>(nullptr)))
    for (int k = 0; k < t->count(); ++k) add(t->tabText(k));
  for (const QTableWidget* t : parts(static_cast<QTableWidget*>(nullptr))) {
    for (int k = 0; k < t->columnCount(); ++k)
      if (const QTableWidgetItem* h = t->horizontalHeaderItem(k)) add(h->text());
    for (int k = 0; k < t->rowCount(); ++k)
      if (const QTableWidgetItem* h = t->verticalHeaderItem(k)) add(h->text());
  }
  return out;
}

// Shows `form` (not modally), adds its captions to `captions` and hides it
// again: the captions of one state the form is opened in.
inline void AddShownCaptions(std::set<std::string>& captions, QWidget& form) {
  form.show();
  QApplication::processEvents();
  const std::set<std::string> shown = FormCaptions(form);
  captions.insert(shown.begin(), shown.end());
  form.hide();
}

// Whether the field name a help topic gives is one of the captions: equal
// to one in its normal form, or equal to one without a closing "：" or ":".
inline bool IsCaption(const std::set<std::string>& captions, const std::string& field) {
  const std::string f = NormalCaption(field);
  if (captions.count(f)) return true;
  for (const char* colon : {"：", ":"})
    if (captions.count(f + colon)) return true;
  return false;
}

}  // namespace platform_test
