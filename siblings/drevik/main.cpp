// Drevik: the plotter stand-in. Started by the drawing commands without
// arguments, it reads DirPath2.inf in its working folder and shows every plot
// file it names, one page each, until the user closes it.
//
//   drevik [input]                 show (input: DirPath2.inf, a folder or a file)
//   drevik --render input [--png out.png] [--pdf out.pdf] [--dpmm n] [--no-clip]
//                                  write the pages without a window
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

#include "siblings/common/StandIn.h"
#include "siblings/drevik/DrevikWindow.h"
#include "siblings/drevik/HandOff.h"
#include "siblings/drevik/PageRenderer.h"

namespace {

// Reads the plot files of `input`: those shown into `pages`, what was said of
// the others into `notShown` (and, as every warning, into `warnings`).
bool LoadPages(const std::string& input, std::vector<drevik::PlotPage>& pages, std::vector<std::string>& notShown,
               std::string& error, std::vector<std::string>& warnings) {
  drevik::PlotFileList list;
  if (!drevik::ResolveInput(input, list, &error)) return false;
  warnings = list.warnings;
  pages = drevik::LoadPlotFiles(list, warnings, &notShown);
  if (pages.empty()) {
    error = "表示できる作図ファイルがありません";
    return false;
  }
  return true;
}

int RenderHeadless(const siblings::Options& o, bool clip, std::vector<drevik::PlotPage>& pages) {
  drevik::RenderOptions options;
  options.clipToArea = clip;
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
  bool clip = true;
  const siblings::Options o =
      siblings::ParseArguments(argc, argv, "DirPath2.inf", [&](const std::string& a, const auto&) {
        if (a != "--no-clip") return false;
        clip = false;
        return true;
      });
  std::vector<drevik::PlotPage> pages;
  std::vector<std::string> notShown;
  return siblings::Run(argc, argv, o,
                       {.name = "drevik",
                        .usage = "usage: drevik [DirPath2.inf|folder|file]\n"
                                 "       drevik --render input [--png out.png] [--pdf out.pdf] [--dpmm n] [--no-clip]\n",
                        .load = [&](std::string& error, std::vector<std::string>& warnings) {
                          return LoadPages(o.input, pages, notShown, error, warnings);
                        },
                        .render = [&] { return RenderHeadless(o, clip, pages); },
                        .show = [&] {
                          return siblings::ShowWindow<drevik::DrevikWindow>(std::move(pages), std::move(notShown));
                        }});
}
