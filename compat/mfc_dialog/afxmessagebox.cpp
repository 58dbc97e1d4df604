/*
 * Shows message text in a modal Qt box, or prints it to standard error when there is no
 * QApplication. DefaultMessageHook also prints when called off the application's thread, since Qt
 * widgets belong to that thread.
 */
#include "afxmessagebox.h"

#include "mfccp1251.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>

namespace {

QApplication *guiApplication()
{
    // Null as well for a plain QCoreApplication, which cannot show widgets.
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

void printLine(LPCTSTR lpszText)
{
    std::fprintf(stderr, "%s\n", lpszText ? lpszText : "");
    std::fflush(stderr);
}

}  // namespace

int AfxMessageBox(LPCTSTR lpszText, UINT nType)
{
    // The low four bits choose the buttons and the next four the icon: 0x24 splits into 4 and
    // 0x20.
    const UINT buttons = nType & 0x0F;
    if (!guiApplication()) {
        printLine(lpszText);
        // With nobody to ask, a yes/no question counts as answered yes.
        return buttons == MB_YESNO ? IDYES : IDOK;
    }
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (nType & 0xF0) {
    case MB_ICONSTOP: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    default: break;
    }
    // Button sets other than the two below show OK alone.
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == MB_OKCANCEL)
        standard = QMessageBox::Ok | QMessageBox::Cancel;
    else if (buttons == MB_YESNO)
        standard = QMessageBox::Yes | QMessageBox::No;
    QMessageBox box(icon, QApplication::applicationName(), Cp1251ToQString(lpszText), standard);
    switch (box.exec()) {
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    default: return IDOK;
    }
}

void DefaultMessageHook(LPCTSTR lpszText)
{
    QApplication *app = guiApplication();
    if (!app || QThread::currentThread() != app->thread()) {
        printLine(lpszText);
        return;
    }
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(),
                    Cp1251ToQString(lpszText), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
