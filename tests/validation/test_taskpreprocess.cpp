// The Check preprocesses the steps of a task written out in full each on
// its own, side by side: the reader must then hold exactly what the
// kernel's preprocessor makes of the whole written text, or refuse it with
// the same words, on every kind of task the designer writes.
#include "cp1251.h"
#include "extremesamples.h"
#include "extremetasks.h"
#include "registry.h"
#include "stepsweeps.h"
#include "taskfiles.h"
#include "taskpreprocess.h"
#include "textfiles.h"
#include "tplproject.h"
#include "umxqzh_indan.h"
#include "umxsetupstop.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <string>

namespace {

struct Loaded
{
    bool error = false;
    std::string errorText;
    std::string text;
    int steps = 0;
};

Loaded loadedBy(CUmxQZH_Indan &reader)
{
    Loaded loaded;
    loaded.error = reader.IsError();
    loaded.errorText = loaded.error ? reader.GetErrorText() : "";
    loaded.text = reader.GetPreprocessedText();
    loaded.steps = reader.RecountSteps();
    return loaded;
}

const std::string kTaskPath = "task.tpl";

// The whole written text through the kernel's own load.
Loaded wholeLoad(const tpl::WrittenOutSteps &steps)
{
    CUmxQZH_Indan reader;
    reader.LoadTaskText(kTaskPath.c_str(), cp1251FileBytes(steps.joined()).toStdString(), {});
    return loadedBy(reader);
}

Loaded steppedLoad(const tpl::WrittenOutSteps &steps)
{
    tpl::TaskFile task;
    task.name = QStringLiteral("task");
    CUmxQZH_Indan reader;
    EXPECT_TRUE(tpl::loadTaskFromMemory(reader, kTaskPath, task, &steps));
    return loadedBy(reader);
}

void expectSameLoad(const tpl::Project &project, const QString &what)
{
    const tpl::WrittenOutSteps steps = tpl::writtenOutSteps(project);
    const Loaded whole = wholeLoad(steps);
    const Loaded stepped = steppedLoad(steps);
    EXPECT_EQ(stepped.error, whole.error) << what.toStdString();
    EXPECT_EQ(stepped.errorText, whole.errorText) << what.toStdString();
    EXPECT_EQ(stepped.steps, whole.steps) << what.toStdString();
    // A difference in 20 MB of text is shown by where it starts.
    const auto differs = std::mismatch(whole.text.cbegin(), whole.text.cend(), stepped.text.cbegin(),
                                       stepped.text.cend());
    EXPECT_TRUE(differs.first == whole.text.cend() && differs.second == stepped.text.cend())
        << what.toStdString() << ": the texts part at byte " << (differs.first - whole.text.cbegin()) << " of "
        << whole.text.size() << " / " << stepped.text.size();
}

// Every built-in sample at its defaults, its steps written out in full
// whether or not the designer would write them as macros.
TEST(SteppedPreprocess, EverySampleWrittenOutLoadsAsItsWholeText)
{
    int samples = 0;
    for (const tpl::samples::Sample &sample : tpl::samples::all()) {
        expectSameLoad(tpl::samples::build(sample, tpl::samples::defaults(sample)).project, sample.id);
        ++samples;
    }
    EXPECT_GT(samples, 40);
}

// Texts the preprocessor carries from line to line, in the user's own
// words; a sweep around a pivot no kernel holds; a sweep whose whole text
// overflows the preprocessor's store although each step fits it.
TEST(SteppedPreprocess, TextsThatReachPastTheirLineAndTheStoresEdgeLoadAsTheWholeText)
{
    // Three steps, one for each frequency, with a dielectric block.
    tpl::Project steps3 = extremetasks::guide(1, 40, 20, 1, 1, 2, 18);
    steps3.frequencies = {9, 10, 11};
    tpl::Shape block = extremetasks::absorber(7, 10, 5, 20, 15);
    block.material = 3;
    block.eps = 2;
    steps3.shapes = {block};
    const struct
    {
        const char *what;
        const char *description;
        const char *shapeName;
        const char *formula;
    } rows[] = {
        {"a description with a joint", "first line \\\\ second", "quad", ""},
        {"a description with a #define", "#define quad 7; @", "quad", ""},
        {"a shape named with a joint", "", "quad\\\\", ""},
        {"a shape named #include", "", "#include quad", ""},
        {"a description line that starts a step", "#STEP", "quad", ""},
        {"a formula with a joint", "", "quad", "2+x/100\\\\"},
        {"a formula with a #define", "", "quad", "2+x #define x 3; @"},
        {"a formula with an #include", "", "quad", "2 #include quad.tpl"},
    };
    for (const auto &row : rows) {
        tpl::Project project = steps3;
        project.description = QString::fromUtf8(row.description);
        for (tpl::Shape &shape : project.shapes) {
            if (shape.id != 7)
                continue;
            shape.name = QString::fromUtf8(row.shapeName);
            shape.epsProfile = *row.formula != '\0';
            shape.epsFormula = QString::fromUtf8(row.formula);
        }
        expectSameLoad(project, QString::fromUtf8(row.what));
    }
    expectSameLoad(extremetasks::turnedAround(1e40, 72), QStringLiteral("72 angles around 1e40 mm"));
    QTemporaryDir folder;
    const tpl::Project byHand = extremesamples::handTurnedAirfoil(folder.path(), QStringLiteral("1e40"));
    expectSameLoad(byHand, QStringLiteral("the airfoil file turned by hand"));
    tpl::Project overflowing = byHand;
    for (int k = 0; k < 18; ++k)
        overflowing.angles << 181 + k;
    const tpl::WrittenOutSteps steps = tpl::writtenOutSteps(overflowing);
    ASSERT_GT(steps.joined().size(), 30000000) << "the sweep no longer overflows the store";
    expectSameLoad(overflowing, QStringLiteral("a sweep past the store"));
    EXPECT_TRUE(wholeLoad(steps).error);
}

// A Check stopped while its steps are written hands nothing on.
TEST(SteppedPreprocess, AStoppedLoadSaysSo)
{
    const tpl::WrittenOutSteps steps = tpl::writtenOutSteps(extremetasks::turnedAround(1e40, 72));
    tpl::TaskFile task;
    task.name = QStringLiteral("task");
    const std::atomic<bool> stop{true};
    const umxsetup::CStopScope named(&stop);
    CUmxQZH_Indan reader;
    EXPECT_FALSE(tpl::loadTaskFromMemory(reader, kTaskPath, task, &steps));
}

} // namespace
