#include "platform/Files.h"

#include <gtest/gtest.h>

#include "platform/BusyPointer.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

TEST(SaveFileWhole, ReplacesTheFileAndLeavesNoTemporary) {
  FakePlatform platform;
  platform.PutFile("c:\\d\\f.txt", "old");
  EXPECT_TRUE(SaveFileWhole(platform, "c:\\d\\f.txt", "new\r\n"));
  EXPECT_EQ(platform.FileBytes("c:\\d\\f.txt"), "new\r\n");
  EXPECT_EQ(platform.ListFiles("c:\\d", "*.*"), std::vector<std::string>{"f.txt"});
}

TEST(SaveFileWhole, CreatesAMissingFile) {
  FakePlatform platform;
  platform.MakeDirectory("c:\\d");
  EXPECT_TRUE(SaveFileWhole(platform, "c:\\d\\f.txt", "x"));
  EXPECT_EQ(platform.FileBytes("c:\\d\\f.txt"), "x");
}

// Every way the save can fail keeps the old content and cleans up.
TEST(SaveFileWhole, AFailedSaveKeepsTheOldContent) {
  const struct {
    const char* name;
    void (*arrange)(FakePlatform&);
  } cases[] = {
      {"write stops half-way", [](FakePlatform& p) { p.FailNextWriteAfter(2); }},
      {"write stops at once", [](FakePlatform& p) { p.FailNextWriteAfter(0); }},
      {"temporary refused",
       [](FakePlatform& p) { p.RefuseWrites(SaveTemporaryPath("c:\\d\\f.txt")); }},
      {"target refused", [](FakePlatform& p) { p.RefuseWrites("c:\\d\\f.txt"); }},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    platform.PutFile("c:\\d\\f.txt", "old content");
    c.arrange(platform);
    EXPECT_FALSE(SaveFileWhole(platform, "c:\\d\\f.txt", "new content")) << c.name;
    EXPECT_EQ(platform.FileBytes("c:\\d\\f.txt"), "old content") << c.name;
    EXPECT_FALSE(platform.FileExists(SaveTemporaryPath("c:\\d\\f.txt"))) << c.name;
  }
}

TEST(SaveFileWhole, AMissingFolderFails) {
  FakePlatform platform;
  EXPECT_FALSE(SaveFileWhole(platform, "c:\\none\\f.txt", "x"));
  EXPECT_FALSE(platform.DirectoryExists("c:\\none"));
}

TEST(BusyPointer, RestoresThePointerOnEveryWayOut) {
  FakePlatform platform;
  const auto command = [&](bool fail) {
    BusyPointer busy(platform);
    EXPECT_EQ(platform.mouse_pointer(), MousePointer::kHourglass);
    if (fail) throw std::runtime_error("failed");
  };
  command(false);
  EXPECT_EQ(platform.mouse_pointer(), MousePointer::kDefault);
  EXPECT_THROW(command(true), std::runtime_error);
  EXPECT_EQ(platform.mouse_pointer(), MousePointer::kDefault);

  // A busy command inside another leaves the hourglass to the outer one.
  {
    BusyPointer outer(platform);
    { BusyPointer inner(platform); }
    EXPECT_EQ(platform.mouse_pointer(), MousePointer::kHourglass);
  }
  EXPECT_EQ(platform.mouse_pointer(), MousePointer::kDefault);
}

}  // namespace
}  // namespace tovik
