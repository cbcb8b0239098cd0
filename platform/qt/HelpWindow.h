// The help window both programs share: one HTML document of the program
// (CP932, one section per help context number, anchored by the number, and a
// contents list anchored "contents") shown in a text browser.
//
//   platform::ShowHelp(document, 10135, parent);    // the section of 10135
//   platform::InstallHelpKey(document, contextOf);  // F1 in any window
//
// A window's help context is its "HelpContext" property; InstallHelpKey gives
// each window the number contextOf returns for it when the window is
// polished, so a form carries its number from its first show.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class QTextBrowser;

namespace platform {

inline constexpr const char* kHelpContextProperty = "HelpContext";
inline constexpr const char* kHelpMissingMessage = "ﾍﾙﾌﾟﾌｧｲﾙ(%s)が見つかりませんでした。";
inline constexpr const char* kHelpNotAFileMessage = "ﾍﾙﾌﾟﾌｧｲﾙ(%s)はﾌｧｲﾙではありません。";
inline constexpr const char* kHelpUnreadableMessage = "ﾍﾙﾌﾟﾌｧｲﾙ(%s)を読み込めませんでした。";
// The largest help document read: ours take under 100 KB. A larger file is
// none of ours (a text browser would take minutes over it) and is not found.
inline constexpr std::uint64_t kLargestHelpDocument = std::uint64_t{16} << 20;
inline constexpr const char* kHelpTopicMissingMessage = "ﾍﾙﾌﾟの項目( %d )が見つかりませんでした。";

class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  // Loads the document (CP932). False when it cannot be read, with the
  // message of the reason in *why when asked (one of the kHelp...Message
  // texts above, its %s for the path): missing or larger than
  // kLargestHelpDocument, no file, or unreadable (not CP932 among them).
  bool Load(const std::string& path, const char** why = nullptr);
  // Scrolls to the section of the number (0: the contents). False when the
  // document has no such section.
  bool ShowSection(int32_t context);
  QTextBrowser* Browser() const { return browser_; }
  const std::string& Document() const { return path_; }

 private:
  QTextBrowser* browser_ = nullptr;
  std::string path_;
  std::string html_;
};

// Opens the one help window of the program (made on first use, not modal)
// at the section of `context`. A document that cannot be read or a missing
// section gives a message; false then (the window shows the contents when
// only the section is missing).
bool ShowHelp(const std::string& documentPath, int32_t context, QWidget* parent);
// The help window if one was opened.
HelpWindow* CurrentHelpWindow();

// F1 in any window of the program opens the section of the window's help
// context (nothing when it is 0); windows get their number from contextOf.
void InstallHelpKey(std::string documentPath, std::function<int32_t(const QWidget*)> contextOf);

}  // namespace platform
