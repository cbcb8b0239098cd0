/*
 * Encodes the project as the perspective file, writes it through an atomic writer into the start
 * folder while a progress window is shown, and starts the viewer there only if the write
 * succeeded.
 */
#include "brasko/app/PerspectiveExport.h"

#include <filesystem>

#include "brasko/app/MainCommands.h"
#include "brasko/io/PerspectiveFile.h"
#include "brasko/io/ProjectFile.h"
#include "common/AtomicFile.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramRunner.h"
#include "platform/core/Progress.h"

namespace brasko {

int ExportPerspective(const Project& p, const std::string& startFolder) {
  bool written = false;
  {
    platform::ProgressScope progress(kDrawingSettingsStartingText);
    const std::string bytes = EncodePerspectiveFile(p);
    kelvaro::AtomicFileWriter file;
    const std::string path = (std::filesystem::path(startFolder) / kPerspectiveFileName).string();
    // The chain short-circuits: a failed Open skips Write, and a failed Write skips Commit.
    written = file.Open(path) && file.Write(bytes) && file.Commit();
  }
  if (!written) {
    platform::ShowMessage(kWriteFailedMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return -1;
  }
  // The runner's result is not examined, so 0 is returned after any run attempt.
  platform::RunProgramAndWait("PirnPar.exe", startFolder);
  return 0;
}

}  // namespace brasko
