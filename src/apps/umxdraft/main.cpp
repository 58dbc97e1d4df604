#include "designerwindow.h"
#include "pagestack.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpDesignerApplication(app);

    QMainWindow window;
    Pages pages;
    QStackedWidget *stack = setUpDesignerWindow(window, pages);
    openCommandLineTask(QApplication::arguments(), stack, pages);

    window.show();
    return QApplication::exec();
}
