// Replacing a file safely: everything is written to a new file in the same
// folder, every write is checked, and only a complete file is renamed over
// the target. When anything fails the temporary file is removed and the
// previous file stays as it was.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace kelvaro {

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();  // abandons an uncommitted file

  // Creates the temporary file beside `path`. False when the folder does not
  // exist or cannot be written.
  bool Open(const std::string& path);
  // Appends bytes; false (and the writer stays failed) on a short write.
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Flushes, closes and renames over the target. False when any write
  // failed or the rename did; the target is then untouched.
  bool Commit();
  // Removes the temporary file; the target is untouched.
  void Abandon();

  bool ok() const { return ok_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string temp_;
  bool ok_ = false;
};

// The whole of `bytes` as the new contents of `path`.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kelvaro
