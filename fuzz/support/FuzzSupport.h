// What every fuzz target shares: platform services that answer every
// question and never block, and a temporary folder of the process where the
// input is written as a file (the readers take paths).
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//     kelvaro_fuzz::FuzzRun run;                       // services, empty folder
//     const std::string path = run.WriteInput("site.pdw", data, size);
//     ... read path, then do what a user would do next ...
//     return 0;
//   }
//
// A reader may refuse the input with a message; that is a result, not a
// failure. The target aborts only where the system contradicts itself
// (a file it wrote and cannot read back), so the fuzzer reports it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kelvaro_fuzz {

// Installs the permissive services (once per process) and empties the
// process's temporary folder, so every input starts from the same state.
class FuzzRun {
 public:
  FuzzRun();
  FuzzRun(const FuzzRun&) = delete;
  FuzzRun& operator=(const FuzzRun&) = delete;

  // The process's temporary folder, absolute, without a trailing separator.
  const std::filesystem::path& Folder() const { return folder_; }
  // The same with a trailing '/' (the form the programs keep folders in).
  std::string FolderSlash() const { return folder_.string() + "/"; }

  // Writes the bytes to Folder()/name and returns the path.
  std::string WriteInput(const std::string& name, const uint8_t* data, std::size_t size) const;
  std::string WriteInput(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path folder_;
};

// Aborts with the message on the error output: the fuzzer reports the input.
[[noreturn]] void Fail(std::string_view what);

// How many message boxes the permissive service has answered so far.
long MessagesShown();

}  // namespace kelvaro_fuzz
