/*
 * Checks that a file is read whole only if it is a regular file within the caller's size limit,
 * and otherwise refused with a reason. The fixture gives each test an empty folder to write its
 * inputs in. ReadBoundedFile fills a byte vector or a string, while CheckBoundedFile reports on
 * the same path and limit without taking a buffer, and both must refuse the same inputs for the
 * same reason.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/BoundedFile.h"

namespace {

namespace fs = std::filesystem;

class BoundedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("pixolet-bounded-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a broken-off run with the same process id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    // The temporary stream is closed at the end of this statement, so the bytes are written before
    // the path is used.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir;
};

TEST_F(BoundedFileTest, ARegularFileUnderTheCapIsReadWhole) {
  // The length 8 is given for the signature, and the zero bytes show that nothing stops at a
  // terminator. The limit passed is exactly the body's size, 5011 bytes, so a file equal to its
  // limit is accepted.
  const std::string body = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(5000, '\0') + "end";
  const std::string path = Write("a.png", body);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(eng::ReadBoundedFile(path, body.size(), bytes, &error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), body);
  std::string text;
  ASSERT_TRUE(eng::ReadBoundedFile(Write("empty.txt", ""), 10, text, &error)) << error;
  EXPECT_TRUE(text.empty());
}

// Each of these would hang, abort or eat memory if it were simply read to the end.
TEST_F(BoundedFileTest, FoldersFifosDevicesAndHugeFilesAreRefusedBeforeReading) {
  const std::string folder = (dir / "bundles").string();
  fs::create_directories(folder);
  const std::string fifo = (dir / "pipe.png").string();
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string sparse = (dir / "huge.png").string();
  {
    std::ofstream(sparse, std::ios::binary) << "x";
  }
  // The ull suffix matters, as 3 << 30 does not fit an int. It gives 3072 MiB, the figure expected
  // in the message.
  fs::resize_file(sparse, 3ull << 30);  // 3 GiB, nothing written
  const std::string justOver = Write("over.json", std::string(1025, '{'));

  struct Case {
    std::string path;
    uint64_t cap;
    std::string reason;
  } cases[] = {
      {folder, eng::FileCaps::kBundle, "is a folder, not a file"},
      {fifo, eng::FileCaps::kPicture, "is not a regular file"},
      {"/dev/zero", eng::FileCaps::kPicture, "is not a regular file"},
      {sparse, eng::FileCaps::kPicture, "is 3072 MiB, over the limit of 64 MiB"},
      {justOver, 1024, "is 1025 bytes, over the limit of 1024 bytes"},
      {(dir / "missing.png").string(), eng::FileCaps::kPicture, "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<uint8_t> bytes{1, 2, 3};
    std::string error;
    EXPECT_FALSE(eng::ReadBoundedFile(c.path, c.cap, bytes, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3})) << "the caller's buffer is untouched";
    uint64_t size = 0;
    // Cleared so that the second check cannot pass on the first call's message.
    error.clear();
    EXPECT_FALSE(eng::CheckBoundedFile(c.path, c.cap, size, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(BoundedFileTest, AFileThatReportsNoSizeIsStillCappedWhileRead) {
  // /proc files say 0 bytes and then give more: the cap holds while reading.
  std::string text, error;
  ASSERT_TRUE(eng::ReadBoundedFile("/proc/self/status", eng::FileCaps::kDocument, text, &error)) << error;
  EXPECT_NE(text.find("Name:"), std::string::npos);
  EXPECT_FALSE(eng::ReadBoundedFile("/proc/self/status", 16, text, &error));
  EXPECT_NE(error.find("grew over the limit"), std::string::npos) << error;
}

}  // namespace
