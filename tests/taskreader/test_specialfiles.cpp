// The task, its includes and its port-signal files: a FIFO, an endless device
// or a folder in place of any of them is refused at once, named in the report.
#include "readerfixtures.h"
#include "specialfiles.h"

#include "macroexpansion.h"
#include "portsignalfile.h"
#include "readercontext.h"
#include "taskreader.h"
#include "textfiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using reader::Folder;
using reader::Language;

struct Reader
{
    const char *what;
    const char *fileName;
    // What the reader reports about the folder's file.
    std::function<QStringList(const QString &folder)> report;
};

TEST(TaskReaderSpecialFiles, EveryFileOfATaskIsRefusedAtOnceWithItsName)
{
    const Reader readers[] = {
        {"the task", "task.tpl",
         [](const QString &folder) { return tpl::readTaskFile(folder + "/task.tpl").errors; }},
        {"an include", "steps.h",
         [](const QString &folder) {
             return tpl::expandMacros(QStringLiteral("A\n#include steps.h\n"), folder).messages;
         }},
        {"a port-signal file", "pulse.sig",
         [](const QString &folder) {
             QStringList messages, errors;
             tpl::Port port;
             tpl::restorePortSignal(tpl::ReaderContext(messages, errors, folder), 3,
                                    QStringLiteral("[pulse]"), port);
             return messages;
         }},
    };
    for (const bool english : {true, false}) {
        Language language(english);
        for (const Reader &reader : readers) {
            for (const specialfiles::Special &special : specialfiles::kAll) {
                SCOPED_TRACE(std::string(reader.what) + ", " + special.label + (english ? "" : ", Russian"));
                Folder folder;
                const QString path = folder.path() + '/' + reader.fileName;
                ASSERT_TRUE(specialfiles::make(special.kind, path.toStdString()));
                const QStringList report = reader.report(folder.path());
                ASSERT_EQ(report.size(), 1) << qPrintable(report.join('\n'));
                const QString refusal = english ? QString::fromStdString(specialfiles::refusal(path.toStdString()))
                                                : path + QString::fromUtf8(": это не обычный файл");
                EXPECT_TRUE(report.first().contains(refusal)) << qPrintable(report.first());
            }
        }
    }
}

// What the designer reads of a task must be what the kernel reads: an
// include that climbs out of the task's folder, or names a drive, is not
// read and is named in the report; a name starting with '/' is looked for
// inside the folder, as the kernel looks for it.
TEST(TaskReaderIncludeRule, IncludesOutsideTheTaskFolderAreNotReadAndAreReported)
{
    Folder outer;
    outer.write(QStringLiteral("x.h"), "OUTSIDE 1;\n");
    const QString taskFolder = outer.path() + QStringLiteral("/task");
    ASSERT_TRUE(QDir().mkpath(taskFolder + QStringLiteral("/sub")));
    QFile inside(taskFolder + QStringLiteral("/sub/in.h"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("INSIDE 1;\n");
    inside.close();

    struct Case
    {
        QString name;
        bool refused;   // by the folder rule
        bool read;
    };
    const Case cases[] = {
        {QStringLiteral("sub/in.h"), false, true},
        {QStringLiteral("sub\\..\\sub/in.h"), true, false},
        {QStringLiteral("../x.h"), true, false},
        {QStringLiteral("sub/. ./../x.h"), true, false},
        {QStringLiteral("C:x.h"), true, false},
        {outer.path() + QStringLiteral("/x.h"), false, false},
    };
    Language english(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const tpl::MacroExpansion e =
            tpl::expandMacros(QStringLiteral("#include ") + c.name + QStringLiteral("\nB\n"), taskFolder);
        EXPECT_EQ(e.text.contains(QLatin1String("OUTSIDE")), false);
        EXPECT_EQ(e.text.contains(QLatin1String("INSIDE")), c.read);
        if (c.read) {
            EXPECT_TRUE(e.messages.isEmpty()) << qPrintable(e.messages.join('\n'));
            continue;
        }
        ASSERT_EQ(e.messages.size(), 1);
        EXPECT_EQ(e.messages.first().contains(QLatin1String("lies outside the task folder - the kernel will "
                                                            "refuse the task")),
                  c.refused)
            << qPrintable(e.messages.first());
    }
}

}  // namespace
