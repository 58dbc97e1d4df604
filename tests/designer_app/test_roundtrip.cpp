// Across the programs: a two-port waveguide with an absorber drawn in the
// designer's Geometry section with the mouse and the tool keys, written from
// the Check section as two tasks of one frequency each, and the shell run
// script written with them run with the build's programs first in PATH, so
// that the kernel computes both.
#include "calculationpage.h"
#include "checkwait.h"
#include "checkpage.h"
#include "designerwindowfixture.h"
#include "geometryview.h"
#include "modalanswers.h"
#include "propertypanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

// Puts the designer into a known state, a two-frequency task split in two with the Geometry canvas
// focused, and carries that task through drawing, checking, export and a script run. Points are
// given in millimetres and mapped to viewport pixels, so drawing needs the canvas that the set-up
// finds. Each stage feeds the next: the Check section's summary gives the S-matrix name, from
// which the files expected in the script and on disk are derived.
class RoundTrip : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        // Qt gives keyboard focus only inside the active window, so the setFocus() on the canvas
        // below depends on this.
        QApplication::setActiveWindow(&window);
        startButton("Create")->click();
        ASSERT_EQ(stack->currentIndex(), WizardPageIndex);
        // Two frequencies, one a task: the run script runs the two tasks.
        CalculationPage *calculation = pages.wizard->calculationPage();
        // 4 to 5 in steps of 1 gives two frequencies; at one per task that makes two parts, on
        // which the "_1" and "_2" file names below rest.
        calculation->freqRangeRadio->click();
        calculation->freqStartSpin->setValue(4.0);
        calculation->freqEndSpin->setValue(5.0);
        calculation->freqStepSpin->setValue(1.0);
        calculation->splitCheck->click();
        calculation->perTaskSpin->setValue(1);
        ASSERT_EQ(pages.wizard->currentProject().partCount(), 2);
        showSection(MainWindow::Geometry);
        // Lets pending layout and show events run first, so that points are mapped with the canvas
        // at its settled size.
        QApplication::processEvents();
        canvas = pages.wizard->findChild<GeometryView *>();
        ASSERT_NE(canvas, nullptr);
        canvas->setFocus();
    }

    // Mapped afresh on each call, so it follows the view's present scale and scroll; rounding can
    // shift a point by up to half a pixel.
    QPoint at(QPointF mm) const { return canvas->viewportTransform().map(mm).toPoint(); }

    // Chooses the tool by its key and drags from one point to another.
    void draw(Qt::Key tool, QPointF from, QPointF to)
    {
        QTest::keyClick(canvas, tool);
        QWidget *surface = canvas->viewport();
        QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, at(from));
        // From (0, 10) to (0, 70) the moves reach y = 25, 40, 55 and 70, so the last one is
        // already at the release point.
        for (double t : {0.25, 0.5, 0.75, 1.0}) {
            const QPoint p = at(from + (to - from) * t);
            // A move has no button of its own, but must report the left one as held to count as
            // part of a drag.
            QMouseEvent move(QEvent::MouseMove, QPointF(p), surface->mapToGlobal(QPointF(p)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &move);
        }
        QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, at(to));
    }

    // The visible choice of the property panel that offers this item.
    QComboBox *panelChoice(const QString &item)
    {
        auto *panel = pages.wizard->findChild<PropertyPanel *>();
        if (!panel)
            return nullptr;
        // Hidden combo boxes may offer the same item, so only one visible within the panel is
        // taken; null means there is none.
        for (QComboBox *combo : panel->findChildren<QComboBox *>())
            if (combo->isVisibleTo(panel) && combo->findText(item) >= 0)
                return combo;
        return nullptr;
    }

    GeometryView *canvas = nullptr;
};

TEST_F(RoundTrip, DrawnGuideIsWrittenAndItsRunScriptRunsTheKernelToTheNamedSMatrices)
{
    // The assertions after drawing rely on this reference following the wizard's project as shapes
    // and ports are added.
    const tpl::Project &task = pages.wizard->currentProject();
    // The default domain: 240 x 80 mm.
    draw(Qt::Key_P, {0, 10}, {0, 70});
    draw(Qt::Key_P, {240, 10}, {240, 70});
    draw(Qt::Key_R, {110, 30}, {130, 50});
    ASSERT_EQ(task.ports.size(), 2);
    ASSERT_EQ(task.shapes.size(), 1);
    // Nothing is selected by hand here: the panel is expected to show the rectangle just drawn.
    QComboBox *material = panelChoice("Absorber");
    ASSERT_NE(material, nullptr);
    material->setCurrentIndex(material->findText("Absorber"));
    ASSERT_EQ(task.shapes.front().material, 2) << "the rectangle is no absorber";
    EXPECT_EQ(task.ports.at(0).active, true);
    EXPECT_EQ(task.ports.at(1).active, false);

    showSection(MainWindow::Check);
    ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
    const QString summary = pages.wizard->checkPage()->summaryText->toPlainText();
    // A summary with "guide.s — scattering matrix" captures "guide", which gives guide_1.s and
    // guide_2.s below.
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("(\\S+)\\.s — scattering matrix")).match(summary);
    ASSERT_TRUE(named.hasMatch()) << summary.toStdString();
    // Each task of the split writes the named S-matrix with its own suffix.
    const QStringList sMatrices = {named.captured(1) + QStringLiteral("_1.s"), named.captured(1) + QStringLiteral("_2.s")};

    QTemporaryDir folder;
    {
        // Must be in place before the click, since the export asks for a folder and ends with a
        // message.
        ModalAnswers answers;
        answers.chooseFile(folder.path());
        pages.wizard->checkPage()->generateButton->click();
        EXPECT_TRUE(waitForFlow());
        EXPECT_TRUE(answers.filesAnswered());
        EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(", ").toStdString();
        ASSERT_EQ(answers.titles(), QStringList{"Task created"});
    }
    const QString script = QDir(folder.path()).filePath(task.name + QStringLiteral("_run.sh"));
    QFile scriptFile(script);
    ASSERT_TRUE(scriptFile.open(QIODevice::ReadOnly));
    const QString scriptText = QString::fromLocal8Bit(scriptFile.readAll());
    // Removing the old matrix first keeps a leftover file from passing for the result of a new
    // run.
    for (const QString &sMatrix : sMatrices)
        EXPECT_TRUE(scriptText.contains(QStringLiteral("rm -f \"%1\"").arg(sMatrix))) << scriptText.toStdString();

    QTemporaryDir home;
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The build's folder goes in front, so its programs win over installed ones of the same name.
    env.insert(QStringLiteral("PATH"), QStringLiteral(UMX_BIN_DIR) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(folder.path());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("sh"), {script});
    // Twenty minutes in milliseconds, as waitForFinished() would otherwise give up after 30
    // seconds.
    ASSERT_TRUE(run.waitForFinished(20 * 60 * 1000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    // One line for each of the two tasks, so a script that skipped a task fails here even with
    // exit code 0.
    EXPECT_EQ(output.count(QStringLiteral("RESULT 0")), 2) << output.toStdString();
    for (const QString &sMatrix : sMatrices) {
        QFile written(QDir(folder.path()).filePath(sMatrix));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << sMatrix.toStdString() << "\n" << output.toStdString();
        EXPECT_GT(written.size(), 0) << sMatrix.toStdString();
    }
}

} // namespace
