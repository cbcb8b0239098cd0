// The command line and the start of both stand-ins. Without options a
// stand-in reads its input and shows it in a window until the user closes
// it; with --render it writes the pages to files and needs no display.
#pragma once

#include <QApplication>
#include <QPainter>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace siblings {

// The options both stand-ins take.
struct Options {
  bool render = false;  // --render: write the pages, show no window
  std::string input;    // the hand-off file, a folder or one file
  std::string png;      // --png: the page images (numbered when there are several)
  std::string pdf;      // --pdf: all pages in one document
  double dpmm = 8.0;    // --dpmm: dots per millimetre of the images
  bool help = false;    // --help, -h
  std::string error;    // what could not be read on the command line
};

// Offers an argument to the program's own options: true when it is one of
// them. An option that needs a value takes it with `value`.
using OwnOption =
    std::function<bool(const std::string& arg, const std::function<void(std::string&)>& value)>;

// Reads the command line: --render, --png file, --pdf file, --dpmm n (above
// 0, at most 100), --help, the program's own options and the input, which is
// `defaultInput` when none is given. Any other argument beginning with "-" is
// an error.
Options ParseArguments(int argc, char** argv, const std::string& defaultInput, const OwnOption& own);

// What a stand-in does once its options are read.
struct Program {
  std::string name;   // the prefix of every line it writes to stderr
  std::string usage;  // printed for --help and after an error on the command line
  // Reads the input; false with `error` when there is nothing to show.
  // `warnings` (UTF-8) go to stderr either way.
  std::function<bool(std::string& error, std::vector<std::string>& warnings)> load;
  std::function<int()> render;  // writes the pages; the exit status
  std::function<int()> show;    // shows the window and runs the event loop; the exit status
};

// What a stand-in's window needs of its application, as the two programs
// wire theirs: Qt's Japanese catalogue installed, so that the standard file,
// print and message dialogs speak the language of the window. Null when the
// catalogue is not installed; keep it while the application runs.
std::unique_ptr<QTranslator> WireWindowedStandIn();

// Runs the program: the usage for --help (0) or a bad command line (2);
// with --render, loads and writes the pages on the offscreen platform (1
// when nothing could be loaded); else loads, shows a message box when
// nothing could be loaded (1; the warnings first, then the error), or the
// window, wired by WireWindowedStandIn.
// An allocation that fails ends it with a message (and a message box when
// windowed) and status 1. Numbers are formatted and read under the "C"
// locale.
int Run(int& argc, char** argv, const Options& o, const Program& program);

// Shows a window made of what was loaded until the user closes it; for
// Program::show.
template <class Window, class... Content>
int ShowWindow(Content... content) {
  Window window(std::move(content)...);
  window.show();
  return QApplication::exec();
}

// Tells the files a window does not show (each line names a file and why:
// one that cannot be read, one refused) in one box over the window, once
// its first show has been handled; nothing when it shows them all.
void TellNotShownAfterShow(QWidget* window, const std::vector<std::string>& notShown);

// Paints onto a paged device (a printer, a PDF writer) with `paint`, given a
// painter that it begins itself; the painter is ended afterwards. An
// allocation that fails in `paint` goes on to the caller once the painting
// is ended; should ending fail for want of memory too, the painter is left
// as it is rather than destroyed (its destructor would end it again and,
// failing, end the program). What `paint` returns, and false when ending
// fails.
bool PaintPaged(const std::function<bool(QPainter&)>& paint);

// Runs a command of a window (print, save as PDF or PNG): an allocation that
// fails in it, forming or painting its pages, is told in the programs'
// out-of-memory box over the window, and the window goes on. False then.
bool GuardWindowCommand(QWidget* window, const std::function<void()>& command);

}  // namespace siblings
