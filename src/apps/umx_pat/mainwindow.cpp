/*
 * Fits the shared viewer window to directional patterns: it supplies the identity record and
 * overrides the factories for document, view and host widget. It also lends the main frame's
 * status bar a host object for as long as the window lives.
 */
#include "mainwindow.h"

#include "dnviewwidget.h"
#include "mainfrm.h"
#include "patterndoc.h"
#include "patternview.h"
#include "statusbarhost.h"
#include "viewerdialogs.h"

namespace {

const GraphViewerIdentity kIdentity = {
    &RegisterViewerDialogs,
    "Ulmix Directional Pattern Viewer",
    1130,
    700,
    "UMXQZOS",
    "UMXQZOS (*.dat *.dop *.$op);;All Files (*.*)",
    "&About UMX_PAT...",
    "About UMX_PAT",
    "UMX_PAT",
    "Просмотр диаграмм направленности пакета UMX Suite.",
    false,
    false,
    false,
};

}  // namespace

MainWindow::MainWindow(QWidget *parent)
    : GraphViewerWindow(kIdentity, parent), m_statusHost(std::make_unique<StatusBarHost>(this))
{
    mainFrame()->m_wndStatusBar.m_pHost = m_statusHost.get();
}

MainWindow::~MainWindow()
{
    // The status bar holds a bare pointer, and m_statusHost is destroyed right after this body, so
    // the pointer is cleared first.
    if (CMainFrame *frame = mainFrame())
        frame->m_wndStatusBar.m_pHost = nullptr;
}

CUMXSMATDoc *MainWindow::createDocument()
{
    return new CPatternDoc;
}

CUMXSMATView *MainWindow::createView()
{
    return new CPatternView;
}

MfcViewWidget *MainWindow::createHost()
{
    return new DnViewWidget(this);
}
