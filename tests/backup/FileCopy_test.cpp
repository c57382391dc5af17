/*
 * Checks CopyOneFile on a fake platform: the bytes that arrive, the sizes in which the source is
 * read, the copy of a file onto itself and the error number of each failure. File sizes are built
 * from kCopyBlockSize and kCopyRunBlocks, so the boundary cases follow those constants when they
 * change.
 */
#include "backup/FileCopy.h"

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

std::string Bytes(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  // The pattern repeats only every 251 bytes, as 7 and 251 share no factor, so a misplaced piece
  // shows up in a comparison unless it is shifted by a multiple of 251.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 251);
  return bytes;
}

class FileCopyTest : public ::testing::Test {
 protected:
  FakePlatform fake_;
};

TEST_F(FileCopyTest, CopiesAreIdenticalAtAndAroundTheBlockAndRunSizes) {
  struct Case {
    std::size_t size;
    std::vector<std::size_t> reads;
  };
  constexpr std::size_t kRun = kCopyRunBlocks * kCopyBlockSize;
  // A run is the largest single read expected: kRun + 1 bytes take a full run and then 1 byte,
  // while an exact multiple of kRun ends without an extra empty read.
  const Case cases[] = {
      {0, {}},
      {100, {100}},
      {kCopyBlockSize, {kCopyBlockSize}},
      {kCopyBlockSize + 1, {kCopyBlockSize + 1}},
      {3 * kCopyBlockSize, {3 * kCopyBlockSize}},
      {kRun, {kRun}},
      {kRun + 1, {kRun, 1}},
      {2 * kRun, {kRun, kRun}},
      {2 * kRun + kCopyBlockSize, {kRun, kRun, kCopyBlockSize}},
  };
  for (const Case& c : cases) {
    // A new platform for each case, so that binary_read_sizes() holds this copy's reads alone.
    FakePlatform fake;
    const std::string bytes = Bytes(c.size, 'a');
    fake.PutFile("c:\\src\\f.bin", bytes);
    const CopyOutcome outcome = CopyOneFile(fake, "c:\\src\\f.bin", "c:\\f.bin");
    EXPECT_TRUE(outcome.ok) << c.size;
    EXPECT_FALSE(outcome.skipped);
    EXPECT_EQ(fake.FileBytes("c:\\f.bin"), bytes) << c.size;
    EXPECT_EQ(fake.binary_read_sizes(), c.reads) << c.size;
  }
}

TEST_F(FileCopyTest, AShorterFileOverALongerOneLeavesNothingOfTheOld) {
  fake_.PutFile("c:\\new.frm", "short");
  fake_.PutFile("c:\\t\\new.frm", Bytes(2 * kCopyBlockSize + 5, 'x'));
  ASSERT_TRUE(CopyOneFile(fake_, "c:\\new.frm", "c:\\t\\new.frm").ok);
  EXPECT_EQ(fake_.FileBytes("c:\\t\\new.frm"), "short");
}

TEST_F(FileCopyTest, AFileCopiedOntoItselfIsLeftAsItIs) {
  const std::string bytes = Bytes(kCopyBlockSize + 3, 'q');
  fake_.PutFile("c:\\vb\\proj\\form1.frm", bytes);
  // The same file, spelt another way.
  const CopyOutcome outcome =
      CopyOneFile(fake_, "C:\\VB\\PROJ\\FORM1.FRM", "c:\\vb\\..\\vb\\proj\\form1.frm");
  EXPECT_TRUE(outcome.ok);
  // A real copy also gives ok, so skipped is what tells the two apart.
  EXPECT_TRUE(outcome.skipped);
  EXPECT_EQ(fake_.FileBytes("c:\\vb\\proj\\form1.frm"), bytes);
}

TEST_F(FileCopyTest, FailuresGiveThePlatformsErrorNumber) {
  constexpr std::size_t kRun = kCopyRunBlocks * kCopyBlockSize;
  fake_.PutFile("c:\\f.frm", Bytes(3 * kCopyBlockSize, 'f'));
  fake_.PutFile("c:\\big.frm", Bytes(2 * kRun, 'b'));
  fake_.RefuseWrites("c:\\locked");
  fake_.MakeDirectory("c:\\locked");
  fake_.MakeDirectory("c:\\full");
  // Three blocks are read in one go, so this limit is hit during the file's only run.
  fake_.FailBinaryWritesAfter("c:\\full\\f.frm", kCopyBlockSize + 10);
  // Full after the first run was written whole.
  fake_.FailBinaryWritesAfter("c:\\full\\big.frm", kRun + 10);
  struct Case {
    const char* source;
    const char* destination;
    int error;
  };
  // In Windows' numbering, 2 is a missing file, 3 a missing folder, 5 access denied and 112 a full
  // disk.
  const Case cases[] = {
      {"c:\\missing.frm", "c:\\x.frm", 2},     {"c:\\no\\such\\f.frm", "c:\\x.frm", 3},
      {"c:\\f.frm", "c:\\no\\such\\f.frm", 3}, {"c:\\f.frm", "c:\\locked\\f.frm", 5},
      {"c:\\f.frm", "c:\\full\\f.frm", 112},   {"c:\\big.frm", "c:\\full\\big.frm", 112},
  };
  for (const Case& c : cases) {
    const CopyOutcome outcome = CopyOneFile(fake_, c.source, c.destination);
    EXPECT_FALSE(outcome.ok) << c.destination;
    EXPECT_EQ(outcome.error, c.error) << c.destination;
  }
}

}  // namespace
}  // namespace tovik
