/*
 * Builds the mesh / block volume dialog around a `VolumeEditor`, whose `fields` hold every value
 * shown. `binding_` ties each field widget to a member of those fields. Every handler goes through
 * `Run`: it pulls widget text into the fields, calls one `VolumeEditor` method, then pushes the
 * fields back along with the caption, the warnings and the choice between the mesh and block key
 * boxes. `pushing_` silences the change handlers while pushing. OK closes only when the editor
 * accepts; otherwise focus moves to the widget named by `fields.focus`, and `done` lets the editor
 * close on every exit.
 */
#include "brasko/ui/MeshBlockVolumeDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

namespace {

// Read-only fields also take no focus, so Tab skips them.
QLineEdit* Edit(QWidget* parent, const QString& name, bool readOnly = false, int width = 110) {
  QLineEdit* e = NumberEdit(parent, name, width);
  e->setReadOnly(readOnly);
  if (readOnly) e->setFocusPolicy(Qt::NoFocus);
  return e;
}

// `code` is both the index into `Edt_H` and the index into `fields.H` and `fields.enabled` for
// that row.
struct ItemRow {
  int code;
  const char* caption;
};
// Code 14 has no row, so Edt_H[14] (like Edt_H[0]) stays null. Code 15 is the cut total and 19 the
// fill total, both built read-only.
constexpr ItemRow kCutRows[] = {{1, "土    砂"}, {2, "軟 岩 Ⅰ"}, {3, "軟 岩 Ⅱ"}, {4, "中 硬 岩"}, {5, "硬 　 岩"},
                                {6, "予 備 １"}, {7, "予 備 ２"}, {8, "予 備 ３"}, {9, "予 備 ４"}, {10, "予 備 ５"},
                                {11, "予 備 ６"}, {12, "表 土 厚"}, {13, "構造残土"}, {15, "切 土 計"}};
constexpr ItemRow kFillRows[] = {{16, "踏込沈下"}, {17, "圧密沈下"}, {18, "盛    土"}, {19, "盛 土 計"}};

}  // namespace

TFrm_Block::TFrm_Block(Project& project, EditorState& editor, PlanMarks marks, QWidget* parent)
    : QDialog(parent), editor_(project, editor, std::move(marks)), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_Block"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* items = new QGridLayout;
  int r = 0;
  for (const ItemRow& row : kCutRows) {
    Edt_H[row.code] = Edit(this, QStringLiteral("Edt_H%1").arg(row.code), row.code == 15);
    items->addWidget(new QLabel(QString::fromUtf8(row.caption), this), r, 0);
    items->addWidget(Edt_H[row.code], r++, 1);
  }
  // Fill rows take rows 0..3 of columns 2-3. The centroids below start at row 5, which leaves row
  // 4 empty.
  r = 0;
  for (const ItemRow& row : kFillRows) {
    Edt_H[row.code] = Edit(this, QStringLiteral("Edt_H%1").arg(row.code), row.code == 19);
    items->addWidget(new QLabel(QString::fromUtf8(row.caption), this), r, 2);
    items->addWidget(Edt_H[row.code], r++, 3);
  }
  Edt_KiriX = Edit(this, QStringLiteral("Edt_KiriX"));
  Edt_KiriY = Edit(this, QStringLiteral("Edt_KiriY"));
  Edt_KiriZ = Edit(this, QStringLiteral("Edt_KiriZ"));
  Edt_MoriX = Edit(this, QStringLiteral("Edt_MoriX"));
  Edt_MoriY = Edit(this, QStringLiteral("Edt_MoriY"));
  Edt_MoriZ = Edit(this, QStringLiteral("Edt_MoriZ"));
  const std::pair<const char*, QLineEdit*> centroids[] = {{"切土重心 Ｘ", Edt_KiriX}, {"切土重心 Ｙ", Edt_KiriY},
                                                          {"切土重心 Ｚ", Edt_KiriZ}, {"盛土重心 Ｘ", Edt_MoriX},
                                                          {"盛土重心 Ｙ", Edt_MoriY}, {"盛土重心 Ｚ", Edt_MoriZ}};
  r = 5;
  for (const auto& [caption, edit] : centroids) {
    items->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 2);
    items->addWidget(edit, r++, 3);
  }

  Grp_Mesh = new QGroupBox(QStringLiteral("ﾒｯｼｭ番号"), this);
  Edt_KoukuM = Edit(Grp_Mesh, QStringLiteral("Edt_KoukuM"), true, 60);
  Edt_MI = Edit(Grp_Mesh, QStringLiteral("Edt_MI"), true, 60);
  Edt_MJ = Edit(Grp_Mesh, QStringLiteral("Edt_MJ"), true, 60);
  auto* meshKeys = new QHBoxLayout(Grp_Mesh);
  for (auto [caption, edit] : {std::pair{"工区番号", Edt_KoukuM}, std::pair{"Ｉ", Edt_MI}, std::pair{"Ｊ", Edt_MJ}}) {
    meshKeys->addWidget(new QLabel(QString::fromUtf8(caption), Grp_Mesh));
    meshKeys->addWidget(edit);
  }
  Grp_Block = new QGroupBox(QStringLiteral("ﾌﾞﾛｯｸ番号"), this);
  Edt_KoukuB = Edit(Grp_Block, QStringLiteral("Edt_KoukuB"), true, 60);
  Edt_BlkNo = Edit(Grp_Block, QStringLiteral("Edt_BlkNo"), false, 60);
  Edt_SFrom = Edit(Grp_Block, QStringLiteral("Edt_SFrom"), true, 90);
  Edt_STo = Edit(Grp_Block, QStringLiteral("Edt_STo"), true, 90);
  auto* blockKeys = new QHBoxLayout(Grp_Block);
  for (auto [caption, edit] : {std::pair{"工区番号", Edt_KoukuB}, std::pair{"ﾌﾞﾛｯｸ番号", Edt_BlkNo},
                               std::pair{"集計範囲", Edt_SFrom}, std::pair{"～", Edt_STo}}) {
    blockKeys->addWidget(new QLabel(QString::fromUtf8(caption), Grp_Block));
    blockKeys->addWidget(edit);
  }
  Edt_Kubun = Edit(this, QStringLiteral("Edt_Kubun"), true, 100);
  Edt_Zengo = Edit(this, QStringLiteral("Edt_Zengo"), true, 120);
  auto* basis = new QHBoxLayout;
  basis->addWidget(new QLabel(QStringLiteral("土量の区分"), this));
  basis->addWidget(Edt_Kubun);
  basis->addWidget(new QLabel(QStringLiteral("運土の前後"), this));
  basis->addWidget(Edt_Zengo);
  basis->addStretch(1);

  // Label37 and Label38 are red, and their text comes from `fields.Label37` and `fields.Label38`
  // on each `Push`.
  auto* warnings = new QGroupBox(QStringLiteral("警告"), this);
  warnings->setObjectName(QStringLiteral("GroupBox2"));
  Label37 = new QLabel(warnings);
  Label38 = new QLabel(warnings);
  auto* wl = new QVBoxLayout(warnings);
  for (QLabel* l : {Label37, Label38}) {
    l->setStyleSheet(QStringLiteral("color: red;"));
    wl->addWidget(l);
  }
  QHBoxLayout* buttons = OkCancelRow(this, nullptr, Btn_Ok, Btn_Cancel);

  auto* main = new QVBoxLayout(this);
  main->addLayout(basis);
  main->addWidget(Grp_Mesh);
  main->addWidget(Grp_Block);
  main->addLayout(items);
  main->addWidget(warnings);
  main->addLayout(buttons);

  VolumeDialogFields& f = editor_.fields;
  // The totals 15 and 19 are bound to `alwaysEnabled_`, which stays true, instead of to an entry
  // of `f.enabled`. All other volume rows follow their own `f.enabled[code]`.
  for (const ItemRow& row : kCutRows) binding_.Bind(Edt_H[row.code], &f.H[row.code], row.code == 15 ? &alwaysEnabled_ : &f.enabled[row.code]);
  for (const ItemRow& row : kFillRows) binding_.Bind(Edt_H[row.code], &f.H[row.code], row.code == 19 ? &alwaysEnabled_ : &f.enabled[row.code]);
  binding_.Bind(Edt_KiriX, &f.KiriX);
  binding_.Bind(Edt_KiriY, &f.KiriY);
  binding_.Bind(Edt_KiriZ, &f.KiriZ);
  binding_.Bind(Edt_MoriX, &f.MoriX);
  binding_.Bind(Edt_MoriY, &f.MoriY);
  binding_.Bind(Edt_MoriZ, &f.MoriZ);
  binding_.Bind(Edt_KoukuM, &f.KoukuM);
  binding_.Bind(Edt_MI, &f.MI);
  binding_.Bind(Edt_MJ, &f.MJ);
  binding_.Bind(Edt_KoukuB, &f.KoukuB);
  binding_.Bind(Edt_BlkNo, &f.BlkNo);
  binding_.Bind(Edt_SFrom, &f.SFrom);
  binding_.Bind(Edt_STo, &f.STo);
  binding_.Bind(Edt_Kubun, &f.Kubun);
  binding_.Bind(Edt_Zengo, &f.Zengo);

  // The totals get no handlers. Every cut row shares `Edt_H1Change`, and every fill row below
  // shares `Edt_H16Change`; `pushing_` keeps the writes made by `Push` from firing them again.
  for (const ItemRow& row : kCutRows) {
    if (row.code == 15) continue;
    form_->OnChange(Edt_H[row.code], [this] { if (!pushing_) Run([this] { editor_.Edt_H1Change(); return true; }); });
    // Each exit passes its item code to `VolumeExit`, and the bool it returns goes back through
    // `OnExitChecked`.
    OnExitChecked(*form_, Edt_H[row.code], [this, code = row.code] { return Run([this, code] { return editor_.VolumeExit(code); }); });
  }
  for (const ItemRow& row : kFillRows) {
    if (row.code == 19) continue;
    form_->OnChange(Edt_H[row.code], [this] { if (!pushing_) Run([this] { editor_.Edt_H16Change(); return true; }); });
    OnExitChecked(*form_, Edt_H[row.code], [this, code = row.code] { return Run([this, code] { return editor_.VolumeExit(code); }); });
  }
  OnExitChecked(*form_, Edt_KiriX, [this] { return Run([this] { return editor_.Edt_KiriXExit(); }); });
  OnExitChecked(*form_, Edt_KiriY, [this] { return Run([this] { return editor_.Edt_KiriYExit(); }); });
  OnExitChecked(*form_, Edt_KiriZ, [this] { return Run([this] { return editor_.Edt_KiriZExit(); }); });
  OnExitChecked(*form_, Edt_MoriX, [this] { return Run([this] { return editor_.Edt_MoriXExit(); }); });
  OnExitChecked(*form_, Edt_MoriY, [this] { return Run([this] { return editor_.Edt_MoriYExit(); }); });
  OnExitChecked(*form_, Edt_MoriZ, [this] { return Run([this] { return editor_.Edt_MoriZExit(); }); });
  OnExitChecked(*form_, Edt_BlkNo, [this] { return Run([this] { return editor_.Edt_BlkNoExit(); }); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(Btn_Ok);

  adjustSize();
  platform::CentreOnScreen(this);
}

// Pull comes before the handler, so the editor sees the current text. Push comes after it even
// when the handler returns false, so any values the editor changed are shown.
bool TFrm_Block::Run(const std::function<bool()>& handler) {
  bool ok = false;
  platform::GuardCommand([&] {
    binding_.Pull();
    ok = handler();
    Push();
  });
  return ok;
}

// `binding_.Push` sets widget text, which emits the change signals; `pushing_` brackets it so
// those change handlers do nothing.
void TFrm_Block::Push() {
  pushing_ = true;
  const VolumeDialogFields& f = editor_.fields;
  binding_.Push();
  setWindowTitle(QText(f.Caption));
  Label37->setText(platform::SentenceLines(QText(f.Label37)));
  Label38->setText(platform::SentenceLines(QText(f.Label38)));
  Grp_Mesh->setVisible(f.isMesh);
  Grp_Block->setVisible(!f.isMesh);
  pushing_ = false;
}

void TFrm_Block::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

// `editor_.FormShow` fills the fields before `Push` shows them. Row 1 is focused with its text
// selected, so typing replaces it.
void TFrm_Block::FormShow() {
  editor_.FormShow();
  Push();
  Edt_H[1]->setFocus();
  Edt_H[1]->selectAll();
}

// `closed` is set inside the `Run` lambda, and the dialog accepts only when the editor's
// `Btn_OkClick` returned true.
void TFrm_Block::Btn_OkClick() {
  bool closed = false;
  Run([&] { return closed = editor_.Btn_OkClick(); });
  if (closed) {
    accept();
    return;
  }
  // A focus of -1 selects Edt_BlkNo, and 1..19 selects Edt_H[focus]; for example, focus 3 selects
  // Edt_H3. Focus 14 gives a null entry, and any other value gives nullptr; in both cases focus is
  // left unchanged.
  QLineEdit* e = editor_.fields.focus == -1 ? Edt_BlkNo
                 : editor_.fields.focus > 0 && editor_.fields.focus < 20 ? Edt_H[static_cast<std::size_t>(editor_.fields.focus)]
                                                                       : nullptr;
  if (e) e->setFocus();
}

void TFrm_Block::Btn_CancelClick() { reject(); }

// Every close path, including Escape and closing the window, reaches `done`, so
// `editor_.FormClose` runs before the dialog returns.
void TFrm_Block::done(int result) {
  platform::GuardCommand([this] { editor_.FormClose(); });
  QDialog::done(result);
}

}  // namespace brasko
