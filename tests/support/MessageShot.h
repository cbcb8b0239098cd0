// With KELVARO_SCREENSHOT_DIR set, a dialog as it stands beside the message
// box of `message` as the program shows it (caption ﾒｯｾｰｼﾞ or ｴﾗｰ, the
// exclamation icon), saved as <folder>/<name>.png. Without it, nothing.
#pragma once

#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/QtMessages.h"

namespace brasko_test {

inline void SaveDialogWithMessage(QWidget* dialog, const char* name, const char* message,
                                  const char* caption = "ﾒｯｾｰｼﾞ") {
  const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR");
  if (!shots) return;
  // Texts a form sets on show are laid out as the program's event loop
  // would have done by now.
  if (dialog->layout()) dialog->layout()->activate();
  QMessageBox box;
  platform::QtMessages::Prepare(box, message, caption, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, 1);
  box.show();
  const QPixmap form = dialog->grab(), said = box.grab();
  QPixmap both(form.width() + said.width() + 8, std::max(form.height(), said.height()));
  both.fill(Qt::darkGray);
  QPainter painter(&both);
  painter.drawPixmap(0, 0, form);
  painter.drawPixmap(form.width() + 8, 0, said);
  painter.end();
  both.save(QString::fromLocal8Bit(shots) + QStringLiteral("/%1.png").arg(QString::fromLatin1(name)));
}

}  // namespace brasko_test
