// ViewQuor: the print-viewer stand-in. The report dialogs start it as
// "ViewQuor.exe /PDTOPEN" in the folder of their files; it reads DirPath.inf
// there, binds the print data to the page templates, pages them and shows
// the pages until the user closes it.
//
//   viewquor [/PDTOPEN] [input]     show (input: DirPath.inf, a folder or a .pdt file)
//   viewquor --render [input] [--pdf out.pdf] [--png out.png] [--dpmm n] [--text out.txt]
//                                   write the pages without a window
#include <QString>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Cp932.h"
#include "siblings/common/StandIn.h"
#include "siblings/viewquor/PageRenderer.h"
#include "siblings/viewquor/Pagination.h"
#include "siblings/viewquor/PrintFiles.h"
#include "siblings/viewquor/ViewerWindow.h"

namespace {

// "/PDTOPEN", the switch the report dialogs start the viewer with.
bool IsStartSwitch(const std::string& a) { return a == "/PDTOPEN" || a == "/pdtopen"; }

// Reads the data files of `input`: those shown into `docs`, what was said of
// the others into `notShown` (and, as every warning, into `warnings`).
bool Load(const std::string& input, std::vector<viewquor::Document>& docs, std::vector<std::string>& notShown,
          std::string& error, std::vector<std::string>& warnings) {
  viewquor::DataFileList list;
  if (!viewquor::ResolveInput(input, list, &error)) return false;
  warnings = list.warnings;
  docs = viewquor::LoadDocuments(list, warnings, &notShown);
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
      const viewquor::Page page = d.pages.Form(k);
      for (const viewquor::PageLine& l : page.lines) {
        std::string line(l.bytes);
        if (l.kind == viewquor::LineKind::kTitle) line = std::string(viewquor::TitleColumn(d, l), ' ') + line;
        out << platform::ToUtf8(line) << "\n";
      }
      out << "\f\n";
    }
  }
  return static_cast<bool>(out.flush());
}

int RenderHeadless(const siblings::Options& o, const std::string& text, const std::vector<viewquor::Document>& docs) {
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
  if (!text.empty() && !WriteText(docs, text))
    report(QStringLiteral("テキストを書けません: ") + QString::fromStdString(text));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string text;  // --text: the pages as text
  const siblings::Options o = siblings::ParseArguments(
      argc, argv, "DirPath.inf", [&](const std::string& a, const std::function<void(std::string&)>& value) {
        if (a == "--text") {
          value(text);
          return true;
        }
        // The report dialogs' start switch: open the print data of DirPath.inf.
        return IsStartSwitch(a);
      });
  std::vector<viewquor::Document> docs;
  std::vector<std::string> notShown;
  return siblings::Run(argc, argv, o,
                       {.name = "viewquor",
                        .usage = "usage: viewquor [/PDTOPEN] [DirPath.inf|folder|file.pdt]\n"
                                 "       viewquor --render [input] [--pdf out.pdf] [--png out.png] [--dpmm n] [--text out.txt]\n",
                        .load = [&](std::string& error, std::vector<std::string>& warnings) {
                          return Load(o.input, docs, notShown, error, warnings);
                        },
                        .render = [&] { return RenderHeadless(o, text, docs); },
                        .show = [&] {
                          return siblings::ShowWindow<viewquor::ViewerWindow>(std::move(docs), std::move(notShown));
                        }});
}
