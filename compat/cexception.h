// Base of the exceptions MFC-style code throws as pointers. The catcher reads
// the text and deletes the object.
#pragma once

#include "mfctypes.h"

class CException
{
public:
    virtual ~CException();
    // Copies the text, cut to nMaxError - 1 characters and NUL-ended; sets the
    // help context to 0. A null buffer or a zero size writes no text.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    virtual const char *GetErrorText() const = 0;
};
