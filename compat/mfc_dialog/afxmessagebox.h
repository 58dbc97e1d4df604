// Simple message boxes of MFC-style code, and the default display of the
// process-wide message hook.
#pragma once

#include "mfctypes.h"

enum : UINT {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNO = 0x04,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

// A modal box titled with the application name; IDOK, IDCANCEL, IDYES or
// IDNO. Without a graphical application the text goes to standard error and
// the answer is IDYES for a Yes/No box, else IDOK.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK);

// An information box on the GUI thread; from any other thread, or without a
// graphical application, the text and a line end on standard error.
void DefaultMessageHook(LPCTSTR lpszText);
