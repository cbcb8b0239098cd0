// The edits of the data keep a project the reader took savable. A file may
// hold derived values up to the reader's limit, far above any site, and
// nothing ties them to each other: a haul may take out more than its block
// holds, a total may differ from its items. An edit over such values (a
// total scaled and summed again, a distance between centroids near the
// limit, the soil moved by hand given back or taken out again) can leave a
// value beyond the limit; the edit is then refused with one box naming the
// step and the record, and the project stays as it was: its file image, its
// changed mark and its view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brasko/app/CarryBlockEdit.h"
#include "brasko/app/CsvImport.h"
#include "brasko/app/ManualHaulEntry.h"
#include "brasko/app/VolumeEdit.h"
#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/ForcedChange.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/calc/ManualHaulGroups.h"
#include "brasko/io/CsvCarry.h"
#include "brasko/io/CsvVolume.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "support/FileTestSupport.h"
#include "support/ManualHaulFixture.h"
#include "support/PlatformDoubles.h"
#include "support/RecordingPlanView.h"

namespace brasko_test {
namespace {

// Within the reader's limit; two of them, or one doubled, are not.
constexpr double kNear = 0.6 * kDerivedValueLimit;

// A mesh volume CSV line after its section, I and J.
constexpr const char* kMeshLineValues = "100,1,2,3,10,2,7,0,0,0,0,0,0,0,0,0,1,13,4,5,6,0.5,0.3,8,8.8\r\n";

class SavableEdits : public ManualHaulFixture {
 public:
  using ManualHaulFixture::Haul;
  using ManualHaulFixture::p;

  void SetUp() override {
    ManualHaulFixture::SetUp();
    editor = EditorState{};
    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
    // Cut block A, fill block B, a carry-in and a carry-out block, one
    // section (0) of the whole site.
    a = Block(0, {{kSand, 100}, {kSoftRock1, 50}}, {}, 10, 10, 1);
    b = Block(0, {}, {{kFill, 200}}, 0, 0, 0, 50, 50, 2);
    in = CarryIn(0, 80, 20, 20, 1);
    out = CarryOut(0, 300, 60, 60, 0);
    p->Calc.VolumeEditBasis = 0;
    p->Calc.VolumeEditStage = 0;
    plan.Attach(*p);
  }

  // Two hauls of kNear each from the carry-in block or block A to block B:
  // each within the limit, taken out together they are not.
  void TwoHaulsFrom(int sourceKind, int source) {
    for (int order = 1; order <= 2; ++order) {
      const int k = Haul(sourceKind, source, kBlockNode, b, {{kSand, kNear}}, {{kFill, kNear}}, 0, 1, order);
      p->ManualHaulTable[std::size_t(k)].Volume = kNear;
    }
  }

  std::string Image() const { return EncodeDataFile(*p); }

  platform_test::PlatformDoubles doubles;
  RecordingPlanView plan;
  EditorState editor;
  TempFolder folder;
  int a = 0, b = 0, in = 0, out = 0;
};

struct EditCase {
  const char* name;
  std::function<void(SavableEdits&)> plant;
  // Runs the edit as its dialog or command does; false when it was refused.
  std::function<bool(SavableEdits&)> run;
  std::string step;
};

TEST_F(SavableEdits, AnEditWhoseResultsTheFileCannotHoldIsRefusedAndChangesNothing) {
  const EditCase cases[] = {
      {"強制変更 with the totals shown, a block's items near the limit",
       [](SavableEdits& f) {
         // Items 1 and 2 of A after the haul, each near the limit; the total
         // as the file holds it.
         BlockRecord& r = f.p->BlockAfterHaulTable[std::size_t(f.a)];
         r.Volume[kSand] = r.Volume[kSoftRock1] = kNear;
         f.p->BlockRemainingTable[std::size_t(f.a)] = r;
       },
       [](SavableEdits& f) {
         const CutFillTotals now = ForcedChangeCurrent(*f.p, f.p->ViewState.DisplaySection);
         ForcedChangeField refused = ForcedChangeField::None;
         const int result =
             ForcedChangeOk(*f.p, FormatForcedTotal(*f.p, now.Cut), FormatForcedTotal(*f.p, now.Fill), &refused);
         EXPECT_EQ(refused, ForcedChangeField::None);
         return result == 0;
       },
       kForcedChangeStep},
      {"a manual haul entered between centroids near the limit",
       [](SavableEdits& f) {
         f.p->BlockRemainingTable[std::size_t(f.a)].Xc = 1.5 * kNear;
         f.p->BlockRemainingTable[std::size_t(f.b)].Xb = -1.5 * kNear;
       },
       [](SavableEdits& f) {
         // As the pick appends it: the ends at the centroids, then the
         // dialog's OK, then the record dropped when the dialog is left.
         ManualHaulRecord r;
         r.SourceKind = r.SinkKind = kBlockNode;
         r.SourceIndex = f.a;
         r.SinkIndex = f.b;
         r.Group = r.Order = 1;
         r.SourceX = f.p->BlockRemainingTable[std::size_t(f.a)].Xc;
         r.SinkX = f.p->BlockRemainingTable[std::size_t(f.b)].Xb;
         const int32_t k = PutManualHaul(*f.p, -1, r);
         ManualHaulEntry e;
         EXPECT_EQ(BeginManualHaulEntry(*f.p, k, 0, e), 0);
         const int result = FinishManualHaulEntry(*f.p, e);
         CloseManualHaulEntry(*f.p, e);
         if (!e.Accepted) DeleteManualHaul(*f.p, k);
         return result >= 0;
       },
       kManualHaulEntryStep},
      {"a manual haul corrected over a distance near the limit, then left",
       [](SavableEdits& f) {
         // 10 over a tenth of kNear: work within the limit; twice that is not.
         const int k = f.Haul(kBlockNode, f.a, kBlockNode, f.b, {{kSand, 10}}, {{kFill, 10}}, 0, 1, 1, kNear / 10);
         f.p->ManualHaulTable[std::size_t(k)].Work = kNear;
         ReapplyManualHauls(*f.p);
         // What is left of A as another program wrote it, finer than the
         // volume's decimals: given back and applied again it would come
         // back rounded.
         f.p->BlockRemainingTable[std::size_t(f.a)].Volume[kSand] = 90.004;
       },
       [](SavableEdits& f) {
         ManualHaulEntry e;
         EXPECT_EQ(BeginManualHaulEntry(*f.p, 0, 1, e), 0);
         e.EntryVolumes[kSand] = e.EntryVolumes[kCutTotal] = 20;
         const int result = FinishManualHaulEntry(*f.p, e);
         CloseManualHaulEntry(*f.p, e);  // キャンセル after the box
         return result >= 0;
       },
       kManualHaulCorrectionStep},
      {"a manual haul deleted by the pick, its block near the limit",
       [](SavableEdits& f) {
         f.Haul(kBlockNode, f.a, kBlockNode, f.b, {{kSand, kNear}}, {{kFill, 10}});
         f.p->BlockRemainingTable[std::size_t(f.a)].Volume[kSand] = kNear;
       },
       [](SavableEdits& f) { return DeleteManualHaulAt(*f.p, 0) > 0; }, kManualHaulDeletionStep},
      {"a group of manual hauls deleted, its block near the limit",
       [](SavableEdits& f) {
         f.Haul(kBlockNode, f.a, kBlockNode, f.b, {{kSand, kNear}}, {{kFill, 10}});
         f.p->BlockRemainingTable[std::size_t(f.a)].Volume[kSand] = kNear;
       },
       [](SavableEdits& f) { return DeleteManualHaulGroup(*f.p, 0, 1) >= 0; }, kManualHaulDeletionStep},
      {"a block's item typed over beside items near the limit",
       [](SavableEdits& f) {
         for (auto* t :
              {&f.p->BlockGroundTable, &f.p->BlockConvertedTable, &f.p->BlockAfterHaulTable, &f.p->BlockRemainingTable})
           (*t)[std::size_t(f.a)].Volume[kSoftRock1] = (*t)[std::size_t(f.a)].Volume[kSoftRock2] = kNear;
       },
       [](SavableEdits& f) {
         f.editor.PickMode = kPickBlockVolume;
         f.editor.SelectedIndex = f.a;
         VolumeEditor e(*f.p, f.editor, f.plan.Marks());
         e.FormShow();
         e.fields.H[kSand] = "5";
         e.Edt_H1Change();
         return e.Btn_OkClick();
       },
       kBlockVolumeEditStep},
      {"a mesh's item typed over beside items near the limit",
       [](SavableEdits& f) {
         MeshRecord m;
         m.Section = 0;
         m.Volume[kSand] = 1;
         m.Volume[kSoftRock1] = m.Volume[kSoftRock2] = kNear;
         for (auto* t : {&f.p->MeshGroundTable, &f.p->MeshConvertedTable, &f.p->MeshAfterHaulTable}) (*t)[0] = m;
         f.p->MeshCount = 1;
       },
       [](SavableEdits& f) {
         f.editor.PickMode = kPickMeshVolume;
         f.editor.SelectedIndex = 0;
         VolumeEditor e(*f.p, f.editor, f.plan.Marks());
         e.FormShow();
         e.fields.H[kSand] = "5";
         e.Edt_H1Change();
         return e.Btn_OkClick();
       },
       kMeshVolumeEditStep},
      {"a carry-in block corrected, two hauls from it near the limit",
       [](SavableEdits& f) { f.TwoHaulsFrom(kCarryInNode, f.in); },
       [](SavableEdits& f) {
         f.editor.PickMode = kPickCarryIn;
         f.editor.EditSubMode = 1;
         f.editor.SelectedIndex = f.in;
         CarryBlockEditor e(*f.p, f.editor, f.plan.Marks());
         e.FormShow();
         e.fields.Doryo = "90";
         const bool ok = e.Btn_OkClick();
         if (!ok) e.FormClose();
         return ok;
       },
       CarryBlockEditStep(0, false)},
      {"the carry-out block deleted, two hauls from block A near the limit",
       [](SavableEdits& f) { f.TwoHaulsFrom(kBlockNode, f.a); },
       [](SavableEdits& f) {
         f.editor.PickMode = kPickCarryOut;
         f.editor.EditSubMode = 2;
         f.editor.SelectedIndex = f.out;
         CarryBlockEditor e(*f.p, f.editor, f.plan.Marks());
         e.FormShow();
         const bool ok = e.Btn_OkClick();
         if (!ok) e.FormClose();
         return ok;
       },
       CarryBlockEditStep(1, true)},
      {"carry-in blocks read from CSV, two hauls from one near the limit",
       [](SavableEdits& f) { f.TwoHaulsFrom(kCarryInNode, f.in); },
       [](SavableEdits& f) {
         WriteWholeFile(f.folder / "in.csv", "0,1,90,20,20,1,\"in\"\n");
         return ImportCarryInCsv(*f.p, f.folder / "in.csv", kCsvAdd, kCsvLaterWins) > 0;
       },
       kCsvImportStep},
      {"mesh volumes added from CSV beside a mesh near the limit",
       [](SavableEdits& f) {
         WriteWholeFile(f.folder / "old.csv", std::string("0,4,5,") + kMeshLineValues);
         ASSERT_EQ(ImportMeshVolumeCsv(*f.p, f.folder / "old.csv", kCsvReplace, kCsvLaterWins, 0), 1);
         for (auto* t : {&f.p->MeshGroundTable, &f.p->MeshConvertedTable, &f.p->MeshAfterHaulTable})
           (*t)[0].Volume[kSoftRock1] = kNear;
         // Converted again, the mesh kept beside the file's lines leaves the limit.
         f.p->SoilLayers.ChangeRateAfterHaul[kSoftRock1] = 2;
       },
       [](SavableEdits& f) {
         WriteWholeFile(f.folder / "new.csv", std::string("0,4,6,") + kMeshLineValues);
         return ImportMeshVolumeCsv(*f.p, f.folder / "new.csv", kCsvAdd, kCsvLaterWins, 0) > 0;
       },
       kCsvImportStep},
      {"block volumes added from CSV beside a block near the limit",
       [](SavableEdits& f) {
         for (auto* t : {&f.p->BlockGroundTable, &f.p->BlockConvertedTable, &f.p->BlockAfterHaulTable,
                         &f.p->BlockRemainingTable})
           (*t)[std::size_t(f.a)].Volume[kSoftRock1] = kNear;
         f.p->SoilLayers.ChangeRateAfterHaul[kSoftRock1] = 2;
       },
       [](SavableEdits& f) {
         std::string line = "0,9,1,1,5,5,25,0,0,0,10.0";
         for (int k = 0; k < 20; ++k) line += ",0";
         WriteWholeFile(f.folder / "b.csv", line + "\n");
         return ImportBlockVolumeCsv(*f.p, f.folder / "b.csv", kCsvAdd, kCsvLaterWins, 0) > 0;
       },
       kCsvImportStep},
      {"block volumes read from CSV, two hauls from one near the limit",
       [](SavableEdits& f) { f.TwoHaulsFrom(kBlockNode, f.a); },
       [](SavableEdits& f) {
         // The blocks as they are, written out and read back.
         EXPECT_EQ(WriteBlockVolumeCsv(*f.p, f.folder / "b.csv", 0), 0);
         return ImportBlockVolumeCsv(*f.p, f.folder / "b.csv", kCsvReplace, kCsvLaterWins, 0) > 0;
       },
       kCsvImportStep},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.plant(*this);
    ASSERT_EQ(FindProjectFileProblem(*p), "") << "a file may hold what was planted";
    p->ModifiedFlag = 0;
    const std::string before = Image();
    const std::size_t shownBefore = doubles.messages.shown().size();
    EXPECT_FALSE(c.run(*this));
    EXPECT_EQ(FindProjectFileProblem(*p), "");
    EXPECT_TRUE(Image() == before) << "the project changed";
    EXPECT_EQ(p->ModifiedFlag, 0);
    std::vector<std::string> boxes;
    for (std::size_t k = shownBefore; k < doubles.messages.shown().size(); ++k)
      boxes.push_back(doubles.messages.shown()[k].text);
    EXPECT_EQ(boxes.size(), 1u) << (boxes.empty() ? std::string("no box") : boxes.back());
    if (boxes.size() != 1) continue;
    EXPECT_EQ(doubles.messages.shown().back().caption, "ｴﾗｰ");
    EXPECT_EQ(boxes[0].rfind(platform::Format(kEditBeyondTheFileFormat, c.step.c_str()) + "\n", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(kUnusableValueTail), std::string::npos) << boxes[0];
  }
}

}  // namespace
}  // namespace brasko_test
