// TFrm_Msg: the progress window. A small window without border icons (the
// user cannot close it) that shows one or two lines of red text while a long
// operation works on the user-interface thread. Callers drive it through
// platform::Progress() / ProgressScope; the window itself has no logic.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "platform/core/Progress.h"

namespace platform {

class TFrm_Msg : public QWidget, public ProgressSink {
  Q_OBJECT

 public:
  // Brasko's window (435 x 129, two lines) or Tindel's (client 481 x 65, one line).
  enum class Layout { Brasko, Tindel };

  explicit TFrm_Msg(Layout layout = Layout::Brasko, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;  // first line, design text "計算中"
  QLabel* Label2 = nullptr;  // second line (Brasko only; null in Tindel's layout)
  QTimer* Timer1 = nullptr;  // fires every second and does nothing

  // ProgressSink: the caller protocol (set, show, paint, focus, work, hide).
  void SetLine1(std::string_view text) override;
  void SetLine2(std::string_view text) override;
  void Show() override;
  void Refresh() override;
  void Hide() override;
  bool IsShown() const override { return isVisible(); }

 public slots:
  void Timer1Timer() {}
};

}  // namespace platform
