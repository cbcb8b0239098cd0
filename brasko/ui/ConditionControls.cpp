#include "brasko/ui/ConditionControls.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/core/MessageBox.h"

namespace brasko {

QComboBox* ConditionCombo(QWidget* parent, const char* name, const std::vector<std::string>& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& item : items) c->addItem(QText(item));
  return c;
}

QLineEdit* NumberEdit(QWidget* parent, const char* name, int width) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setAlignment(Qt::AlignRight);
  e->setFixedWidth(width);
  return e;
}

QGroupBox* WarningBox(QWidget* parent, const std::vector<const char*>& lines) {
  auto* box = new QGroupBox(QStringLiteral("警告"), parent);
  box->setObjectName(QStringLiteral("Grp_Warning"));
  auto* layout = new QVBoxLayout(box);
  for (const char* line : lines) {
    auto* l = new QLabel(QString::fromUtf8(line), box);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(pal);
    layout->addWidget(l);
  }
  return box;
}

void ShowConditionError(const std::string& message) {
  platform::ShowMessage(message, platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

}  // namespace brasko
