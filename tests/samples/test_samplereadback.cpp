// Every built-in sample written as the designer exports it and opened
// again: it keeps the kernel its card names and comes back as the same
// project.
#include "samplestesthelpers.h"

#include "projectexport.h"
#include "taskreadback.h"

#include <QTemporaryDir>

namespace {

using samplestest::LanguageGuard;

TEST(SampleReadBack, EverySampleKeepsItsKernelAndItsProject)
{
    for (bool english : {false, true}) {
        LanguageGuard language(english);
        for (const tpl::samples::Sample &sample : tpl::samples::all()) {
            SCOPED_TRACE(sample.id.toStdString() + (english ? " (en)" : " (ru)"));
            const tpl::samples::Build b = tpl::samples::build(sample, {});
            EXPECT_EQ(b.project.kernel, sample.kernel);
            QTemporaryDir folder;
            const tpl::ExportResult exported = tpl::exportProject(folder.path(), b.project, b.companions);
            ASSERT_TRUE(exported.ok) << exported.error.toStdString();
            EXPECT_EQ(readBackDifferences(b.project, folder.path()), QStringList());
        }
    }
}

} // namespace
