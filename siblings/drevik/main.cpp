// Drevik: the plotter stand-in. Started by the drawing commands without
// arguments, it reads DirPath2.inf in its working folder and shows every plot
// file it names, one page each, until the user closes it.
//
//   drevik [input]                 show (input: DirPath2.inf, a folder or a file)
//   drevik --render input [--png out.png] [--pdf out.pdf] [--dpmm n] [--no-clip]
//                                  write the pages without a window
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "siblings/drevik/DrevikWindow.h"
#include "siblings/drevik/HandOff.h"
#include "siblings/drevik/PageRenderer.h"

namespace {

struct Options {
  bool render = false;
  std::string input;
  std::string png;
  std::string pdf;
  double dpmm = 8.0;
  bool clip = true;
  bool help = false;
  std::string error;
};

Options ParseArguments(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        o.error = a + " needs a value";
        return;
      }
      out = argv[++i];
    };
    if (a == "--render") {
      o.render = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') o.input = argv[++i];
    } else if (a == "--png") {
      value(o.png);
    } else if (a == "--pdf") {
      value(o.pdf);
    } else if (a == "--dpmm") {
      std::string v;
      value(v);
      if (!v.empty() && (!platform::ParseDouble(v, o.dpmm) || o.dpmm <= 0 || o.dpmm > 100))
        o.error = "--dpmm needs a number from 0 to 100";
    } else if (a == "--no-clip") {
      o.clip = false;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (!a.empty() && a[0] == '-') {
      o.error = "unknown option " + a;
    } else {
      o.input = a;
    }
  }
  if (o.input.empty()) o.input = "DirPath2.inf";
  return o;
}

bool LoadPages(const std::string& input, std::vector<drevik::PlotPage>& pages, std::string& error,
               std::vector<std::string>& warnings) {
  drevik::PlotFileList list;
  if (!drevik::ResolveInput(input, list, &error)) return false;
  warnings = list.warnings;
  // Every file is read now: the program that started us may delete them as
  // soon as we end.
  for (const std::string& file : list.files) {
    drevik::PlotPage page;
    std::string why;
    if (!drevik::LoadPlotFile(file, page, &why)) {
      warnings.push_back(why);
      continue;
    }
    for (const std::string& w : page.warnings) warnings.push_back(file + ": " + w);
    pages.push_back(std::move(page));
  }
  if (pages.empty()) {
    error = "表示できる作図ファイルがありません";
    return false;
  }
  return true;
}

int RenderHeadless(const Options& o, std::vector<drevik::PlotPage>& pages) {
  drevik::RenderOptions options;
  options.clipToArea = o.clip;
  int status = 0;
  if (!o.png.empty()) {
    const int count = static_cast<int>(pages.size());
    for (int k = 0; k < count; ++k) {
      QString error;
      QString file = drevik::PageFileName(QString::fromStdString(o.png), k, count);
      if (!drevik::WritePng(pages[k], file, o.dpmm, options, &error)) {
        std::fprintf(stderr, "drevik: %s\n", error.toUtf8().constData());
        status = 1;
      }
    }
  }
  if (!o.pdf.empty()) {
    QString error;
    if (!drevik::WritePdf(pages, QString::fromStdString(o.pdf), options, &error)) {
      std::fprintf(stderr, "drevik: %s\n", error.toUtf8().constData());
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = ParseArguments(argc, argv);
  if (o.help || !o.error.empty()) {
    if (!o.error.empty()) std::fprintf(stderr, "drevik: %s\n", o.error.c_str());
    std::fprintf(stderr,
                 "usage: drevik [DirPath2.inf|folder|file]\n"
                 "       drevik --render input [--png out.png] [--pdf out.pdf] [--dpmm n] [--no-clip]\n");
    return o.help ? 0 : 2;
  }
  if (o.render) {
    // No display is needed to write files.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    std::vector<drevik::PlotPage> pages;
    std::vector<std::string> warnings;
    std::string error;
    bool ok = LoadPages(o.input, pages, error, warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "drevik: %s\n", w.c_str());
    if (!ok) {
      std::fprintf(stderr, "drevik: %s\n", error.c_str());
      return 1;
    }
    return RenderHeadless(o, pages);
  }

  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  std::vector<drevik::PlotPage> pages;
  std::vector<std::string> warnings;
  std::string error;
  if (!LoadPages(o.input, pages, error, warnings)) {
    QMessageBox::warning(nullptr, QStringLiteral("ｴﾗｰ"), QString::fromStdString(error));
    return 1;
  }
  for (const std::string& w : warnings) std::fprintf(stderr, "drevik: %s\n", w.c_str());
  drevik::DrevikWindow window(std::move(pages));
  window.show();
  return app.exec();
}
