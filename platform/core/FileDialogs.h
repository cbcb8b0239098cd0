// Open and save dialogs.
//
//   platform::FileDialogRequest req;
//   req.title = "開く";
//   req.folder = dataFolder;
//   req.filter = "ﾃﾞｰﾀﾌｧｲﾙ(*.pdw)|*.pdw|全てのﾌｧｲﾙ(*.*)|*.*";
//   req.defaultExt = "pdw";
//   if (auto chosen = platform::FileDialogs().Open(req)) Load(chosen->path);
//
// The filter is the Windows form: description|patterns pairs separated by
// "|", several patterns in one pair separated by ";". Patterns match case-
// insensitively ("*.pdw" finds DATA.PDW). Paths are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileDialogRequest {
  std::string title;
  std::string folder;      // start folder; empty for the current one
  std::string fileName;    // proposed name (save) or preselected file
  std::string filter;      // "description|*.pdw|description|*.*"
  int filterIndex = 1;     // 1-based pair shown first
  std::string defaultExt;  // without the dot; added to a typed name without extension
  // Save only: let the dialog itself ask before replacing an existing file.
  // Off by default: the callers ask through Messages(), in the programs'
  // own words, where a test can see the question.
  bool confirmOverwrite = false;
};

struct FileDialogResult {
  std::string path;     // absolute
  int filterIndex = 1;  // the pair chosen when the dialog closed
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The chosen file, or nothing when the user cancelled.
  virtual std::optional<FileDialogResult> Open(const FileDialogRequest& request) = 0;
  virtual std::optional<FileDialogResult> Save(const FileDialogRequest& request) = 0;
};

// The current service; before one is installed every dialog is cancelled.
FileDialogService& FileDialogs();
// Installs a service (not owned; nullptr restores the fallback) and returns
// the one installed before.
FileDialogService* SetFileDialogs(FileDialogService* service);

struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;  // "*.pdw", "*.*"
};

// Splits a Windows filter string into its pairs; a description without its
// pattern part gets "*".
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

// Wildcard match of a file name (no folder) against one pattern: "*" any run,
// "?" one character, ASCII letters without regard to case. "*.*" matches
// every name, with or without a dot.
bool MatchesFilePattern(std::string_view fileName, std::string_view pattern);
bool MatchesFileFilter(std::string_view fileName, const FileFilter& filter);

// The name with defaultExt added when it has no extension of its own
// (a typed "site1" becomes "site1.pdw"; "site1.old" stays).
std::string WithDefaultExtension(std::string_view path, std::string_view defaultExt);

}  // namespace platform
