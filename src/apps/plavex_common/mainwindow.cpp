#include "mainwindow.h"

#include "app_info.h"
#include "commandui.h"
#include "computedialog.h"
#include "kerneldialogs.h"
#include "cwinapp.h"
#include "designerlauncher.h"
#include "mainfrm.h"
#include "messagehook.h"
#include "mfcmessagemap.h"
#include "mfcviewwidget.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "umxabout.h"
#include "umxcompute.h"
#include "umxi18n.h"
#include "umxrunoptions.h"
#include "umxstatushost.h"
#include "umxstatustext.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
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
        QMetaObject::invokeMethod(window, "closeFromKernel", Qt::QueuedConnection);
}

MainWindow::MainWindow(QWidget *parent) : MfcMdiFrameWindow(parent)
{
    RegisterKernelDialogs();
    g_mainWindow = this;
    UmxMessageHook = &showMessageText;
    SetCloseCallback(&requestCloseFromKernel);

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
    m_progressBar->setFixedSize(220, 6);
    m_progressBar->setRange(0, 100);
    m_progressBar->hide();
    m_stageLabel = new QLabel(bar);
    m_stageLabel->setObjectName(QStringLiteral("umxProgressStage"));
    m_stageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_stageLabel->setFixedWidth(
        m_stageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Шаг 10 из 10 · Подготовка: препроцессор")) + 16);
    m_stageLabel->hide();
    bar->addWidget(m_progressBar);
    bar->addWidget(m_stageLabel);
    addStatusMessagePane();
    m_dataLabel = new QLabel(bar);
    // Room for the counter of a long run, so the panes stand still while it counts.
    m_dataLabel->setMinimumWidth(
        std::max(40, m_dataLabel->fontMetrics().horizontalAdvance(QStringLiteral("nT:1000000;Time:1000.00ns")) + 8));
    m_outputLabel = new QLabel(bar);
    m_outputLabel->setMinimumWidth(40);
    m_computeLabel = new QLabel(umxcompute::statusText(), bar);
    m_computeLabel->setObjectName(QStringLiteral("umxComputeStatus"));
    m_computeLabel->setMinimumWidth(40);
    bar->addPermanentWidget(m_dataLabel);
    bar->addPermanentWidget(m_outputLabel);
    bar->addPermanentWidget(m_computeLabel);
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
    connect(entry->host, &MfcViewWidget::statusTextChanged, this, &MainWindow::setStatusPane);
    addDocumentWindow(entry, info.fileName());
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

void MainWindow::dispatchCommand(int id)
{
    if (runPrintCommand(id))
        return;
    DocumentEntry *entry = activeDocument();
    switch (id) {
    case ID_RUN_RUN:
    case ID_RUN_STARTSTEP:
        beginRunProgress(id);
        break;
    case ID_EDIT_EDIT:
        if (entry && editInDesigner(entry))
            return;
        break;
    default:
        break;
    }
    if (!runViewCommand(id))
        runWindowCommand(id);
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
    DocumentEntry *entry = activeDocument();
    enableCommandsForActiveDocument();
    if (entry) {
        MfcMdiFrameWindow::updateCommandStates();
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
        m_computeLabel->setText(umxcompute::statusText());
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
    if (close())
        QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    stopCommandStateTimer();
}

bool MainWindow::confirmClose()
{
    const QList<DocumentEntry *> entries = documents();
    for (DocumentEntry *entry : entries) {
        if (entry->document->IsBusy() && !IsCloseAtEnd() && !m_closingForSignal) {
            QMessageBox box(QMessageBox::Warning, windowTitle(),
                            umxi18n::tr("Идёт расчёт. Остановить и закрыть?", "Computation in progress. Stop and close?"),
                            QMessageBox::Yes | QMessageBox::No, this);
            box.setDefaultButton(static_cast<QPushButton *>(nullptr));
            if (box.exec() != QMessageBox::Yes)
                return false;
        }
    }
    for (DocumentEntry *entry : entries)
        entry->document->StopCalc();
    return true;
}

void MainWindow::setStatusPane(int pane, const QString &text)
{
    parseProgressText(pane, text);
    if (pane == 0)
        showStatusMessage(text);
    else
        (pane == 1 ? m_dataLabel : m_outputLabel)->setText(umxi18n::translate(text));
}

void MainWindow::parseProgressText(int pane, const QString &text)
{
    m_progress.parse(pane, text);
    updateProgress();
}

void MainWindow::beginRunProgress(int id)
{
    DocumentEntry *entry = activeDocument();
    if (!entry || !entry->document->IsIdle())
        return;
    const int first = std::max(1, entry->document->GetStep());
    int last = first;
    if (id == ID_RUN_RUN) {
        const std::string path = entry->document->m_strPathName;
        last = std::max(first, entry->document->GetComputation()->LoadTask(path.c_str()));
    }
    m_progress.begin(first, last, id == ID_RUN_RUN);
}

void MainWindow::setStageState(const char *state)
{
    m_stageLabel->setProperty("state", QString::fromLatin1(state));
    m_stageLabel->style()->unpolish(m_stageLabel);
    m_stageLabel->style()->polish(m_stageLabel);
}

void MainWindow::updateProgress()
{
    if (!m_progressBar)
        return;
    DocumentEntry *entry = activeDocument();
    CPlavo_HDoc *document = entry ? entry->document : nullptr;
    // Between two steps of a run, and until its thread has ended, the run
    // goes on: its end is told only once the exit code and errors are final.
    if (document && (!document->IsIdle() || document->IsCalcThreadAlive())) {
        m_progress.end = UmxProgress::kRunning;
        m_stageLabel->show();
        setStageState("run");
        m_stageLabel->setText(m_progress.runningText(document->GetStep()));
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(std::max(0, m_progress.highestPercent));
        m_progressBar->show();
        return;
    }
    if (m_progress.end == UmxProgress::kRunning) {
        const int exitCode = GetExitCode();
        const bool failed = m_progress.wholeTask
                                ? exitCode == UMX_EXIT_CALCULATED_WITH_ERRORS || exitCode == UMX_EXIT_TASK_ERROR
                                : document && document->GetComputation()->IsError();
        const bool completed = m_progress.wholeTask && exitCode == UMX_EXIT_CALCULATED;
        m_progress.finish(failed, GetLastWarning() && *GetLastWarning(), completed);
    }
    switch (m_progress.end) {
    case UmxProgress::kDoneWithErrors:
        m_stageLabel->setText(umxi18n::tr("Готово с ошибками", "Done with errors"));
        setStageState("err");
        break;
    case UmxProgress::kDoneWithWarnings:
        m_stageLabel->setText(umxi18n::tr("Готово, есть предупреждения", "Done, with warnings"));
        setStageState("warn");
        break;
    case UmxProgress::kDone:
        m_stageLabel->setText(umxi18n::tr("Готово", "Done"));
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
