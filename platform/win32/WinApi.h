// <windows.h> for the Win32 layer, without the ANSI/wide macros whose names
// are also names of Platform's methods (MessageBox, FindWindow, CopyFile, ...):
// with those macros a method declared in a file that saw <windows.h> would
// silently be renamed. Code here calls the ...W functions by their full names.
#pragma once

#include <windows.h>

#undef CopyFile
#undef CreateDirectory
#undef DeleteFile
#undef FindWindow
#undef GetProfileString
#undef MessageBox
#undef ReplaceFile
#undef SetCurrentDirectory
#undef WriteProfileString
