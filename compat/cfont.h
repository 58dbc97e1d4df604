// A font: one LOGFONT, all zero when constructed.
#pragma once

#include "cgdiobject.h"
#include "gditypes.h"

class CFont : public CGdiObject
{
public:
    CFont();
    ~CFont() override;

    int GetObjectKind() const override;
    // Copies the record; a null pointer gives FALSE and changes nothing.
    BOOL CreateFontIndirect(const LOGFONT *lpLogFont);
    int GetLogFont(LOGFONT *pLogFont) const;

    LOGFONT m_logFont;
};
