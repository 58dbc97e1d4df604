#include "pagestack.h"

#include "filemakerdialog.h"
#include "language.h"
#include "mainwindow.h"
#include "pressflow.h"
#include "samplespage.h"
#include "startwindow.h"
#include "umxi18n.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// How soon a language switch held back by a page in use is tried again.
constexpr int kHeldRebuildRetryMs = 100;

// A page's handler is on the stack: a dialog or a menu runs its loop inside
// it, or a press's flow goes on from the event loop. A page deleted then
// would be deleted under it.
bool pagesInUse()
{
    return PressFlow::running() || QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

// A page's request that a press's flow does not let through: it starts
// nothing, and the flow's own page stays on show.
template <class Action> auto unlessFlowRuns(Action action)
{
    return [action](auto &&...arguments) {
        if (!PressFlow::busy())
            action(arguments...);
    };
}

// A question box whose accept button alone says yes.
bool confirmed(QWidget *parent, const QString &title, const QString &text, const QString &accept,
               const QString &reject, bool rejectIsDefault)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(accept, QMessageBox::AcceptRole);
    QPushButton *no = box.addButton(reject, QMessageBox::RejectRole);
    if (rejectIsDefault)
        box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void createTask(QStackedWidget *stack, const Pages &pages)
{
    if (!pages.wizard->hasTask()
        || confirmed(pages.startWindow, ::tr("Начать новое задание?", "Start a new task?"),
                     ::tr("В работе уже есть задание. Начать новое — значит очистить холст и все поля.\n\n"
                          "Несохранённое будет потеряно.",
                          "A task is already in progress. Starting a new one clears the canvas and all "
                          "fields.\n\nUnsaved work will be lost."),
                     ::tr("Начать новое", "Start new"), ::tr("Вернуться к прежнему", "Back to current task"),
                     true))
        pages.wizard->newTask();
    stack->setCurrentIndex(WizardPageIndex);
}

void openTask(QStackedWidget *stack, const Pages &pages)
{
    const QString path = QFileDialog::getOpenFileName(
        pages.startWindow, ::tr("Открыть задание", "Open task"), QString(),
        ::tr("Задания UMX (*.tpl *.TPL);;Все файлы (*)", "UMX tasks (*.tpl *.TPL);;All files (*)"));
    if (path.isEmpty())
        return;
    if (pages.wizard->openTaskFile(path))
        stack->setCurrentIndex(WizardPageIndex);
}

void makeAuxiliaryFile(const Pages &pages)
{
    FileMakerDialog dialog(pages.wizard->currentProject(), pages.startWindow);
    dialog.exec();
}

void openSample(QStackedWidget *stack, const Pages &pages, const tpl::Project &project,
                const QMap<QString, QByteArray> &companions)
{
    if (pages.wizard->hasTask()
        && !confirmed(pages.samplesPage, ::tr("Открыть образец?", "Open sample?"),
                      ::tr("В мастере уже есть задание. Образец откроется вместо него.\n\n"
                           "Несохранённое будет потеряно.",
                           "The wizard already holds a task. The sample will replace it.\n\n"
                           "Unsaved work will be lost."),
                      ::tr("Открыть образец", "Open sample"), ::tr("Отмена", "Cancel"), false))
        return;
    pages.wizard->openSample(project, companions);
    stack->setCurrentIndex(WizardPageIndex);
}

} // namespace

void buildPageStack(QStackedWidget *stack, Pages &pages)
{
    pages.startWindow = new StartWindow;
    pages.wizard = new MainWindow;
    pages.samplesPage = new SamplesPage;
    stack->addWidget(pages.startWindow);
    stack->addWidget(pages.wizard);
    stack->addWidget(pages.samplesPage);

    // Each connection lives as long as its sender page and reads the record
    // when it fires, so it always reaches the pages of the same build.
    Pages *record = &pages;
    QObject::connect(pages.startWindow, &StartWindow::createRequested, pages.startWindow,
                     unlessFlowRuns([stack, record] { createTask(stack, *record); }));
    QObject::connect(pages.startWindow, &StartWindow::openRequested, pages.startWindow,
                     unlessFlowRuns([stack, record] { openTask(stack, *record); }));
    QObject::connect(pages.wizard, &MainWindow::backToStartRequested, stack,
                     unlessFlowRuns([stack] { stack->setCurrentIndex(StartPageIndex); }));
    QObject::connect(pages.startWindow, &StartWindow::samplesRequested, stack,
                     unlessFlowRuns([stack] { stack->setCurrentIndex(SamplesPageIndex); }));
    QObject::connect(pages.startWindow, &StartWindow::filesRequested, pages.startWindow,
                     unlessFlowRuns([record] { makeAuxiliaryFile(*record); }));
    QObject::connect(pages.samplesPage, &SamplesPage::backRequested, stack,
                     unlessFlowRuns([stack] { stack->setCurrentIndex(StartPageIndex); }));
    QObject::connect(pages.samplesPage, &SamplesPage::openRequested, pages.samplesPage,
                     unlessFlowRuns([stack, record](const tpl::Project &project,
                                                    const QMap<QString, QByteArray> &companions) {
                         openSample(stack, *record, project, companions);
                     }));
}

void rebuildPagesForLanguage(QStackedWidget *stack, Pages &pages)
{
    const bool russian = umxi18n::isRussianChosen();
    if (isEnglish() == !russian)
        return;
    if (pagesInUse()) {
        Pages *record = &pages;
        QTimer::singleShot(kHeldRebuildRetryMs, stack, [stack, record] { rebuildPagesForLanguage(stack, *record); });
        return;
    }
    // Everything changes language in this one turn of the event loop: the
    // menus and Qt's own texts, then the pages built anew.
    umxi18n::showChosenLanguage();
    setEnglish(!russian);

    const int shown = stack->currentIndex();
    // The task with its history and files, and where the user was on every
    // page: without the files the next Generate would write a task whose map
    // files are missing, or forget where the opened task lives.
    const MainWindow::Session session = pages.wizard->handOverSession();
    const SamplesPage::View samples = pages.samplesPage->view();

    for (QWidget *page : {static_cast<QWidget *>(pages.startWindow), static_cast<QWidget *>(pages.wizard),
                          static_cast<QWidget *>(pages.samplesPage)}) {
        stack->removeWidget(page);
        page->deleteLater();
    }
    buildPageStack(stack, pages);
    // The page on show first: places on screen are restored on what is shown.
    stack->setCurrentIndex(shown);
    pages.wizard->resumeSession(session);
    pages.samplesPage->showView(samples);
}
