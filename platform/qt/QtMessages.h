// Message boxes and file dialogs of the windows.
#pragma once

#include <QFontMetrics>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"

class QMessageBox;

namespace platform {

// Modal QMessageBox with the caption, icon and buttons asked for; the
// buttons carry the Japanese captions the users know ("はい(&Y)", "いいえ(&N)",
// "キャンセル", "OK"). The text is plain text, never markup, shown in the
// lines MessageLines gives it at kMessageLineEms of the box's font, and the
// box never wraps a line of it (Qt would wrap Japanese text between any two
// characters).
class QtMessages : public MessageService {
 public:
  // parent: the window the boxes belong to; none: the active window.
  explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  MsgResult Show(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                 int defaultButton) override;

  // Sets up a box as Show does, without running it.
  static void Prepare(QMessageBox& box, std::string_view text, std::string_view caption, MsgButtons buttons,
                      MsgIcon icon, int defaultButton);

 private:
  QPointer<QWidget> parent_;
};

// Modal QFileDialog (Qt's own dialog, the same on every desktop). The
// patterns of the filter are matched without regard to case.
class QtFileDialogs : public FileDialogService {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  std::optional<FileDialogResult> Open(const FileDialogRequest& request) override;
  std::optional<FileDialogResult> Save(const FileDialogRequest& request) override;

 private:
  std::optional<FileDialogResult> Run(const FileDialogRequest& request, bool save);
  QPointer<QWidget> parent_;
};

// The width, in ideographic spaces, a message line may take before it is
// broken between words: a box of such lines stays within the width at which
// Qt's boxes start to wrap on a desktop screen.
inline constexpr int kMessageLineEms = 35;

// A message's lines: a line break after each "。" but the last, as the forms'
// notes have (SentenceLines); a line still wider than `width` in `metrics` is
// broken again between words, at the last place that keeps it within the
// width (or, when none does, at the first): after "、", "，", "：" or "－",
// before an opening bracket, or at a space (which the break takes). A line
// with no such place stays whole.
QString MessageLines(const QString& text, const QFontMetrics& metrics, int width);

// The Qt name filters for a parsed filter: the description followed by the
// patterns spelled case-insensitively ("*.pdw" -> "*.[pP][dD][wW]"; "*.*" -> "*").
QStringList ToQtNameFilters(const std::vector<FileFilter>& filters);

}  // namespace platform
