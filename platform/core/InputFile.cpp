#include "platform/core/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace platform {

namespace {

OpenOutcome FromErrno(int error) {
  return error == ENOENT || error == ENOTDIR ? OpenOutcome::Missing : OpenOutcome::Unreadable;
}

// ReadLine takes the stream in pieces of this size.
constexpr std::size_t kLineBuffer = 1 << 16;

}  // namespace

InputFile::InputFile(const std::string& path, std::uint64_t maxBytes) : maxBytes_(maxBytes) {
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
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes_) {
    outcome_ = OpenOutcome::TooLarge;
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
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes_) {
    ::close(fd);
    outcome_ = OpenOutcome::TooLarge;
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
}

bool InputFile::Fail() {
  failed_ = true;
  return false;
}

bool InputFile::ReadAll(std::string& bytes) {
  bytes.clear();
  if (file_ == nullptr || failed_) return false;
  try {
    if (size_ > 0 && size_ < bytes.max_size()) bytes.reserve(static_cast<std::size_t>(size_));
    // What ReadLine has taken from the stream and not handed out comes first.
    if (taken_ < held_) bytes.append(buffer_.get() + taken_, held_ - taken_);
    taken_ = held_;
    char buffer[65536];
    for (;;) {
      const std::size_t n = std::fread(buffer, 1, sizeof buffer, file_);
      if (bytes.size() + n > maxBytes_) {
        bytes.clear();
        return Fail();
      }
      bytes.append(buffer, n);
      if (n < sizeof buffer) break;
    }
  } catch (const std::bad_alloc&) {
    // No memory for the file: a read that failed, not a program that ends.
    std::string().swap(bytes);
    return Fail();
  }
  if (std::ferror(file_)) {
    bytes.clear();
    return Fail();
  }
  return true;
}

bool InputFile::ReadLine(std::string& line, std::size_t maxLineBytes) {
  line.clear();
  if (file_ == nullptr || failed_) return false;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kLineBuffer);
  bool any = false;  // a byte of this line (or its line feed) was taken
  for (;;) {
    if (taken_ == held_) {
      taken_ = 0;
      held_ = std::fread(buffer_.get(), 1, kLineBuffer, file_);
      // The end (with the last line when it has no line feed), or a read
      // error.
      if (held_ == 0) return std::ferror(file_) ? Fail() : any;
    }
    const char* from = buffer_.get() + taken_;
    const std::size_t left = held_ - taken_;
    const char* end = static_cast<const char*>(std::memchr(from, '\n', left));
    const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - from) : left;
    if (n > maxLineBytes - line.size()) return Fail();
    line.append(from, n);
    any = true;
    taken_ += n;
    if (end != nullptr) {
      ++taken_;
      return true;
    }
  }
}

bool InputFile::Failed() const { return file_ == nullptr || failed_ || std::ferror(file_) != 0; }

bool ReadWholeFile(const std::string& path, std::string& bytes, std::uint64_t maxBytes, OpenOutcome* why) {
  bytes.clear();
  InputFile in(path, maxBytes);
  if (why) *why = in.Outcome();
  return in.IsOpen() && in.ReadAll(bytes);
}

}  // namespace platform
