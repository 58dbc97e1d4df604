// The one application object of an MFC-style program, and its profile
// settings.
#pragma once

#include "mfctypes.h"

class CWnd;

class CWinApp
{
public:
    CWinApp();
    virtual BOOL InitInstance();
    virtual ~CWinApp();

    // A heap copy (free it with free) of the stored value, else of the
    // default, else of "".
    char *GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // An absent or empty value gives the default; any other text is read
    // like strtol in base 10.
    int GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    // Stores the value (null as "") and rewrites the whole file.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);

    // Empty until AfxSetProfileName points it at the profile name.
    const char *m_pszProfileName;
    // The program's main frame while it exists.
    CWnd *m_pMainWnd = nullptr;
};

// Created on first use, destroyed at exit.
CWinApp *AfxGetApp();
