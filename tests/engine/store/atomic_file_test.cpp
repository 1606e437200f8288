// Whole-file reads of files the game did not write: only regular files, never past the cap, and
// never a read that cannot end.

#include "engine/store/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/test_world.h"

namespace {

class ReadWholeFileTest : public ::testing::Test {
 protected:
  ~ReadWholeFileTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path Write(const char* name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  std::filesystem::path dir_ = testing_support::MakeTempDir("ht-read");
};

TEST_F(ReadWholeFileTest, ReadsRegularFilesWithinTheCapOnly) {
  const auto table = Write("bikes.json", "{\"bikes\": []}");
  const auto empty = Write("empty.txt", "");
  const auto exact = Write("exact.bin", std::string(64, 'e'));
  const auto big = Write("big.bin", std::string(65, 'b'));
  std::filesystem::create_symlink(table, dir_ / "alias.json");
  std::filesystem::create_symlink("/dev/zero", dir_ / "endless.json");
  ASSERT_EQ(mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
  std::filesystem::create_directory(dir_ / "folder.json");

  struct Case {
    std::filesystem::path file;
    bool read;
    const char* content;  // what is read, or a part of the error
  };
  const Case cases[] = {
      {table, true, "{\"bikes\": []}"},
      {empty, true, ""},
      {exact, true, "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
      {dir_ / "alias.json", true, "{\"bikes\": []}"},
      {big, false, "larger than 64 bytes"},
      {dir_ / "endless.json", false, "not a regular file"},
      {"/dev/zero", false, "not a regular file"},
      {dir_ / "pipe.json", false, "not a regular file"},
      {dir_ / "folder.json", false, "not a regular file"},
      {dir_ / "missing.json", false, "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string out = "stale";
    std::string error;
    EXPECT_EQ(engine::ReadWholeFile(c.file, out, 64, &error), c.read);
    if (c.read) {
      EXPECT_EQ(out, c.content);
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(out, "");
      EXPECT_NE(error.find(c.content), std::string::npos) << error;
    }
  }
}

// Files that claim no size but have content (as under /proc) are read to their end, still capped.
TEST_F(ReadWholeFileTest, FilesWithoutADeclaredSizeAreStillCapped) {
  std::string out;
  std::string error;
  ASSERT_TRUE(engine::ReadWholeFile("/proc/self/status", out, 1 << 20, &error)) << error;
  EXPECT_NE(out.find("Name:"), std::string::npos);
  EXPECT_FALSE(engine::ReadWholeFile("/proc/self/status", out, 16, &error));
  EXPECT_NE(error.find("larger than 16 bytes"), std::string::npos) << error;
}

}  // namespace
