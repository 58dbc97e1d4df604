/*
 * Reads and writes the program's settings as strings in a profile store. Integers go through the
 * same string calls, printed in decimal on writing and parsed on reading. AfxGetApp hands out a
 * single static application object.
 */
#include "cwinapp.h"

#include "profilestore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

CWinApp::CWinApp()
    : m_pszProfileName("")
{
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

CWinApp::~CWinApp() = default;

char *CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    std::string value;
    if (!ProfileLookup(lpszSection, lpszEntry, value))
        value = lpszDefault ? lpszDefault : "";
    return strdup(value.c_str());
}

int CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    // The empty default makes a missing entry look like an empty one, and both leave nDefault in
    // place.
    char *text = GetProfileString(lpszSection, lpszEntry, "");
    int result = nDefault;
    if (text && *text)
        result = static_cast<int>(std::strtol(text, nullptr, 10));
    std::free(text);
    return result;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return ProfileStore(lpszSection, lpszEntry, lpszValue) ? TRUE : FALSE;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    // Room enough for the longest 32-bit value: -2147483648 takes 11 characters and the NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, text);
}

CWinApp *AfxGetApp()
{
    static CWinApp app;
    return &app;
}
