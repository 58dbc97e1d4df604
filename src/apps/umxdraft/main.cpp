#include "checkworker.h"
#include "designerwindow.h"
#include "filesizelimit.h"
#include "pagestack.h"
#include "quitonsignals.h"
#include "umxdisplay.h"

#include <QApplication>
#include <QMainWindow>

#include <chrono>
#include <cstdlib>

int main(int argc, char **argv)
{
    RefuseWritesPastFileSizeLimit();
    CatchStopSignals();
    if (!umxdisplay::windowCanOpen(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QuitOnStopSignals(app);
    setUpDesignerApplication(app);

    int status = 0;
    {
        QMainWindow window;
        Pages pages;
        QStackedWidget *stack = setUpDesignerWindow(window, pages);
        openCommandLineTask(QApplication::arguments(), stack, pages);

        window.show();
        status = ExecUnlessQuit();
    }
    // A Check still computing holds none of the user's work. One that does
    // not stop when told is not waited for, and must not meet the statics
    // being destroyed.
    if (!CheckWorker::instance().stop(std::chrono::milliseconds(200)))
        std::_Exit(status);
    return status;
}
