#include "designerwindow.h"

#include "designerstylesheet.h"
#include "language.h"
#include "mainwindow.h"
#include "modelloader.h"
#include "pagestack.h"
#include "stepchild.h"
#include "stepprogress.h"
#include "umxabout.h"
#include "umxi18n.h"
#include "umxtheme.h"
#include "wheelguard.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

void setUpDesignerApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("UMX Draft"));
    QApplication::setOrganizationName(QStringLiteral("UMX"));
    QApplication::setDesktopFileName(QStringLiteral("umx-draft"));
    theme::setProgramId(QStringLiteral("umxdraft"));
    // Registers the embedded typefaces the style sheet names.
    theme::uiFontFamily();
    umxi18n::install();
    // A language chosen changes nothing on screen until the pages are built
    // anew in it, and they are not while one of them is in use.
    umxi18n::holdLanguageSwitches();
    setEnglish(!umxi18n::isRussian());
    // The designer has its own look; the kit's theme is not installed.
    app.setStyleSheet(designerStyleSheet());
    installWheelGuard();
    // OpenCASCADE runs in the reader program, never in the designer.
    import3d::registerStepReader(&readStepWithProgress);
    // What a designer killed during a STEP read left behind.
    import3d::removeAbandonedStepFolders();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/resources/app.ico")));
}

QStackedWidget *setUpDesignerWindow(QMainWindow &window, Pages &pages)
{
    window.setWindowTitle(QStringLiteral("UMX Draft"));
    auto *stack = new QStackedWidget;
    window.setCentralWidget(stack);

    // Titles in Russian only: the kit's layer shows their English forms.
    QMenu *config = window.menuBar()->addMenu(QStringLiteral("&Настройки"));
    QMenu *languages = umxi18n::addLanguageMenu(config);
    QMenu *help = window.menuBar()->addMenu(QStringLiteral("&Справка"));
    QAction *about = help->addAction(QString());
    umxi18n::setActionText(about, "&О программе UMX Draft...", "&About UMX Draft...");
    QObject::connect(about, &QAction::triggered, &window, [&window] {
        umxabout::show(&window, QStringLiteral("About UMX Draft"), QStringLiteral("UMX Draft"), QString());
    });

    buildPageStack(stack, pages);

    // From the event loop: the menu's signal has returned and the kit has
    // switched its language by then, and no page dies inside its own signal.
    Pages *record = &pages;
    QObject::connect(languages, &QMenu::triggered, stack, [stack, record](QAction *) {
        QTimer::singleShot(0, stack, [stack, record] { rebuildPagesForLanguage(stack, *record); });
    });

    const QSize minimum = window.minimumSizeHint();
    window.resize(std::max(1280, minimum.width()),
                  std::max(window.menuBar()->sizeHint().height() + 820, minimum.height()));
    return stack;
}

bool openCommandLineTask(const QStringList &arguments, QStackedWidget *stack, const Pages &pages)
{
    if (arguments.size() < 2 || arguments.at(1).startsWith(QLatin1Char('-')))
        return false;
    if (!pages.wizard->openTaskFile(arguments.at(1)))
        return false;
    stack->setCurrentIndex(WizardPageIndex);
    return true;
}
