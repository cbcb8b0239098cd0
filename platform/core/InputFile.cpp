#include "platform/core/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

OpenOutcome FromErrno(int error) {
  return error == ENOENT || error == ENOTDIR ? OpenOutcome::Missing : OpenOutcome::Unreadable;
}

}  // namespace

InputFile::InputFile(const std::string& path) {
  // A look before opening keeps devices closed: opening one can rewind a
  // tape or take a terminal.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    outcome_ = FromErrno(errno);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    outcome_ = OpenOutcome::NotAFile;
    return;
  }
  // The path may have been replaced since the look: open without waiting
  // (a named pipe would wait for a writer), then judge what was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    outcome_ = FromErrno(errno);
    return;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    outcome_ = OpenOutcome::NotAFile;
    return;
  }
  // Reads of a regular file block as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    outcome_ = OpenOutcome::Unreadable;
    return;
  }
  file_ = ::fdopen(fd, "rb");
  if (file_ == nullptr) {
    ::close(fd);
    outcome_ = OpenOutcome::Unreadable;
    return;
  }
  outcome_ = OpenOutcome::Opened;
  size_ = static_cast<std::uint64_t>(st.st_size);
}

InputFile::~InputFile() {
  if (file_ != nullptr) std::fclose(file_);
  std::free(line_);
}

bool InputFile::ReadAll(std::string& bytes) {
  bytes.clear();
  if (file_ == nullptr) return false;
  if (size_ > 0 && size_ < bytes.max_size()) bytes.reserve(static_cast<std::size_t>(size_));
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file_);
    bytes.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  return !std::ferror(file_);
}

bool InputFile::ReadLine(std::string& line) {
  line.clear();
  if (file_ == nullptr) return false;
  const ssize_t n = ::getline(&line_, &lineCapacity_, file_);
  if (n <= 0) return false;
  line.assign(line_, static_cast<std::size_t>(n));
  if (line.back() == '\n') line.pop_back();
  return true;
}

bool InputFile::Failed() const { return file_ == nullptr || std::ferror(file_) != 0; }

bool ReadWholeFile(const std::string& path, std::string& bytes, OpenOutcome* why) {
  bytes.clear();
  InputFile in(path);
  if (why) *why = in.Outcome();
  return in.IsOpen() && in.ReadAll(bytes);
}

}  // namespace platform
