// Every reader of the five programs, given what is no file to read: a
// folder, a named pipe, an empty file and a file it may not read. Each must
// return at once (a reader that waits for a pipe's writer fails the test
// instead of holding it), refuse with its program's own message where it
// cannot open the file, and leave what is loaded as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <condition_variable>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "brasko/app/CsvCommands.h"
#include "brasko/app/CsvMenuCommands.h"
#include "brasko/app/FileMenu.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/io/ProjectFile.h"
#include "common/FileLocations.h"
#include "platform/core/Format.h"
#include "platform/qt/HelpWindow.h"
#include "siblings/drevik/HandOff.h"
#include "siblings/drevik/PlotFile.h"
#include "siblings/pirnpar/PerspectiveData.h"
#include "siblings/viewquor/Pagination.h"
#include "siblings/viewquor/PrintFiles.h"
#include "support/CsvTestSupport.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/LayerCsv.h"
#include "tindel/core/SectionFile.h"
#include "tindel/core/SectionFixtures.h"

namespace fs = std::filesystem;

namespace {

enum class Hostile { Folder, NamedPipe, EmptyFile, UnreadableFile };

const char* HostileName(Hostile h) {
  switch (h) {
    case Hostile::Folder: return "a folder";
    case Hostile::NamedPipe: return "a named pipe";
    case Hostile::EmptyFile: return "an empty file";
    case Hostile::UnreadableFile: return "an unreadable file";
  }
  return "?";
}

// A fresh folder per case, with the hostile thing under the name the reader
// looks for.
class HostilePlace {
 public:
  HostilePlace() {
    char tmpl[] = "/tmp/kelvaro-readers-XXXXXX";
    if (const char* dir = ::mkdtemp(tmpl)) folder_ = dir;
  }
  ~HostilePlace() {
    std::error_code ec;
    for (const std::string& p : made_) ::chmod(p.c_str(), 0700);
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  const std::string& folder() const { return folder_; }

  std::string Make(Hostile h, const std::string& name) {
    const std::string path = folder_ + "/" + name;
    made_.push_back(path);
    switch (h) {
      case Hostile::Folder: fs::create_directory(path); break;
      case Hostile::NamedPipe: ::mkfifo(path.c_str(), 0600); pipes_.push_back(path); break;
      case Hostile::EmptyFile: Write(path, ""); break;
      case Hostile::UnreadableFile:
        // Content a reader would take, were it allowed to read it.
        Write(path, "1,1,100.0\r\n");
        ::chmod(path.c_str(), 0);
        break;
    }
    return path;
  }
  // Opens every pipe for writing and closes it again: a reader blocked on
  // one ends.
  void ReleasePipes() const {
    for (const std::string& p : pipes_) {
      const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }

 private:
  static void Write(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string folder_;
  std::vector<std::string> made_, pipes_;
};

// What a reader did with the hostile file.
struct Outcome {
  bool refused = false;             // nothing was taken in
  std::vector<std::string> shown;   // what reached the user: boxes, messages, warnings, stderr
  bool untouched = false;           // what was loaded before is as it was
};

// One reader: its program, what it reads, the name it looks for, its
// can't-open message (nullptr: the reader keeps its defaults without a word,
// as it does when the file is missing), what it says about an empty file
// (nullptr: nothing; "": something) and how it is run.
struct Reader {
  const char* program;
  const char* what;
  const char* fileName;
  const char* cannotOpen;
  const char* whenEmpty;
  std::function<Outcome(HostilePlace& place, const std::string& path)> read;
  // For a name the reader only finds among the regular files of a folder:
  // what it says when the thing there is not one.
  const char* notFound = nullptr;
};

bool Mentions(const std::vector<std::string>& shown, const char* text) {
  for (const std::string& s : shown)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& shown) {
  std::string all;
  for (const std::string& s : shown) all += "[" + s + "] ";
  return all;
}

// ---- Brasko ---------------------------------------------------------------------

// A project with a few grid points and a name, to see it left alone.
std::unique_ptr<brasko::Project> LoadedProject() {
  auto p = brasko_test::CsvProject();
  brasko::ReadCsvOfKind(*p, brasko::CsvImportKind::kGridPoints, std::string(KELVARO_TEST_DATA) + "/csv/tindel_grid.csv",
                        brasko::kCsvAdd, brasko::kCsvLaterWins);
  p->ModifiedFlag = 0;
  return p;
}

Outcome RunBraskoCommand(const std::function<void(brasko::Project&, kelvaro::FileLocations&,
                                                  platform_test::PlatformDoubles&)>& command,
                         const std::string& startFolder) {
  platform_test::PlatformDoubles doubles;
  doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
  doubles.messages.AllowUnusedAnswers();
  auto p = LoadedProject();
  kelvaro::FileLocations loc;
  loc.StartFolder = kelvaro::WithTrailingSeparator(startFolder);
  loc.DataFolder = loc.StartFolder;
  loc.CurrentFileName = "before";
  const std::string before = brasko::EncodeDataFile(*p);
  command(*p, loc, doubles);
  Outcome out;
  out.shown = doubles.messages.Texts();
  out.untouched = brasko::EncodeDataFile(*p) == before && loc.CurrentFileName == "before" && p->ModifiedFlag == 0;
  out.refused = out.untouched;
  return out;
}

std::vector<Reader> BraskoReaders() {
  std::vector<Reader> rows;
  rows.push_back({"Brasko", "project file (a recent entry)", "site.pdw", brasko::kReadFailedMessage,
                  brasko::kReadFailedMessage, [](HostilePlace& place, const std::string& path) {
                    return RunBraskoCommand(
                        [&](brasko::Project& p, kelvaro::FileLocations& loc, platform_test::PlatformDoubles&) {
                          loc.RecentFiles[0] = path;
                          brasko::FileMenuContext ctx{p, loc};
                          brasko::OpenRecentFile(ctx, 1);
                        },
                        place.folder());
                  }});
  rows.push_back({"Brasko", "project file (conditions only)", "cond.pdw", brasko::kReadFailedMessage,
                  brasko::kReadFailedMessage, [](HostilePlace& place, const std::string& path) {
                    return RunBraskoCommand(
                        [&](brasko::Project& p, kelvaro::FileLocations& loc, platform_test::PlatformDoubles& d) {
                          d.files.ExpectOpen(path);
                          brasko::FileMenuContext ctx{p, loc};
                          brasko::LoadConditions(ctx);
                        },
                        place.folder());
                  }});
  rows.push_back({"Brasko", "template pirndata.ini", kelvaro::kTemplateFileName, brasko::kTemplateMissingMessage,
                  brasko::kReadFailedMessage, [](HostilePlace& place, const std::string&) {
                    // Read as the program reads it at the start and on New;
                    // the message comes from the start.
                    Outcome out = RunBraskoCommand(
                        [&](brasko::Project& p, kelvaro::FileLocations& loc, platform_test::PlatformDoubles&) {
                          brasko::LoadDefaultProject(p, loc);
                        },
                        place.folder());
                    platform_test::PlatformDoubles doubles;
                    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
                    brasko::Project p;
                    kelvaro::FileLocations loc;
                    brasko::FileMenuContext ctx{p, loc};
                    brasko::StartProject(ctx, place.folder());
                    out.shown = doubles.messages.Texts();
                    return out;
                  }});
  for (int k = 0; k < brasko::kCsvImportKindCount; ++k) {
    const auto kind = static_cast<brasko::CsvImportKind>(k);
    rows.push_back({"Brasko", brasko::CsvImportKindText(kind), "import.csv", brasko::kCsvReadFailedMessage,
                    "読み込んだﾃﾞｰﾀ数は、0 件です。", [kind](HostilePlace& place, const std::string& path) {
                      return RunBraskoCommand(
                          [&](brasko::Project& p, kelvaro::FileLocations&, platform_test::PlatformDoubles& d) {
                            d.files.ExpectOpen(path);
                            brasko::ImportCsvOfKind(p, kind, brasko::kCsvReplace, brasko::kCsvLaterWins,
                                                    place.folder());
                          },
                          place.folder());
                    }});
  }
  rows.push_back({"Brasko", "mapped heights CSV", "heights.csv", brasko::kCsvReadFailedMessage,
                  "読み込んだﾃﾞｰﾀ数は、0 件です。", [](HostilePlace& place, const std::string& path) {
                    return RunBraskoCommand(
                        [&](brasko::Project& p, kelvaro::FileLocations&, platform_test::PlatformDoubles& d) {
                          std::vector<std::string> combos(brasko::kLayerComboCount, brasko::LayerItemTexts()[0]);
                          combos[0] = brasko::LayerItemTexts()[2];
                          d.files.ExpectOpen(path);
                          brasko::ImportGridCsvMapped(p, combos, 2, place.folder());
                        },
                        place.folder());
                  }});
  rows.push_back({"Brasko", "filepath.env (folders and recent files)", kelvaro::kFilePathEnvName, nullptr, nullptr,
                  [](HostilePlace& place, const std::string&) {
                    platform_test::PlatformDoubles doubles;
                    kelvaro::FileLocations loc;
                    loc.RecentFiles[0] = "stale";
                    loc.LastFileName = "stale";
                    kelvaro::LoadFilePathEnv(loc, place.folder());
                    Outcome out;
                    out.shown = doubles.messages.Texts();
                    out.untouched = loc.DataFolder == loc.StartFolder && loc.RecentFiles[0].empty() &&
                                    loc.LastFileName.empty();  // the defaults, as without the file
                    out.refused = out.untouched;
                    return out;
                  }});
  rows.push_back({"Brasko and Tindel", "help document", "help.html", "ﾍﾙﾌﾟﾌｧｲﾙ(", "ﾍﾙﾌﾟの項目( 0 )",
                  [](HostilePlace&, const std::string& path) {
                    platform_test::PlatformDoubles doubles;
                    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
                    Outcome out;
                    out.refused = !platform::ShowHelp(path, 0, nullptr);
                    out.shown = doubles.messages.Texts();
                    out.untouched = true;  // nothing is loaded that could change
                    return out;
                  }});
  return rows;
}

// ---- Tindel ---------------------------------------------------------------------

std::unique_ptr<tindel::SectionDocument> LoadedDocument() {
  auto doc = std::make_unique<tindel::SectionDocument>();
  tindel::testing::AddSection(*doc, "No.1", 20.0);
  tindel::testing::AddSection(*doc, "No.2", 40.0);
  doc->Files.CurrentFileName = "before";
  doc->DocumentModified = 0;
  return doc;
}

Outcome RunTindelCommand(const std::function<void(tindel::SectionDocument&, platform_test::PlatformDoubles&,
                                                  std::string& error)>& command) {
  platform_test::PlatformDoubles doubles;
  doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
  doubles.messages.AllowUnusedAnswers();
  auto doc = LoadedDocument();
  const std::string before = tindel::EncodeSectionFile(*doc);
  std::string error;
  command(*doc, doubles, error);
  Outcome out;
  out.shown = doubles.messages.Texts();
  if (!error.empty()) out.shown.push_back(error);
  out.untouched = tindel::EncodeSectionFile(*doc) == before && doc->Files.CurrentFileName == "before" &&
                  doc->DocumentModified == 0;
  out.refused = out.untouched;
  return out;
}

std::vector<Reader> TindelReaders() {
  std::vector<Reader> rows;
  rows.push_back({"Tindel", "section file (a recent entry)", "sections.tdw", tindel::kReadFailedMessage,
                  tindel::kReadFailedMessage, [](HostilePlace&, const std::string& path) {
                    return RunTindelCommand([&](tindel::SectionDocument& doc, platform_test::PlatformDoubles&,
                                                std::string&) {
                      tindel::DocumentView view;
                      doc.Files.RecentFiles[0] = path;
                      tindel::OpenRecentDocument(doc, 0, view);
                    });
                  }});
  rows.push_back({"Tindel", "section file (conditions only)", "cond.tdw", tindel::kReadFailedMessage,
                  tindel::kReadFailedMessage, [](HostilePlace&, const std::string& path) {
                    return RunTindelCommand([&](tindel::SectionDocument& doc, platform_test::PlatformDoubles& d,
                                                std::string&) {
                      tindel::DocumentView view;
                      d.files.ExpectOpen(path);
                      tindel::ReadConditionsCommand(doc, view);
                    });
                  }});
  rows.push_back({"Tindel", "per-layer CSV", "ground.csv", "を開けません。", nullptr,
                  [](HostilePlace&, const std::string& path) {
                    return RunTindelCommand(
                        [&](tindel::SectionDocument& doc, platform_test::PlatformDoubles&, std::string& error) {
                          tindel::ReadLayerCsv(doc, path, 1, &error);
                        });
                  }});
  rows.push_back({"Tindel", "filepath2.env", tindel::kEnvFileName, nullptr, nullptr,
                  [](HostilePlace& place, const std::string&) {
                    return RunTindelCommand(
                        [&](tindel::SectionDocument& doc, platform_test::PlatformDoubles&, std::string& error) {
                          tindel::DocumentView view;
                          doc.Files.RecentFiles[0] = "stale";
                          tindel::LoadSectionFilePaths(doc, place.folder(), view);
                          // The defaults, as without the file; the document is not touched.
                          if (!doc.Files.RecentFiles[0].empty()) error = "the recent files were not reset";
                          doc.Files.CurrentFileName = "before";
                        });
                  }});
  return rows;
}

// ---- The stand-ins' readers -----------------------------------------------------

Outcome FromError(bool read, const std::string& error, const std::vector<std::string>& warnings = {}) {
  Outcome out;
  out.refused = !read;
  out.untouched = true;  // each reads into a fresh object
  out.shown = warnings;
  if (!error.empty()) out.shown.push_back(error);
  return out;
}

std::vector<Reader> StandInReaders() {
  std::vector<Reader> rows;
  rows.push_back({"drevik", "plot file", "pdata000.PLT", "ファイルを開けません: ", "", [](HostilePlace&, const std::string& path) {
                    drevik::PlotPage page;
                    std::string error;
                    const bool read = drevik::LoadPlotFile(path, page, &error);
                    Outcome out = FromError(read, error, page.warnings);
                    if (read) out.refused = page.items.empty();
                    return out;
                  }});
  rows.push_back({"drevik", "DirPath2.inf", "DirPath2.inf", "DirPath2.inf を開けません: ", "",
                  [](HostilePlace&, const std::string& path) {
                    drevik::PlotFileList list;
                    std::string error;
                    const bool read = drevik::ReadDirPath2(path, list, &error);
                    return FromError(read, error, list.warnings);
                  }});
  rows.push_back({"viewquor", "DirPath.inf", "DirPath.inf", "DirPath.inf を開けません: ", "",
                  [](HostilePlace&, const std::string& path) {
                    viewquor::DataFileList list;
                    std::string error;
                    const bool read = viewquor::ReadDirPath(path, list, &error);
                    return FromError(read, error, list.warnings);
                  }});
  rows.push_back({"viewquor", "print data", "report.pdt", "印刷データを読めません: ", "印刷データが空です: ",
                  [](HostilePlace& place, const std::string& path) {
                    viewquor::DataFileList list{place.folder(), {path}, {}};
                    std::vector<std::string> warnings;
                    const std::vector<viewquor::Document> docs = viewquor::LoadDocuments(list, warnings);
                    return FromError(!docs.empty(), "", warnings);
                  }});
  rows.push_back({"viewquor", "print template", "custom.pfm", "テンプレートを読めません: ", "",
                  [](HostilePlace& place, const std::string&) {
                    viewquor::TemplateSource templates(place.folder());
                    std::vector<std::string> warnings;
                    const viewquor::Template* t = templates.Get("custom.pfm", warnings);
                    return FromError(t != nullptr, "", warnings);
                  },
                  // Templates are looked for among the folder's regular files.
                  "テンプレート custom.pfm が "});
  rows.push_back({"pirnpar", "perspective data", "parth.dat", " を開けません", "短すぎます",
                  [](HostilePlace&, const std::string& path) {
                    pirnpar::PerspectiveData data;
                    std::string error;
                    const bool read = pirnpar::LoadPerspectiveFile(path, data, error);
                    return FromError(read, error);
                  }});
  return rows;
}

std::vector<Reader> AllReaders() {
  std::vector<Reader> rows = BraskoReaders();
  for (auto* more : {&TindelReaders, &StandInReaders})
    for (Reader& r : more()) rows.push_back(std::move(r));
  return rows;
}

// Runs a reader here (some are windows, which live on this thread) while
// another thread watches the clock: past the limit it opens the pipes for
// writing, again and again, so that a reader waiting on one ends and the
// test fails instead of hanging.
Outcome RunWithin(HostilePlace& place, const std::function<Outcome()>& run, bool& waited) {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  waited = false;
  std::thread watcher([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) return;
    waited = true;
    while (!cv.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; })) place.ReleasePipes();
  });
  Outcome out = run();
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  cv.notify_all();
  watcher.join();
  return out;
}

// A file that cannot be read cannot be made while the tests run as root.
bool RootReadsEverything() {
  HostilePlace place;
  const std::string path = place.Make(Hostile::UnreadableFile, "probe");
  return ::access(path.c_str(), R_OK) == 0;
}

class EveryReader : public ::testing::TestWithParam<Hostile> {};

TEST_P(EveryReader, RefusesAtOnceWithItsMessageAndKeepsWhatIsLoaded) {
  const Hostile hostile = GetParam();
  if (hostile == Hostile::UnreadableFile && RootReadsEverything())
    GTEST_SKIP() << "running as root: a file without read permission can still be read";
  for (const Reader& r : AllReaders()) {
    SCOPED_TRACE(std::string(r.program) + ": " + r.what + " given " + HostileName(hostile));
    HostilePlace place;
    const std::string path = place.Make(hostile, r.fileName);
    bool waited = false;
    const Outcome out = RunWithin(place, [&] { return r.read(place, path); }, waited);
    EXPECT_FALSE(waited) << "the reader waited for a writer";
    EXPECT_TRUE(out.untouched);
    if (hostile == Hostile::EmptyFile) {
      // An empty file opens: the reader says what it says of one with no data.
      if (r.whenEmpty == nullptr)
        EXPECT_TRUE(out.shown.empty()) << Joined(out.shown);
      else
        EXPECT_TRUE(Mentions(out.shown, r.whenEmpty)) << Joined(out.shown);
      continue;
    }
    EXPECT_TRUE(out.refused);
    if (r.cannotOpen == nullptr) {
      EXPECT_TRUE(out.shown.empty()) << Joined(out.shown);
      continue;
    }
    const bool hidden = r.notFound != nullptr && hostile != Hostile::UnreadableFile;
    const char* expected = hidden ? r.notFound : r.cannotOpen;
    EXPECT_TRUE(Mentions(out.shown, expected)) << "expected " << expected << ", shown " << Joined(out.shown);
    EXPECT_LE(out.shown.size(), 2u) << Joined(out.shown);
  }
}

// Every hostile input, named for the test list.
const auto kHostiles =
    ::testing::Values(Hostile::Folder, Hostile::NamedPipe, Hostile::EmptyFile, Hostile::UnreadableFile);
std::string HostileCaseName(const ::testing::TestParamInfo<Hostile>& info) {
  switch (info.param) {
    case Hostile::Folder: return "Folder";
    case Hostile::NamedPipe: return "NamedPipe";
    case Hostile::EmptyFile: return "EmptyFile";
    case Hostile::UnreadableFile: return "UnreadableFile";
  }
  return "Other";
}

INSTANTIATE_TEST_SUITE_P(Hostiles, EveryReader, kHostiles, HostileCaseName);

// ---- The headless stand-ins as programs -------------------------------------------

struct StandIn {
  const char* program;
  const char* fileName;
  // On stderr: given a folder (drevik and viewquor show the files of a
  // folder, and this one holds none), a named pipe, an unreadable file.
  const char* whenFolder;
  const char* whenPipe;
  const char* whenUnreadable;
};

class HeadlessStandIn : public ::testing::TestWithParam<Hostile> {};

// Given as the input of --render, what is no file ends the program with exit
// code 1 and a line on stderr, at once, and no picture is written.
TEST_P(HeadlessStandIn, EndsWithExitOneAndALineOnStderr) {
  const Hostile hostile = GetParam();
  if (hostile == Hostile::UnreadableFile && RootReadsEverything())
    GTEST_SKIP() << "running as root: a file without read permission can still be read";
  const StandIn standIns[] = {
      {"drevik", "pdata000.PLT", "作図ファイルがありません", "ファイルを開けません: ", "ファイルを開けません: "},
      {"viewquor", "report.pdt", "印刷データがありません", "ファイルを開けません: ", "印刷データを読めません: "},
      {"pirnpar", "parth.dat", " を開けません", " を開けません", " を開けません"},
  };
  for (const StandIn& s : standIns) {
    SCOPED_TRACE(std::string(s.program) + " given " + HostileName(hostile));
    HostilePlace place;
    const std::string input = place.Make(hostile, s.fileName);
    const std::string png = place.folder() + "/out.png";
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(place.folder()));
    p.start(QString::fromStdString(std::string(KELVARO_RUN_DIR) + "/" + s.program),
            {"--render", QString::fromStdString(input), "--png", QString::fromStdString(png)});
    ASSERT_TRUE(p.waitForStarted(10000));
    if (!p.waitForFinished(20000)) {
      ADD_FAILURE() << "the program waited";
      place.ReleasePipes();
      p.kill();
      p.waitForFinished(5000);
      continue;
    }
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    if (hostile == Hostile::EmptyFile) {
      // An empty file is read: it ends normally, saying what it lacks.
      EXPECT_LE(p.exitCode(), 1) << err;
      EXPECT_NE(err.find(std::string(s.program) + ": "), std::string::npos) << err;
      continue;
    }
    const char* expected = hostile == Hostile::Folder      ? s.whenFolder
                           : hostile == Hostile::NamedPipe ? s.whenPipe
                                                           : s.whenUnreadable;
    EXPECT_EQ(p.exitCode(), 1) << err;
    EXPECT_NE(err.find(std::string(s.program) + ": "), std::string::npos) << err;
    EXPECT_NE(err.find(expected), std::string::npos) << "expected " << expected << ", got " << err;
    EXPECT_NE(err.find('\n'), std::string::npos);
    EXPECT_FALSE(fs::exists(png));
  }
}

INSTANTIATE_TEST_SUITE_P(Hostiles, HeadlessStandIn, kHostiles, HostileCaseName);

}  // namespace
