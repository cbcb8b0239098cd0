#include "platform/core/InputFile.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/NamedPipe.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class InputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kelvaro-input-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    ASSERT_NE(dir, nullptr);
    folder_ = dir;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_all, ec);
    for (const auto& e : fs::directory_iterator(folder_, ec)) fs::permissions(e.path(), fs::perms::owner_all, ec);
    fs::remove_all(folder_, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path;
  }
  std::string folder_;
};

// Whatever stands at the path, the helper decides at once; only a regular
// file (directly or through a link) opens.
TEST_F(InputFileTest, OnlyARegularFileOpens) {
  kelvaro_test::NamedPipe pipe;
  ASSERT_TRUE(pipe.ok());
  const std::string file = Write("data.bin", std::string("ab\0c", 4));
  const std::string empty = Write("empty.bin", "");
  fs::create_directory(folder_ + "/sub");
  fs::create_symlink(file, folder_ + "/link-to-file");
  fs::create_symlink(pipe.path(), folder_ + "/link-to-pipe");
  fs::create_symlink(folder_ + "/nothing", folder_ + "/dangling");
  // A socket in the folder.
  const std::string socketPath = folder_ + "/sock";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  struct Case {
    std::string path;
    OpenOutcome outcome;
    std::uint64_t size;
  };
  const std::vector<Case> cases = {
      {file, OpenOutcome::Opened, 4},
      {empty, OpenOutcome::Opened, 0},
      {folder_ + "/link-to-file", OpenOutcome::Opened, 4},
      {folder_ + "/sub", OpenOutcome::NotAFile, 0},
      {pipe.path(), OpenOutcome::NotAFile, 0},
      {folder_ + "/link-to-pipe", OpenOutcome::NotAFile, 0},
      {"/dev/null", OpenOutcome::NotAFile, 0},
      {"/dev/zero", OpenOutcome::NotAFile, 0},
      {socketPath, OpenOutcome::NotAFile, 0},
      {folder_ + "/missing", OpenOutcome::Missing, 0},
      {folder_ + "/dangling", OpenOutcome::Missing, 0},
      {file + "/below-a-file", OpenOutcome::Missing, 0},
      {"", OpenOutcome::Missing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const OpenOutcome got = pipe.ReadWithin<OpenOutcome>([&] {
      InputFile in(c.path);
      EXPECT_EQ(in.IsOpen(), c.outcome == OpenOutcome::Opened);
      EXPECT_EQ(in.Size(), c.size);
      EXPECT_EQ(in.Stream() != nullptr, in.IsOpen());
      return in.Outcome();
    });
    EXPECT_EQ(got, c.outcome);
    std::string bytes = "stale";
    OpenOutcome why = OpenOutcome::Opened;
    EXPECT_EQ(ReadWholeFile(c.path, bytes, kAnySize, &why), c.outcome == OpenOutcome::Opened);
    EXPECT_EQ(why, c.outcome);
    EXPECT_EQ(bytes.size(), c.size);
  }
  ::close(sock);
}

TEST_F(InputFileTest, AFileWithoutReadPermissionIsUnreadable) {
  const std::string path = Write("locked.bin", "secret");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  if (::access(path.c_str(), R_OK) == 0)
    GTEST_SKIP() << "running as root: a file without read permission can still be read";
  InputFile in(path);
  EXPECT_FALSE(in.IsOpen());
  EXPECT_EQ(in.Outcome(), OpenOutcome::Unreadable);
  std::string bytes;
  EXPECT_FALSE(in.ReadAll(bytes));
  EXPECT_FALSE(in.ReadLine(bytes, 100));
  EXPECT_TRUE(in.Failed());
}

// Reads block as usual once open: the whole of a file larger than one
// buffer, byte for byte, zero bytes included.
TEST_F(InputFileTest, ReadAllGivesEveryByte) {
  std::string big;
  for (int k = 0; k < 200000; ++k) big += static_cast<char>(k * 7 % 256);
  const std::string path = Write("big.bin", big);
  InputFile in(path);
  ASSERT_TRUE(in.IsOpen());
  EXPECT_EQ(in.Size(), big.size());
  std::string bytes;
  ASSERT_TRUE(in.ReadAll(bytes));
  EXPECT_EQ(bytes, big);
  EXPECT_FALSE(in.Failed());
}

TEST_F(InputFileTest, ReadLineSplitsAtLineFeedsOnly) {
  const std::string path = Write("lines.csv", std::string("a,1\r\n\nb\0c\nlast", 14));
  InputFile in(path);
  ASSERT_TRUE(in.IsOpen());
  std::vector<std::string> lines;
  std::string line;
  while (in.ReadLine(line, 100)) lines.push_back(line);
  EXPECT_FALSE(in.Failed());
  const std::vector<std::string> expected = {"a,1\r", "", std::string("b\0c", 3), "last"};
  EXPECT_EQ(lines, expected);
  // An empty file has no line.
  InputFile none(Write("empty.csv", ""));
  ASSERT_TRUE(none.IsOpen());
  EXPECT_TRUE(none.Empty());
  EXPECT_FALSE(none.ReadLine(line, 100));
  EXPECT_FALSE(none.Failed());
}

// Lines longer than the buffer the stream is taken in, and lines up to the
// longest the reader takes, come whole; ReadAll after ReadLine gives the rest.
TEST_F(InputFileTest, ReadLineTakesLongLinesWholeAndReadAllTheRest) {
  const std::string longLine(200000, 'x');
  const std::string path = Write("long.csv", "a\n" + longLine + "\r\n" + longLine + "\nrest\nof it");
  InputFile in(path);
  std::string line;
  ASSERT_TRUE(in.ReadLine(line, longLine.size() + 1));
  EXPECT_EQ(line, "a");
  ASSERT_TRUE(in.ReadLine(line, longLine.size() + 1));
  EXPECT_EQ(line, longLine + "\r");
  ASSERT_TRUE(in.ReadLine(line, longLine.size()));
  EXPECT_EQ(line, longLine);
  std::string rest;
  ASSERT_TRUE(in.ReadAll(rest));
  EXPECT_EQ(rest, "rest\nof it");
  EXPECT_FALSE(in.Failed());
}

// 64 GB without a line break, costing no disk.
std::string MakeSparseFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return path;
  EXPECT_EQ(::ftruncate(::fileno(f), std::int64_t{64} << 30), 0);
  std::fclose(f);
  return path;
}

// What is not read to its end is no end of the file: a line longer than the
// reader takes, a read the system refuses.
TEST_F(InputFileTest, ALineReadShortIsAFailureNotTheEnd) {
  struct Case {
    const char* what;
    std::string path;
    std::size_t longestLine;
    std::vector<std::string> lines;  // before the failure
  };
  const std::vector<Case> cases = {
      {"a line one byte too long", Write("long.csv", "ab\nabcd\nabc\n"), 3, {"ab"}},
      {"64 GB without a line break", MakeSparseFile(folder_ + "/sparse.csv"), 1 << 20, {}},
      // The system's file of a process's memory: a regular file whose first
      // read fails (nothing is mapped at address 0).
      {"a read error", "/proc/self/mem", 1 << 20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFile in(c.path);
    ASSERT_TRUE(in.IsOpen());
    std::vector<std::string> lines;
    std::string line;
    while (in.ReadLine(line, c.longestLine)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(in.Failed());
  }
}

// A file larger than the reader takes is not opened, and one that turns out
// larger while it is read whole is not taken; a read error after opening
// gives nothing either.
TEST_F(InputFileTest, AWholeFileBeyondTheLimitIsRefused) {
  struct Case {
    const char* what;
    std::string path;
    std::uint64_t limit;
    bool read;
    OpenOutcome outcome;
  };
  const std::string five = Write("five.csv", "1\n2\n3");
  const std::vector<Case> cases = {
      {"at the limit", five, 5, true, OpenOutcome::Opened},
      {"one byte over", five, 4, false, OpenOutcome::TooLarge},
      {"64 GB", MakeSparseFile(folder_ + "/sparse.bin"), std::uint64_t{1} << 30, false, OpenOutcome::TooLarge},
      // Files of the system that are 0 bytes by their size and hold more.
      {"more than its size said", "/proc/self/maps", 16, false, OpenOutcome::Opened},
      {"a read error", "/proc/self/mem", std::uint64_t{1} << 30, false, OpenOutcome::Opened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = "stale";
    OpenOutcome why = OpenOutcome::Missing;
    EXPECT_EQ(ReadWholeFile(c.path, bytes, c.limit, &why), c.read);
    EXPECT_EQ(why, c.outcome);
    EXPECT_EQ(bytes, c.read ? "1\n2\n3" : "");
  }
}

}  // namespace
}  // namespace platform
