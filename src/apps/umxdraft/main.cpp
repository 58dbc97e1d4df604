#include "designerwindow.h"
#include "pagestack.h"
#include "quitonsignals.h"
#include "umxdisplay.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    if (!umxdisplay::windowCanOpen(argc, argv))
        return 1;
    QApplication app(argc, argv);
    setUpDesignerApplication(app);
    QuitOnStopSignals(app);

    QMainWindow window;
    Pages pages;
    QStackedWidget *stack = setUpDesignerWindow(window, pages);
    openCommandLineTask(QApplication::arguments(), stack, pages);

    window.show();
    return ExecUnlessQuit();
}
