/*
 * Turns MFC-style arguments into a call of Qt's static file dialogs and keeps the chosen path.
 * Name and filter are read as CP1251, but the result is stored in the local 8-bit encoding.
 */
#include "cfiledialog.h"

#include "mfccp1251.h"

#include <QFileDialog>

QString MfcFilterToQtFilter(const char *lpszFilter)
{
    const QString filter = Cp1251ToQString(lpszFilter);
    if (filter.isEmpty())
        return QString();
    const QStringList pieces = filter.split(QLatin1Char('|'));
    QStringList entries;
    // "Text|*.txt||" splits into Text, *.txt and two empty pieces: the first pair becomes "Text
    // (*.txt)", the second stops the loop. A last piece without a partner is ignored.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        if (pieces.at(i).isEmpty())
            break;
        entries << pieces.at(i) + QStringLiteral(" (") + pieces.at(i + 1) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD,
                         LPCTSTR lpszFilter, CWnd *pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt ? lpszDefExt : ""),
      m_strFileName(lpszFileName ? lpszFileName : ""),
      m_strFilter(lpszFilter ? lpszFilter : ""),
      m_pParentWnd(pParentWnd)
{
}

CFileDialog::~CFileDialog() = default;

int CFileDialog::DoModal()
{
    const QString filter = MfcFilterToQtFilter(m_strFilter.c_str());
    const QString start = Cp1251ToQString(m_strFileName.c_str());
    const QString chosen = m_bOpenFileDialog
                               ? QFileDialog::getOpenFileName(nullptr, QString(), start, filter)
                               : QFileDialog::getSaveFileName(nullptr, QString(), start, filter);
    // An empty result means the user cancelled.
    if (chosen.isEmpty())
        return IDCANCEL;
    m_strPath = chosen.toLocal8Bit().toStdString();
    return IDOK;
}
