// Every reader of the five programs, given what is no file to read: a
// folder, a named pipe, an empty file, a file it may not read, a file far
// larger than any of its kind (64 GB without a line break) and one whose
// reading fails. Each must return at once (a reader that waits for a pipe's
// writer fails the test instead of holding it), refuse with its program's own
// message where it cannot open or read the file, and leave what is loaded as
// it was; the huge file is read under an address-space limit of 4 GB over
// what the test holds, as a reader that takes it whole would run out there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/AddressSpaceLimit.h"
#include "brasko/app/CsvCommands.h"
#include "brasko/app/CsvMenuCommands.h"
#include "brasko/app/FileMenu.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/io/ProjectFile.h"
#include "common/FileLocations.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/qt/HelpWindow.h"
#include "siblings/drevik/HandOff.h"
#include "siblings/common/Warnings.h"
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

enum class Hostile { Folder, NamedPipe, EmptyFile, UnreadableFile, HugeFile, ReadError };

const char* HostileName(Hostile h) {
  switch (h) {
    case Hostile::Folder: return "a folder";
    case Hostile::NamedPipe: return "a named pipe";
    case Hostile::EmptyFile: return "an empty file";
    case Hostile::UnreadableFile: return "an unreadable file";
    case Hostile::HugeFile: return "a 64 GB file without a line break";
    case Hostile::ReadError: return "a file whose reading fails";
  }
  return "?";
}

using kelvaro_test::AddressSpaceLimit;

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
      case Hostile::HugeFile: MakeSparse(path, std::int64_t{64} << 30); break;
      case Hostile::ReadError:
        // The system's file of the reading process's memory: a regular file
        // whose first read fails (nothing is mapped at address 0).
        fs::create_symlink("/proc/self/mem", path);
        break;
    }
    return path;
  }
  // A file of `size` zero bytes, costing no disk.
  std::string MakeSparse(const std::string& path, std::int64_t size) {
    made_.push_back(path);
    Write(path, "");
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0 || ::ftruncate(fd, size) != 0) ADD_FAILURE() << "no sparse file of " << size << " bytes";
    if (fd >= 0) ::close(fd);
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
  // What it says of a file far larger than any of its kind and of one whose
  // reading fails (nullptr: its can't-open message).
  const char* whenHuge = nullptr;
  const char* whenReadFails = nullptr;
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
  // A file that gives nothing is a template cut short, as an empty one is.
  rows.back().whenReadFails = brasko::kReadFailedMessage;
  // The project readers take a file piece by piece as its counts say: 64 GB of
  // zeros are a file of version 0.
  for (Reader& r : rows) r.whenHuge = "ﾃﾞｰﾀﾌｧｲﾙ(Ver0.00)を読み込めません。";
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
  // An empty section file ends before its version: the reader says so, and
  // that is the one box.
  rows.push_back({"Tindel", "section file (a recent entry)", "sections.tdw", tindel::kReadFailedMessage,
                  "ﾌｧｲﾙが途中で終わっています。", [](HostilePlace&, const std::string& path) {
                    return RunTindelCommand([&](tindel::SectionDocument& doc, platform_test::PlatformDoubles&,
                                                std::string&) {
                      tindel::DocumentView view;
                      doc.Files.RecentFiles[0] = path;
                      tindel::OpenRecentDocument(doc, 0, view);
                    });
                  }});
  rows.push_back({"Tindel", "section file (conditions only)", "cond.tdw", tindel::kReadFailedMessage,
                  "ﾌｧｲﾙが途中で終わっています。", [](HostilePlace&, const std::string& path) {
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
  rows.back().whenHuge = rows.back().whenReadFails = "を読み込めません。";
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
  rows.back().whenReadFails = "ファイルを読めません: ";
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
                    std::size_t leftOut = 0;
                    siblings::WarningSink sink(warnings, leftOut);
                    const bool found = templates.Find("custom.pfm", sink) != nullptr;
                    sink.Finish();
                    return FromError(found, "", warnings);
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
    std::optional<AddressSpaceLimit> limit;
    if (hostile == Hostile::HugeFile) limit.emplace();
    const Outcome out = RunWithin(place, [&] { return r.read(place, path); }, waited);
    limit.reset();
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
    const bool hidden = r.notFound != nullptr && (hostile == Hostile::Folder || hostile == Hostile::NamedPipe);
    const char* expected = hidden                                             ? r.notFound
                           : hostile == Hostile::HugeFile && r.whenHuge       ? r.whenHuge
                           : hostile == Hostile::ReadError && r.whenReadFails ? r.whenReadFails
                                                                              : r.cannotOpen;
    EXPECT_TRUE(Mentions(out.shown, expected)) << "expected " << expected << ", shown " << Joined(out.shown);
    EXPECT_EQ(out.shown.size(), 1u) << "one failure, one message: " << Joined(out.shown);
  }
}

// Every hostile input, named for the test list.
const auto kHostiles = ::testing::Values(Hostile::Folder, Hostile::NamedPipe, Hostile::EmptyFile,
                                         Hostile::UnreadableFile, Hostile::HugeFile, Hostile::ReadError);
std::string HostileCaseName(const ::testing::TestParamInfo<Hostile>& info) {
  switch (info.param) {
    case Hostile::Folder: return "Folder";
    case Hostile::NamedPipe: return "NamedPipe";
    case Hostile::EmptyFile: return "EmptyFile";
    case Hostile::UnreadableFile: return "UnreadableFile";
    case Hostile::HugeFile: return "HugeFile";
    case Hostile::ReadError: return "ReadError";
  }
  return "Other";
}

INSTANTIATE_TEST_SUITE_P(Hostiles, EveryReader, kHostiles, HostileCaseName);

// ---- The help window's reasons ---------------------------------------------------

// The help window says why it shows no document: missing (or larger than any
// help document), no file, or a file it cannot read; a document it can read
// shows.
TEST(HelpWindowReasons, EachReasonHasItsMessage) {
  struct Case {
    const char* what;
    std::function<std::string(HostilePlace&)> make;
    const char* message;  // nullptr: the document shows
  };
  auto file = [](const std::string& bytes) {
    return [bytes](HostilePlace& place) {
      const std::string path = place.folder() + "/help.html";
      std::ofstream(path, std::ios::binary) << bytes;
      return path;
    };
  };
  auto hostile = [](Hostile h) { return [h](HostilePlace& place) { return place.Make(h, "help.html"); }; };
  std::vector<Case> cases = {
      {"a document", file(platform::ToCp932("<h1 id=\"contents\">目次</h1>")), nullptr},
      {"nothing at the path", [](HostilePlace& place) { return place.folder() + "/none.html"; },
       platform::kHelpMissingMessage},
      {"a 64 GB file", hostile(Hostile::HugeFile), platform::kHelpMissingMessage},
      {"a folder", hostile(Hostile::Folder), platform::kHelpNotAFileMessage},
      {"a named pipe", hostile(Hostile::NamedPipe), platform::kHelpNotAFileMessage},
      {"a file whose reading fails", hostile(Hostile::ReadError), platform::kHelpUnreadableMessage},
      {"a file that is not CP932", file("<h1 id=\"contents\">\x81</h1>"), platform::kHelpUnreadableMessage},
  };
  if (!RootReadsEverything())
    cases.push_back(
        {"a file without read permission", hostile(Hostile::UnreadableFile), platform::kHelpUnreadableMessage});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostilePlace place;
    const std::string path = c.make(place);
    const AddressSpaceLimit limit;
    platform_test::PlatformDoubles doubles;
    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
    bool waited = false;
    const Outcome out = RunWithin(
        place,
        [&] {
          Outcome o;
          o.refused = !platform::ShowHelp(path, 0, nullptr);
          o.shown = doubles.messages.Texts();
          return o;
        },
        waited);
    EXPECT_FALSE(waited);
    EXPECT_EQ(out.refused, c.message != nullptr);
    const std::vector<std::string> expected =
        c.message ? std::vector<std::string>{platform::Format(c.message, path.c_str())} : std::vector<std::string>{};
    EXPECT_EQ(out.shown, expected);
  }
  if (platform::HelpWindow* w = platform::CurrentHelpWindow()) w->close();
}

// ---- Out of memory ----------------------------------------------------------------

// A file within its kind's limit that the memory left cannot hold is a file
// the reader cannot read: it says so, and no allocation failure escapes.
TEST(ReadersOutOfMemory, SayTheyCannotReadTheFile) {
  struct Case {
    const char* what;
    std::int64_t size;
    const char* message;
    std::function<Outcome(const std::string& path)> read;
  };
  const std::vector<Case> cases = {
      {"drevik plot file", 200 << 20, "ファイルを読めません: ",
       [](const std::string& path) {
         drevik::PlotPage page;
         std::string error;
         return FromError(drevik::LoadPlotFile(path, page, &error), error);
       }},
      {"viewquor print data", 200 << 20, "印刷データを読めません: ",
       [](const std::string& path) {
         viewquor::DataFileList list{fs::path(path).parent_path().string(), {path}, {}};
         std::vector<std::string> warnings;
         return FromError(!viewquor::LoadDocuments(list, warnings).empty(), "", warnings);
       }},
      {"help document", 12 << 20, "ﾍﾙﾌﾟﾌｧｲﾙ(",
       [](const std::string& path) {
         platform_test::PlatformDoubles doubles;
         doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
         Outcome out;
         out.refused = !platform::ShowHelp(path, 0, nullptr);
         out.shown = doubles.messages.Texts();
         return out;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostilePlace place;
    const std::string path = place.MakeSparse(place.folder() + "/input", c.size);
    Outcome out;
    {
      // Little room: a file of this size cannot be taken into memory.
      const AddressSpaceLimit limit(std::uint64_t{8} << 20);
      try {
        out = c.read(path);
      } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "the reader let an allocation failure escape";
        continue;
      }
    }
    EXPECT_TRUE(out.refused);
    EXPECT_TRUE(Mentions(out.shown, c.message)) << Joined(out.shown);
  }
}

// ---- Within bounds ------------------------------------------------------------------

// A stand-in reads a large file in a few times its size: what it passes over
// (blank lines), what is wrong on every line (each line a warning, of which
// it keeps a few and counts the rest) and what it keeps (report rows, drawing
// records) take no string, list entry or copy of their own each. Each file
// is 64 MiB, a quarter of its kind's limit, read with room for 8 times that.
TEST(ReadersWithinBounds, ReadALargeFileInAFewTimesItsSize) {
  constexpr std::size_t kSize = std::size_t{64} << 20;
  struct Case {
    const char* what;
    const char* head;  // the first lines
    const char* line;  // repeated up to kSize
    bool plot;         // a plot file (else print data)
  };
  const Case cases[] = {
      {"print data: blank lines", "t\r\nd\r\n", "\r\n", false},
      {"print data: lines that hold no command", "t\r\nd\r\n", "X\r\n", false},
      {"print data: field lines without an instance", "t\r\nd\r\n", "01\r\n", false},
      {"print data: report rows", "t\r\nd\r\n$H  head.pfm\r\n$F  foot.pfm\r\n", "$0  row.pfm\r\n01  12345\r\n", false},
      {"plot file: lines that hold no record", "t\r\nPS1,1,1\r\n", "X\r\n", true},
      {"plot file: lines", "t\r\nPS1,1,1\r\n", "DL0,0,100,100,0,0,1,1\r\n", true},
      {"plot file: texts", "t\r\nPS1,1,1\r\n", "VJ0,0,250,250,0,1,12.5\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostilePlace place;
    const std::string path = place.folder() + (c.plot ? "/pdata000.PLT" : "/pdata000.pdt");
    std::size_t lines = 0;
    {
      std::string bytes = c.head;
      const std::string line = c.line;
      for (; bytes.size() + line.size() <= kSize; ++lines) bytes += line;
      std::ofstream(path, std::ios::binary) << bytes;
      std::ofstream(place.folder() + "/head.pfm", std::ios::binary) << "h\r\n2\r\nH\r\n===\r\n";
      std::ofstream(place.folder() + "/foot.pfm", std::ios::binary) << "f\r\n1\r\n===\r\n";
      std::ofstream(place.folder() + "/row.pfm", std::ios::binary) << "r\r\n1\r\n|$01^^^^^|\r\n";
    }
    std::vector<std::string> warnings;
    bool read = false;
    std::size_t held = 0;  // rows placed or items read
    {
      const AddressSpaceLimit limit(std::uint64_t{8} * kSize);
      try {
        if (c.plot) {
          drevik::PlotPage page;
          std::string error;
          read = drevik::LoadPlotFile(path, page, &error);
          if (!read) warnings.push_back(error);
          warnings.insert(warnings.end(), page.warnings.begin(), page.warnings.end());
          held = page.items.size();
        } else {
          viewquor::DataFileList list{place.folder(), {path}, {}};
          const std::vector<viewquor::Document> docs = viewquor::LoadDocuments(list, warnings);
          read = !docs.empty();
          for (const viewquor::Document& d : docs)
            for (const viewquor::Page& p : d.pages) held += p.lines.size();
        }
      } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "the reader let an allocation failure escape";
      }
    }
    EXPECT_TRUE(read) << Joined(warnings);
    // Each warning names its line: a few kept, the rest counted in one more.
    EXPECT_LE(warnings.size(), siblings::kKeptWarnings + 2);
    const std::string_view line = c.line;
    if (line == "X\r\n") {
      // One warning a line (and for the plot file's missing end record).
      const std::size_t all = lines + (c.plot ? 1 : 0);
      ASSERT_FALSE(warnings.empty());
      EXPECT_NE(warnings.back().find(platform::Format("ほかに %zu 件", all - siblings::kKeptWarnings)),
                std::string::npos)
          << warnings.back();
    }
    if (line.starts_with("$0")) {
      EXPECT_GT(held, lines);  // every row, and a header on every page
    }
    if (line.starts_with("DL") || line.starts_with("VJ")) {
      EXPECT_EQ(held, lines);
    }
  }
}

// The largest report of a full site, the mesh-internal haul list of 63,504
// meshes with every column at the widest the width box takes, writes 355 MB
// of print data: a file of that size is read, not refused as too large, in
// little more memory than the file (it is one line that holds no command).
TEST(ReadersWithinBounds, ReadPrintDataAsLargeAsTheLargestReport) {
  constexpr std::int64_t kLargestReport = 355'447'000;
  HostilePlace place;
  const std::string path = place.folder() + "/pdata001.pdt";
  std::ofstream(path, std::ios::binary) << "t\r\nd\r\n";
  ASSERT_EQ(::truncate(path.c_str(), kLargestReport), 0);
  std::vector<std::string> warnings;
  std::size_t docs = 0;
  {
    const AddressSpaceLimit limit(std::uint64_t{2} * kLargestReport);
    viewquor::DataFileList list{place.folder(), {path}, {}};
    docs = viewquor::LoadDocuments(list, warnings).size();
  }
  EXPECT_EQ(docs, 1u) << Joined(warnings);
  EXPECT_FALSE(Mentions(warnings, "印刷データを読めません")) << Joined(warnings);
}

// ---- The headless stand-ins as programs -------------------------------------------

struct StandIn {
  const char* program;
  const char* fileName;
  // On stderr: given a folder (drevik and viewquor show the files of a
  // folder, and this one holds none), a named pipe, an unreadable file, a
  // huge file, a file whose reading fails.
  const char* whenFolder;
  const char* whenPipe;
  const char* whenUnreadable;
  const char* whenHuge;
  const char* whenReadFails;
};

class HeadlessStandIn : public ::testing::TestWithParam<Hostile> {};

// Given as the input of --render, what is no file ends the program with exit
// code 1 and a line on stderr, at once, and no picture is written.
TEST_P(HeadlessStandIn, EndsWithExitOneAndALineOnStderr) {
  const Hostile hostile = GetParam();
  if (hostile == Hostile::UnreadableFile && RootReadsEverything())
    GTEST_SKIP() << "running as root: a file without read permission can still be read";
  const StandIn standIns[] = {
      {"drevik", "pdata000.PLT", "作図ファイルがありません",
       "ファイルを開けません: ", "ファイルを開けません: ", "ファイルを開けません: ", "ファイルを読めません: "},
      {"viewquor", "report.pdt", "印刷データがありません",
       "ファイルを開けません: ", "印刷データを読めません: ", "印刷データを読めません: ", "印刷データを読めません: "},
      {"pirnpar", "parth.dat", " を開けません", " を開けません", " を開けません", " を開けません", " を開けません"},
  };
  for (const StandIn& s : standIns) {
    SCOPED_TRACE(std::string(s.program) + " given " + HostileName(hostile));
    HostilePlace place;
    const std::string input = place.Make(hostile, s.fileName);
    const std::string png = place.folder() + "/out.png";
    std::optional<AddressSpaceLimit> limit;  // inherited by the program
    if (hostile == Hostile::HugeFile) limit.emplace();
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
                           : hostile == Hostile::HugeFile  ? s.whenHuge
                           : hostile == Hostile::ReadError ? s.whenReadFails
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
