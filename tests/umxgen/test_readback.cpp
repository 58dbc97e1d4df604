// The reference tasks opened in the designer: each keeps the kernel it was
// written for and comes back as the same project.
#include "umxgenrun.h"

#include "languageguard.h"
#include "sampleset.h"
#include "sampletaskwriter.h"
#include "taskreadback.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(ReferenceReadBack, EveryTaskKeepsItsKernelAndItsProject)
{
    for (bool english : {false, true}) {
        LanguageGuard language(english);
        QTemporaryDir folder;
        int xTasks = 0;
        for (const SampleBuilder &build : referenceSet()) {
            const tpl::Project p = build();
            SCOPED_TRACE(p.name.toStdString() + (english ? " (en)" : " (ru)"));
            ASSERT_TRUE(writeSampleTask(p, folder.path()));
            EXPECT_EQ(readBackDifferences(p, folder.path()), QStringList());
            xTasks += p.kernel == 1;
        }
        EXPECT_GT(xTasks, 0);
    }
}
