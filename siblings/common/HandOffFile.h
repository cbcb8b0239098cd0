// What both stand-ins read alike: the hand-off file that the starting
// program writes into the folder of its files (DirPath.inf for the print
// viewer, DirPath2.inf for the plotter), read as CP932 bytes with CR LF or LF
// line ends. Its first line names the folder that holds the files to show.
// No Qt here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace siblings {

// The line that starts at `pos` without its end (CR LF or LF), and where the
// next one starts; false at the end of the bytes. A last line without an end
// counts. Inline: the readers call it for every line of a file.
inline bool NextLine(std::string_view bytes, std::size_t& pos, std::string_view& line) {
  if (pos >= bytes.size()) return false;
  const std::size_t eol = bytes.find('\n', pos);
  line = bytes.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
  pos = eol == std::string_view::npos ? bytes.size() : eol + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// Splits bytes into lines, as NextLine reads them.
std::vector<std::string> SplitLines(std::string_view bytes);

// The largest hand-off file read: its lines name a folder and a file.
constexpr std::uint64_t kLargestHandOffFile = std::uint64_t{64} << 10;

// ASCII letters in lower case, every other byte as it is: file names are
// matched without regard to case.
std::string LowerAscii(std::string_view s);

bool IsDirectory(const std::filesystem::path& p);

// An input given as a file must be one: false with *error when there is no
// such file, or when what is there is no regular file.
bool CheckInputFile(const std::string& input, std::string* error);

// The folder named on the first of `lines`, the lines of the hand-off file
// `infPath`. The line is CP932: it is decoded before its separators are
// looked at, since a trail byte may be 0x5C, and "\" is taken as a
// separator; a name that is not CP932 is taken as it stands. When no such
// folder exists, the hand-off file's own folder, with a warning (UTF-8)
// naming the file as `infName`.
std::filesystem::path HandOffFolder(const std::string& infPath, std::string_view infName,
                                    const std::vector<std::string>& lines, std::vector<std::string>& warnings);

}  // namespace siblings
