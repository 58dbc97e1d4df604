// What the writer makes, read back: the macro form and the written-out form
// of one project give the reader the same steps, as they give the kernel.
#include "bothforms.h"
#include "readerfixtures.h"

#include "macroexpansion.h"
#include "sectionparser.h"

#include <QFileInfo>

namespace {

// expansion.messages come from the macro step and messages from the section parser, so a test can
// tell which of them complained.
struct Read
{
    tpl::MacroExpansion expansion;
    QList<tpl::ParsedStep> steps;
    QStringList messages;
};

// Takes a task through the whole reading path: file text, macro expansion with the task's own
// folder for its includes, then sections from the expanded text. Both the header and the end have
// to be found. The checks are EXPECT because a gtest ASSERT can't be used in a function that
// returns a value.
Read readTask(const QString &path)
{
    Read out;
    QString text;
    EXPECT_TRUE(readTextFile(path, &text)) << path.toStdString();
    out.expansion = tpl::expandMacros(text, QFileInfo(path).path());
    QStringList errors;
    tpl::ReaderContext context(out.messages, errors);
    bool header = false;
    bool end = false;
    out.steps = tpl::parseSections(context, out.expansion.text, &header, &end);
    EXPECT_TRUE(header);
    EXPECT_TRUE(end);
    EXPECT_TRUE(errors.isEmpty());
    return out;
}

void expectSameBlocks(const QList<tpl::ParsedBlock> &a, const QList<tpl::ParsedBlock> &b)
{
    // The loop indexes b by the size of a, so unequal sizes must stop here. ASSERT leaves only
    // this function; the caller goes on to compare the rest of the step.
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].number);
        EXPECT_EQ(a[i].number, b[i].number);
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].keyword, b[i].keyword);
        EXPECT_EQ(a[i].fields, b[i].fields);
        EXPECT_EQ(a[i].vertices, b[i].vertices);
        EXPECT_EQ(a[i].extraFields, b[i].extraFields);
    }
}

// Explicit case sweeps put TOPOLOGY into the first frequency of a case only,
// so that switch is not compared; everything else must match.
void expectSameSteps(const tpl::ParsedStep &a, const tpl::ParsedStep &b)
{
    const tpl::ParsedParm &p = a.parm;
    const tpl::ParsedParm &q = b.parm;
    EXPECT_EQ(p.freq, q.freq);
    EXPECT_EQ(p.delta, q.delta);
    EXPECT_EQ(p.timeStart, q.timeStart);
    EXPECT_EQ(p.timeEnd, q.timeEnd);
    EXPECT_EQ(p.xMin, q.xMin);
    EXPECT_EQ(p.xMax, q.xMax);
    EXPECT_EQ(p.yMin, q.yMin);
    EXPECT_EQ(p.yMax, q.yMax);
    expectSameBlocks(a.blocks, b.blocks);
    EXPECT_EQ(a.anchors, b.anchors);
    EXPECT_EQ(a.linked, b.linked);
    const tpl::ParsedOutput &o = a.output;
    const tpl::ParsedOutput &r = b.output;
    EXPECT_EQ(o.fileName, r.fileName);
    EXPECT_EQ(o.fields, r.fields);
    EXPECT_EQ(o.sMatrix, r.sMatrix);
    EXPECT_EQ(o.sMatrixName, r.sMatrixName);
    EXPECT_EQ(o.sMatrixTMin, r.sMatrixTMin);
    EXPECT_EQ(o.sMatrixTMax, r.sMatrixTMax);
    EXPECT_EQ(o.fieldDistribution, r.fieldDistribution);
    EXPECT_EQ(o.fieldDistributionName, r.fieldDistributionName);
    EXPECT_EQ(o.patternTMin, r.patternTMin);
    EXPECT_EQ(o.patternTMax, r.patternTMax);
}

TEST(ReadBack, MacroAndWrittenOutFormsGiveTheSameSteps)
{
    reader::Language english(true);
    for (const fixture::BothFormsRow &r : fixture::bothFormsRows()) {
        SCOPED_TRACE(r.what);
        QTemporaryDir root;
        const fixture::BothForms forms = fixture::writeBoth(root, r.project);
        // Without macros in use the two forms could be the same text and the comparison would show
        // nothing; the count of calls at the end guards the same point.
        ASSERT_TRUE(forms.usedMacros);
        ASSERT_EQ(forms.macroTasks.size(), forms.explicitTasks.size());
        size_t total = 0;
        int calls = 0;
        for (qsizetype i = 0; i < forms.macroTasks.size(); ++i) {
            SCOPED_TRACE(forms.macroTasks.at(i).toStdString());
            const Read macro = readTask(forms.macroTasks.at(i));
            const Read written = readTask(forms.explicitTasks.at(i));
            EXPECT_EQ(macro.expansion.messages, QStringList());
            EXPECT_EQ(macro.messages, QStringList());
            EXPECT_EQ(written.messages, QStringList());
            EXPECT_EQ(written.expansion.expandedCalls, 0);
            ASSERT_EQ(macro.steps.size(), written.steps.size());
            for (qsizetype k = 0; k < macro.steps.size(); ++k) {
                SCOPED_TRACE(k + 1);
                expectSameSteps(macro.steps[k], written.steps[k]);
            }
            // Summed over the tasks, since a project may be spread over several files and r.steps
            // is the total for them all.
            total += size_t(macro.steps.size());
            calls += macro.expansion.expandedCalls;
        }
        EXPECT_EQ(total, r.steps);
        EXPECT_GT(calls, 0);
    }
}

// The task includes flt_step.h and calls its macro for 9.5, 10 and 10.5, so three calls give three
// steps in that order, and the middle one, at 10, has the output name res_f10.
TEST(ReadBack, ThreeFrequencyMacroTaskIsThreeCallsOfOneStep)
{
    reader::Language english(true);
    QTemporaryDir root;
    const fixture::BothForms forms =
        fixture::writeBoth(root, fixture::guide("flt", {9.5, 10, 10.5}));
    ASSERT_EQ(forms.macroTasks.size(), 1);
    const Read macro = readTask(forms.macroTasks.first());
    EXPECT_EQ(macro.expansion.expandedCalls, 3);
    EXPECT_EQ(macro.expansion.includedFiles, QStringList{"flt_step.h"});
    ASSERT_EQ(macro.steps.size(), 3);
    EXPECT_EQ(macro.steps[0].parm.freq, 9.5);
    EXPECT_EQ(macro.steps[2].parm.freq, 10.5);
    EXPECT_EQ(macro.steps[1].output.fileName, QStringLiteral("res_f10"));
}

} // namespace

namespace {

// A CR inside free text must stay inside its comment line: the reader turns
// every CR into a line end, so "#EOF" after it would end the task early.
TEST(ReadBack, LineBreaksInsideTheDescriptionStayInTheirComment)
{
    reader::Language english(true);
    // CR alone, CR LF and LF CR are tried. In the last text an X_MAX line follows the #EOF, so
    // field text after a break is covered as well.
    for (const char *description : {"note\r#EOF", "note\r\n#EOF", "a\n\r#EOF\rX_MAX 1;"}) {
        SCOPED_TRACE(description);
        tpl::Project p = fixture::guide("flt", {10});
        p.description = QString::fromUtf8(description);
        // QTemporaryDir deletes its folder when it goes out of scope, so root has to live until
        // the task has been read.
        QTemporaryDir root;
        const Read read = readTask(fixture::writeTask(root.path(), QStringLiteral("flt.tpl"),
                                                      tpl::writeSweepExplicit(p)));
        // One frequency makes one step; readTask has already checked that the header and the end
        // were found.
        EXPECT_EQ(read.steps.size(), 1);
        EXPECT_EQ(read.messages, QStringList());
    }
}

} // namespace
