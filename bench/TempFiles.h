// Files and folders of one bench run in /tmp, named after the process so
// that two runs at once never count or delete each other's.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// A file of this run's own in /tmp: the process id, then `name` (its ending).
inline std::string TempPath(const char* name) { return "/tmp/kelvaro_bench_" + std::to_string(::getpid()) + name; }

// A folder of this run's own (TempPath(name)), made when constructed and
// removed with all it holds when destroyed; held in a function's static, it
// lasts the process.
class TempFolder {
 public:
  explicit TempFolder(const char* name) : path_(TempPath(name)) { std::filesystem::create_directories(path_); }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
