// The one way the programs open a file to read it. Only a regular file is
// opened: a folder, a named pipe, a device or a socket is refused at once,
// without waiting for a writer and without the side effects opening a device
// can have. Each reader turns the outcome into its own message.
//
//   platform::InputFile in(path);
//   if (!in.IsOpen()) return ShowCannotOpen(path);   // in.Outcome() says why
//   std::string bytes;
//   if (!in.ReadAll(bytes)) ...                      // a read error
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

enum class OpenOutcome {
  Opened,
  Missing,     // nothing at the path
  NotAFile,    // a folder, a named pipe, a device or a socket
  Unreadable,  // there, but the system refused to open it (permissions, ...)
};

class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  OpenOutcome Outcome() const { return outcome_; }
  // The size of the file when it was opened (0 when not open).
  std::uint64_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // The open stream, for readers that take the file piece by piece; nullptr
  // when not open. The InputFile closes it.
  std::FILE* Stream() const { return file_; }

  // Everything from the current position to the end; false when the file is
  // not open or a read failed.
  bool ReadAll(std::string& bytes);
  // The next line without its '\n' (a '\r' before it stays; zero bytes
  // inside are kept). False at the end of the file, or on a read error
  // (Failed() tells which).
  bool ReadLine(std::string& line);
  // Whether a read has failed (not merely reached the end).
  bool Failed() const;

 private:
  std::FILE* file_ = nullptr;
  OpenOutcome outcome_ = OpenOutcome::Missing;
  std::uint64_t size_ = 0;
  char* line_ = nullptr;  // ReadLine's buffer, grown by getline
  std::size_t lineCapacity_ = 0;
};

// The whole file at once: false when it cannot be opened or read, with the
// reason in *why when asked (Opened for a read error after opening).
bool ReadWholeFile(const std::string& path, std::string& bytes, OpenOutcome* why = nullptr);

}  // namespace platform
