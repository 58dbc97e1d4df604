// The MFC open and save file dialog on Qt's file dialog.
#pragma once

#include "mfctypes.h"

#include <QString>

#include <string>

class CWnd;

// "Text (*.txt)|*.txt|All (*.*)|*.*||" as Qt's "Text (*.txt) (*.txt);;All
// (*.*) (*.*)"; pairs end at the first empty description.
QString MfcFilterToQtFilter(const char *lpszFilter);

class CFileDialog
{
public:
    // The flags are ignored; null texts are empty.
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = 0, LPCTSTR lpszFilter = nullptr, CWnd *pParentWnd = nullptr);

    // IDOK with the chosen path kept, IDCANCEL leaving the record as it was.
    // The default extension is not added to a typed name.
    virtual int DoModal();
    virtual ~CFileDialog();

    // In the local 8-bit encoding; empty until a file is chosen.
    const std::string &GetPathName() const { return m_strPath; }

    BOOL m_bOpenFileDialog;
    std::string m_strDefExt;
    std::string m_strFileName;
    std::string m_strFilter;
    std::string m_strPath;
    CWnd *m_pParentWnd;
    // Callers may set a title; the dialog does not show it.
    struct
    {
        LPCTSTR lpstrTitle = nullptr;
    } m_ofn;
};
