// The one way the programs open a file to read it. Only a regular file is
// opened: a folder, a named pipe, a device or a socket is refused at once,
// without waiting for a writer and without the side effects opening a device
// can have. A reader that holds the whole file in memory states the largest
// file of its kind it takes, and a larger one is refused at once too. Each
// reader turns the outcome into its own message.
//
//   platform::InputFile in(path, kLargestPlotFile);
//   if (!in.IsOpen()) return ShowCannotOpen(path);   // in.Outcome() says why
//   std::string bytes;
//   if (!in.ReadAll(bytes)) ...                      // a read error
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace platform {

enum class OpenOutcome {
  Opened,
  Missing,     // nothing at the path
  NotAFile,    // a folder, a named pipe, a device or a socket
  Unreadable,  // there, but the system refused to open it (permissions, ...)
  TooLarge,    // larger than the reader takes
};

// No limit on the size: for the readers that take a file piece by piece,
// each piece bounded by the counts and lines they accept.
inline constexpr std::uint64_t kAnySize = std::numeric_limits<std::uint64_t>::max();

// The longest line the readers of text files take (ReadLine's limit for the
// CSV files the programs exchange): far more than any line of those files (a
// few hundred bytes), and little enough memory that a file without line
// breaks is refused before it is taken in whole.
inline constexpr std::size_t kLongestTextLine = std::size_t{16} << 20;

class InputFile {
 public:
  // A file of more than maxBytes bytes is not opened (TooLarge), and
  // ReadAll stops past maxBytes should the file grow while it is read.
  explicit InputFile(const std::string& path, std::uint64_t maxBytes = kAnySize);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  OpenOutcome Outcome() const { return outcome_; }
  // The size of the file when it was opened (0 when not open).
  std::uint64_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // The open stream, for readers that take the file piece by piece; nullptr
  // when not open. The InputFile closes it. Not to be read from once
  // ReadLine has been used.
  std::FILE* Stream() const { return file_; }

  // Everything from the current position to the end; false when the file is
  // not open, a read failed, the bytes passed the limit given at opening or
  // there was no memory to hold them (bytes is then empty).
  bool ReadAll(std::string& bytes);
  // The next line without its '\n' (a '\r' before it stays; zero bytes
  // inside are kept). False at the end of the file, on a read error, and for
  // a line of more than maxLineBytes bytes, which no reader's file holds:
  // one without line breaks would otherwise be taken into memory whole.
  // Failed() tells the last two from the end.
  bool ReadLine(std::string& line, std::size_t maxLineBytes);
  // Whether a read has failed (not merely reached the end).
  bool Failed() const;

 private:
  bool Fail();
  std::FILE* file_ = nullptr;
  OpenOutcome outcome_ = OpenOutcome::Missing;
  std::uint64_t size_ = 0;
  std::uint64_t maxBytes_ = kAnySize;
  bool failed_ = false;
  // ReadLine's buffer: the bytes read from the stream and not yet handed out
  // are [taken_, held_).
  std::unique_ptr<char[]> buffer_;
  std::size_t taken_ = 0, held_ = 0;
};

// The whole file at once, if it is no larger than maxBytes: false when it
// cannot be opened or read, with the reason in *why when asked (Opened for a
// read error after opening).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::uint64_t maxBytes, OpenOutcome* why = nullptr);

}  // namespace platform
