/* A small header in the style of the Windows headers, for the reference file generator. */
#ifndef FIXAPI_H
#define FIXAPI_H

#define FIXAPI __declspec(dllimport)
/* Expands to the same text as FIXAPI, so the two can be told apart by macro name alone, before
   preprocessing. */
#define OTHERAPI __declspec(dllimport)
#define WINAPI __stdcall
#define WINAPIV __cdecl
#define CONST const
#define VOID void
/* Pastes the l suffix onto a number, so __MSABI_LONG(0x10000000) becomes 0x10000000l. An argument
   next to ## is not expanded first, so it has to be a bare literal. */
#define __MSABI_LONG(x) x##l
/* Gives a handle a type of its own: HWND becomes struct HWND__ *, which does not mix with other
   struct pointers, while HANDLE stays a plain void *. */
#define DECLARE_HANDLE(name) struct name##__ { int unused; }; typedef struct name##__ *name

typedef int BOOL;
typedef unsigned long DWORD;
typedef unsigned short WORD;
typedef unsigned char BYTE;
typedef char CHAR;
typedef unsigned short wchar_t;
typedef wchar_t WCHAR;
typedef float FLOAT;
typedef double DOUBLE;
typedef long long LONGLONG;
typedef CONST CHAR *LPCSTR;
typedef CHAR *LPSTR;
typedef CONST WCHAR *LPCWSTR;
typedef DWORD *LPDWORD;
typedef void *LPVOID;
typedef void *HANDLE;
DECLARE_HANDLE(HWND);
typedef struct tagPOINT {
  long x;
  long y;
} POINT, *LPPOINT;
typedef enum tagMODE { MODE_A, MODE_B } MODE;
typedef BOOL (WINAPI *ENUMPROC)(HWND hwnd, long param);

#define FIX_DECIMAL 42
#define FIX_HEX 0x0100
/* 32768, one above 32767, the greatest value of a signed 16-bit integer. */
#define FIX_NEEDS_LONG 0x8000
#define FIX_TOP_OF_WORD 0xFFFF
#define FIX_HIGH_BIT 0x80000000
#define FIX_ALL_BITS 0xffffffffUL
#define FIX_BIG_DECIMAL 3000000000
/* The minus is applied to 2147483648, which by itself is one more than a 32-bit int holds. */
#define FIX_MOST_NEGATIVE (-2147483648)
#define FIX_NEGATIVE (-5)
#define FIX_SUFFIXED 0x0010L
#define FIX_COMMENTED 7 /* a comment */
#define FIX_CHAR 'A'
#define FIX_QUOTE '\''
#define FIX_SAME FIX_HEX
#define FIX_EXPRESSION (FIX_HEX + 1)
#define FIX_SHIFT (1 << 4)
#define FIX_CAST ((HWND)-1)
#define FIX_STRING "text"
/* Two to the 32nd power: it needs 33 bits, one more than a 32-bit DWORD has. */
#define FIX_WIDE 0x100000000
#define FIX_FLOAT 0.5f
#define FIX_MACRO(x) ((x) + 1)
#define FixAlias FixFunctionA
#define FIX_WRAPPED __MSABI_LONG(0x10000000)
#define FIX_WRAPPED_ZERO __MSABI_LONG(0x00000000)
/* Expands to ((1) + 1), so its value of 2 appears only once FIX_MACRO is expanded as well. */
#define FIX_MACRO_CALL FIX_MACRO(1)
#define ERROR 0

#include "fixextra.h"

#ifdef FIX_NEVER_DEFINED
#define FIX_HIDDEN 1
FIXAPI VOID WINAPI FixHidden(DWORD d);
#endif

FIXAPI VOID WINAPI FixSub(DWORD milliseconds);
FIXAPI HWND WINAPI FixFindA(LPCSTR lpClassName, LPCSTR lpWindowName);
FIXAPI HWND WINAPI FixFindW(LPCWSTR lpClassName, LPCWSTR lpWindowName);
FIXAPI BOOL WINAPI FixScalars(BYTE b, WORD w, int i, DWORD d, FLOAT f, DOUBLE g, HANDLE h,
                              MODE m, ENUMPROC p, long Type);
FIXAPI DWORD WINAPI FixPointers(LPDWORD lpCount, LPVOID lpBuffer, LPSTR *lpNames);
FIXAPI LPSTR WINAPI FixReturnsPointer(VOID);
FIXAPI int WINAPI FixUnnamed(HWND, DWORD);
FIXAPI BOOL WINAPI FixWideOnlyW(LPCWSTR lpText);
FIXAPI BOOL WINAPI FixStructPointer(HWND hwnd, LPPOINT lpPoint);
FIXAPI BOOL WINAPI FixStructValue(POINT pt);
FIXAPI LONGLONG WINAPI FixWideInteger(DWORD d);
FIXAPI int WINAPIV FixVarArgs(LPSTR buffer, LPCSTR format, ...);
FIXAPI BOOL WINAPI FixNotExported(DWORD d);
OTHERAPI BOOL WINAPI FixOtherLibrary(DWORD d);

#endif
