// Copying one file byte for byte, in blocks, through the platform's binary files.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Platform.h"

namespace tovik {

// The copy's block; it reads and writes up to kCopyRunBlocks of them at a
// time (the last read smaller), which makes the same copy with a 36th of the
// system calls.
constexpr std::size_t kCopyBlockSize = 28672;
constexpr std::size_t kCopyRunBlocks = 36;

struct CopyOutcome {
  bool ok = false;
  int error = 0;         // the platform's error number when !ok
  bool skipped = false;  // source and destination are one file: left untouched
};

// Copies `source` over `destination`, which is created or emptied first, so
// the copy is identical to its source whatever was there before. A file
// copied onto itself is left as it is (ok, skipped). On failure both files
// are closed and the error number is returned.
CopyOutcome CopyOneFile(Platform& platform, const std::string& source,
                        const std::string& destination);

}  // namespace tovik
