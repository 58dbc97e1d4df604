/*
 * Runs the signal viewer: names and theme come first, then the window, an optional document from
 * the command line and the event loop.
 */
#include "profilestore.h"
#include "mainwindow.h"
#include "umxtheme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("UMXSIG"));
    QCoreApplication::setOrganizationName(QStringLiteral("UMX Suite"));
    AfxSetProfileName("UMXSIG");
    theme::setProgramId(QStringLiteral("umxsig"));
    theme::install();

    auto window = std::make_unique<MainWindow>();
    window->show();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        window->openDocument(arguments.at(1));
    const int code = QApplication::exec();
    // Destroyed here, once the loop has ended and while the QApplication that widgets need still
    // exists.
    window.reset();
    return code;
}
