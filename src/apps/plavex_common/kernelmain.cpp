#include "kernelmain.h"

#include "app_info.h"
#include "cwinapp.h"
#include "filesizelimit.h"
#include "mainwindow.h"
#include "profilestore.h"
#include "quitonsignals.h"
#include "regularfile.h"
#include "umxcompute.h"
#include "umxcomputeswitches.h"
#include "umxdisplay.h"
#include "umxi18n.h"
#include "umxmelody.h"
#include "umxpreprocessor.h"
#include "umxrunoptions.h"
#include "umxtheme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isExecutableFile(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool viewerSettingUsable(const std::string &value, const std::string &dir)
{
    if (value.empty())
        return false;
    const std::string name = QFileInfo(QString::fromLocal8Bit(value.c_str())).fileName().toLower().toStdString();
    if (name == "winword.exe" || name == "notepad.exe")
        return false;
    if (value.find('/') != std::string::npos)
        return isExecutableFile(value);
    return !QStandardPaths::findExecutable(QString::fromLocal8Bit(value.c_str())).isEmpty()
           || isExecutableFile(dir + "/" + value);
}

void repairViewerSettings(const std::string &dir)
{
    static const struct
    {
        const char *key;
        const char *program;
    } viewers[] = {
        {"ExternViewerName", "umxsig"},
        {"ExternUmxFluxerName", "umxflux"},
        {"ExternSmatrixViewerName", "umxsmat"},
        {"ExternDirectPatViewerName", "umx_pat"},
    };
    for (const auto &v : viewers) {
        char *stored = AfxGetApp()->GetProfileString("Plavo_H Config", v.key, "");
        const std::string value = stored ? stored : "";
        free(stored);
        if (viewerSettingUsable(value, dir))
            continue;
        const std::string candidate = dir + "/" + v.program;
        if (isExecutableFile(candidate))
            AfxGetApp()->WriteProfileString("Plavo_H Config", v.key, candidate.c_str());
    }
}

bool isTaskSwitch(const QString &argument)
{
    static const QRegularExpression pattern(QStringLiteral("^/(Ar|Arb|d|Time|CPU|GPU([:=][0-9]+)?)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(argument).hasMatch();
}

QString chooseTask(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1Char('-')))
            continue;
        if (argument.startsWith(QLatin1Char('/')) && isTaskSwitch(argument) && !QFileInfo::exists(argument))
            continue;
        return argument;
    }
    return QString();
}

bool isRegularFile(const QString &path)
{
    struct stat st;
    return stat(path.toLocal8Bit().constData(), &st) == 0 && S_ISREG(st.st_mode);
}

enum class Screen
{
    // The toolkit's own choice: a display that opens, or the platform the
    // user named that needs none.
    AsChosen,
    Offscreen,
    Missing,
};

// A run that ends by itself (/Arb, /d) needs no screen; the window does.
Screen chooseScreen(int argc, char **argv, const umxdisplay::DisplayCheck &display)
{
    if (display.usable)
        return Screen::AsChosen;
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += std::string(argv[i]) + '\0';
    return ScanRunSwitches(JoinCommandLine(arguments).c_str()).closeAtEnd ? Screen::Offscreen : Screen::Missing;
}

void writeLine(const QString &text)
{
    const QString line = QStringLiteral("[%1] ").arg(QString::fromLocal8Bit(appInfo().programName)) + text + '\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

// Said in the user's language, before any window exists.
int refuseWithoutScreen(int argc, char **argv, const umxdisplay::DisplayCheck &display)
{
    QCoreApplication app(argc, argv);
    umxi18n::install();
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    writeLine(umxdisplay::noDisplayText(display) + QLatin1Char(' ') +
              umxi18n::tr("Расчёт без окна: %1 задание.tpl /Arb", "To calculate without a window: %1 task.tpl /Arb")
                  .arg(program));
    return UMX_EXIT_TASK_ERROR;
}

} // namespace

int runKernelProgram(int argc, char **argv)
{
    RefuseWritesPastFileSizeLimit();
    // Before anything that can take long (the display check, the toolkit,
    // the window): a stop at any moment of an unattended run ends it with
    // its result line. A second one ends the process at once, without the
    // preprocessed copies. The first stops every set-up at once, also a task
    // read that holds the event loop up.
    CatchStopSignals(&RemovePreprocessedCopiesNow, &MarkStopRequested);
    // The program's start held them back while this one loaded: one that
    // came meanwhile is caught now.
    sigset_t stops;
    sigemptyset(&stops);
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, number);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    const AppInfo &info = appInfo();
    const umxdisplay::DisplayCheck display = umxdisplay::checkDisplay(argc, argv);
    const Screen screen = chooseScreen(argc, argv, display);
    if (screen == Screen::Missing)
        return refuseWithoutScreen(argc, argv, display);
    const bool platformWasSet = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (screen == Screen::Offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A platform named on the command line counts over the environment.
        if (display.platformArgument > 0)
            argv[display.platformArgument] = const_cast<char *>("offscreen");
    }
    auto app = std::make_unique<QApplication>(argc, argv);
    // Once the window exists it stops its runs first; before that the
    // program only quits.
    QPointer<MainWindow> stopTarget;
    QuitOnStopSignals(*app, [&stopTarget] {
        if (stopTarget)
            stopTarget->stopForSignal();
        else
            QuitForStopSignal();
    });
    // The viewers a run starts find their own screen, or say they have none.
    if (screen == Screen::Offscreen) {
        if (platformWasSet)
            qputenv("QT_QPA_PLATFORM", platform);
        else
            qunsetenv("QT_QPA_PLATFORM");
    }
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(info.programName));
    QCoreApplication::setOrganizationName(QStringLiteral("UMX Suite"));
    AfxSetProfileName(info.programName);
    theme::setProgramId(QString::fromLocal8Bit(info.programName).toLower());
    theme::install();
    if (screen == Screen::Offscreen && !display.unopened.isEmpty())
        writeLine(umxi18n::tr("%1 не открывается: расчёт идёт без окна.", "%1 cannot be opened: calculating without a window.")
                      .arg(display.unopened.join(QStringLiteral(", "))));
    repairViewerSettings(QCoreApplication::applicationDirPath().toLocal8Bit().toStdString());

    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    umxcompute::applyMode(arguments);

    std::string joined;
    for (const QString &argument : arguments)
        joined += argument.toLocal8Bit().toStdString() + '\0';
    ParseCommandLine(JoinCommandLine(joined).c_str());
    InstallFinishMelodies();

    auto window = std::make_unique<MainWindow>();
    window->show();
    SetMainWindowHandle(window.get());
    stopTarget = window.get();

    const QString task = chooseTask(arguments);
    bool open = !task.isEmpty();
    if (IsAutoRun()) {
        if (task.isEmpty()) {
            ConsoleLog("ERROR: no .tpl file in the command line");
            SetExitCode(UMX_EXIT_TASK_ERROR);
            PrintResultLine();
            open = false;
        } else if (!isRegularFile(task)) {
            const QByteArray name = task.toLocal8Bit();
            if (QFileInfo::exists(task))
                ConsoleLog("ERROR: %s", NotRegularFileText(name.constData()).c_str());
            else
                ConsoleLog("ERROR: can't open file %s", name.constData());
            SetExitCode(UMX_EXIT_TASK_ERROR);
            PrintResultLine();
            open = false;
        } else {
            ConsoleLog("File: %s", task.toLocal8Bit().constData());
        }
        if (!open) {
            const int code = GetExitCode();
            window.reset();
            app.reset();
            return code;
        }
    }
    if (open)
        window->openDocument(task);
    // The task is read while the window's events go on: a close answered
    // then, before the main loop, has closed the last window already, and a
    // loop begun now would wait for ever for a close that has come.
    if (window->isVisible())
        ExecUnlessQuit();
    // Whatever ended the loop, no run's thread outlives it: each stops after
    // its row and closes its files before the process ends.
    window->stopEveryRun();

    // Stopped before a run said how it ended.
    if (StopSignalArrived() && IsAutoRun() && !IsResultPrinted()) {
        SetExitCode(UMX_EXIT_STOPPED);
        PrintResultLine();
    }
    const int code = GetExitCode();
    window.reset();
    app.reset();
    return code;
}
