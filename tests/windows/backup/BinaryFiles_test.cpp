// The real platform's binary files and the one-file copy built on them, under Wine.
#include <gtest/gtest.h>

#include "backup/FileCopy.h"
#include "platform/win32/Win32Platform.h"
#include "tests/windows/support/TovikDriver.h"

namespace tovik::wine {
namespace {

// Checks byte-for-byte file copying and the binary file objects beneath it against real files in a
// temporary folder. Each test writes a source with known contents, usually puts something at the
// destination first, calls the copy and reads the result back with separate helpers. The last test
// drives the open, write, close and read calls directly and compares their error numbers. Paths
// are narrow strings for the platform and are widened for the helpers.
std::string Pattern(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + seed) % 256);
  return bytes;
}

class BinaryFilesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_ + "\\" + name; }
  Win32Platform platform_;
  // The test framework builds a new fixture object for each test, so each test asks for its own
  // folder.
  std::string folder_ = Narrow(NewTempFolder(L"binary"));
};

TEST_F(BinaryFilesTest, CopiesAreIdenticalWhateverTheSizeAndWhateverWasThere) {
  constexpr std::size_t kRun = kCopyRunBlocks * kCopyBlockSize;
  // The sizes sit on the edges of the copy loop: nothing, exactly one block, one byte over, a full
  // run, and two runs plus a block and a byte.
  for (std::size_t size : {std::size_t{0}, kCopyBlockSize, kCopyBlockSize + 1, std::size_t{100000},
                           kRun, 2 * kRun + kCopyBlockSize + 1}) {
    const std::string bytes = Pattern(size, static_cast<int>(size % 7));
    WriteFileBytes(Widen(Path("source.bin")), bytes);
    // Longer than any source.
    WriteFileBytes(Widen(Path("copy.bin")), Pattern(3 * kRun, 1));
    const CopyOutcome outcome = CopyOneFile(platform_, Path("source.bin"), Path("copy.bin"));
    EXPECT_TRUE(outcome.ok) << size << ": error " << outcome.error;
    // Bytes left from the longer old file would make the lengths differ, so this also proves
    // truncation.
    EXPECT_TRUE(ReadFileBytes(Widen(Path("copy.bin"))) == bytes) << size << " bytes differ";
  }
}

TEST_F(BinaryFilesTest, AFileIsRecognisedUnderAnotherSpellingAndNotEmptiedByACopyOntoItself) {
  const std::string bytes = Pattern(40000, 3);
  CreateDirectoryW(Widen(Path("Sub")).c_str(), nullptr);
  WriteFileBytes(Widen(Path("Sub\\Form1.frm")), bytes);
  std::string upper = Path("SUB\\..\\sub\\FORM1.FRM");
  EXPECT_TRUE(platform_.SameFile(Path("Sub\\Form1.frm"), upper));
  // Other.frm was never created, so a missing file must compare as different.
  EXPECT_FALSE(platform_.SameFile(Path("Sub\\Form1.frm"), Path("Sub\\Other.frm")));
  const CopyOutcome outcome = CopyOneFile(platform_, Path("Sub\\Form1.frm"), upper);
  // The copy counts as a success but is marked skipped.
  EXPECT_TRUE(outcome.ok && outcome.skipped);
  EXPECT_TRUE(ReadFileBytes(Widen(Path("Sub\\Form1.frm"))) == bytes);
}

TEST_F(BinaryFilesTest, AHiddenOrSystemDestinationIsReplacedAndKeepsItsAttributes) {
  for (DWORD attributes :
       {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM},
        DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE}}) {
    SCOPED_TRACE(attributes);
    const std::string bytes = Pattern(30000, 5);
    WriteFileBytes(Widen(Path("source.bin")), bytes);
    const std::wstring copy = Widen(Path("copy.bin"));
    // From the second pass on, copy.bin still carries the previous attributes, and Windows can
    // refuse to overwrite a hidden or system file. On the first pass there is no file yet and the
    // failure is ignored.
    SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteFileBytes(copy, Pattern(90000, 2));
    ASSERT_TRUE(SetFileAttributesW(copy.c_str(), attributes));
    const CopyOutcome outcome = CopyOneFile(platform_, Path("source.bin"), Path("copy.bin"));
    EXPECT_TRUE(outcome.ok) << "error " << outcome.error;
    EXPECT_TRUE(ReadFileBytes(copy) == bytes) << "the copy differs from its source";
    // The mask tolerates extra attributes, such as the archive bit that writing may set.
    EXPECT_EQ(GetFileAttributesW(copy.c_str()) & attributes, attributes);
  }
}

TEST_F(BinaryFilesTest, FailuresCarryWindowsErrorNumbers) {
  EXPECT_EQ(platform_.OpenBinaryRead(Path("missing.bin")).error, ERROR_FILE_NOT_FOUND);
  // A missing folder gives a different number from a missing file in an existing folder.
  EXPECT_EQ(platform_.OpenBinaryWrite(Path("no\\such\\x.bin")).error, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(CopyOneFile(platform_, Path("missing.bin"), Path("x.bin")).error,
            static_cast<int>(ERROR_FILE_NOT_FOUND));
  // Read and write through one open file each, then a call after Close fails.
  BinaryOpen out = platform_.OpenBinaryWrite(Path("data.bin"));
  ASSERT_TRUE(out.file);
  ASSERT_TRUE(out.file->Write("abcdef", 6));
  EXPECT_EQ(out.file->Length(), 6u);
  ASSERT_TRUE(out.file->Close());
  EXPECT_FALSE(out.file->Write("x", 1));
  EXPECT_EQ(out.file->error(), ERROR_INVALID_HANDLE);
  BinaryOpen in = platform_.OpenBinaryRead(Path("data.bin"));
  ASSERT_TRUE(in.file);
  char buffer[16];
  std::size_t read = 0;
  ASSERT_TRUE(in.file->Read(buffer, sizeof buffer, read));
  EXPECT_EQ(std::string(buffer, read), "abcdef");
  // Reading at the end succeeds with a count of zero.
  ASSERT_TRUE(in.file->Read(buffer, sizeof buffer, read));
  EXPECT_EQ(read, 0u);  // the end
}

}  // namespace
}  // namespace tovik::wine
