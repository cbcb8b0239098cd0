// Start-up of Brasko offscreen, beside a bare QMainWindow with the same menu
// bar shown and painted, in the same run:
//  - BM_Process*: a whole start, as a user waits for it: a fresh process
//    (this program again, in a child mode) makes the application, builds the
//    window as brasko/main.cpp does (the template in its start folder), shows
//    it and ends at the first paint of the plan view (of the client area for
//    the bare window);
//  - BM_*Painted: the same in this process, without the application's start;
//  - the parts: the project's construction and the template's load, beside
//    a copy of the template's bytes.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "CopyYardstick.h"
#include "brasko/app/MenuTree.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "brasko/ui/MainWindow.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"

namespace {

// The application as brasko/main.cpp makes it.
std::unique_ptr<QApplication> MakeApplication() {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "StartupBench";
  static char* argv[] = {name, nullptr};
  auto a = std::make_unique<platform::GuardedApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Kelvaro");
  QApplication::setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));
  return a;
}

// A start folder holding the template the program is shipped with: the
// conditions it starts from and no data.
const std::string& StartFolder() {
  static const std::string folder = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelvaro-startup-bench";
    std::filesystem::create_directories(dir);
    brasko::Project q;
    brasko::DefaultConditions(q);
    if (brasko::WriteDataFile(q, (dir / "pirndata.ini").string()) != 0) std::abort();
    return dir.string();
  }();
  return folder;
}

// Sets `painted` when `target` receives its first paint event. The event is
// seen before the widget paints, and the paint is done when the event loop
// returns from delivering it.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QObject* target) { target->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void ShowMaximised(QWidget& w) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) w.setGeometry(screen->availableGeometry());
  w.show();
}

void WaitForPaint(const PaintWatch& watch) {
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A QMainWindow with the program's menu bar and an empty client area.
std::unique_ptr<QMainWindow> MakeBareWindow() {
  auto window = std::make_unique<QMainWindow>();
  std::map<std::string, QMenu*> menus;
  for (const brasko::MenuEntry& e : brasko::MenuEntries()) {
    const std::string parent = e.parent;
    QMenu* parentMenu = parent == brasko::kMainMenu ? nullptr : menus[parent];
    switch (e.kind) {
      case brasko::MenuEntryKind::Menu: {
        auto* m = new QMenu(QString::fromUtf8(e.caption), window.get());
        if (parentMenu) parentMenu->addMenu(m);
        else window->menuBar()->addMenu(m);
        menus[e.name] = m;
        break;
      }
      case brasko::MenuEntryKind::Item: {
        auto* a = new QAction(QString::fromUtf8(e.caption), window.get());
        a->setCheckable(e.checkable);
        a->setChecked(e.checked);
        a->setVisible(e.visible);
        if (parentMenu) parentMenu->addAction(a);
        else window->menuBar()->addAction(a);
        break;
      }
      case brasko::MenuEntryKind::Separator:
        if (parentMenu) parentMenu->addSeparator()->setVisible(e.visible);
        break;
    }
  }
  window->setCentralWidget(new QWidget(window.get()));
  return window;
}

// The benchmarks in this process run on the application main makes (and
// ends before Qt's own statics go).

// The main window as brasko/main.cpp builds and shows it, to the plan view's
// first paint.
void BM_StartToPlanViewPainted(benchmark::State& state) {
  const std::string folder = StartFolder();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto menu = std::make_unique<brasko::TFrm_Menu>(folder);
    PaintWatch watch(menu->findChild<QWidget*>("Image1"));
    ShowMaximised(*menu);
    WaitForPaint(watch);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    menu.reset();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_StartToPlanViewPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The yardstick: a QMainWindow with the program's menu bar and an empty
// client area, shown the same way, to the client area's first paint.
void BM_BareMainWindowPainted(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto window = MakeBareWindow();
    PaintWatch watch(window->centralWidget());
    ShowMaximised(*window);
    WaitForPaint(watch);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    window.reset();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_BareMainWindowPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// A fresh project, as the main window holds one before the template.
void BM_ConstructProject(benchmark::State& state) {
  for (auto _ : state) {
    auto p = std::make_unique<brasko::Project>();
    benchmark::DoNotOptimize(p.get());
  }
}
BENCHMARK(BM_ConstructProject)->Unit(benchmark::kMicrosecond);

// The template read into a fresh project, beside a copy of its bytes.
void BM_LoadTemplate(benchmark::State& state) {
  const std::string path = StartFolder() + "/pirndata.ini";
  for (auto _ : state) {
    brasko::LoadResult r = brasko::LoadDefaultData(path, StartFolder());
    if (r.code != 0) state.SkipWithError("template not loaded");
    benchmark::DoNotOptimize(r.project.get());
  }
  state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMicrosecond);

void BM_CopyTemplateBytes(benchmark::State& state) {
  CopyBytesYardstick(state, std::filesystem::file_size(StartFolder() + "/pirndata.ini"));
}
BENCHMARK(BM_CopyTemplateBytes)->Unit(benchmark::kMicrosecond);

// ---- Whole starts, each in a fresh process ----------------------------------

constexpr char kChildMain[] = "--start-child=main";
constexpr char kChildBare[] = "--start-child=bare";

// The child: one start, ended at the first paint without tearing down.
int RunChild(const std::string& mode, const std::string& folder) {
  auto app = MakeApplication();
  auto services = platform::WireQtPlatform();
  std::unique_ptr<QMainWindow> window;
  QWidget* watched = nullptr;
  if (mode == kChildMain) {
    auto menu = std::make_unique<brasko::TFrm_Menu>(folder);
    services->messages.SetParent(menu.get());
    services->files.SetParent(menu.get());
    watched = menu->findChild<QWidget*>("Image1");
    window = std::move(menu);
  } else {
    window = MakeBareWindow();
    watched = window->centralWidget();
  }
  PaintWatch watch(watched);
  ShowMaximised(*window);
  WaitForPaint(watch);
  std::_Exit(0);
}

// Runs this program in `mode` and waits for it; false when it failed.
bool RunChildProcess(const char* mode, const std::string& folder) {
  static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The offscreen platform's notes on window hints are no part of the figure.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string modeArg = mode, folderArg = folder;
  char* argv[] = {const_cast<char*>(self.c_str()), modeArg.data(), folderArg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ProcessStart(benchmark::State& state, const char* mode) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string folder = StartFolder();
  for (auto _ : state)
    if (!RunChildProcess(mode, folder)) state.SkipWithError("the start did not finish");
}

void BM_ProcessStartToPlanViewPainted(benchmark::State& state) { ProcessStart(state, kChildMain); }
void BM_ProcessBareMainWindowPainted(benchmark::State& state) { ProcessStart(state, kChildBare); }
BENCHMARK(BM_ProcessStartToPlanViewPainted)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ProcessBareMainWindowPainted)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

namespace {

// The console report, with the ratios of each start to its yardstick after it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) seconds_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    Ratio("whole start, fresh process", "BM_ProcessStartToPlanViewPainted", "BM_ProcessBareMainWindowPainted");
    Ratio("window alone, this process", "BM_StartToPlanViewPainted", "BM_BareMainWindowPainted");
    Ratio("template load / copy of its bytes", "BM_LoadTemplate", "BM_CopyTemplateBytes");
  }

 private:
  void Ratio(const char* what, const char* figure, const char* yardstick) {
    const auto f = seconds_.find(figure), y = seconds_.find(yardstick);
    if (f == seconds_.end() || y == seconds_.end() || y->second <= 0) return;
    GetOutputStream() << "ratio, " << what << ": " << f->second / y->second << "\n";
  }
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && (std::string(argv[1]) == kChildMain || std::string(argv[1]) == kChildBare))
    return RunChild(argv[1], argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Owned here, so that the services and then the application end with main,
  // while Qt is still whole.
  const auto app = MakeApplication();
  const auto services = platform::WireQtPlatform();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
