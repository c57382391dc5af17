#include "backup/FileCopy.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tovik {

namespace {

// Windows' "reached the end of the file": the source shrank during the copy.
constexpr int kErrorHandleEof = 38;

CopyOutcome Failed(int error) {
  return {false, error, false};
}

}  // namespace

CopyOutcome CopyOneFile(Platform& platform, const std::string& source,
                        const std::string& destination) {
  // Opening the destination empties it: never when it is the source itself.
  if (platform.SameFile(source, destination)) return {true, 0, true};
  BinaryOpen in = platform.OpenBinaryRead(source);
  if (!in.file) return Failed(in.error);
  const std::optional<std::uint64_t> length = in.file->Length();
  if (!length) return Failed(in.file->error());
  BinaryOpen out = platform.OpenBinaryWrite(destination);
  if (!out.file) return Failed(out.error);

  const std::uint64_t block = std::min<std::uint64_t>(kCopyBlockSize * kCopyRunBlocks, *length);
  std::vector<char> buffer(static_cast<std::size_t>(block));
  std::uint64_t position = 0;
  auto copy_part = [&](std::size_t size) -> CopyOutcome {
    std::size_t read = 0;
    if (!in.file->Read(buffer.data(), size, read)) return Failed(in.file->error());
    if (read != size) return Failed(kErrorHandleEof);
    if (!out.file->Write(buffer.data(), size)) return Failed(out.file->error());
    position += size;
    return {true, 0, false};
  };
  if (*length > 0) {
    // Whole runs of blocks while more than one run remains, then the rest.
    do {
      if (CopyOutcome step = copy_part(static_cast<std::size_t>(block)); !step.ok) return step;
    } while (position<*length&& * length - position> block);
    if (position < *length) {
      if (CopyOutcome step = copy_part(static_cast<std::size_t>(*length - position)); !step.ok) {
        return step;
      }
    }
  }
  if (!out.file->Close()) return Failed(out.file->error());
  in.file->Close();
  return {true, 0, false};
}

}  // namespace tovik
