/*
 * Copies an exception's text, which the derived class supplies, into a caller's buffer of limited
 * size.
 */
#include "cexception.h"

#include <cstring>

CException::~CException() = default;

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError != 0) {
        const char *text = GetErrorText();
        const size_t length = std::strlen(text);
        // nMaxError is at least 1 here, so the subtraction cannot wrap; a size of 5 cuts "Not
        // enough memory" to "Not " plus the NUL.
        const size_t copied = length < nMaxError - 1 ? length : nMaxError - 1;
        std::memcpy(lpszError, text, copied);
        lpszError[copied] = '\0';
        lpszError[nMaxError - 1] = '\0';
    }
    return TRUE;
}
