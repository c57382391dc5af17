// soak: one run of the real tovik.exe under Wine through 10,000 clipboard
// captures, 10,000 pauses and resumes of the clock and 1,000 openings of every
// window its toolbar shows, with the process's handle, GDI-object and
// USER-object counts and its working set at the start, after a first round
// (what is made once, on first use, is made by then) and at the end.
//
//   soak [CAPTURES PAUSES OPENINGS]     default 10000 10000 1000
//
// Run by tools/soak.sh; lines that begin with "ROW" are for its table. Exits non-zero when a step
// failed, or when a count other than the working set grew by more than kAllowedGrowth from the
// first round to the end.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"
#include "tools/soak/Soak.h"

namespace {

using tovik::soak::Counts;
using namespace tovik::wine;

// A few objects a window system may make on its own (a cached brush or font; Wine's
// message box keeps a few GDI objects for a while, seen to add 3 at a time at random
// openings); an object kept per capture, pause or opening grows a count by 1,000 or more.
constexpr long kAllowedGrowth = 32;

void PrintRow(const char* what, double start, double warm, double end) {
  std::printf("%-22s %12.0f %14.0f %12.0f %+12.0f\n", what, start, warm, end, end - warm);
  std::printf("ROW\t%s\t%.0f\t%.0f\t%.0f\t%+.0f\n", what, start, warm, end, end - warm);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int captures = 10000, pauses = 10000, openings = 1000;
  if (argc == 4) {
    captures = _wtoi(argv[1]);
    pauses = _wtoi(argv[2]);
    openings = _wtoi(argv[3]);
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: soak [CAPTURES PAUSES OPENINGS]\n");
    return 2;
  }

  const std::wstring log_folder = NewTempFolder(L"soak-log");
  const std::wstring log = log_folder + L"\\tovik.log";
  const std::wstring program_folder = NewTempFolder(L"soak-program");
  const std::wstring project = NewTempFolder(L"soak-projects") + L"\\SOAK.MAK";
  WriteFileBytes(project, "FORM1.FRM\r\nProjWinSize=152,402,248,215\r\nProjWinShow=2\r\n");
  WriteSettings(
      {{"VB Path", ""}, {"Log File", Narrow(log)}, {"Tovik Directory", Narrow(program_folder)}});
  if (!tovik::soak::WriteNestedWindowFiles(log_folder, program_folder)) {
    std::fprintf(stderr, "soak: the code library and API files could not be written\n");
    return 1;
  }
  // The design environment that a project is opened in.
  StandIn ide;
  if (ide.window() == nullptr) {
    std::fprintf(stderr, "soak: the stand-in design environment did not start\n");
    return 1;
  }
  Tovik tovik;
  if (tovik.toolbar() == nullptr) {
    std::fprintf(stderr, "soak: tovik's toolbar did not appear\n");
    return 1;
  }
  if (const ::testing::AssertionResult opened =
          OpenThroughTheToolbar(tovik, project, Click::kAtRest);
      !opened) {
    std::fprintf(stderr, "soak: the project did not open: %s\n", opened.message());
    for (HWND hwnd : WindowsOf(tovik.process().id())) {
      std::fprintf(stderr, "  a window of tovik: \"%s\" (%s)\n", Narrow(WindowTextOf(hwnd)).c_str(),
                   Narrow(ClassOf(hwnd)).c_str());
      for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::fprintf(stderr, "    %d \"%s\" (%s)\n", GetDlgCtrlID(child),
                     Narrow(WindowTextOf(child)).c_str(), Narrow(ClassOf(child)).c_str());
      }
    }
    return 1;
  }
  if (!WaitFor([&] { return IsWindowEnabled(tovik.Button(kPauseButton)) != FALSE; })) {
    std::fprintf(stderr, "soak: the pause button stayed disabled\n");
    return 1;
  }
  tovik::soak::Soak soak(tovik.process().id(), tovik.toolbar(), ide.window());
  if (!soak.error().empty()) {
    std::fprintf(stderr, "soak: %s\n", soak.error().c_str());
    return 1;
  }

  const auto started = std::chrono::steady_clock::now();
  const Counts start = soak.Measure();
  std::string failed = soak.Capture(1);
  if (failed.empty()) failed = soak.PauseAndResume(1);
  if (failed.empty()) failed = soak.OpenEveryWindow(1);
  if (failed.empty()) failed = soak.OpenNestedWindows(1);
  const Counts warm = soak.Measure();
  if (failed.empty()) failed = soak.Capture(captures);
  if (failed.empty()) failed = soak.PauseAndResume(pauses);
  if (failed.empty()) failed = soak.OpenEveryWindow(openings);
  if (failed.empty()) failed = soak.OpenNestedWindows(openings);
  const Counts end = soak.Measure();
  const double minutes =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60;

  std::printf(
      "soak of tovik.exe: %d clipboard captures, %d pauses and resumes, %d openings of "
      "each of %zu windows and of %zu windows shown from them (%.1f min)\n",
      captures, pauses, openings, tovik::soak::WindowButtons().size(),
      tovik::soak::NestedWindows().size(), minutes);
  std::printf("windows shown by the toolbar's buttons (the same at every opening):\n");
  for (const auto& [button, shown] : soak.shown_by_button()) {
    std::printf("  button %d: %s\n", button, shown.c_str());
  }
  std::printf("windows shown from others:");
  for (const tovik::soak::NestedWindow& nested : tovik::soak::NestedWindows()) {
    std::printf(" %s (button %d, \"%s\");", nested.what, nested.button,
                Narrow(nested.caption).c_str());
  }
  std::printf("\n");
  std::printf("%-22s %12s %14s %12s %12s\n", "", "at start", "after round 1", "at end", "growth");
  PrintRow("handles", start.handles, warm.handles, end.handles);
  PrintRow("GDI objects", start.gdi_objects, warm.gdi_objects, end.gdi_objects);
  PrintRow("windows (USER)", start.windows, warm.windows, end.windows);
  PrintRow("working set (KB)", start.working_set / 1024.0, warm.working_set / 1024.0,
           end.working_set / 1024.0);
  PrintRow("GetProcessHandleCount", start.reported_handles, warm.reported_handles,
           end.reported_handles);
  PrintRow("GetGuiResources GDI", start.reported_gdi, warm.reported_gdi, end.reported_gdi);
  PrintRow("GetGuiResources USER", start.reported_user, warm.reported_user, end.reported_user);
  std::printf(
      "(handles: the system's handle list; GDI objects: the process's GDI handle table;\n"
      " windows: all of its windows, hidden ones too. Wine 8 answers 0 to the last three\n"
      " calls. The working set also holds the clipboard history, which keeps every\n"
      " capture.)\n");
  if (!failed.empty()) {
    std::printf("FAILED: %s\n", failed.c_str());
    return 1;
  }
  for (const Counts* counts : {&start, &warm, &end}) {
    if (counts->handles < 0 || counts->gdi_objects < 0 || counts->windows < 0) {
      std::printf("FAILED: a count could not be taken\n");
      return 1;
    }
  }
  const bool grew = end.handles - warm.handles > kAllowedGrowth ||
                    end.gdi_objects - warm.gdi_objects > kAllowedGrowth ||
                    end.windows - warm.windows > kAllowedGrowth;
  if (grew) std::printf("FAILED: a count grew by more than %ld\n", kAllowedGrowth);
  return grew ? 1 : 0;
}
