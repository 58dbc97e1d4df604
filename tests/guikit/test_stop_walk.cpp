// Stop signals wherever a program of the suite waits: in a box before its
// main loop runs, in boxes opened from the main loop, in a progress dialog
// with its own loop, in a dialog that refuses to close and in a loop with no
// window. Each seed is one program: a real SIGTERM reaches a process that
// stacks random waits, and after every step the waits that are open, the
// answers the boxes gave and the quit state are checked. A stop quits a
// process once, so every walk runs in a process of its own: this program,
// started again with the walk's seed.
#include "quitonsignals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char kSeedVariable[] = "UMX_STOP_WALK_SEED";

enum class Wait
{
    OkBox,
    QuestionBox,
    BoxWithoutEscape,
    DialogThatRefusesToClose,
    ProgressWithItsOwnLoop,
    LoopWithoutWindow,
};

const char *name(Wait wait)
{
    switch (wait) {
    case Wait::OkBox:
        return "a box with OK";
    case Wait::QuestionBox:
        return "a Yes/No question";
    case Wait::BoxWithoutEscape:
        return "a box without an Escape button";
    case Wait::DialogThatRefusesToClose:
        return "a dialog that refuses to close";
    case Wait::ProgressWithItsOwnLoop:
        return "a progress dialog with its own loop";
    case Wait::LoopWithoutWindow:
        return "a loop without a window";
    }
    return "";
}

class StubbornDialog : public QDialog
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

class MainWindowStandIn : public QWidget
{
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }
};

// One walk: waits opened one inside the other; the stop comes while the
// innermost of the first `stopDepth + 1` shows; the rest are opened after
// it, as a program's code goes on after its box.
class Walk
{
public:
    explicit Walk(unsigned seed) : m_random(seed)
    {
        m_inMainLoop = std::uniform_int_distribution<int>(0, 1)(m_random) == 1;
        const int depth = std::uniform_int_distribution<int>(1, 4)(m_random);
        for (int i = 0; i < depth; ++i)
            m_waits.push_back(static_cast<Wait>(std::uniform_int_distribution<int>(0, 5)(m_random)));
        m_stopDepth = std::uniform_int_distribution<int>(0, depth - 1)(m_random);
    }

    std::string describe() const
    {
        std::string text = m_inMainLoop ? "from the main loop:" : "before the main loop:";
        for (size_t i = 0; i < m_waits.size(); ++i)
            text += std::string(" ") + name(m_waits[i]) + (int(i) == m_stopDepth ? " [stop]" : "");
        return text;
    }

    void run()
    {
        MainWindowStandIn window;
        window.setWindowTitle(QStringLiteral("stand-in"));
        window.show();
        if (m_inMainLoop)
            QTimer::singleShot(0, &window, [this] { openAll(); });
        else
            openAll();
        const int code = ExecUnlessQuit();
        EXPECT_TRUE(QuitBySignal());
        EXPECT_EQ(code, 0) << "the status of a quit";
        EXPECT_GE(window.closes, 1) << "the window was not closed as a quit closes it";
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(m_opened, int(m_waits.size()));
        // A second signal must find the default action again.
        struct sigaction action = {};
        sigaction(SIGTERM, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL);
    }

private:
    void openAll()
    {
        open(0);
        // What the code does after its box: every later wait ends at once.
        for (int i = m_stopDepth + 1; i < int(m_waits.size()); ++i)
            open(i);
    }

    // Opens wait `depth`; while it shows, the next one inside it, or the
    // stop at the stop depth.
    void open(int depth)
    {
        ++m_opened;
        const bool afterStop = depth > m_stopDepth;
        EXPECT_EQ(QuitBySignal(), afterStop) << "wait " << depth;
        const std::function<void()> inside = [this, depth, afterStop] {
            if (afterStop)
                return;
            EXPECT_FALSE(QuitBySignal());
            if (depth == m_stopDepth)
                ::kill(::getpid(), SIGTERM);
            else
                open(depth + 1);
        };
        const Wait wait = m_waits[size_t(depth)];
        SCOPED_TRACE(name(wait));
        // Nobody closes a wait that the stop leaves open; after a generous
        // time the walk fails instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        bool timedOut = false;
        switch (wait) {
        case Wait::OkBox:
        case Wait::QuestionBox:
        case Wait::BoxWithoutEscape: {
            auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("walk"),
                                                     QStringLiteral("wait %1").arg(depth));
            QAbstractButton *yes = nullptr;
            if (wait == Wait::OkBox) {
                box->setStandardButtons(QMessageBox::Ok);
            } else if (wait == Wait::QuestionBox) {
                box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                yes = box->button(QMessageBox::Yes);
            } else {
                yes = box->addButton(QStringLiteral("Go on"), QMessageBox::AcceptRole);
                box->addButton(QStringLiteral("Other"), QMessageBox::ActionRole);
            }
            QMessageBox *shown = box.get();
            QTimer::singleShot(0, shown, [shown, inside] {
                EXPECT_EQ(QApplication::activeModalWidget(), shown);
                inside();
            });
            QObject::connect(&watchdog, &QTimer::timeout, shown, [shown, &timedOut] {
                timedOut = true;
                shown->done(0);
            });
            watchdog.start(30000);
            box->exec();
            EXPECT_TRUE(yes == nullptr || box->clickedButton() != yes) << "the stop answered the question";
            break;
        }
        case Wait::DialogThatRefusesToClose: {
            StubbornDialog dialog;
            QTimer::singleShot(0, &dialog, [&dialog, inside] {
                EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
                inside();
            });
            QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&dialog, &timedOut] {
                timedOut = true;
                dialog.done(QDialog::Accepted);
            });
            watchdog.start(30000);
            EXPECT_EQ(dialog.exec(), int(QDialog::Rejected));
            break;
        }
        case Wait::ProgressWithItsOwnLoop: {
            QProgressDialog progress(QStringLiteral("working"), QStringLiteral("Cancel"), 0, 0);
            progress.setWindowModality(Qt::ApplicationModal);
            progress.setMinimumDuration(0);
            progress.show();
            QEventLoop loop;
            QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
            QTimer::singleShot(0, &loop, [&progress, inside] {
                EXPECT_EQ(QApplication::activeModalWidget(), &progress);
                inside();
            });
            QObject::connect(&watchdog, &QTimer::timeout, &loop, [&loop, &timedOut] {
                timedOut = true;
                loop.quit();
            });
            watchdog.start(30000);
            loop.exec();
            if (!afterStop) {
                EXPECT_TRUE(progress.wasCanceled()) << "the progress was not ended as Cancel ends it";
            }
            break;
        }
        case Wait::LoopWithoutWindow: {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, inside);
            QObject::connect(&watchdog, &QTimer::timeout, &loop, [&loop, &timedOut] {
                timedOut = true;
                loop.quit();
            });
            watchdog.start(30000);
            loop.exec();
            break;
        }
        }
        EXPECT_FALSE(timedOut) << "the wait at depth " << depth << " outlived the stop";
        EXPECT_TRUE(QuitBySignal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a box is still open";
    }

    std::mt19937 m_random;
    bool m_inMainLoop = false;
    std::vector<Wait> m_waits;
    int m_stopDepth = 0;
    int m_opened = 0;
};

// One walk in this process; only when started by the walks below.
TEST(StopWalkChild, Walk)
{
    const QByteArray seed = qgetenv(kSeedVariable);
    if (seed.isEmpty())
        GTEST_SKIP() << "a walk runs in a process of its own";
    QuitOnStopSignals(*QCoreApplication::instance());
    Walk walk(seed.toUInt());
    std::printf("walk %s: %s\n", seed.constData(), walk.describe().c_str());
    walk.run();
}

TEST(StopSignalWalk, EveryWaitEndsAndTheProgramQuitsWithZero)
{
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kSeedVariable), QString::number(seed));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StopWalkChild.Walk")});
        ASSERT_TRUE(child.waitForStarted(10000));
        const bool ended = child.waitForFinished(120000);
        if (!ended)
            child.kill();
        const std::string output = child.readAll().toStdString();
        ASSERT_TRUE(ended) << "the walk hung:\n" << output;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
}

}  // namespace
