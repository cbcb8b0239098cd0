// The help context table: its 210 assignments and pop-up twins equal to their
// main-menu items; the help document: every number on the topic of its
// command or window, every topic once in the contents, none a single sentence,
// and the refusals of the dialogs and commands in the topics where they show.
#include "brasko/app/HelpContexts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "brasko/app/CarryBlockEdit.h"
#include "brasko/app/CommandIds.h"
#include "brasko/app/ConditionFields.h"
#include "brasko/app/CsvCommands.h"
#include "brasko/app/CsvImport.h"
#include "brasko/app/DamagedProjectFiles.h"
#include "brasko/app/FileCommands.h"
#include "brasko/app/FileMenu.h"
#include "brasko/app/GridIntervalChange.h"
#include "brasko/app/GridPointEdit.h"
#include "brasko/app/ManualHaulEntry.h"
#include "brasko/app/MenuTree.h"
#include "brasko/app/PlanEditing.h"
#include "brasko/app/PlanHeightEdit.h"
#include "brasko/app/RecordMarks.h"
#include "brasko/app/VolumeEdit.h"
#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/ForcedChange.h"
#include "brasko/calc/ManualHaulGroups.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Project.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "support/FileTestSupport.h"
#include "support/HelpDocument.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

// Walks every context once: a set catches a repeated name, each number must lie in 10003..10138,
// and the windows are counted separately, so 42 of the 210 entries are forms and the rest are menu
// items.
TEST(HelpContexts, TwoHundredTenUniqueAssignmentsInRange) {
  std::set<std::string> names;
  int forms = 0;
  for (const HelpContext& c : HelpContexts()) {
    // insert() returns false in .second when the name is already in the set, so a repeated
    // assignment fails here and prints its name.
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_GE(c.number, 10003) << c.name;
    EXPECT_LE(c.number, 10138) << c.name;
    // The bool adds 0 or 1; every name starting with 'T' counts as a window, plus "Frm_Menu",
    // which has no such prefix.
    forms += c.name[0] == 'T' || std::string(c.name) == "Frm_Menu";
  }
  EXPECT_EQ(HelpContexts().size(), 210u);
  EXPECT_EQ(forms, 42);
}

// Each pair is a main-menu item and the pop-up item, button or window that does the same thing, so
// both must open the same topic.
TEST(HelpContexts, TwinsShareTheirNumber) {
  const std::pair<const char*, const char*> twins[] = {
      {kMnu_TSetK, kK1},   {kMnu_TSetTBL, kKJ1}, {kMnu_ZSetI, kK14},    {kMnu_ZSetK, kK7},
      {kMnu_ZSetCo, kK20}, {kMnu_ZSetTB, kK22},  {kMnu_CIK, kMenuItem1}, {kMnu_COK, kMenuItem14},
      {kMnu_COPL, kMenuItem32}, {kMnu_HelpV, "TAboutBox"}, {"Frm_Menu", "TFrm_Zahyo"}, {kMnu_DspOp, "TFrm_DspOp"}};
  for (auto [main, twin] : twins) {
    // Checked first so that two names that both have no number (0 and 0) cannot pass the equality
    // below.
    EXPECT_NE(HelpContextOf(main), 0) << main;
    EXPECT_EQ(HelpContextOf(main), HelpContextOf(twin)) << main << " " << twin;
  }
  // Two fixed numbers pin the table to the help document; the second shows that a
  // namespace-qualified class name is looked up as well.
  EXPECT_EQ(HelpContextOf(kMnu_ZSetCo), 10085);
  EXPECT_EQ(HelpContextOf("brasko::TFrm_DspOp"), 10129);
}

// Zero means no help context: these items and windows open no topic, and adding one to the table
// would fail here.
TEST(HelpContexts, ItemsLeftOutKeepZero) {
  for (const char* name : {kMnu_CalMD, kMnu_CalAC, kMnu_ZSetMP, kMnu_ZSetV, kMnu_ZAdd, kK23, kV2, kMenuItem64,
                           kMnu_UndoSDS, kMnu_DspK, kMnu_CID, "TFrm_Msg", "TKHV_Draw"})
    EXPECT_EQ(HelpContextOf(name), 0) << name;
}

// The help document is reached from the test data folder, so the test reads the same file that
// ships with the program.
const std::string kDocument = std::string(KELVARO_TEST_DATA) + "/../../brasko/help/brasko.html";

// Cuts the caption before "(&", e.g. "開く(&O)" gives "開く"; with no mnemonic find gives npos and
// substr(0, npos) keeps the whole caption.
std::string WithoutMnemonic(const char* caption) {
  const std::string c(caption);
  return c.substr(0, c.find("(&"));
}

// What names an item in its topic's heading: its caption, or, when a sibling
// in the same menu shares its number (the items of one window), the caption
// of that menu; a pop-up menu is named by the tool button that opens it.
std::string CaptionNamingTheTopic(const MenuEntry& e) {
  // Only called with a non-zero number, because the caller skips items without one.
  const int32_t number = HelpContextOf(e.name);
  bool shared = false;
  // The address comparison leaves out the entry itself; any other item of the same parent menu
  // with the same number makes the number shared.
  for (const MenuEntry& o : MenuEntries())
    shared |= &o != &e && std::string(o.parent) == e.parent && HelpContextOf(o.name) == number;
  if (!shared) return WithoutMnemonic(e.caption);
  // The first menu entry whose name is the parent supplies the caption of the whole menu.
  for (const MenuEntry& m : MenuEntries())
    if (std::string(m.name) == e.parent) return WithoutMnemonic(m.caption);
  // A pop-up menu has no parent entry among the menus, so the tool button whose pop-up it is gives
  // its hint instead.
  for (const ToolButtonEntry& b : ToolButtons())
    if (const char* popup = PopupOfToolButton(b.name); popup && std::string(popup) == e.parent) return b.hint;
  // Nothing found gives an empty caption, which the caller refuses with
  // ASSERT_FALSE(caption.empty()).
  return "";
}

// The windows whose number no menu item carries, by their captions.
const std::map<std::string, std::string> kFormsWithoutItem{
    {"Frm_Menu", "メイン画面"}, {"TFrm_Zahyo", "座標入力"}, {"TFrm_Kouku", "工区登録"}};

// For each context number, the topic it lands on must have a heading that contains the caption
// naming it, and the number must be anchored exactly once in the document.
TEST(HelpDocument, EveryNumberLandsOnTheTopicOfItsCommandOrWindow) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  // A set per number: the items of one window all map to the same parent caption, so it is
  // expected once.
  std::map<int32_t, std::set<std::string>> captions;
  // Separators have no command, and items with number 0 open no topic, so neither adds a caption.
  for (const MenuEntry& e : MenuEntries())
    if (e.kind != MenuEntryKind::Separator && HelpContextOf(e.name) != 0)
      captions[HelpContextOf(e.name)].insert(CaptionNamingTheTopic(e));
  for (const HelpContext& c : HelpContexts()) {
    const std::string number = platform::Format("%d", c.number);
    const kelvaro_test::HelpSection* section = doc.SectionOf(number);
    ASSERT_NE(section, nullptr) << c.name << " " << c.number;
    EXPECT_EQ(doc.AnchorCount(number), 1) << number;
    std::set<std::string> expected = captions[c.number];
    // A number that no menu item carries must belong to one of the three windows listed above; any
    // other such context stops the test with its name.
    if (expected.empty()) {
      const auto form = kFormsWithoutItem.find(c.name);
      ASSERT_NE(form, kFormsWithoutItem.end()) << c.name << " has no menu item and no caption here";
      expected.insert(form->second);
    }
    // Each caption is looked for as a substring, so the heading may hold more text around it.
    for (const std::string& caption : expected) {
      ASSERT_FALSE(caption.empty()) << c.name;
      EXPECT_NE(section->heading.find(caption), std::string::npos)
          << c.name << " " << c.number << " lands on \"" << section->heading << "\", not on " << caption;
    }
  }
  // Checked again for the three windows, because a window can share its number with menu items
  // (Frm_Menu and TFrm_Zahyo are twins) and then its own caption was not in the expected set
  // above.
  for (const auto& [name, caption] : kFormsWithoutItem)
    EXPECT_NE(doc.SectionOf(platform::Format("%d", HelpContextOf(name)))->heading.find(caption), std::string::npos)
        << name;
}

TEST(HelpDocument, EveryTopicOnceInTheContentsWithTheWorkflowFirst) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(doc.ContentsProblems(), std::vector<std::string>{});
  // One link per section, with exactly one section having no contents link.
  EXPECT_EQ(doc.ContentsLinks().size(), doc.sections().size() - 1);
}

TEST(HelpDocument, NoTopicIsASingleSentence) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  // These calls pin the counting helpers first: a paragraph holding only a link (目次へ) adds no
  // sentence, and each li and dt counts as one list entry.
  EXPECT_EQ(kelvaro_test::HelpDocument::Sentences("<p>一つ。</p>"), 1);
  EXPECT_EQ(kelvaro_test::HelpDocument::Sentences("<p>一つ。二つ。</p><p><a>目次へ</a></p>"), 2);
  EXPECT_EQ(kelvaro_test::HelpDocument::ListEntries("<ul><li>a</li><li>b</li></ul><dl><dt>c</dt></dl>"), 3);
  EXPECT_EQ(doc.ThinTopics(), std::vector<std::string>{});
}

// What the save names when a value of the project is beyond what its file holds.
std::string UnsavableMeshWidth() {
  // A fresh project with only the mesh width set far out of range, so that value is the one the
  // message names.
  Project p;
  p.Design.MeshWidthI = 1e300;
  return FindUnusableProjectValue(p);
}

TEST(HelpDocument, EachRefusalIsToldInTheTopicWhereItShows) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  // The message built with "%s" stands for any field; the next line checks it is told with ○ where
  // the field name goes.
  const std::string anyField = TooLargeMessage("%s");
  ASSERT_EQ(kelvaro_test::HelpDocument::MessageAsTold(anyField), "○の値が大きすぎます。");
  const struct {
    const char* topic;
    std::string message;
  } cases[] = {
      {"10004", anyField},                            // 座標入力
      {"10004", TooLargeMessage(kCoordinateXField)},  // the field the topic quotes as an example
      {"10007", kNotNumberMessage},
      {"10007", anyField},  // ﾒｯｼｭ土量・ﾌﾞﾛｯｸ土量, 搬入・搬出ﾌﾞﾛｯｸ
      {"10127", kNotNumberMessage},
      {"10127", anyField},
      {"10122", kGridNumberRangeMessage},
      {"10122", anyField},
      {"10122", kThicknessLevelTooLargeMessage},
      {"10111", anyField},
      {"10070", kGridReferenceRangeMessage},
      {"10070", kGridNumbersRangeMessage},
      {"10070", kGridReferenceFarMessage},
      {"10070", TooLargeMessage("新しい格子点間隔")},
      {"10070", kIntervalTooLargeMessage},
      {"10070", kIntervalTooManyMessage},
      {"10070", kIntervalNotMultipleMessage},
      {"10098", kModelHeightsTooLargeMessage},
      {"10098", kLeastCutPlaneZeroMessage},
      {"10099", kPlanHeightTooLargeMessage},
      {"10071", kForcedCutTooLargeMessage},
      {"10071", kForcedFillTooLargeMessage},
      {"10118", kUnsavableContentMessage},
      {"10118", UnsavableMeshWidth()},
      {"10119", kUnsavableContentMessage},
      {"10009", kCsvReadFailedMessage},
      {"10009", kUndeterminedLayersMessage},
      {"10012", platform::Format(kResultBeyondTheFileFormat, "ﾒｯｼｭ内運土")},
      {"10012", platform::Format(kResultBeyondTheFileFormat, "ﾌﾞﾛｯｸ集計")},
      {"10012", platform::Format(kResultBeyondTheFileFormat, "ﾌﾞﾛｯｸ内運土")},
      {"10012", platform::Format(kResultBeyondTheFileFormat, "手動運土計算")},
      {"10012", platform::Format(kResultBeyondTheFileFormat, "自動運土計算")},
      {"10071", platform::Format(kEditBeyondTheFileFormat, kForcedChangeStep)},
      {"10108", platform::Format(kEditBeyondTheFileFormat, kManualHaulEntryStep)},
      {"10108", platform::Format(kEditBeyondTheFileFormat, kManualHaulCorrectionStep)},
      {"10107", platform::Format(kEditBeyondTheFileFormat, kManualHaulDeletionStep)},  // 単一指定
      {"10109", platform::Format(kEditBeyondTheFileFormat, kManualHaulDeletionStep)},  // 複数指定
      {"10007", platform::Format(kEditBeyondTheFileFormat, kMeshVolumeEditStep)},
      {"10007", platform::Format(kEditBeyondTheFileFormat, kBlockVolumeEditStep)},
      {"10007", platform::Format(kEditBeyondTheFileFormat, CarryBlockEditStep(0, false).c_str())},
      {"10007", platform::Format(kEditBeyondTheFileFormat, CarryBlockEditStep(0, true).c_str())},
      {"10007", platform::Format(kEditBeyondTheFileFormat, CarryBlockEditStep(1, false).c_str())},
      {"10007", platform::Format(kEditBeyondTheFileFormat, CarryBlockEditStep(1, true).c_str())},
      {"10127", platform::Format(kEditBeyondTheFileFormat, CarryBlockEditStep(2, false).c_str())},
      {"10127", platform::Format(kEditBeyondTheFileFormat, CarryBlockEditStep(2, true).c_str())},
      {"10009", platform::Format(kEditBeyondTheFileFormat, kCsvImportStep)},
  };
  // Each pair is checked on its own, so every missing message is reported, shown in the form the
  // document should hold it.
  for (const auto& c : cases)
    EXPECT_TRUE(doc.Tells(c.topic, c.message))
        << c.topic << " does not tell " << kelvaro_test::HelpDocument::MessageAsTold(c.message);
}

// Whether the topic tells a box as the program shows it: each of its lines,
// every number in a line taken as a variable part ("格子点(I=3, J=-1)" is
// told as "格子点(I=○, J=○)").
::testing::AssertionResult TellsBox(const kelvaro_test::HelpDocument& doc, const std::string& topic,
                                    const std::string& box) {
  std::size_t from = 0;
  // "<=" also visits the empty piece after a trailing newline; empty lines are skipped below.
  while (from <= box.size()) {
    std::size_t end = box.find('\n', from);
    // The last line has no newline of its own and runs to the end of the box.
    if (end == std::string::npos) end = box.size();
    const std::string line = box.substr(from, end - from);
    std::string format;
    for (std::size_t k = 0; k < line.size(); ++k) {
      // A '-' starts a number only when a digit follows, so "J=-1" becomes "J=%d" while a dash
      // standing alone is kept as text.
      const bool number = std::isdigit(static_cast<unsigned char>(line[k])) ||
                          (line[k] == '-' && k + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[k + 1])));
      if (!number) {
        format += line[k];
        continue;
      }
      // The run of digits is swallowed after writing one "%d"; a decimal such as "1.5" therefore
      // becomes "%d.%d".
      format += "%d";
      while (k + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[k + 1]))) ++k;
    }
    if (!line.empty() && !doc.Tells(topic, format))
      return ::testing::AssertionFailure()
             << topic << " does not tell " << kelvaro_test::HelpDocument::MessageAsTold(format);
    // After the last line end equals box.size(), so from passes the size and the loop ends.
    from = end + 1;
  }
  return ::testing::AssertionSuccess();
}

// The boxes one command shows for each of `paths`: exactly one each.
std::vector<std::string> OneBoxEach(const std::vector<std::string>& paths,
                                    const std::function<void(FileMenuContext&, platform_test::PlatformDoubles&,
                                                             const std::string&)>& run,
                                    const std::string& startFolder) {
  // Each path gets its own doubles and project, so no message or state carries over from one path
  // to the next.
  std::vector<std::string> boxes;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    platform_test::PlatformDoubles doubles;
    // Every box shown is answered Ok, so the command can run to its end without a scripted answer.
    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
    Project p;
    kelvaro::FileLocations loc;
    loc.StartFolder = startFolder;
    FileMenuContext ctx{p, loc};
    run(ctx, doubles, path);
    // More than one box for one failure fails here; only the first box is kept, and the guard
    // keeps an empty list from being indexed.
    EXPECT_EQ(doubles.messages.shown().size(), 1u) << "one box for each failure";
    if (!doubles.messages.shown().empty()) boxes.push_back(doubles.messages.shown()[0].text);
  }
  return boxes;
}

// 開く tells every message a failed open shows, as the command shows it, one
// box for each failure (a file of another kind, one that is no project, one
// that is gone, one of each kind of damaged content); ﾌｧｲﾙ tells the save
// question.
TEST(HelpDocument, EachMessageOfAFailedOpenIsToldInTheTopicOfOpen) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  // The save question shown before a file is replaced belongs to the ﾌｧｲﾙ topic.
  EXPECT_TRUE(doc.Tells("10006", kSaveChangesQuestion));
  brasko_test::TempFolder folder;
  brasko_test::WriteWholeFile(folder / "site.csv", "1,1,100.0\r\n");
  brasko_test::WriteWholeFile(folder / "notes.pdw", "no project in here\r\n");
  // gone.pdw is never written, so it stands for a file that has disappeared.
  std::vector<std::string> paths = {folder / "site.csv", folder / "notes.pdw", folder / "gone.pdw"};
  for (const brasko_test::DamagedProjectFile& file : brasko_test::kDamagedProjectFiles) {
    // The name is built from paths.size(), so every damaged file gets a different name, the first
    // being damaged3.pdw.
    paths.push_back(folder / (std::string("damaged") + std::to_string(paths.size()) + ".pdw"));
    brasko_test::WriteDamagedProjectFile(file, paths.back());
  }
  const std::vector<std::string> boxes = OneBoxEach(
      paths,
      [](FileMenuContext& ctx, platform_test::PlatformDoubles&, const std::string& path) {
        // The test relies on recent entry 1 reading RecentFiles[0], so the path is opened as a
        // recent file without a file dialog.
        ctx.files.RecentFiles[0] = path;
        OpenRecentFile(ctx, 1);
      },
      folder.path());
  for (const std::string& box : boxes) EXPECT_TRUE(TellsBox(doc, "10116", box));
  // Between them the three plain failures give two different texts, and each damaged kind must
  // give its own.
  EXPECT_EQ(std::set<std::string>(boxes.begin(), boxes.end()).size(), 2 + std::size(brasko_test::kDamagedProjectFiles));
}

// 条件読み込み tells its own failures: it reads whatever file is chosen, so a
// file of another kind fails as a file that is no project, and a condition
// that is not a number names itself.
TEST(HelpDocument, EachMessageOfAFailedConditionsLoadIsToldInItsTopic) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  brasko_test::TempFolder folder;
  brasko_test::WriteWholeFile(folder / "site.csv", "1,1,100.0\r\n");
  brasko_test::WriteWholeFile(folder / "notes.pdw", "no project in here\r\n");
  std::vector<std::string> paths = {folder / "site.csv", folder / "notes.pdw", folder / "gone.pdw"};
  for (const brasko_test::DamagedProjectFile& file : brasko_test::kDamagedProjectFiles) {
    // Only the damaged kinds that reach the conditions part of the file are used here.
    if (!file.inConditions) continue;
    paths.push_back(folder / (std::string("damaged") + std::to_string(paths.size()) + ".pdw"));
    brasko_test::WriteDamagedProjectFile(file, paths.back());
  }
  const std::vector<std::string> boxes = OneBoxEach(
      paths,
      [](FileMenuContext& ctx, platform_test::PlatformDoubles& doubles, const std::string& path) {
        // LoadConditions asks for a file, and the file dialog double hands it this path.
        doubles.files.ExpectOpen(path);
        LoadConditions(ctx);
      },
      folder.path());
  // One box per path, in the order of the paths, so boxes[0] is the one for site.csv.
  ASSERT_EQ(boxes.size(), paths.size());
  EXPECT_EQ(boxes[0], kReadFailedMessage) << "a file of another kind is read, not refused by its name";
  for (const std::string& box : boxes) EXPECT_TRUE(TellsBox(doc, "10117", box));
  // The success message has to be told in the same topic as the failures.
  EXPECT_TRUE(doc.Tells("10117", kConditionsLoadedMessage));
}

// 新規 tells every message of a template it cannot use: missing, cut short,
// and each kind of damaged content.
TEST(HelpDocument, EachMessageOfAnUnusableTemplateIsToldInTheTopicOfNew) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  // The first template writes nothing, so the file is missing; the second writes six bytes, a file
  // cut short.
  std::vector<std::function<void(const std::string&)>> templates = {
      [](const std::string&) {},
      [](const std::string& path) { brasko_test::WriteWholeFile(path, std::string("\x85\x00\x00\x00\x01\x02", 6)); }};
  for (const brasko_test::DamagedProjectFile& file : brasko_test::kDamagedProjectFiles)
    templates.push_back([&file](const std::string& path) { brasko_test::WriteDamagedProjectFile(file, path); });
  std::set<std::string> told;
  for (std::size_t k = 0; k < templates.size(); ++k) {
    SCOPED_TRACE(k);
    // A fresh folder per template, used as the start folder as well, so NewProject finds only the
    // template written for this case.
    brasko_test::TempFolder folder;
    templates[k](folder / kelvaro::kTemplateFileName);
    const std::vector<std::string> boxes = OneBoxEach(
        {folder / kelvaro::kTemplateFileName},
        [](FileMenuContext& ctx, platform_test::PlatformDoubles&, const std::string&) { NewProject(ctx); },
        folder.path());
    for (const std::string& box : boxes) {
      EXPECT_TRUE(TellsBox(doc, "10115", box));
      told.insert(box);
    }
  }
  // Every kind of unusable template must show a message of its own: if two kinds showed the same
  // text, the set would be smaller.
  EXPECT_EQ(told.size(), templates.size());
}

}  // namespace
}  // namespace brasko
