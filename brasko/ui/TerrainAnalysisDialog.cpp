/*
 * Runs the 地形分析図 (terrain analysis drawing) dialog. Four check boxes choose the drawings, and each
 * enables its own settings group. Every numeric edit is registered in numeric_ with a display
 * format, and lastGood_ keeps its last accepted text. Exit checks restore that text when input is
 * not a number. Leaving a class bound chains the neighbouring classes through ChainDirectionClass,
 * ChainFromBound or ChainToBound. FormShow loads the fields from the project settings. 作図 runs
 * RunTerrainAnalysis with the current values and files_. Every close goes through done, which
 * deletes files_ and stores the inputs back into the project.
 */
#include "brasko/ui/TerrainAnalysisDialog.h"

#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QTextDocument>

#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/Cp932LineEdit.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The class rows start at y = 52 and each later row sits 22 px lower, so row 9 is at 52 + 8 * 22 =
// 228; the memos are placed just below nine rows.
constexpr int kRowTop = 52;   // first class row in a settings group
constexpr int kRowStep = 22;  // class row pitch
constexpr int kEditH = 20;

const char* const kMemo1[] = {"流水方向図(1)は流水方向を", "示す矢線の長さが勾配の", "大きさによって変わります。",
                              "また矢線上に勾配の値を", "記入します。"};
const char* const kMemo2[] = {"流水方向図(2)は流水方向", "を８方向に分類して記号で", "表します。",
                              "矢線の長さは固定です。",   "方向角は数学座標で",       "考えてください。"};
const char* const kMemo3[] = {"標高分類図は現況標高を", "指定した範囲に分類して", "記号で表します。",
                              "最大で９分類が可能です。"};
const char* const kMemo4[] = {"勾配分析図は現況地形の", "勾配を指定した範囲に", "分類して記号で表します。",
                              "記号は２文字だと文字幅を", "1/2に圧縮して表示されます。", "最大で９分類が可能です。"};

// The label is moved 2 px below y, so it lines up with a 20 px edit placed at the same y.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = -1) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->move(x, y + 2);
  if (w > 0) l->setFixedWidth(w);
  return l;
}

// The 20 x 20 image of direction class k: a black arrow on white.
QPixmap ArrowImage(int k) {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 1));
  for (const PixelLine& l : ArrowImageLines(k)) painter.drawLine(l.x1, l.y1, l.x2, l.y2);
  painter.end();
  return QPixmap::fromImage(image);
}

}  // namespace

TTKI_Draw::TTKI_Draw(Project& project, const std::string& startFolder, QWidget* parent)
    : QDialog(parent), project_(project), files_(startFolder), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("TKI_Draw"));
  setWindowTitle(QStringLiteral("地形分析図"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  QFont small = font();
  small.setPixelSize(12);  // the class rows and memos are laid out for it
  setFont(small);

  GroupBox1 = new QGroupBox(QStringLiteral("作図する図面"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(6, 6, 156, 112);
  // The entries are in the same order as CheckBox and as the groups in CheckBox1Click, so index n
  // ties a drawing to its settings group.
  static const char* const kDrawings[kTerrainDrawingCount] = {"流水方向図(1)", "流水方向図(2)", "標高分類図",
                                                              "勾配分析図"};
  for (int n = 0; n < kTerrainDrawingCount; ++n) {
    CheckBox[n] = new QCheckBox(QString::fromUtf8(kDrawings[n]), GroupBox1);
    CheckBox[n]->setObjectName(QStringLiteral("CheckBox%1").arg(n + 1));
    CheckBox[n]->setGeometry(12, 20 + 22 * n, 138, 20);
    // Every check box runs the same handler, which re-evaluates all four boxes rather than only
    // the one clicked.
    form_->OnClick(CheckBox[n], [this] { CheckBox1Click(); });
  }

  BuildFlowArrowGroup();
  BuildDirectionGroup();
  // The elevation group's heading label is not kept, while the gradient heading is stored in
  // Label15 because FormShow rewrites it for the gradient unit.
  QLabel* unused = nullptr;
  // Edits are numbered from firstEdit in threes per class: class 1 gets Edit31 for the symbol and
  // Edit32 and Edit33 for the bounds, and class 2 starts at Edit34.
  GroupBox4 = BuildValueGroup("標高分類図の設定", "標　　高(ｍ)の", 31, 338, TerrainEditFormat::kTwoDecimals,
                              ElevationSymbol, ElevationFrom, ElevationTo, &unused, kMemo3, 4);
  GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
  GroupBox5 = BuildValueGroup("勾配分析図の設定", "勾  配(度)の", 58, 520, TerrainEditFormat::kFourDecimals,
                              GradientSymbol, GradientFrom, GradientTo, &Label15, kMemo4, 6);
  GroupBox5->setObjectName(QStringLiteral("GroupBox5"));

  Memo5 = new QPlainTextEdit(this);
  Memo5->setObjectName(QStringLiteral("Memo5"));
  Memo5->setGeometry(6, 384, 156, 58);
  Memo5->setEnabled(false);
  Memo5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  Button1 = new QPushButton(QStringLiteral("作　　　　図"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(338, 452, 170, 34);
  Button2 = new QPushButton(QStringLiteral("戻　　　　る"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(520, 452, 178, 34);
  form_->OnOk(Button1, [this] { Button1Click(); });
  // Closing through done(1) also runs FormClose via the done override, so 戻る stores the inputs.
  form_->OnClick(Button2, [this] { done(1); });
  form_->SetReturnButton(nullptr);

  setFixedSize(704, 495);
  platform::CentreOnScreen(this);
}

QLineEdit* TTKI_Draw::MakeEdit(QWidget* parent, int number, int x, int y, int w) {
  QLineEdit* e = new QLineEdit(parent);
  e->setObjectName(QStringLiteral("Edit%1").arg(number));
  e->setGeometry(x, y, w, kEditH);
  return e;
}

// Registration in numeric_ is what lets SetNumber, CheckNumeric and Edit1Exit find the edit's
// format; an unregistered edit is ignored by SetNumber and always passes CheckNumeric.
QLineEdit* TTKI_Draw::MakeNumeric(QWidget* parent, int number, int x, int y, int w, TerrainEditFormat format) {
  QLineEdit* e = MakeEdit(parent, number, x, y, w);
  e->setAlignment(Qt::AlignRight);
  numeric_.push_back({e, format});
  return e;
}

QPlainTextEdit* TTKI_Draw::MakeMemo(QWidget* parent, const char* const* lines, int count, int x, int y, int w,
                                    int h) {
  auto* memo = new QPlainTextEdit(parent);
  QString text;
  // Lines are joined with a newline before every line but the first, so count lines give count - 1
  // separators.
  for (int n = 0; n < count; ++n) text += (n ? QStringLiteral("\n") : QString()) + QString::fromUtf8(lines[n]);
  memo->setPlainText(text);
  memo->setEnabled(false);
  memo->setGeometry(x, y, w, h);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont small = memo->font();
  small.setPixelSize(11);
  memo->setFont(small);
  memo->document()->setDocumentMargin(2);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette pal = memo->palette();
  // The memo is disabled, so only the Disabled text colour shows; setting it to red is what makes
  // the disabled memo text red.
  pal.setColor(QPalette::Disabled, QPalette::Text, Qt::red);
  memo->setPalette(pal);
  return memo;
}

void TTKI_Draw::BuildFlowArrowGroup() {
  GroupBox2 = new QGroupBox(QStringLiteral("流水方向図(1)の設定"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  GroupBox2->setGeometry(6, 124, 156, 254);
  MakeLabel(GroupBox2, "Label1", QStringLiteral("矢線長さ"), 8, 24);
  Edit1 = MakeNumeric(GroupBox2, 1, 68, 24, 40, TerrainEditFormat::kArrowLength);
  Label2 = MakeLabel(GroupBox2, "Label2", QStringLiteral("mm/度"), 111, 24, 42);
  MakeLabel(GroupBox2, "Label3", QStringLiteral("文字サイズ"), 8, 50);
  Edit2 = MakeNumeric(GroupBox2, 2, 68, 50, 40, TerrainEditFormat::kTextSize);
  MakeLabel(GroupBox2, "Label4", QStringLiteral("mm"), 111, 50);
  MakeLabel(GroupBox2, "Label5", QStringLiteral("小数点以下桁数"), 8, 76);
  Edit3 = MakeNumeric(GroupBox2, 3, 100, 76, 28, TerrainEditFormat::kDecimals);
  MakeLabel(GroupBox2, "Label6", QStringLiteral("桁"), 132, 76);
  MakeMemo(GroupBox2, kMemo1, 5, 4, 106, 148, 140)->setObjectName(QStringLiteral("Memo1"));
  OnNumericExit(Edit1, [this] { Edit1Exit(); });
  for (QLineEdit* e : {Edit2, Edit3}) {
    OnNumericExit(e, nullptr);
    e->installEventFilter(this);  // entering Edit2 or Edit3 reformats as leaving Edit1 does
  }
}

void TTKI_Draw::BuildDirectionGroup() {
  GroupBox3 = new QGroupBox(QStringLiteral("流水方向図(2)の設定"), this);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  GroupBox3->setGeometry(166, 6, 168, 436);
  MakeLabel(GroupBox3, "Label7", QStringLiteral("記号"), 8, 30);
  MakeLabel(GroupBox3, "Label13", QStringLiteral("方向角(度)の"), 62, 14);
  MakeLabel(GroupBox3, "Label8", QStringLiteral("範囲(中心,範囲)"), 52, 30);
  for (int k = 1; k <= kDirectionClasses; ++k) {
    const int y = kRowTop + (k - 1) * kRowStep;
    auto* panel = new QFrame(GroupBox3);
    panel->setObjectName(QStringLiteral("Panel%1").arg(k));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, y - 2, 24, 24);
    Image[k - 1] = new QLabel(panel);
    Image[k - 1]->setObjectName(QStringLiteral("Image%1").arg(k));
    Image[k - 1]->setGeometry(2, 2, 20, 20);
    // Row k uses Edit numbers 5 + 3(k - 1) and the next one: row 1 gets Edit5 and Edit6, and row 2
    // gets Edit8 and Edit9.
    const int first = 5 + 3 * (k - 1);
    DirectionCentre[k - 1] = MakeNumeric(GroupBox3, first, 38, y, 56, TerrainEditFormat::kTwoDecimals);
    MakeLabel(GroupBox3, "", QStringLiteral("±"), 96, y);
    DirectionRange[k - 1] = MakeNumeric(GroupBox3, first + 1, 106, y, 56, TerrainEditFormat::kTwoDecimals);
    for (QLineEdit* e : {DirectionCentre[k - 1], DirectionRange[k - 1]})
      OnNumericExit(e, [this, k] { DirectionExit(k); });
  }
  MakeMemo(GroupBox3, kMemo2, 6, 6, kRowTop + 9 * kRowStep + 6, 156, 110)->setObjectName(QStringLiteral("Memo2"));
}

QGroupBox* TTKI_Draw::BuildValueGroup(const char* caption, const char* heading, int firstEdit, int x,
                                      TerrainEditFormat format, QLineEdit** symbols, QLineEdit** from,
                                      QLineEdit** to, QLabel** headingLabel, const char* const* memo,
                                      int memoLines) {
  auto* box = new QGroupBox(QString::fromUtf8(caption), this);
  box->setGeometry(x, 6, 178, 436);
  // Only firstEdit 58 selects the gradient label names; any other value gets the elevation names.
  const bool gradient = firstEdit == 58;
  MakeLabel(box, gradient ? "Label11" : "Label9", QStringLiteral("記号"), 10, 30);
  *headingLabel = MakeLabel(box, gradient ? "Label15" : "Label14", QString::fromUtf8(heading), 70, 14, 100);
  MakeLabel(box, gradient ? "Label12" : "Label10", QStringLiteral("範囲(from～to)"), 66, 30);
  const int numberW = 56;
  for (int k = 1; k <= kValueClasses; ++k) {
    const int y = kRowTop + (k - 1) * kRowStep;
    const int first = firstEdit + 3 * (k - 1);
    auto* symbol = new platform::Cp932LineEdit(kTerrainSymbolMaxBytes, box);
    symbol->setObjectName(QStringLiteral("Edit%1").arg(first));
    symbol->setGeometry(6, y, 38, kEditH);
    symbols[k - 1] = symbol;
    from[k - 1] = MakeNumeric(box, first + 1, 47, y, numberW, format);
    MakeLabel(box, "", QStringLiteral("～"), 48 + numberW, y);
    to[k - 1] = MakeNumeric(box, first + 2, 60 + numberW, y, numberW, format);
    for (bool isFrom : {true, false}) {
      QLineEdit* e = isFrom ? from[k - 1] : to[k - 1];
      // The lambda keeps the member array pointers, which stay valid for the dialog's lifetime,
      // and the 1-based class k.
      OnNumericExit(e, [this, symbols, from, to, k, isFrom] { BoundExit(symbols, from, to, k, isFrom); });
    }
  }
  MakeMemo(box, memo, memoLines, 6, kRowTop + 9 * kRowStep + 6, 166, 110);
  return box;
}

void TTKI_Draw::OnNumericExit(QLineEdit* edit, std::function<void()> then) {
  form_->OnExit(edit, std::function<bool()>([this, edit, then] {
    // The follow-up action runs only after the text passes, and it may be null, as for Edit2 and
    // Edit3.
    if (!CheckNumeric(edit)) return false;
    if (then) then();
    return true;
  }));
}

bool TTKI_Draw::eventFilter(QObject* watched, QEvent* event) {
  // Skipped while form_ reports an exit in progress, so moving focus inside an exit handler does
  // not trigger a second reformat pass.
  if (event->type() == QEvent::FocusIn && (watched == Edit2 || watched == Edit3) && !form_->InExit())
    platform::GuardCommand([this] { Edit1Exit(); });
  return QDialog::eventFilter(watched, event);
}

void TTKI_Draw::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

// Falls back to the last accepted text, and to 0 when neither parses: text "abc" with last good
// "1.50" gives 1.5.
double TTKI_Draw::Value(const QLineEdit* edit) const {
  double v = 0;
  if (platform::ParseDouble(S(edit->text()), v)) return v;
  platform::ParseDouble(S(lastGood_.value(edit)), v);
  return v;
}

void TTKI_Draw::SetNumber(QLineEdit* edit, double value) {
  for (const NumericEdit& n : numeric_)
    if (n.edit == edit) {
      // The value is formatted by the edit's registered format and the result becomes its last
      // good text, so a later refusal restores exactly this display.
      edit->setText(Q(FormatTerrainValue(value, n.format)));
      lastGood_[edit] = edit->text();
    }
}

bool TTKI_Draw::CheckNumeric(QLineEdit* edit) {
  for (const NumericEdit& n : numeric_) {
    if (n.edit != edit) continue;
    // Only success is tested here; the reformatted text itself is written by Edit1Exit.
    if (ReformatTerrainEdit(S(edit->text()), n.format)) return true;
    platform::ShowMessage(kTerrainNotNumberMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    // On failure the last good text is restored and false is returned to FormBehaviour.
    edit->setText(lastGood_.value(edit));
    return false;
  }
  return true;
}

void TTKI_Draw::FormShow() {
  Memo5->setPlainText(Q(GroundRangeMemo(project_)));
  // Both unit labels follow project_.Calc.GradientUnit, so they are refreshed on each programmatic
  // show.
  Label2->setText(Q(ArrowUnitLabel(project_.Calc.GradientUnit)));
  Label15->setText(Q(GradientHeading(project_.Calc.GradientUnit)));
  for (int k = 1; k <= kDirectionClasses; ++k) Image[k - 1]->setPixmap(ArrowImage(k));

  const TerrainRunInputs in = TerrainInputsOf(project_.TerrainAnalysisSettings);
  for (int n = 0; n < kTerrainDrawingCount; ++n) CheckBox[n]->setChecked(in.drawing[n]);
  SetNumber(Edit1, in.arrowLength);
  SetNumber(Edit2, in.textSize);
  SetNumber(Edit3, in.decimals);
  for (int k = 0; k < kDirectionClasses; ++k) {
    SetNumber(DirectionCentre[k], in.directions.centre[k]);
    SetNumber(DirectionRange[k], in.directions.range[k]);
  }
  for (int k = 0; k < kValueClasses; ++k) {
    ElevationSymbol[k]->setText(Q(platform::ToUtf8(in.elevation.symbol[k])));
    GradientSymbol[k]->setText(Q(platform::ToUtf8(in.gradient.symbol[k])));
  }
  WriteValues(ElevationFrom, ElevationTo, in.elevation);
  WriteValues(GradientFrom, GradientTo, in.gradient);
  // Run last so that the group enable states and the visibility of Memo5 match the check states
  // just loaded.
  CheckBox1Click();
}

void TTKI_Draw::CheckBox1Click() {
  QGroupBox* const groups[kTerrainDrawingCount] = {GroupBox2, GroupBox3, GroupBox4, GroupBox5};
  bool any = false;
  for (int n = 0; n < kTerrainDrawingCount; ++n) {
    groups[n]->setEnabled(CheckBox[n]->isChecked());
    any |= CheckBox[n]->isChecked();
  }
  // 作図 stays disabled until at least one drawing is chosen.
  Button1->setEnabled(any);
  // The ground range memo is shown only while the elevation class map is chosen.
  Memo5->setVisible(CheckBox[kElevationClassMap]->isChecked());
}

// Despite the name, every registered edit is reformatted, not only Edit1, and each accepted text
// becomes its last good text.
void TTKI_Draw::Edit1Exit() {
  for (const NumericEdit& n : numeric_) {
    // A field not yet left with a bad text keeps it: its own exit refuses it.
    if (const auto text = ReformatTerrainEdit(S(n.edit->text()), n.format)) {
      n.edit->setText(Q(*text));
      lastGood_[n.edit] = n.edit->text();
    }
  }
}

void TTKI_Draw::WriteValues(QLineEdit** from, QLineEdit** to, const ValueClasses& c) {
  for (int k = 0; k < kValueClasses; ++k) {
    SetNumber(from[k], c.from[k]);
    SetNumber(to[k], c.to[k]);
  }
}

ValueClasses TTKI_Draw::ReadValues(QLineEdit* const* symbols, QLineEdit* const* from, QLineEdit* const* to) const {
  ValueClasses c;
  for (int k = 0; k < kValueClasses; ++k) {
    // The symbol is converted to CP932 and cut to kTerrainSymbolMaxBytes bytes, the same limit its
    // Cp932LineEdit was created with.
    c.symbol[k] = std::string(platform::TruncateCp932(platform::ToCp932(S(symbols[k]->text())), kTerrainSymbolMaxBytes));
    c.from[k] = Value(from[k]);
    c.to[k] = Value(to[k]);
  }
  return c;
}

void TTKI_Draw::DirectionExit(int k) {
  DirectionClasses d;
  for (int n = 0; n < kDirectionClasses; ++n) {
    d.centre[n] = Value(DirectionCentre[n]);
    d.range[n] = Value(DirectionRange[n]);
  }
  ChainDirectionClass(d, k);
  // k is 1-based, so index k is the next row and k - 2 is the previous one. For row 3, the code
  // rewrites rows 4 and 2; row 1 has no previous row and the last row has no next row.
  if (k < kDirectionClasses) SetNumber(DirectionCentre[k], d.centre[k]);
  if (k > 1) SetNumber(DirectionCentre[k - 2], d.centre[k - 2]);
  Edit1Exit();
}

void TTKI_Draw::BoundExit(QLineEdit** symbols, QLineEdit** from, QLineEdit** to, int k, bool isFrom) {
  ValueClasses c = ReadValues(symbols, from, to);
  const ValueClasses before = c;
  if (isFrom)
    ChainFromBound(c, k);
  else
    ChainToBound(c, k);
  for (int n = 0; n < kValueClasses; ++n) {
    // The new values are compared with a snapshot, so only bounds the chain actually moved are
    // rewritten and reformatted.
    if (c.from[n] != before.from[n]) SetNumber(from[n], c.from[n]);
    if (c.to[n] != before.to[n]) SetNumber(to[n], c.to[n]);
  }
  Edit1Exit();
}

TerrainRunInputs TTKI_Draw::ReadControls() const {
  TerrainRunInputs in;
  for (int n = 0; n < kTerrainDrawingCount; ++n) in.drawing[n] = CheckBox[n]->isChecked();
  in.arrowLength = Value(Edit1);
  in.textSize = Value(Edit2);
  int32_t decimals = 0;
  // Decimals are read as an integer, falling back to the last good text and then to 0, like Value
  // does for decimals.
  if (!platform::ParseInt32(S(Edit3->text()), decimals)) platform::ParseInt32(S(lastGood_.value(Edit3)), decimals);
  in.decimals = decimals;
  for (int k = 0; k < kDirectionClasses; ++k) {
    in.directions.centre[k] = Value(DirectionCentre[k]);
    in.directions.range[k] = Value(DirectionRange[k]);
  }
  in.elevation = ReadValues(ElevationSymbol, ElevationFrom, ElevationTo);
  in.gradient = ReadValues(GradientSymbol, GradientFrom, GradientTo);
  return in;
}

// The dialog stays open after a run, so several drawings can be made with different settings.
void TTKI_Draw::Button1Click() { RunTerrainAnalysis(project_, ReadControls(), files_); }

void TTKI_Draw::FormClose() {
  // The files are deleted first, then the current control values are saved into
  // project_.TerrainAnalysisSettings through StoreTerrainInputs.
  files_.DeleteAll();
  StoreTerrainInputs(project_, ReadControls());
}

// QDialog::reject also ends in done, so closing with Esc or the window button runs FormClose too.
void TTKI_Draw::done(int result) {
  platform::GuardCommand([this] { FormClose(); });
  QDialog::done(result);
}

}  // namespace brasko
