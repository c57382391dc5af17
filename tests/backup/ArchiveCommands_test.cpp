#include "backup/ArchiveCommands.h"

#include <gtest/gtest.h>

namespace tovik {
namespace {

TEST(ArchiveCommandsTest, PlainArgumentsGiveExactlyTheDocumentedText) {
  EXPECT_EQ(ArchiveAddCommand("A:\\BACKUP\\", "TIMER", "C:\\VB\\PROJ\\FORM1.FRM"),
            "LHA a A:\\BACKUP\\TIMER C:\\VB\\PROJ\\FORM1.FRM");
  EXPECT_EQ(ArchiveSelfExtractCommand("A:\\BACKUP\\", "TIMER"), "LHA s A:\\BACKUP\\TIMER");
  // A drive's root as the target: one backslash between it and the name.
  EXPECT_EQ(ArchiveSelfExtractCommand("A:\\", "TIMER"), "LHA s A:\\TIMER");
  // An empty name (the input box cancelled) is passed on as it is.
  EXPECT_EQ(ArchiveAddCommand("A:\\", "", "C:\\F.FRM"), "LHA a A:\\ C:\\F.FRM");
}

TEST(ArchiveCommandsTest, BlanksAndQuotesAreQuotedAsCommandLineToArgvWReadsThem) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  const Case cases[] = {
      {"C:\\VB\\PROJ\\FORM1.FRM", "C:\\VB\\PROJ\\FORM1.FRM"},
      {"C:\\My Projects\\FORM1.FRM", "\"C:\\My Projects\\FORM1.FRM\""},
      {"C:\\My Backup\\", "\"C:\\My Backup\\\\\""},  // a trailing backslash is doubled
      {"A:\\say\"hi\"", "\"A:\\say\\\"hi\\\"\""},
      {"A:\\x\\\"y", "\"A:\\x\\\\\\\"y\""},  // backslashes before a quote are doubled, plus one
      {"tab\there", "\"tab\there\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteArgument(c.argument), c.quoted) << c.argument;
  EXPECT_EQ(ArchiveAddCommand("C:\\My Backup\\", "MY ARC", "C:\\P\\F.FRM"),
            "LHA a \"C:\\My Backup\\MY ARC\" C:\\P\\F.FRM");
}

}  // namespace
}  // namespace tovik
