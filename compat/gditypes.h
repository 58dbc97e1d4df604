// Win32 drawing types and constants that MFC-style drawing code uses.
#pragma once

#include "mfctypes.h"

typedef unsigned char BYTE;
typedef HANDLE HDC;

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x0080FF. Each channel is masked to 8 bits, so
// 256 wraps to 0 instead of spilling into the next one.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// Counts the closing zero, which leaves 31 bytes for the face name.
constexpr int LF_FACESIZE = 32;

struct LOGFONT
{
    // In Win32 a negative height measures the characters and a positive one the whole cell, so the
    // sign matters.
    long lfHeight;
    long lfWidth;
    long lfEscapement;
    long lfOrientation;
    long lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
typedef LOGFONT *LPLOGFONT;

struct TEXTMETRIC
{
    // The ascent and descent together; internal leading lies within it, external leading does not.
    long tmHeight;
    long tmAscent;
    long tmDescent;
    long tmInternalLeading;
    long tmExternalLeading;
    long tmAveCharWidth;
    long tmMaxCharWidth;
    long tmWeight;
    long tmOverhang;
    long tmDigitizedAspectX;
    long tmDigitizedAspectY;
    char tmFirstChar;
    char tmLastChar;
    char tmDefaultChar;
    char tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRIC *LPTEXTMETRIC;

// Both modes scale by the window and viewport extents; the isotropic one keeps the two axes equal.
enum : int {
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8,
};

enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
};

enum : int {
    WHITE_BRUSH = 0,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
};

// Background modes: whether the gaps in text and dashed lines are left alone or filled.
enum : int {
    TRANSPARENT = 1,
    OPAQUE = 2,
};

// Indexes of device capabilities: sizes in millimetres, resolutions in pixels, then pixels per
// logical inch.
enum : int {
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
};

constexpr long FW_NORMAL = 400;
constexpr long FW_BOLD = 700;
