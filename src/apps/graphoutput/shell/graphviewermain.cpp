/*
 * Carries a graph viewer from process start to its exit code, with the window made by a function
 * the caller passes in.
 */
#include "graphviewermain.h"

#include "filesizelimit.h"
#include "graphviewerwindow.h"
#include "profilestore.h"
#include "quitonsignals.h"
#include "umxdisplay.h"
#include "umxtheme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

int RunGraphViewer(int argc, char **argv, const char *name, const char *programId, GraphViewerWindowMaker makeWindow)
{
    RefuseWritesPastFileSizeLimit();
    CatchStopSignals();
    // This must come before QApplication, whose constructor ends the process when it finds no
    // display; here the caller gets 1 instead.
    if (!umxdisplay::windowCanOpen(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QuitOnStopSignals(app);
    QCoreApplication::setApplicationName(QString::fromLatin1(name));
    QCoreApplication::setOrganizationName(QStringLiteral("UMX Suite"));
    AfxSetProfileName(name);
    theme::setProgramId(QString::fromLatin1(programId));
    theme::install();

    std::unique_ptr<GraphViewerWindow> window = makeWindow();
    window->show();
    const QStringList arguments = QCoreApplication::arguments();
    // Entry 0 is the program itself; arguments after the first are ignored.
    if (arguments.size() > 1)
        window->openDocument(arguments.at(1));
    const int code = ExecUnlessQuit();
    window.reset();
    return code;
}
