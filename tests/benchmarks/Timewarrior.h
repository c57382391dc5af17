// A Timewarrior database with as many intervals as a Tovik time log, so that
// Timewarrior's commands can be timed on the same amount of work. Intervals
// follow one another through 1995, one project of `projects` each.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "SideBySide.h"

namespace tovik::bench {

inline bool HaveTimewarrior() {
  return std::system("command -v timew >/dev/null 2>&1") == 0;
}

// Writes the database into `folder` (made anew) and returns the shell prefix
// that points timew at it.
inline std::string MakeTimewDatabase(const std::filesystem::path& folder, long long count,
                                     int projects) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "data");
  std::ofstream(folder / "timewarrior.cfg") << "verbose = no\n";
  constexpr long long kYearSeconds = 365LL * 86400;
  const long long step = kYearSeconds / count;
  std::map<std::string, std::ofstream> months;
  std::map<std::string, long long> tags;
  for (long long i = 0; i < count; ++i) {
    const long long start = i * step, end = start + step / 2;
    auto stamp = [](long long seconds) {
      // Days of 1995 to month and day (1995 is no leap year).
      static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      int day = static_cast<int>(seconds / 86400), month = 0;
      while (day >= kDays[month]) day -= kDays[month++];
      const long long s = seconds % 86400;
      char text[64];
      std::snprintf(text, sizeof text, "1995%02d%02dT%02lld%02lld%02lldZ", month + 1, day + 1,
                    s / 3600, s / 60 % 60, s % 60);
      return std::string(text);
    };
    const std::string from = stamp(start);
    const std::string tag = "PROJECT" + std::to_string(i % projects) + ".MAK";
    auto& file = months[from.substr(0, 6)];
    if (!file.is_open()) {
      file.open(folder / "data" / (from.substr(0, 4) + "-" + from.substr(4, 2) + ".data"));
    }
    file << "inc " << from << " - " << stamp(end) << " # " << tag << "\n";
    ++tags[tag];
  }
  std::ofstream tag_file(folder / "data" / "tags.data");
  tag_file << "{\n";
  bool first = true;
  for (const auto& [tag, n] : tags) {
    tag_file << (first ? "" : ",\n") << "  \"" << tag << "\":{\"count\":" << n << "}";
    first = false;
  }
  tag_file << "\n}";
  return "TIMEWARRIORDB=" + Quoted(folder.string()) + " timew";
}

}  // namespace tovik::bench
