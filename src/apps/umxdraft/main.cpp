#include "designerwindow.h"
#include "pagestack.h"
#include "quitonsignals.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpDesignerApplication(app);
    QuitOnStopSignals(app);

    QMainWindow window;
    Pages pages;
    QStackedWidget *stack = setUpDesignerWindow(window, pages);
    openCommandLineTask(QApplication::arguments(), stack, pages);

    window.show();
    return QuitBySignal() ? 0 : QApplication::exec();
}
