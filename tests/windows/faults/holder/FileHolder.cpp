// A process that holds a file open without sharing, as a virus scanner or a
// backup program does, until it is told to let go:
//   file_holder.exe <path> <event name> [share-delete]
// opens the file (share mode 0, or only deletion shared with "share-delete"),
// sets the event "<name>-held", waits for "<name>-release" (at most a minute),
// closes the file and sets "<name>-released".
// Exit code 0 on success, 2 when the file could not be opened, 3 on a bad call.
#include <windows.h>

#include <string>

namespace {

HANDLE Event(const std::wstring& name) {
  return CreateEventW(nullptr, TRUE, FALSE, name.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && !(argc == 4 && std::wstring(argv[3]) == L"share-delete")) return 3;
  const DWORD share = argc == 4 ? FILE_SHARE_DELETE : 0;
  const std::wstring base = argv[2];
  HANDLE held = Event(base + L"-held");
  HANDLE release = Event(base + L"-release");
  HANDLE released = Event(base + L"-released");
  if (!held || !release || !released) return 3;
  HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  SetEvent(held);
  WaitForSingleObject(release, 60000);
  CloseHandle(file);
  SetEvent(released);
  CloseHandle(held);
  CloseHandle(release);
  CloseHandle(released);
  return 0;
}
