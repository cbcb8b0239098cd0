// What a digitizer tablet sends, as the editor's tablet reading takes it:
// the first byte chooses the tablet model and the layer line, each further
// byte below 0x08 cuts the stream into another read of the port (so records
// arrive whole, split or several at once), and the rest is the line's bytes.
// The stream ends with the model's end record. Then what a user does next:
// the mode ended with the edits kept, the document saved and opened again,
// and every section converted.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RecordingCanvas.h"
#include "platform/core/SerialLine.h"
#include "support/FuzzSupport.h"
#include "support/SectionFollowUp.h"
#include "tindel/core/EditorModes.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionView.h"
#include "tindel/core/TabletReading.h"

namespace {

// A line that opens on any device and hands over what the input says.
class FuzzSerialLine : public platform::SerialLine {
 public:
  bool Open(const std::string&, const platform::SerialSettings&, std::string*) override { return open_ = true; }
  bool IsOpen() const override { return open_; }
  void Close() override { open_ = false; }
  bool Write(std::string_view) override { return open_; }
  void Receive(std::string_view bytes) {
    if (open_ && OnData) OnData(bytes);
  }

 private:
  bool open_ = false;
};

FuzzSerialLine* g_line = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  kelvaro_fuzz::FuzzRun run;
  platform::SerialLineFactory previous = platform::SetSerialLineFactory([] {
    auto line = std::make_unique<FuzzSerialLine>();
    g_line = line.get();
    return std::unique_ptr<platform::SerialLine>(std::move(line));
  });

  auto doc = kelvaro_fuzz::TwoSections();
  doc->SectionList.CurrentSectionIndex = 0;
  doc->LoadWorkingSection(0);
  doc->Tablet.Model = data[0] % 3;
  doc->WorkingSection.CurrentLayer = data[0] / 3 % tindel::kLayerLineCount;
  doc->View.Scale = 5.0;
  tindel::EditorState editor;
  editor.UiMode = tindel::kUiTabletReading;
  platform::RecordingCanvas canvas(200, 150);
  tindel::SectionViewRenderer view(*doc, editor, canvas);
  {
    tindel::TabletReading tablet(*doc, view, [](const std::string&) {});
    tablet.Redraw = [&view] { view.RedrawView(); };
    if (!tablet.BeginMode() || !tablet.StartReading()) kelvaro_fuzz::Fail("the tablet reading did not start");

    std::string read;
    for (size_t i = 1; i < size; ++i) {
      if (data[i] < 0x08) {
        g_line->Receive(read);
        read.clear();
      } else {
        read.push_back(static_cast<char>(data[i]));
      }
    }
    g_line->Receive(read);
    g_line->Receive(doc->Tablet.Model == 0 ? "\r00000,00000,2\r" : "\rCE\r");
    if (tablet.TabletState != tindel::kTabletIdle) kelvaro_fuzz::Fail("the end record did not end the reading");
    if (!tablet.EndMode()) kelvaro_fuzz::Fail("the end of the mode was refused");
  }
  for (const tindel::LayerLine& line : doc->WorkingSection.Lines)
    if (line.Count() > tindel::kMaxLinePoints) kelvaro_fuzz::Fail("a line passed its point limit");
  platform::SetSerialLineFactory(std::move(previous));
  g_line = nullptr;

  kelvaro_fuzz::SaveAndReopen(*doc, run);
  kelvaro_fuzz::ConvertEverySection(*doc, run);
  return 0;
}
