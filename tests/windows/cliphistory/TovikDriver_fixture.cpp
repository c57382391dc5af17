// The driver of the real tovik.exe is built into the shell's Wine tests; the
// history's end-to-end tests use the same one.
#include "tests/windows/shell/TovikDriver_fixture.cpp"
