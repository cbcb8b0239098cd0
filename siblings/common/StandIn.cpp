#include "siblings/common/StandIn.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/qt/QtPlatform.h"

namespace siblings {

Options ParseArguments(int argc, char** argv, const std::string& defaultInput, const OwnOption& own) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const std::function<void(std::string&)> value = [&](std::string& out) {
      if (i + 1 >= argc) {
        o.error = a + " needs a value";
        return;
      }
      out = argv[++i];
    };
    if (a == "--render") {
      // "--render input": the input is read as any other argument.
      o.render = true;
    } else if (a == "--png") {
      value(o.png);
    } else if (a == "--pdf") {
      value(o.pdf);
    } else if (a == "--dpmm") {
      std::string v;
      value(v);
      if (!v.empty() && (!platform::ParseDouble(v, o.dpmm) || o.dpmm <= 0 || o.dpmm > 100))
        o.error = "--dpmm needs a number from 0 to 100";
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (own && own(a, value)) {
      // the program's own option
    } else if (!a.empty() && a[0] == '-') {
      o.error = "unknown option " + a;
    } else {
      o.input = a;
    }
  }
  if (o.input.empty()) o.input = defaultInput;
  return o;
}

namespace {

void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
}

// Runs a step of the program; an allocation that fails where the readers do
// not catch it (building a window's pages, painting them) ends it with the
// programs' out-of-memory message and exit status 1, as a file that cannot
// be read does, rather than with an abort.
int GuardAllocation(const std::string& name, bool windowed, const std::function<int()>& step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    const std::string message = platform::CurrentExceptionMessage();
    WriteLines(name, {message});
    if (windowed) QMessageBox::warning(nullptr, QStringLiteral("ｴﾗｰ"), QString::fromStdString(message));
    return 1;
  }
}

}  // namespace

std::unique_ptr<QTranslator> WireWindowedStandIn() { return platform::LoadQtJapanese(); }

void TellNotShownAfterShow(QWidget* window, const std::vector<std::string>& notShown) {
  if (notShown.empty()) return;
  std::string text;
  for (const std::string& line : notShown) text += (text.empty() ? "" : "\n") + line;
  QTimer::singleShot(
      0, window, [window, text] { QMessageBox::warning(window, QStringLiteral("ｴﾗｰ"), QString::fromStdString(text)); });
}

bool PaintPaged(const std::function<bool(QPainter&)>& paint) {
  auto painter = std::make_unique<QPainter>();
  try {
    const bool painted = paint(*painter);
    return painter->isActive() ? painter->end() && painted : painted;
  } catch (const std::bad_alloc&) {
    try {
      if (painter->isActive()) painter->end();
    } catch (const std::bad_alloc&) {
    }
    if (painter->isActive()) static_cast<void>(painter.release());
    throw;
  }
}

bool GuardWindowCommand(QWidget* window, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const std::bad_alloc&) {
    QMessageBox::warning(window, QStringLiteral("ｴﾗｰ"), QString::fromStdString(platform::CurrentExceptionMessage()));
    return false;
  }
}

int Run(int& argc, char** argv, const Options& o, const Program& program) {
  if (o.help || !o.error.empty()) {
    if (!o.error.empty()) WriteLines(program.name, {o.error});
    std::fprintf(stderr, "%s", program.usage.c_str());
    return o.help ? 0 : 2;
  }
  std::vector<std::string> warnings;
  std::string error;
  if (o.render) {
    // No display is needed to write files.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return GuardAllocation(program.name, false, [&] {
      const bool ok = program.load(error, warnings);
      WriteLines(program.name, warnings);
      if (!ok) {
        WriteLines(program.name, {error});
        return 1;
      }
      return program.render();
    });
  }

  platform::JapaneseSystemLocale japaneseLocale;
  QApplication app(argc, argv);
  japaneseLocale.Restore();
  std::setlocale(LC_NUMERIC, "C");
  const std::unique_ptr<QTranslator> japanese = WireWindowedStandIn();
  return GuardAllocation(program.name, true, [&] {
    const bool ok = program.load(error, warnings);
    WriteLines(program.name, warnings);
    if (!ok) {
      // Why nothing can be shown: what was said of each file (one that
      // cannot be opened, one too large for its kind), then the outcome.
      std::string text;
      for (const std::string& w : warnings) text += w + "\n";
      QMessageBox::warning(nullptr, QStringLiteral("ｴﾗｰ"), QString::fromStdString(text + error));
      return 1;
    }
    return program.show();
  });
}

}  // namespace siblings
