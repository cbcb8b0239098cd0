// ViewQuor: the print-viewer stand-in. The report dialogs start it as
// "ViewQuor.exe /PDTOPEN" in the folder of their files; it reads DirPath.inf
// there, binds the print data to the page templates, pages them and shows
// the pages until the user closes it.
//
//   viewquor [/PDTOPEN] [input]     show (input: DirPath.inf, a folder or a .pdt file)
//   viewquor --render [input] [--pdf out.pdf] [--png out.png] [--dpmm n] [--text out.txt]
//                                   write the pages without a window
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "siblings/viewquor/PageRenderer.h"
#include "siblings/viewquor/Pagination.h"
#include "siblings/viewquor/PrintFiles.h"
#include "siblings/viewquor/ViewerWindow.h"

namespace {

struct Options {
  bool render = false;
  std::string input;
  std::string png, pdf, text;
  double dpmm = 8.0;
  bool help = false;
  std::string error;
};

// "/PDTOPEN", the switch the report dialogs start the viewer with.
bool IsStartSwitch(const std::string& a) { return a == "/PDTOPEN" || a == "/pdtopen"; }

Options ParseArguments(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        o.error = a + " needs a value";
        return;
      }
      out = argv[++i];
    };
    if (a == "--render") {
      o.render = true;
      if (i + 1 < argc && argv[i + 1][0] != '-' && !IsStartSwitch(argv[i + 1])) o.input = argv[++i];
    } else if (a == "--png") {
      value(o.png);
    } else if (a == "--pdf") {
      value(o.pdf);
    } else if (a == "--text") {
      value(o.text);
    } else if (a == "--dpmm") {
      std::string v;
      value(v);
      if (!v.empty() && (!platform::ParseDouble(v, o.dpmm) || o.dpmm <= 0 || o.dpmm > 100))
        o.error = "--dpmm needs a number from 0 to 100";
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (IsStartSwitch(a)) {
      // The report dialogs' start switch: open the print data of DirPath.inf.
    } else if (!a.empty() && a[0] == '-') {
      o.error = "unknown option " + a;
    } else {
      o.input = a;
    }
  }
  if (o.input.empty()) o.input = "DirPath.inf";
  return o;
}

bool Load(const std::string& input, std::vector<viewquor::Document>& docs, std::string& error,
          std::vector<std::string>& warnings) {
  viewquor::DataFileList list;
  if (!viewquor::ResolveInput(input, list, &error)) return false;
  warnings = list.warnings;
  docs = viewquor::LoadDocuments(list, warnings);
  if (docs.empty()) {
    error = "表示できる印刷データがありません";
    return false;
  }
  return true;
}

// The pages as text, one line per grid row (UTF-8), a form feed between pages.
bool WriteText(const std::vector<viewquor::Document>& docs, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  for (const viewquor::Document& d : docs) {
    for (std::size_t k = 0; k < d.pages.size(); ++k) {
      out << "=== " << d.path << " " << (k + 1) << "/" << d.pages.size() << " ===\n";
      for (const viewquor::PageLine& l : d.pages[k].lines) {
        std::string line = l.bytes;
        if (l.kind == viewquor::LineKind::kTitle) line = std::string(viewquor::TitleColumn(d, l), ' ') + line;
        out << platform::ToUtf8(line) << "\n";
      }
      out << "\f\n";
    }
  }
  return static_cast<bool>(out.flush());
}

int RenderHeadless(const Options& o, const std::vector<viewquor::Document>& docs) {
  int status = 0;
  auto report = [&](const QString& error) {
    std::fprintf(stderr, "viewquor: %s\n", error.toUtf8().constData());
    status = 1;
  };
  if (!o.png.empty()) {
    int count = 0;
    for (const auto& d : docs) count += static_cast<int>(d.pages.size());
    int n = 0;
    for (const auto& d : docs) {
      for (int k = 0; k < static_cast<int>(d.pages.size()); ++k, ++n) {
        QString error;
        if (!viewquor::WritePng(d, k, viewquor::PageFileName(QString::fromStdString(o.png), n, count), o.dpmm,
                                &error))
          report(error);
      }
    }
  }
  if (!o.pdf.empty()) {
    QString error;
    if (!viewquor::WritePdf(docs, QString::fromStdString(o.pdf), &error)) report(error);
  }
  if (!o.text.empty() && !WriteText(docs, o.text))
    report(QStringLiteral("テキストを書けません: ") + QString::fromStdString(o.text));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = ParseArguments(argc, argv);
  if (o.help || !o.error.empty()) {
    if (!o.error.empty()) std::fprintf(stderr, "viewquor: %s\n", o.error.c_str());
    std::fprintf(stderr,
                 "usage: viewquor [/PDTOPEN] [DirPath.inf|folder|file.pdt]\n"
                 "       viewquor --render [input] [--pdf out.pdf] [--png out.png] [--dpmm n] [--text out.txt]\n");
    return o.help ? 0 : 2;
  }
  if (o.render) {
    // No display is needed to write files.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    std::vector<viewquor::Document> docs;
    std::vector<std::string> warnings;
    std::string error;
    const bool ok = Load(o.input, docs, error, warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "viewquor: %s\n", w.c_str());
    if (!ok) {
      std::fprintf(stderr, "viewquor: %s\n", error.c_str());
      return 1;
    }
    return RenderHeadless(o, docs);
  }

  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  std::vector<viewquor::Document> docs;
  std::vector<std::string> warnings;
  std::string error;
  if (!Load(o.input, docs, error, warnings)) {
    QMessageBox::warning(nullptr, QStringLiteral("ｴﾗｰ"), QString::fromStdString(error));
    return 1;
  }
  for (const std::string& w : warnings) std::fprintf(stderr, "viewquor: %s\n", w.c_str());
  viewquor::ViewerWindow window(std::move(docs));
  window.show();
  return app.exec();
}
