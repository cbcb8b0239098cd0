// Message boxes and file dialogs of the windows.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"

class QMessageBox;

namespace platform {

// Modal QMessageBox with the caption, icon and buttons asked for; the
// buttons carry the Japanese captions the users know ("はい(&Y)", "いいえ(&N)",
// "キャンセル", "OK"). The text is plain text, never markup.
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

// The Qt name filters for a parsed filter: the description followed by the
// patterns spelled case-insensitively ("*.pdw" -> "*.[pP][dD][wW]"; "*.*" -> "*").
QStringList ToQtNameFilters(const std::vector<FileFilter>& filters);

}  // namespace platform
