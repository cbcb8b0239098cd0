// A named pipe in a fresh temporary folder, and a way to run a reader on it
// that fails the test instead of hanging when the reader waits for a writer.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

namespace kelvaro_test {

class NamedPipe {
 public:
  NamedPipe() {
    char tmpl[] = "/tmp/kelvaro-fifo-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (dir != nullptr) folder_ = dir;
    path_ = folder_ + "/pipe.dat";
    ok_ = dir != nullptr && ::mkfifo(path_.c_str(), 0600) == 0;
  }
  ~NamedPipe() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }

  // Runs read() on another thread. When it has not returned within the time
  // limit, a writer opens and closes the pipe so the reader can end, and the
  // test fails.
  template <class T>
  T ReadWithin(const std::function<T()>& read, std::chrono::seconds limit = std::chrono::seconds(10)) {
    auto result = std::async(std::launch::async, read);
    if (result.wait_for(limit) != std::future_status::ready) {
      ADD_FAILURE() << "reading " << path_ << " waited for a writer";
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    return result.get();
  }

 private:
  std::string folder_;
  std::string path_;
  bool ok_ = false;
};

}  // namespace kelvaro_test
