#include "mainwindow.h"
#include "profilestore.h"
#include "umxtheme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("UMX_PAT"));
    QCoreApplication::setOrganizationName(QStringLiteral("UMX Suite"));
    AfxSetProfileName("UMX_PAT");
    theme::setProgramId(QStringLiteral("umx_pat"));
    theme::install();

    auto window = std::make_unique<MainWindow>();
    window->show();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        window->openDocument(arguments.at(1));
    const int code = QApplication::exec();
    window.reset();
    return code;
}
