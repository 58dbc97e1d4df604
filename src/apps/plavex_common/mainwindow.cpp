#include "mainwindow.h"

#include "app_info.h"
#include "commandui.h"
#include "computedialog.h"
#include "kerneldialogs.h"
#include "cwinapp.h"
#include "designerlauncher.h"
#include "handover.h"
#include "kerneltext.h"
#include "mainfrm.h"
#include "messagehook.h"
#include "mfcmessagemap.h"
#include "mfcviewwidget.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "quitonsignals.h"
#include "umxabout.h"
#include "umxcompute.h"
#include "umxi18n.h"
#include "umxliberror.h"
#include "umxrunoptions.h"
#include "umxstatushost.h"
#include "umxstatusmessagelabel.h"
#include "umxstatustext.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<MainWindow *> g_mainWindow{nullptr};

// Commands the window handles itself whatever the view maps.
bool isWindowCommand(int id)
{
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_CLOSE:
    case ID_FILE_PRINT_SETUP:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
    case ID_EDIT_EDIT:
        return true;
    default:
        return false;
    }
}

} // namespace

MainWindow *MainWindow::instance() { return g_mainWindow.load(); }

void requestCloseFromKernel()
{
    if (MainWindow *window = g_mainWindow.load())
        handOverToThreadOf(window, [window] { window->closeFromKernel(); });
}

namespace {

// The run-end listener: any thread.
void requestRunEndRefresh()
{
    if (MainWindow *window = g_mainWindow.load())
        handOverToThreadOf(window, [window] { window->onRunEnded(); });
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : MfcMdiFrameWindow(parent)
{
    RegisterKernelDialogs();
    g_mainWindow = this;
    UmxMessageHook = &showMessageText;
    SetCloseCallback(&requestCloseFromKernel);
    SetRunEndListener(&requestRunEndRefresh);

    setWindowTitle(QString::fromLocal8Bit(appInfo().windowTitle));

    buildMenus();
    buildToolBar();
    buildStatusBar();

    m_mainFrame = new CMainFrame;
    m_mainFrame->m_wndStatusBar.m_pHost = umxStatusHost();
    adoptMainFrame(m_mainFrame);

    startCommandStateTimer(200);
    placeWindow(1130, 700);
    updateCommandStates();
}

MainWindow::~MainWindow()
{
    SetRunEndListener(nullptr);
    closeFrame();
    m_mainFrame = nullptr;
    g_mainWindow = nullptr;
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    m_progressBar = new QProgressBar(bar);
    m_progressBar->setObjectName(QStringLiteral("umxProgress"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedSize(progressBarWidth(), 6);
    m_progressBar->setRange(0, 100);
    m_progressBar->hide();
    m_stageLabel = new UmxStatusMessageLabel(QString(), bar, UmxStatusMessageLabel::Room::ItsText);
    m_stageLabel->setObjectName(QStringLiteral("umxProgressStage"));
    m_stageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // One width in either language for the counting and the end texts, so
    // that the message pane stands still as a run counts and ends; a
    // preparation word of a moment may be cut short meanwhile.
    const QFontMetrics metrics(m_stageLabel->font());
    QString widest;
    for (const char *sample : {"Шаг 10 из 10 · Расчёт 100%", "Step 10 of 10 · Calculation 100%",
                               "Готово, есть предупреждения", "Done, with warnings", "Готово с ошибками"})
        if (metrics.horizontalAdvance(QString::fromUtf8(sample)) > metrics.horizontalAdvance(widest))
            widest = QString::fromUtf8(sample);
    m_stageLabel->setReserve(widest);
    m_stageLabel->hide();
    bar->addWidget(m_progressBar);
    bar->addWidget(m_stageLabel);
    addStatusMessagePane();
    m_messagePane = bar->findChild<UmxStatusMessageLabel *>(QStringLiteral("umxStatusMessage"));
    m_dataLabel = new UmxStatusMessageLabel(QString(), bar, UmxStatusMessageLabel::Room::ItsText);
    m_outputLabel = new UmxStatusMessageLabel(QString(), bar, UmxStatusMessageLabel::Room::ItsText);
    m_computeLabel = new UmxStatusMessageLabel(umxcompute::statusText(), bar, UmxStatusMessageLabel::Room::ItsText);
    m_computeLabel->setObjectName(QStringLiteral("umxComputeStatus"));
    bar->addPermanentWidget(m_dataLabel);
    bar->addPermanentWidget(m_outputLabel);
    bar->addPermanentWidget(m_computeLabel);
}

int MainWindow::progressBarWidth() const
{
    // A narrow window keeps its room for the texts of the panes, the
    // message pane's step and elapsed time among them.
    return std::clamp(width() / 8, 80, 160);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    MfcMdiFrameWindow::resizeEvent(event);
    if (m_progressBar)
        m_progressBar->setFixedWidth(progressBarWidth());
}

void MainWindow::openDocument(const QString &path)
{
    const QFileInfo info(path);
    const QString abs = info.absoluteFilePath();
    QDir::setCurrent(info.absolutePath());

    auto *entry = new DocumentEntry;
    entry->document = new CPlavo_HDoc;
    entry->document->m_strPathName = abs.toLocal8Bit().toStdString();
    entry->document->m_strTitle = info.fileName().toLocal8Bit().toStdString();
    entry->view = new CPlavo_HView;
    entry->view->m_pDocument = entry->document;
    entry->host = new MfcViewWidget(this);
    entry->host->setView(entry->view);
    const CPlavo_HDoc *document = entry->document;
    connect(entry->host, &MfcViewWidget::statusTextChanged, this,
            [this, document](int pane, const QString &text) { setStatusPaneOf(document, pane, text); });
    const QString title = windowTitleFor(abs, info.fileName());
    entry->document->SetWindowName(title.toLocal8Bit().toStdString());
    addDocumentWindow(entry, title);
    emit textShown(title);
    // Ctrl+F4 belongs to the field output switch.
    if (QMenu *menu = entry->subWindow->systemMenu()) {
        for (QAction *action : menu->actions())
            if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+F4")))
                action->setShortcut(QKeySequence());
    }
    rememberRecentFile(abs);

    entry->host->initialUpdate();
    updateCommandStates();
}

QString MainWindow::windowTitleFor(const QString &path, const QString &fileName) const
{
    // A task open twice needs two names, so that a refusal can name one.
    const std::string local = path.toLocal8Bit().toStdString();
    QStringList taken;
    const QList<DocumentEntry *> entries = documents();
    for (const DocumentEntry *entry : entries)
        if (entry->document->m_strPathName == local)
            taken << entry->subWindow->windowTitle();
    QString title = fileName;
    for (int n = 2; taken.contains(title); ++n)
        title = QStringLiteral("%1:%2").arg(fileName).arg(n);
    return title;
}

void MainWindow::dispatchCommand(int id)
{
    if (runPrintCommand(id))
        return;
    DocumentEntry *entry = activeDocument();
    if (id == ID_EDIT_EDIT && entry && editInDesigner(entry))
        return;
    // A run that another window's run stands in the way of is refused by
    // the view; only a run that began has a progress.
    const int runs = entry ? entry->document->GetRunSerial() : 0;
    const bool wasIdle = entry && entry->document->IsIdle();
    if (!runViewCommand(id))
        runWindowCommand(id);
    if ((id == ID_RUN_RUN || id == ID_RUN_STARTSTEP) && entry && documents().contains(entry)) {
        if (entry->document->GetRunSerial() != runs) {
            entry->refused = false;
            beginRunProgress(entry, id);
            // The bar and stage show the new run at once, not the last run's
            // end until the next tick.
            updateProgress();
        } else if (wasIdle && entry->document->IsIdle()) {
            entry->refused = true;
        }
    }
}

void MainWindow::onRunEnded()
{
    updateCommandStates();
    const QList<DocumentEntry *> entries = documents();
    for (DocumentEntry *entry : entries) {
        CPlavo_HDoc *document = entry->document;
        // Its cause as the refusal found it: the task is not read again here.
        if (!entry->refused || !document->IsIdle() || document->RefusalLasts())
            continue;
        // What stood in the way has ended: the pane shows the window's step.
        entry->refused = false;
        setDocumentStatus(entry, 0,
                          QString::fromLocal8Bit(
                              FormatText("Step:%d;%s", document->GetStep(), document->GetStatusText()).c_str()));
    }
}

bool MainWindow::editInDesigner(const DocumentEntry *entry)
{
    const QString task = QString::fromLocal8Bit(entry->document->m_strPathName.c_str());
    if (!task.endsWith(QStringLiteral(".tpl"), Qt::CaseInsensitive) || !QFileInfo(task).isFile())
        return false;
    if (locateDesigner(this, false).isEmpty())
        return false;
    return startDesigner(this, task);
}

void MainWindow::updateCommandStates()
{
    MfcMdiFrameWindow::updateCommandStates();
    if (DocumentEntry *entry = activeDocument()) {
        MfcMessageMap map;
        entry->view->UmxBuildMessageMap(map);
        const QMap<int, QAction *> &actions = commandActions();
        for (auto it = actions.begin(); it != actions.end(); ++it)
            if (!isWindowCommand(it.key()) && !map.commands.count(static_cast<UINT>(it.key())))
                it.value()->setEnabled(false);
    }
    updateIndicators();
    updateProgress();
}

void MainWindow::onNewDocument() { startDesigner(this, QString()); }

void MainWindow::onComputeSettings()
{
    ComputeDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        showInPane(m_computeLabel, umxcompute::statusText());
}

QString MainWindow::openFilter() const
{
    return QString::fromLocal8Bit(appInfo().fileFilter) + QStringLiteral(";;All Files (*.*)");
}

void MainWindow::onAbout()
{
    const AppInfo &info = appInfo();
    const QString caption = QString::fromLocal8Bit(info.aboutMenuText).remove(QLatin1Char('&'));
    const QString detail = QStringLiteral("%1<br>Model : %2")
                               .arg(QString::fromLocal8Bit(info.noticeText), QString::fromStdString(GetModelText()));
    umxabout::show(this, caption, QString::fromLocal8Bit(info.versionText), detail);
}

void MainWindow::closeFromKernel() { close(); }

void MainWindow::stopForSignal()
{
    if (m_closingForSignal)
        return;
    m_closingForSignal = true;
    // The boxes close (a question up counts as Yes) and the quit closes the
    // window, which stops the runs; a close already under way ends it. Also
    // from a box shown before the main loop.
    QuitForStopSignal();
}

QList<DocumentEntry *> MainWindow::allDocuments() const
{
    QList<DocumentEntry *> entries = documents();
    for (MfcDocumentWindow *window : closedDocumentWindows())
        entries.append(static_cast<DocumentEntry *>(window));
    return entries;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // One close at a time: another one that comes while this one asks or
    // waits (the window manager's, a second Exit, a quit) would ask again or
    // end the program before the runs have closed their files.
    if (m_closing) {
        event->ignore();
        return;
    }
    m_closing = true;
    if (!confirmClose()) {
        m_closing = false;
        event->ignore();
        return;
    }
    event->accept();
    stopCommandStateTimer();
    // A box still up (a refusal, a run's end, a dialog) spoke of tasks that
    // have stopped now: it closes with the window, never staying behind as
    // the program's last window, and the commands below it end.
    CloseModalBoxes();
}

bool MainWindow::confirmClose()
{
    const QList<DocumentEntry *> entries = documents();
    for (DocumentEntry *entry : entries)
        if (entry->document->IsCalculating() && !confirmStop(entry))
            return false;
    stopEveryRun();
    return true;
}

void MainWindow::stopEveryRun()
{
    // No run may start or close the program any more; every run stops at
    // once, then each is waited for.
    m_stopping = true;
    MarkStopRequested();
    const QList<DocumentEntry *> entries = allDocuments();
    for (DocumentEntry *entry : entries)
        entry->document->Stop();
    for (DocumentEntry *entry : entries)
        entry->document->StopCalc();
}

bool MainWindow::confirmStop(const DocumentEntry *entry)
{
    if (IsCloseAtEnd() || m_closingForSignal)
        return true;
    QMessageBox box(QMessageBox::Warning, boxTitleFor(entry),
                    umxi18n::tr("Идёт расчёт. Остановить и закрыть?", "Computation in progress. Stop and close?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    tellBox(box.windowTitle(), box.text());
    box.setDefaultButton(static_cast<QPushButton *>(nullptr));
    const bool yes = box.exec() == QMessageBox::Yes;
    // A stop signal closes the question: the program ends all the same.
    return yes || m_closingForSignal;
}

bool MainWindow::documentWindowMayClose(MfcDocumentWindow *window)
{
    // A closed task must not go on writing its results unseen. While the
    // program closes, its close stops and waits for every task.
    CPlavo_HDoc *document = static_cast<DocumentEntry *>(window)->document;
    if (!document->HasRun() || m_closing)
        return true;
    if (document->IsCalculating() && !confirmStop(static_cast<DocumentEntry *>(window)))
        return false;
    document->StopCalc();
    return true;
}

void MainWindow::setStatusPane(int pane, const QString &text)
{
    setStatusPaneOf(nullptr, pane, text);
}

void MainWindow::setStatusPaneOf(const CPlavo_HDoc *document, int pane, const QString &text)
{
    DocumentEntry *entry = entryOf(document);
    if (document && !entry)
        return;
    if (entry)
        entry->progress.parse(pane, text);
    updateProgress();
    setDocumentStatus(entry, pane, text);
}

void MainWindow::showStatusPane(int pane, const QString &text)
{
    if (pane == 0 && m_messagePane)
        showInPane(m_messagePane, translateKernelText(text));
    else if (pane == 1 || pane == 2)
        showInPane(pane == 1 ? m_dataLabel : m_outputLabel, translateKernelText(text));
}

void MainWindow::showStatusWithoutDocument()
{
    MfcMdiFrameWindow::showStatusWithoutDocument();
    if (m_messagePane)
        emit textShown(m_messagePane->text());
    showInPane(m_dataLabel, QString());
    showInPane(m_outputLabel, QString());
}

DocumentEntry *MainWindow::entryOf(const CPlavo_HDoc *document) const
{
    const QList<DocumentEntry *> entries = documents();
    for (DocumentEntry *entry : entries)
        if (document ? entry->document == document
                     : entry->document->HasRun())
            return entry;
    return document ? nullptr : activeDocument();
}

void MainWindow::beginRunProgress(DocumentEntry *entry, int id)
{
    // The steps the run planned as it began: its thread may have moved on.
    const int first = std::max(1, entry->document->GetRunFirstStep());
    const int last = std::max(first, entry->document->GetRunLastStep());
    entry->progress.begin(first, last, id == ID_RUN_RUN, true);
    int nT = 0, nTmax = 0;
    if (entry->document->GetRunResumes(&nT, &nTmax))
        entry->progress.resume(nT, nTmax);
}

void MainWindow::showInPane(UmxStatusMessageLabel *pane, const QString &text)
{
    pane->setMessage(text);
    emit textShown(text);
}

void MainWindow::tellBox(const QString &title, const QString &text)
{
    emit textShown(title);
    emit textShown(text);
}

void MainWindow::changeEvent(QEvent *event)
{
    MfcMdiFrameWindow::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange)
        emit textShown(windowTitle());
}

void MainWindow::setStageState(const char *state)
{
    m_stageLabel->setProperty("state", QString::fromLatin1(state));
    m_stageLabel->style()->unpolish(m_stageLabel);
    m_stageLabel->style()->polish(m_stageLabel);
}

void MainWindow::followRun(DocumentEntry *entry)
{
    CPlavo_HDoc *document = entry->document;
    UmxProgress &progress = entry->progress;
    // A step read beside the window, or a run's look at its task before it
    // begins, is no run of its own.
    if (document->IsWorkingBeside())
        return;
    // Between two steps of a run, and until its thread has ended, the run
    // goes on: its end is told only once the exit code and errors are final.
    if (!document->IsIdle() || document->IsCalcThreadAlive()) {
        progress.end = UmxProgress::kRunning;
        progress.track(progress.step);
        return;
    }
    if (progress.end == UmxProgress::kRunning) {
        // This task's own outcome: another task's run may have ended since.
        const int result = document->GetRunResult();
        const bool failed = progress.wholeTask
                                ? result == UMX_EXIT_CALCULATED_WITH_ERRORS || result == UMX_EXIT_TASK_ERROR
                                : document->GetComputation()->IsError();
        const bool completed =
            progress.wholeTask ? result == UMX_EXIT_CALCULATED : document->GetStepCompleted();
        // This task's own warnings, not the last of the program.
        const UmxProgress::End end = progress.finish(failed, !document->GetRunWarning().empty(), completed);
        const QString failure = QString::fromLocal8Bit(document->GetRunFailure().c_str());
        const QString summary =
            progress.wholeTask ? QString::fromLocal8Bit(document->GetRunSummary().c_str()) : QString();
        // A step that did not read or was refused is told in a box; failed
        // calculations are told in the pane.
        if (progress.userStarted && end == UmxProgress::kDoneWithErrors && !failure.isEmpty()) {
            // Told after the panes are drawn, not from inside this update.
            // The title is taken now: the task's window may be closed before
            // the box comes.
            QPointer<MainWindow> self(this);
            const QString title = boxTitleFor(entry);
            QMetaObject::invokeMethod(
                this, [self, title, failure, summary] { if (self) self->tellRunEnd(title, summary, failure); },
                Qt::QueuedConnection);
        }
        progress.userStarted = false;
    }
}

void MainWindow::tellRunEnd(const QString &title, const QString &summary, const QString &reason)
{
    // A run that ended as the program stops is no news to a user who is
    // closing it.
    if (m_stopping)
        return;
    // Which steps are calculated and which not, then why the first was not;
    // a task that calculated nothing says only why.
    QString text = translateKernelText(summary);
    if (summary.isEmpty())
        text = umxi18n::translate(QStringLiteral("The task is not calculated: %1").arg(translateKernelText(reason)));
    else if (!reason.isEmpty())
        text += QLatin1Char('\n') + translateKernelText(reason);
    // Whichever window is active now, the box is the task's own.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    tellBox(title, text);
    box.exec();
}

QString MainWindow::boxTitleFor(const DocumentEntry *entry) const
{
    // As the frame names a task's window while it is shown maximised.
    const QString program = umxi18n::translate(QString::fromLocal8Bit(appInfo().windowTitle));
    if (!entry)
        return program;
    return QStringLiteral("%1 - [%2]").arg(program, QString::fromLocal8Bit(entry->document->GetWindowName().c_str()));
}

void MainWindow::showKernelMessage(const QString &text)
{
    // A view's message is its task's: the window whose command speaks.
    const auto *entry = static_cast<const DocumentEntry *>(documentWindowOfHost(MfcViewWidget::speakingHost()));
    // The box shows the text in the interface's language.
    tellBox(boxTitleFor(entry), umxi18n::translate(text));
    QMessageBox::information(this, boxTitleFor(entry), text, QMessageBox::Ok);
}

void MainWindow::updateProgress()
{
    if (!m_progressBar)
        return;
    // Every task's run is followed, so one that ends behind another
    // sub-window has its end when it is shown.
    const QList<DocumentEntry *> entries = documents();
    for (DocumentEntry *entry : entries)
        followRun(entry);
    DocumentEntry *entry = activeDocument();
    if (entry && entry->progress.end == UmxProgress::kRunning) {
        m_stageLabel->show();
        setStageState("run");
        // While a run counts, the counter keeps the room of its longest
        // text, so the panes stand still; the message pane keeps the room
        // of its step and elapsed time in the interface's language, which
        // the panes beside give up first.
        m_dataLabel->setReserve(QStringLiteral("nT:1000000;Time:1000.00ns"));
        if (m_messagePane) {
            const QString longest = umxi18n::translate(QStringLiteral("Run Step 10  ElapsTime: 10:59:59"));
            const QMargins margins = m_messagePane->contentsMargins();
            m_messagePane->setMinimumWidth(m_messagePane->fontMetrics().horizontalAdvance(longest) + margins.left() +
                                           margins.right() + 2 * m_messagePane->margin());
        }
        // The bar first: the stage's figure is the bar's.
        const QString stage = entry->progress.runningText(entry->progress.step);
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(std::max(0, entry->progress.highestPercent));
        m_progressBar->show();
        showInPane(m_stageLabel, stage);
        return;
    }
    m_dataLabel->setReserve(QString());
    if (m_messagePane)
        m_messagePane->setMinimumWidth(0);
    switch (entry ? entry->progress.end : UmxProgress::kNoEnd) {
    case UmxProgress::kDoneWithErrors:
        showInPane(m_stageLabel, umxi18n::tr("Готово с ошибками", "Done with errors"));
        setStageState("err");
        break;
    case UmxProgress::kDoneWithWarnings:
        showInPane(m_stageLabel, umxi18n::tr("Готово, есть предупреждения", "Done, with warnings"));
        setStageState("warn");
        break;
    case UmxProgress::kDone:
        showInPane(m_stageLabel, umxi18n::tr("Готово", "Done"));
        setStageState("ok");
        break;
    default:
        m_progressBar->hide();
        m_stageLabel->hide();
        return;
    }
    m_progressBar->setValue(100);
    m_progressBar->show();
    m_stageLabel->show();
}
