/*
 * Keeps a font as a plain LOGFONT record that is copied in and out whole; no system font is
 * created here.
 */
#include "cfont.h"

#include <cstring>

CFont::CFont()
{
    std::memset(&m_logFont, 0, sizeof m_logFont);
}

CFont::~CFont() = default;

int CFont::GetObjectKind() const
{
    return KindFont;
}

BOOL CFont::CreateFontIndirect(const LOGFONT *lpLogFont)
{
    if (!lpLogFont)
        return FALSE;
    m_logFont = *lpLogFont;
    return TRUE;
}

int CFont::GetLogFont(LOGFONT *pLogFont) const
{
    if (!pLogFont)
        return 0;
    *pLogFont = m_logFont;
    return static_cast<int>(sizeof(LOGFONT));
}
