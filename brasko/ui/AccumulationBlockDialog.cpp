/*
 * Lays out the accumulation block dialog's volume edits on the shared carry-dialog frame: one edit
 * for each soil item code from 1 to 13 and a read-only total at code 15, each bound to
 * editor_.fields.H. Typing in an item calls the editor's ItemChange, and leaving it calls ItemExit
 * with that code. Both calls go through Run, so the fields are pulled before the call and pushed
 * after it.
 */
#include "brasko/ui/AccumulationBlockDialog.h"

#include <QGridLayout>

#include "platform/qt/FormBehaviour.h"

namespace brasko {

namespace {
// Indexed by item code; entries 0 and 14 are empty because those codes get no edit.
constexpr const char* kItemCaptions[16] = {"",         "土    砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬 　 岩",
                                           "予 備 １", "予 備 ２", "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６",
                                           "表 土 厚", "構造残土", "",         "集積土計"};
}  // namespace

TFrm_Sysek::TFrm_Sysek(Project& project, EditorState& editor, PlanMarks marks, QWidget* parent)
    : CarryDialogFrame(project, editor, std::move(marks), "Frm_Sysek", parent) {
  CarryDialogFields& f = editor_.fields;
  auto* values = new QGridLayout;
  int r = 0;
  // Code 14 is skipped, so r runs from 0 to 13 over 14 edits. r % 7 gives the row and r / 7 the
  // column pair; for example, code 8 has r 7 and lands in row 0, columns 2 and 3.
  for (int code = 1; code <= 15; ++code) {
    if (code == 14) continue;
    Edt_H[code] = NumberEdit(QStringLiteral("Edt_H%1").arg(code));
    values->addWidget(new QLabel(QString::fromUtf8(kItemCaptions[code]), this), r % 7, (r / 7) * 2);
    values->addWidget(Edt_H[code], r % 7, (r / 7) * 2 + 1);
    ++r;
    if (code == 15) {
      // The total follows the items; it is not typed.
      Edt_H[code]->setReadOnly(true);
      Edt_H[code]->setFocusPolicy(Qt::NoFocus);
      binding_.Bind(Edt_H[code], &f.H[code]);
      continue;
    }
    binding_.Bind(Edt_H[code], &f.H[code], &f.itemEnabled[code]);
    form_->OnChange(Edt_H[code], [this] {
      // pushing_ is true while Push writes the fields back, so changes made by Push itself do not
      // run ItemChange again.
      if (!pushing_)
        Run([this] {
          editor_.ItemChange();
          return true;
        });
    });
    OnExitChecked(*form_, Edt_H[code], [this, code] { return Run([this, code] { return editor_.ItemExit(code); }); });
  }
  Finish(values);
}

}  // namespace brasko
