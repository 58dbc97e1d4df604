// Win32 value types and result values that MFC-style code is written against.
#pragma once

#include <cstdint>

typedef int BOOL;
typedef unsigned int UINT;
// Takes 64 bits on LP64 Linux, where the Win32 type has 32, so arithmetic here does not wrap at 32
// bits.
typedef unsigned long DWORD;
typedef unsigned long COLORREF;
typedef unsigned long WPARAM;
typedef long LPARAM;
typedef long LRESULT;
typedef unsigned long UINT_PTR;
typedef void *HANDLE;
typedef void *HWND;
typedef void *LPVOID;
typedef const char *LPCSTR;
typedef const char *LPCTSTR;
typedef char *LPSTR;
typedef char *LPTSTR;
typedef UINT *PUINT;
typedef DWORD *LPDWORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct POINT
{
    long x;
    long y;
};

struct SIZE
{
    long cx;
    long cy;
};

// Right and bottom lie one past the last pixel: a client area 200 wide has left 0 and right 200.
struct RECT
{
    long left;
    long top;
    long right;
    long bottom;
};

typedef POINT *LPPOINT;
typedef SIZE *LPSIZE;
typedef RECT *LPRECT;
typedef const RECT *LPCRECT;

// Two halves of a count of 100 ns intervals since 1601-01-01 UTC.
struct FILETIME
{
    // Fixed 32-bit halves, as DWORD may be wider here; the count is high * 2^32 + low.
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG *LPMSG;

// The creation record handed to a frame's OnCreate and PreCreateWindow.
struct CREATESTRUCT
{
    LPVOID lpCreateParams;
    HANDLE hInstance;
    HANDLE hMenu;
    HWND hwndParent;
    // Height stands before width and y before x, so a positional initializer must follow that
    // order.
    int cy;
    int cx;
    int y;
    int x;
    long style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCT *LPCREATESTRUCT;

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// WAIT_FAILED and INFINITE share a value: one is a wait's result, the other a timeout passed in.
enum : DWORD {
    WAIT_OBJECT_0 = 0,
    WAIT_TIMEOUT = 258,
    WAIT_FAILED = 0xFFFFFFFFul,
    INFINITE = 0xFFFFFFFFul,
    STILL_ACTIVE = 259,
    CREATE_SUSPENDED = 4,
};

enum : UINT {
    WM_CLOSE = 16,
};

enum : int {
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_HIMETRIC = 3,
};

// Bits to be combined: the left button with Shift is 1 | 4 = 5.
enum : UINT {
    MK_LBUTTON = 1,
    MK_RBUTTON = 2,
    MK_SHIFT = 4,
    MK_CONTROL = 8,
    MK_MBUTTON = 16,
};

enum : int {
    THREAD_PRIORITY_LOWEST = -2,
    THREAD_PRIORITY_BELOW_NORMAL = -1,
    THREAD_PRIORITY_NORMAL = 0,
    THREAD_PRIORITY_ABOVE_NORMAL = 1,
    THREAD_PRIORITY_HIGHEST = 2,
    THREAD_PRIORITY_TIME_CRITICAL = 15,
};

// Differs from null, so a null test does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(-1l))
