/*
 * Converts a LOGFONT to a QFont, shows Qt's font dialog and converts the choice back. DoModal
 * rewrites m_lf only after the user accepts.
 */
#include "cfontdialog.h"

#include <QApplication>
#include <QFontDialog>

#include <cstring>

CFontDialog::CFontDialog(LOGFONT *lplfInitial, DWORD, CDC *, CWnd *pParentWnd)
    : m_pParentWnd(pParentWnd)
{
    if (lplfInitial)
        m_lf = *lplfInitial;
    else
        std::memset(&m_lf, 0, sizeof m_lf);
}

CFontDialog::~CFontDialog() = default;

int CFontDialog::DoModal()
{
    QFont initial = QApplication::font();
    // The length is bounded because a face name may fill the whole array without a NUL.
    const QString face = QString::fromLatin1(m_lf.lfFaceName, qstrnlen(m_lf.lfFaceName, LF_FACESIZE));
    if (!face.isEmpty())
        initial.setFamily(face);
    // The sign is dropped: -13 and 13 both open at 13 pixels, and 0 keeps the application font's
    // size.
    if (m_lf.lfHeight != 0)
        initial.setPixelSize(static_cast<int>(m_lf.lfHeight < 0 ? -m_lf.lfHeight : m_lf.lfHeight));
    initial.setWeight(m_lf.lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    if (m_lf.lfItalic)
        initial.setItalic(true);

    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, nullptr, QString());
    if (!ok)
        return IDCANCEL;
    std::memset(&m_lf, 0, sizeof m_lf);
    // One byte stays free, and the zeroed record supplies the NUL.
    const QByteArray family = chosen.family().toLatin1().left(LF_FACESIZE - 1);
    std::memcpy(m_lf.lfFaceName, family.constData(), static_cast<std::size_t>(family.size()));
    m_lf.lfHeight = chosen.pixelSize() > 0 ? -chosen.pixelSize()
                                           : -static_cast<long>(chosen.pointSize());
    m_lf.lfWeight = chosen.weight() <= QFont::Medium ? FW_NORMAL : FW_BOLD;
    m_lf.lfItalic = chosen.style() != QFont::StyleNormal ? 1 : 0;
    m_lf.lfUnderline = chosen.underline() ? 1 : 0;
    m_lf.lfCharSet = 1;
    return IDOK;
}
