// umxflux: the field viewer. Shows the field files named on the command
// line, or else the most recent one that still exists.
#include "commandicons.h"
#include "filesizelimit.h"
#include "mainwindow.h"
#include "quitonsignals.h"
#include "startup.h"
#include "umxdisplay.h"
#include "umxi18n.h"
#include "umxtheme.h"

#include <QApplication>
#include <QStringList>

#include <memory>

int main(int argc, char **argv)
{
    RefuseWritesPastFileSizeLimit();
    CatchStopSignals();
    if (!umxdisplay::windowCanOpen(argc, argv))
        return 1;
    QApplication app(argc, argv);
    // A stop closes the window as quitting does, which stores its layout.
    QuitOnStopSignals(app);
    umxflux::setupApplication(app);
    theme::setProgramId(QStringLiteral("umxflux"));
    umxi18n::install();

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    umxflux::chooseRhiBackend(arguments);
    QApplication::setWindowIcon(umxflux::appIcon());

    auto window = std::make_unique<umxflux::MainWindow>();
    window->show();
    bool handedOn = false;
    for (const QString &argument : std::as_const(arguments)) {
        if (argument.startsWith(QLatin1String("--")))
            continue;
        // A file that cannot be read still counts: its window shows why.
        window->openFile(argument);
        handedOn = true;
    }
    if (!handedOn)
        window->reopenLastFile();

    const int code = ExecUnlessQuit();
    window.reset();
    return code;
}
