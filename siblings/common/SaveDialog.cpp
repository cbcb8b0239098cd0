/*
 * Builds one save-mode QFileDialog on demand, parented to the window and reused by every Ask.
 * PrepareAfterShow defers that build to a zero-delay timer.
 */
#include "siblings/common/SaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

namespace siblings {

void SaveDialog::Prepare() {
  if (dialog_) return;
  // The window owns the dialog; if it is destroyed, the QPointer goes null and Prepare builds
  // again.
  dialog_ = new QFileDialog(window_);
  dialog_->setAcceptMode(QFileDialog::AcceptSave);
  dialog_->setFileMode(QFileDialog::AnyFile);
  dialog_->setWindowModality(Qt::WindowModal);
}

QString SaveDialog::Ask(const QString& title, const QString& suggested, const QString& filter) {
  Prepare();
  dialog_->setWindowTitle(title);
  dialog_->setNameFilter(filter);
  // E.g. "plot.png" gives "png", appended when the user types a name without a suffix.
  dialog_->setDefaultSuffix(QFileInfo(suggested).suffix());
  dialog_->selectFile(suggested);
  if (dialog_->exec() != QDialog::Accepted) return {};
  const QStringList files = dialog_->selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

QFileDialog* SaveDialog::Dialog() const { return dialog_.data(); }

void PrepareAfterShow(QWidget* window, SaveDialog& dialog) {
  // With the window as context, the callback is dropped if the window goes first.
  QTimer::singleShot(0, window, [&dialog] { dialog.Prepare(); });
}

}  // namespace siblings
