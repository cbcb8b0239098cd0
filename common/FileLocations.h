// Where the project lives and where the program was started: the start
// folder, the data folder, the current and last file names, and the five
// recent files. Program state, not part of the project file; filepath.env in
// the start folder remembers it from one run to the next.
//
// Paths are kept as the operating system spells them (bytes unchanged);
// folders always end in '/'.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvaro {

constexpr int kRecentFileCount = 5;
// Longest texts filepath.env may carry (bytes); a longer line is ignored.
constexpr std::size_t kFolderLimit = 511;
constexpr std::size_t kFileNameLimit = 255;
constexpr std::size_t kRecentPathLimit = 511;

inline constexpr const char* kFilePathEnvName = "filepath.env";
inline constexpr const char* kTemplateFileName = "pirndata.ini";
inline constexpr const char* kDataFileExtension = ".pdw";

struct FileLocations {
  std::string StartFolder;      // current folder when the program started
  std::string DataFolder;       // folder of the current project file
  std::string CurrentFileName;  // without folder and extension; empty: 無題
  std::string LastFileName;     // last file opened or saved; kept when untitled
  std::array<std::string, kRecentFileCount> RecentFiles;  // full paths, most recent first
};

// Appends '/' unless the folder already ends in one (an empty folder stays
// empty).
std::string WithTrailingSeparator(std::string folder);

// Sets every field from startFolder and startFolder/filepath.env: line 1
// the data folder, line 2 the last file name, lines 3 to 7 the recent
// files. A missing file leaves the data folder at the start folder and the
// list empty. CR LF and LF are both accepted; a line that is too long, and
// any line the file does not have, leaves its field at its default (empty,
// or the start folder for the data folder).
//
// Tindel keeps the same layout under another name (filepath2.env): pass it
// as envName.
void LoadFilePathEnv(FileLocations& loc, const std::string& startFolder,
                     const char* envName = kFilePathEnvName);

// Writes startFolder/filepath.env (LF line ends) unless both the current and
// the last file name are empty. An entry that would not read back as it is
// (a line break in it, a CR at its end, longer than the reader takes) is
// written as an empty line. Returns 0 when written, 1 when there was nothing
// to write, -1 when the file could not be written.
int SaveFilePathEnv(const FileLocations& loc, const char* envName = kFilePathEnvName);

// Puts `path` at the top of the recent list: an entry equal to it byte for
// byte moves up, otherwise the oldest entry drops out. An empty path
// changes nothing. Returns 0.
int AddRecentFile(FileLocations& loc, const std::string& path);

// The caption of recent entry k (0-based): the path and " (&1)" .. " (&5)".
std::string RecentFileCaption(int k, const std::string& path);

// The name a project or section file shows while it has none.
inline constexpr const char* kUntitledName = "無題";
// The question before replacing another existing file by Save As:
// "<name> は既に存在します。上書きしますか？".
std::string OverwriteQuestion(const std::string& fileName);
// Whether something (a file or a folder) exists at the path.
bool PathExists(const std::string& path);
// Whether a regular file exists at the path.
bool IsRegularFile(const std::string& path);
// Whether two paths name the same file (the same text, or the same file
// through another spelling or a link).
bool SameFile(const std::string& a, const std::string& b);
// DataFolder + CurrentFileName + ".pdw".
std::string CurrentDataFilePath(const FileLocations& loc);
// StartFolder + "pirndata.ini".
std::string TemplatePath(const FileLocations& loc);

// Splits a file path into its folder (up to and including the last '/';
// empty when there is none) and its name without the last extension.
void SplitFilePath(std::string_view path, std::string& folder, std::string& nameWithoutExtension);
// The last extension of the file name, with its dot ("" when none).
std::string FileExtension(std::string_view path);
// True when the extension is ".pdw" in any case.
bool HasDataFileExtension(std::string_view path);

}  // namespace kelvaro
