// Files the designer's file maker saves, read by the kernel of this build's
// mode: its .sig file drives the port of the task it was made for with the
// file's own samples, and its .eps map is the map the kernel makes itself.
#include "kernelmapcheck.h"

#include "filemakerdialog.h"
#include "guitestenvironment.h"
#include "language.h"
#include "modalanswers.h"
#include "sigfile.h"
#include "signalgallery.h"
#include "taskfiles.h"
#include "textfiles.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>

using namespace gridprepare;

namespace {

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("test_filemaker_kernel"));

template <typename T>
T *child(const QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The port of a prepared task whose signal came from a file.
const CUmxQZHNodeDiel *filePort(const CUmxQZHRectNode &node)
{
    for (int block = 0; block < node.GetBlockCount(); ++block) {
        const CUmxQZHNodeDiel *diel = node.GetNodeDiel(block);
        if (diel && diel->IsSignalFromFile())
            return diel;
    }
    return nullptr;
}

TEST(FileMakerKernel, SavedSigDrivesThePortOfItsTaskWithTheFileSamples)
{
    setEnglish(true);
    struct Case
    {
        const char *what;
        int kind;
        bool fromTable;
    };
    // A comb over the port's single-mode band, and the same comb taken into
    // the points table.
    const Case cases[] = {{"tone comb", 0, false}, {"custom table", 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        tpl::Project project;
        project.delta = 1; // a 40 mm port: 3.75 to 7.5 GHz
        project.runTime = 6;
        FileMakerDialog dialog(project);
        dialog.findChild<SignalGallery *>()->setCurrentKind(c.kind);
        child<QDoubleSpinBox>(dialog, "waveDuration")->setValue(4);
        child<QDoubleSpinBox>(dialog, "waveStart")->setValue(0.5);
        child<QDoubleSpinBox>(dialog, "waveF1")->setValue(5);
        child<QDoubleSpinBox>(dialog, "waveF2")->setValue(6);
        if (c.fromTable)
            child<QPushButton>(dialog, "tableFromShape")->click();
        child<QLineEdit>(dialog, "sigName")->setText("drive");
        ModalAnswers answers;
        const QString sig = folder.filePath("drive.sig");
        answers.chooseFile(sig);
        dialog.saveSig();
        ASSERT_EQ(answers.titles(), QStringList{"Done"});

        // The task the file was made for, naming the file as the dialog says.
        tpl::Project task = dialog.projectForSignal();
        task.ports.first().sigName = QStringLiteral("drive");
        // The run's own outputs.
        task.signalFile = QStringLiteral("out");
        task.sMatrixOn = false;
        const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(task);
        ASSERT_EQ(tasks.size(), 1);
        const QString tpl = folder.filePath("drive.tpl");
        ASSERT_TRUE(writeCp1251File(tpl, tasks.first().taskText));
        ASSERT_TRUE(tasks.first().taskText.contains("[drive]"));

        StatusRecorder status;
        RectNodeProbe node;
        LoadAndPrepare(node, QFile::encodeName(tpl).toStdString());
        ASSERT_FALSE(node.IsError()) << node.GetError();
        const CUmxQZHNodeDiel *port = filePort(node);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(port->GetSignalFileName())).fileName(), "drive.sig");

        QFile file(sig);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        const QList<QPointF> samples = tpl::readSigTable(text);
        ASSERT_GT(samples.size(), 1000);
        ASSERT_EQ(port->GetSignalPointCount(), samples.size());
        const CUmxQZH_IndanParam &param = node.GetStepParam();
        const double unit = param.GetTimeUnit();
        for (qsizetype i = 0; i < samples.size(); ++i) {
            const double a = samples[i].y();
            ASSERT_NEAR(port->SignalAt(param, samples[i].x() * unit), a, 1e-9 * (1 + std::fabs(a)))
                << "sample " << i << " at " << samples[i].x() << " ns";
        }
        const QList<double> tones = tpl::readSigFreqLine(text);
        EXPECT_EQ(tones.size(), 10);
        EXPECT_EQ(QString::fromLatin1(port->GetSignalFrequencyList()).split(' ', Qt::SkipEmptyParts).size(),
                  tones.size());
        node.ReleaseStep();
    }
    setEnglish(false);
}

TEST(FileMakerKernel, SavedEpsIsTheMapTheKernelMakesFromTheSameFormula)
{
    setEnglish(true);
    QTemporaryDir folder;
    FileMakerDialog dialog((tpl::Project()));
    child<QCheckBox>(dialog, "epsCentred")->setChecked(false);
    child<QDoubleSpinBox>(dialog, "epsX0")->setValue(0);
    child<QDoubleSpinBox>(dialog, "epsX1")->setValue(10);
    child<QDoubleSpinBox>(dialog, "epsY0")->setValue(0);
    child<QDoubleSpinBox>(dialog, "epsY1")->setValue(6);
    // The page takes eps itself: one more than the kernel's increment.
    child<QLineEdit>(dialog, "epsFormula")->setText("1.5+0.1*x+0.05*y");
    ModalAnswers answers;
    answers.chooseFile(folder.filePath("lens.eps"));
    dialog.saveEps();
    ASSERT_EQ(answers.titles(), QStringList{"Done"});
    expectKernelReadsItsOwnMap(fileBytes(QFile::encodeName(folder.filePath("lens.eps")).toStdString()));
    setEnglish(false);
}

} // namespace
