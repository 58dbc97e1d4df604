#include "designerwindow.h"
#include "pagestack.h"
#include "quitonsignals.h"
#include "umxdisplay.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    CatchStopSignals();
    if (!umxdisplay::windowCanOpen(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QuitOnStopSignals(app);
    setUpDesignerApplication(app);

    QMainWindow window;
    Pages pages;
    QStackedWidget *stack = setUpDesignerWindow(window, pages);
    openCommandLineTask(QApplication::arguments(), stack, pages);

    window.show();
    return ExecUnlessQuit();
}
