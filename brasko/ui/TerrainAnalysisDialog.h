// TTKI_Draw (地形分析図): chooses which of the four terrain-analysis drawings
// are written, holds their settings and runs them with 作図
// (TerrainAnalysisDrawing.h). Opened from 図面設定 > 地形分析図 and the
// drawings pop-up. Closing deletes the plot files it wrote and stores what
// changed (TerrainAnalysisForm.h).
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "brasko/app/TerrainAnalysisForm.h"
#include "common/PlotRun.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TTKI_Draw : public QDialog {
  Q_OBJECT

 public:
  // startFolder: where the plot files and DirPath2.inf go (absolute).
  TTKI_Draw(Project& project, const std::string& startFolder, QWidget* parent = nullptr);

  QGroupBox* GroupBox1 = nullptr;  // 作図する図面
  QCheckBox* CheckBox[kTerrainDrawingCount] = {};  // CheckBox1 .. CheckBox4
  QGroupBox* GroupBox2 = nullptr;  // 流水方向図(1)の設定
  QLineEdit* Edit1 = nullptr;      // 矢線長さ
  QLineEdit* Edit2 = nullptr;      // 文字サイズ
  QLineEdit* Edit3 = nullptr;      // 小数点以下桁数
  QLabel* Label2 = nullptr;        // mm/度 or mm/％
  QGroupBox* GroupBox3 = nullptr;  // 流水方向図(2)の設定
  QLabel* Image[kDirectionClasses] = {};  // Image1 .. Image8
  QLineEdit* DirectionCentre[kDirectionClasses] = {};  // Edit5, Edit8 .. Edit26
  QLineEdit* DirectionRange[kDirectionClasses] = {};   // Edit6, Edit9 .. Edit27
  QGroupBox* GroupBox4 = nullptr;  // 標高分類図の設定
  QLineEdit* ElevationSymbol[kValueClasses] = {};  // Edit31, Edit34 .. Edit55
  QLineEdit* ElevationFrom[kValueClasses] = {};    // Edit32 ..
  QLineEdit* ElevationTo[kValueClasses] = {};      // Edit33 ..
  QGroupBox* GroupBox5 = nullptr;  // 勾配分析図の設定
  QLabel* Label15 = nullptr;       // 勾  配(度)の or 勾  配(％)の
  QLineEdit* GradientSymbol[kValueClasses] = {};  // Edit58 ..
  QLineEdit* GradientFrom[kValueClasses] = {};    // Edit59 ..
  QLineEdit* GradientTo[kValueClasses] = {};      // Edit60 ..
  QPushButton* Button1 = nullptr;  // 作図
  QPushButton* Button2 = nullptr;  // 戻る
  QPlainTextEdit* Memo5 = nullptr;  // range of the ground heights

  // The values the controls hold now (a field left not a number counts with
  // the text it had before).
  TerrainRunInputs ReadControls() const;

 public slots:
  void FormShow();
  void CheckBox1Click();
  void Edit1Exit();
  void Button1Click();
  void FormClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct NumericEdit {
    QLineEdit* edit;
    TerrainEditFormat format;
  };
  QLineEdit* MakeEdit(QWidget* parent, int number, int x, int y, int w);
  QLineEdit* MakeNumeric(QWidget* parent, int number, int x, int y, int w, TerrainEditFormat format);
  QPlainTextEdit* MakeMemo(QWidget* parent, const char* const* lines, int count, int x, int y, int w, int h);
  void BuildFlowArrowGroup();
  void BuildDirectionGroup();
  QGroupBox* BuildValueGroup(const char* caption, const char* heading, int firstEdit, int x, TerrainEditFormat format,
                             QLineEdit** symbols, QLineEdit** from, QLineEdit** to, QLabel** headingLabel,
                             const char* const* memo, int memoLines);
  // A numeric edit left: refuses a text that is not a number (message, the
  // previous text back); false then.
  bool CheckNumeric(QLineEdit* edit);
  // The exit handler of a numeric edit: CheckNumeric, then `then` when the
  // text is a number.
  void OnNumericExit(QLineEdit* edit, std::function<void()> then);
  double Value(const QLineEdit* edit) const;
  void SetNumber(QLineEdit* edit, double value);
  void WriteValues(QLineEdit** from, QLineEdit** to, const ValueClasses& c);
  ValueClasses ReadValues(QLineEdit* const* symbols, QLineEdit* const* from, QLineEdit* const* to) const;
  void DirectionExit(int k);
  void BoundExit(QLineEdit** symbols, QLineEdit** from, QLineEdit** to, int k, bool isFrom);

  Project& project_;
  kelvaro::PlotRunFiles files_;
  platform::FormBehaviour* form_;
  std::vector<NumericEdit> numeric_;
  QHash<const QLineEdit*, QString> lastGood_;
};

}  // namespace brasko
