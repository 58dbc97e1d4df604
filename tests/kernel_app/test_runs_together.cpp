// Two tasks calculated at once in one kernel window write, file for file and
// byte for byte, what each writes when the kernel program runs it alone from
// the command line, in the build this test is linked with. The pairs differ
// in what a process could share between their runs: statement programs that
// assign the same variables, an angle unit in degrees beside one in radians,
// their S-matrix files, field frames, topologies, field distributions and
// pattern files. The user opens one task as the program's argument, the other
// with Ctrl+O, and presses F5 in each window; both runs are then let go from
// the start of their set-ups together, so they fill their grids and step
// their time loops side by side.
#include "afxcommandids.h"
#include "cwinapp.h"
#include "documentwindowwalk.h"
#include "filedialoganswer.h"
#include "kernelprogram.h"
#include "kernelwindowapp.h"
#include "mainwindow.h"
#include "modalwatch.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "runmomenthold.h"
#include "umxrunoptions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// One task of a pair: its file base names everything it writes.
struct PairTask
{
    const char *base;
    const char *angleUnit;
    const char *eps;
    const char *signal;
};

struct PairCase
{
    const char *name;
    PairTask first;
    PairTask second;
};

// A guide between metal walls filled with the task's permittivity, a port at
// each end (the first excited by the task's signal) and every output.
std::string PairTaskText(const PairTask &task)
{
    char text[2400];
    std::snprintf(text, sizeof text,
                  "! %s\n#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nANGLE_UNIT %s;\nX_MIN 0;\n"
                  "X_MAX 12;\nY_MIN 0;\nY_MAX 14;\nDELTA 0.05;\nTIME 0; 0.1;\nFREQ 20;\n#END_PARM\n#TOPOLOGY\n"
                  "BLOCK 1;\nRECT_STAT METAL; 0; 13; 0; 2;\nEND_B\n"
                  "BLOCK 2;\nRECT_STAT METAL; 0; 13; 12; 15;\nEND_B\n"
                  "BLOCK 3;\nINPUT_X ; 0; 10; 0; 1000; %s; 0; ;\nEND_B\n"
                  "BLOCK 4;\nINPUT_X ; 0; 10; 0; 1000; 0; 0; ;\nEND_B\n"
                  "BLOCK 5;\nRECT_STAT %s; 1; 11; 0; 10;\nEND_B\n"
                  "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 2;\nT 4; 12.05; 2;\nT 5; 0; 2;\n"
                  "#END_LINK\n#OUTPUT\nFILE %s;\nTOPOLOGY;\nFIELDS;\nSMATRIX sm_%s; 20; 0.06; 0.1;\n"
                  "FIELD_DISTRIBUTION fd_%s; 20; 0.04; 0.09;\n#END_OUTPUT\n#END_STEP\n#EOF\n",
                  task.base, task.angleUnit, task.signal, task.eps, task.base, task.base, task.base);
    return text;
}

const PairCase kPairs[] = {
    {"statement programs that assign the same variables",
     {"r1", "radian", "{a=2;return(a)}", "{c=1;return(c)}"},
     {"r2", "radian", "{a=3;return(a)}", "{c=t*0+3;return(c/3)}"}},
    {"one task in degrees, the other in radians",
     {"deg", "gradus", "1+sin(x*25)^2", "sin(90+t*0)"},
     {"rad", "radian", "1+sin(x*25)^2", "sin(90+t*0)"}},
};

// Everything a run left in the folder: the tasks, their preprocessed copies,
// the settings and the timing reports of the programs run alone are not
// results.
std::map<std::string, QByteArray> Results(const QString &folder)
{
    std::map<std::string, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = info.fileName();
        if (name.endsWith(QStringLiteral(".tpl")) || name.contains(QStringLiteral(".timing_"))
            || name.contains(QStringLiteral("~$Prepr$~")))
            continue;
        QFile file(info.filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        files[name.toStdString()] = file.readAll();
    }
    return files;
}

void RemoveResults(const QString &folder)
{
    for (const auto &file : Results(folder))
        QFile::remove(QDir(folder).filePath(QString::fromStdString(file.first)));
}

// The first difference of two sets of result files, or empty.
std::string Difference(const std::map<std::string, QByteArray> &alone,
                       const std::map<std::string, QByteArray> &together)
{
    for (const auto &file : alone) {
        const auto other = together.find(file.first);
        if (other == together.end())
            return file.first + " is not written";
        if (other->second == file.second)
            continue;
        qsizetype at = 0;
        while (at < file.second.size() && at < other->second.size() && file.second[at] == other->second[at])
            ++at;
        return file.first + " differs from byte " + std::to_string(at) + " (" + std::to_string(file.second.size())
               + " bytes alone, " + std::to_string(other->second.size()) + " together)";
    }
    for (const auto &file : together)
        if (!alone.count(file.first))
            return file.first + " is written only together";
    return std::string();
}

class KernelRunsTogether : public KernelWindowTasks
{
protected:
    static void SetUpTestSuite() { StartThemed("umxkrunstogether"); }

    void SetUp() override
    {
        KernelWindowTasks::SetUp();
        // The program runs alone with one sweep thread; the window's runs
        // the same, beside other tests.
        qputenv("UMX_SWEEP_THREADS", "1");
        qunsetenv("UMX_GPU");
    }

    void TearDown() override
    {
        MomentHold::instance().release();
        KernelWindowTasks::TearDown();
    }

    // F5 in the window of the task, once the window offers Run.
    void RunIn(MainWindow *window, CPlavo_HDoc *document)
    {
        for (int i = 0; i < 4 && window->activeDocument()->document != document; ++i)
            documentwalk::TypeInto(window, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(window->activeDocument()->document, document) << "Ctrl+Tab does not reach the task's window";
        QAction *run = window->commandAction(ID_RUN_RUN);
        window->updateCommandStates();
        ASSERT_TRUE(QTest::qWaitFor([run] { return run->isEnabled(); }, 5000)) << "Run is not offered";
        documentwalk::TypeInto(window, Qt::Key_F5);
    }
};

TEST_F(KernelRunsTogether, EachRunWritesTheBytesItsTaskWritesAlone)
{
    const QString program = QStringLiteral(UMX_KERNEL_PATH);
    for (const PairCase &pair : kPairs) {
        SCOPED_TRACE(pair.name);
        const QString folder = m_dir.filePath(QString::fromLatin1(pair.first.base));
        ASSERT_TRUE(QDir().mkpath(folder));
        const PairTask tasks[2] = {pair.first, pair.second};
        QString paths[2];
        std::map<std::string, QByteArray> alone;
        for (int k = 0; k < 2; ++k) {
            paths[k] = QDir(folder).filePath(QString::fromLatin1(tasks[k].base) + QStringLiteral(".tpl"));
            QFile file(paths[k]);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(PairTaskText(tasks[k])));
        }
        for (int k = 0; k < 2; ++k) {
            const KernelRun run = RunKernelProgram(program, folder, paths[k]);
            ASSERT_TRUE(run.finished) << tasks[k].base << " alone did not end";
            ASSERT_EQ(run.exitCode, UMX_EXIT_CALCULATED) << tasks[k].base << " alone:\n" << run.console;
            const std::map<std::string, QByteArray> written = Results(folder);
            alone.insert(written.begin(), written.end());
            RemoveResults(folder);
        }
        // Each task writes its signals, frame, topology, S-matrix, four
        // distributions and its pattern file.
        ASSERT_GE(alone.size(), 18u);

        auto window = std::make_unique<MainWindow>();
        window->resize(1130, 700);
        if (!documentwalk::ActivateFrame(window.get()))
            GTEST_SKIP() << "the platform activates no window (no window manager)";
        window->openDocument(paths[0]);
        ASSERT_EQ(window->documentWindows().size(), 1);
        whenModalShown([&paths](QDialog *dialog) { answerFileDialog(dialog, paths[1]); });
        documentwalk::TypeInto(window.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window->documentWindows().size() == 2; }, 10000))
            << "Ctrl+O opened no window";
        CPlavo_HDoc *documents[2];
        for (int k = 0; k < 2; ++k)
            documents[k] = static_cast<DocumentEntry *>(window->documentWindows()[k])->document;

        MomentHold::instance().hold(UmxRunMoment::SetUp);
        for (CPlavo_HDoc *document : documents)
            RunIn(window.get(), document);
        ASSERT_TRUE(QTest::qWaitFor([] { return MomentHold::instance().arrived() == 2; }, 60000))
            << "the runs did not both reach their set-ups";
        // The pattern export reads the sums a run adds to: not offered.
        window->updateCommandStates();
        EXPECT_FALSE(window->commandAction(ID_CONFIG_DIRECTIONALPATTERN)->isEnabled());
        MomentHold::instance().release();
        const auto ended = [&documents] {
            for (CPlavo_HDoc *document : documents)
                if (!document->IsIdle() || document->IsCalcThreadAlive())
                    return false;
            return true;
        };
        ASSERT_TRUE(QTest::qWaitFor(ended, 300000)) << "the runs did not end";
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(documents[k]->GetRunResult(), UMX_EXIT_CALCULATED) << tasks[k].base;
            EXPECT_EQ(documents[k]->GetRunFailure(), "") << tasks[k].base;
            EXPECT_STREQ(documents[k]->GetStatusText(), "Error:no") << tasks[k].base;
        }
        EXPECT_EQ(Difference(alone, Results(folder)), "");
        window->updateCommandStates();
        EXPECT_TRUE(window->commandAction(ID_CONFIG_DIRECTIONALPATTERN)->isEnabled());
        window.reset();
        ResetRunOptions();
    }
}

// The settings keep the FIELDS switch the window had when its run began,
// not what the run's thread holds while it reads the task again (the switch
// is cleared there before the FIELDS line is read).
TEST_F(KernelRunsTogether, SettingsKeepTheWindowsFieldSwitchWhileItsRunReadsTheTask)
{
    const QString folder = m_dir.filePath(QStringLiteral("settings"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("r1.tpl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(PairTaskText(kPairs[0].first)));
    file.close();
    const auto stored = [] {
        char *value = AfxGetApp()->GetProfileString("Plavo_H Config", "OutputFlagdOutField", "");
        const std::string text = value ? value : "";
        free(value);
        return text;
    };

    auto window = std::make_unique<MainWindow>();
    window->resize(1130, 700);
    if (!documentwalk::ActivateFrame(window.get()))
        GTEST_SKIP() << "the platform activates no window (no window manager)";
    window->openDocument(path);
    CPlavo_HDoc *document = window->activeDocument()->document;
    ASSERT_EQ(document->IsFieldOutput(), 1);
    MomentHold::instance().hold(UmxRunMoment::SetUp);
    RunIn(window.get(), document);
    ASSERT_TRUE(QTest::qWaitFor([] { return MomentHold::instance().arrived() == 1; }, 60000));
    // Where the run's thread stands between its clear and its FIELDS line.
    document->GetIndanOutput()->SetFieldOutput(0);
    const int sound = document->IsSound();
    window->dispatchCommand(ID_CONFIG_SOUND);
    EXPECT_NE(document->IsSound(), sound);
    EXPECT_EQ(stored(), "1") << "written while the run reads the task";
    document->GetIndanOutput()->SetFieldOutput(1);
    MomentHold::instance().release();
    ASSERT_TRUE(QTest::qWaitFor([document] { return document->IsIdle() && !document->IsCalcThreadAlive(); },
                                300000));
    document->GetIndanOutput()->SetFieldOutput(0);
    window->dispatchCommand(ID_CONFIG_SOUND);
    EXPECT_EQ(document->IsSound(), sound);
    EXPECT_EQ(stored(), "0") << "written with no run: the window's switch as it is";
    window.reset();
    ResetRunOptions();
}

}  // namespace
