/*
 * Checks MakeDirectoryPath on success and on failure: the folders made, the current directory left
 * behind, the message shown and the mouse pointer. A failed call shows one message box and a
 * successful one none, while the pointer goes to the hourglass and back either way.
 */
#include "backup/MakeDirectoryPath.h"

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

TEST(MakeDirectoryPathTest, MakesEachMissingFolderAndLeavesTheCurrentDirectoryThere) {
  struct Case {
    const char* path;
    bool made;
    const char* current;  // the current directory afterwards
  };
  const Case cases[] = {
      {"A:\\BACKUP\\PROJ", true, "a:\\BACKUP\\PROJ"},  // new, two levels
      {"a:\\old\\", true, "a:\\old"},                  // existing, with a final backslash
      {"A:\\OLD\\NEW", true, "a:\\OLD\\NEW"},          // existing, then new
      {"a:\\", true, "a:\\"},
      {"\\BACKUP", false, "c:\\"},  // no drive letter
      {"BACKUP\\PROJ", false, "c:\\"},
      {"q:\\BACKUP", false, "c:\\"},         // no such drive
      {"a:\\file.txt\\sub", false, "a:\\"},  // a file stands in the way
  };
  // A new platform for each row, because the current directory, message boxes and pointer changes
  // would carry over.
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.AddDrive("a:");
    fake.MakeDirectory("a:\\old");
    fake.PutFile("a:\\file.txt", "x");
    EXPECT_EQ(MakeDirectoryPath(fake, c.path), c.made) << c.path;
    EXPECT_EQ(fake.CurrentDirectory(), c.current) << c.path;
    if (c.made) {
      EXPECT_TRUE(fake.DirectoryExists(c.path)) << c.path;
      EXPECT_TRUE(fake.message_boxes().empty()) << c.path;
    } else {
      ASSERT_EQ(fake.message_boxes().size(), 1u) << c.path;
      EXPECT_EQ(fake.message_boxes()[0].text,
                "Error While Attempting to Create Directories on Destination Drive.");
      EXPECT_EQ(fake.message_boxes()[0].style, mb::kOk | mb::kIconExclamation);
      EXPECT_EQ(fake.message_boxes()[0].title, "SETUP");
    }
    EXPECT_EQ(fake.pointer_changes(),
              (std::vector<MousePointer>{MousePointer::kHourglass, MousePointer::kDefault}))
        << c.path;
  }
}

TEST(MakeDirectoryPathTest, ADriveThatCannotBeReadFails) {
  FakePlatform fake;
  fake.AddDrive("a:");
  // The drive exists but cannot be read, unlike q: above, which was never added.
  fake.SetDriveUnreadable("a:");
  EXPECT_FALSE(MakeDirectoryPath(fake, "A:\\BACKUP"));
  EXPECT_EQ(fake.message_boxes().size(), 1u);
}

}  // namespace
}  // namespace tovik
