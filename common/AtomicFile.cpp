/*
 * Replaces a file through a uniquely named temporary beside it: Open creates the temporary
 * exclusively, Write appends with fwrite, and Commit flushes, closes and renames it over the
 * target, unlinking it on any failure. Abandon, also run by the destructor and at the start of
 * Open, drops an unfinished temporary.
 */
#include "common/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/core/Format.h"

namespace kelvaro {

namespace {
// Shared by all writers, so each Open in a process takes a fresh suffix.
std::atomic<unsigned> g_tempCounter{0};
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Open(const std::string& path) {
  Abandon();
  path_ = path;
  ok_ = false;
  // A name of our own beside the target: same folder, so the rename stays
  // inside one file system. O_EXCL never reuses a file someone else made.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // For example, pid 4321 and counter 7 give out.csv.tmp4321.7.
    temp_ = path + platform::Format(".tmp%ld.%u", static_cast<long>(getpid()), g_tempCounter.fetch_add(1));
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      // A name already taken moves on to the next counter value; any other error fails at once,
      // with at most 100 tries.
      if (errno == EEXIST) continue;
      temp_.clear();
      return false;
    }
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      ::close(fd);
      ::unlink(temp_.c_str());
      temp_.clear();
      return false;
    }
    ok_ = true;
    return true;
  }
  temp_.clear();
  return false;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (!ok_ || file_ == nullptr) return false;
  // After a short write ok_ stays false, so later writes do nothing and Commit removes the
  // temporary.
  if (size != 0 && std::fwrite(data, 1, size, file_) != size) ok_ = false;
  return ok_;
}

bool AtomicFileWriter::Commit() {
  if (file_ == nullptr) return false;
  if (std::fflush(file_) != 0) ok_ = false;
  if (std::ferror(file_)) ok_ = false;
  if (std::fclose(file_) != 0) ok_ = false;
  file_ = nullptr;
  if (ok_ && std::rename(temp_.c_str(), path_.c_str()) != 0) ok_ = false;
  if (!ok_) {
    ::unlink(temp_.c_str());
  }
  temp_.clear();
  return ok_;
}

void AtomicFileWriter::Abandon() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
  ok_ = false;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFileWriter w;
  if (!w.Open(path)) return false;
  // Write's result is left to Commit, which fails through ok_ after a short write.
  w.Write(bytes);
  return w.Commit();
}

}  // namespace kelvaro
